// The printer list over the printer layer in use.
#include "print/printer_list.h"

#include "print/print_backend.h"

#include <algorithm>
#include <cstring>

namespace kivrano {

namespace {

// Cuts to at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutName(const std::string& name, std::size_t limit)
{
    if (name.size() <= limit)
        return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

}  // namespace

std::vector<std::string> GetPrinterNames(int width, int maxCount)
{
    std::vector<std::string> names;
    if (width < 1 || maxCount < 1)
        return names;
    for (const std::string& name : PrintBackendInUse().PrinterNames()) {
        if (static_cast<int>(names.size()) >= maxCount)
            break;
        names.push_back(CutName(name, static_cast<std::size_t>(width - 1)));
    }
    return names;
}

int GetPrinterNames(char* buffer, int width, int maxCount)
{
    if (buffer == nullptr || width < 1 || maxCount < 1)
        return 0;
    const std::vector<std::string> names = GetPrinterNames(width, maxCount);
    for (std::size_t i = 0; i < names.size(); ++i) {
        char* slot = buffer + i * static_cast<std::size_t>(width);
        std::memset(slot, 0, static_cast<std::size_t>(width));
        std::memcpy(slot, names[i].data(), names[i].size());
    }
    return static_cast<int>(names.size());
}

bool PrinterExists(const std::string& name)
{
    if (name.empty())
        return true;
    const std::vector<std::string> names = GetPrinterNames(kPrinterNameWidth, kMaxPrinterNames);
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace kivrano
