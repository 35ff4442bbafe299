// Where CPicture::LoadResource finds the program's bitmap resources: a source function that
// returns the bytes of bitmap resource `id` as a BMP file (empty when there is none). The
// program's compiled-in resources are the default source when they are linked; tests and tools
// may install their own.
#pragma once

#include <cstdint>
#include <span>

namespace kivrano {

using BitmapResourceSource = std::span<const std::uint8_t> (*)(int id);

// Installs `source` (nullptr restores the default) and returns the one it replaces.
BitmapResourceSource SetBitmapResourceSource(BitmapResourceSource source);

// The BMP bytes of bitmap resource `id` from the current source; empty when there is none.
std::span<const std::uint8_t> BitmapResourceBytes(int id);

}  // namespace kivrano
