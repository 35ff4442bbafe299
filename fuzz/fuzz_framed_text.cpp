// links: kivrano_update_transfer
// Framed web answers on arbitrary bytes: the first line is the frame name, the rest the answer.
// Only lines from inside a frame come out, none empty and none longer than 499 characters, and a
// complete frame really had its END line.
#include "update/transfer/framed_text.h"

#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\n');
    const std::string_view name = split == std::string_view::npos ? input : input.substr(0, split);
    const std::string_view answer =
        split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    const kivrano::FramedText framed = kivrano::ExtractFramedText(answer, name);
    if (!framed.text.empty() && framed.text.back() != '\n')
        __builtin_trap();
    std::size_t start = 0;
    while (start < framed.text.size()) {
        const std::size_t end = framed.text.find('\n', start);
        if (end == start || end - start > 499)
            __builtin_trap();
        start = end + 1;
    }
    const std::string start_line = "START " + std::string(name);
    if (answer.find(start_line) == std::string_view::npos &&
        (framed.complete || !framed.text.empty()))
        __builtin_trap();
    if (framed.complete && answer.find("END " + std::string(name)) == std::string_view::npos)
        __builtin_trap();
    kivrano::FrameName(input);
    return 0;
}
