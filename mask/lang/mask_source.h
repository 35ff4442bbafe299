// Where mask lines come from: consecutive ids of the string table, or the lines of a .msk file
// (Windows-1252 on disk, ";" starts a comment, lines cut to 499 characters). Lines come out in
// UTF-8, not yet trimmed.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>

namespace kivrano {

class MaskLineSource {
public:
    virtual ~MaskLineSource() = default;
    // The next line, or nothing at the end of the text.
    virtual std::optional<std::string> NextLine() = 0;
};

// Strings firstId, firstId + 1, ... up to the first missing id.
class StringTableLineSource : public MaskLineSource {
public:
    explicit StringTableLineSource(int firstId) : nextId_(firstId) {}
    std::optional<std::string> NextLine() override;

private:
    int nextId_;
    bool ended_ = false;
};

// The lines of .msk file content read byte by byte, so an endless line costs no memory.
class FileLineSource : public MaskLineSource {
public:
    // Reads from a stream (a file opened in binary mode).
    explicit FileLineSource(std::istream& in) : stream_(&in) {}
    // Reads from bytes in memory.
    explicit FileLineSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::optional<std::string> NextLine() override;

private:
    int NextByte();  // -1 at the end

    std::istream* stream_ = nullptr;
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool ended_ = false;
};

}  // namespace kivrano
