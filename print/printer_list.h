// The installed printers as the printer layer lists them, and the check that a configured
// printer is still installed.
#pragma once

#include <string>
#include <vector>

namespace kivrano {

// The names the callers ask for: 100 characters per slot, 30 names.
constexpr int kPrinterNameWidth = 100;
constexpr int kMaxPrinterNames = 30;

// Writes the installed printers' names, each cut to width - 1 bytes and zero-filled, into
// consecutive slots of `width` bytes, in the system's order, at most maxCount of them. Returns
// the number written; 0 when there are none or buffer, width or maxCount is unusable.
int GetPrinterNames(char* buffer, int width, int maxCount);
// The same names as strings (each cut to width - 1 bytes).
std::vector<std::string> GetPrinterNames(int width = kPrinterNameWidth,
                                         int maxCount = kMaxPrinterNames);

// True for an empty name (the system's default printer); otherwise true when the name equals one
// of GetPrinterNames(100, 30) exactly, letter case included.
bool PrinterExists(const std::string& name);

}  // namespace kivrano
