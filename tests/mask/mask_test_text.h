// Helpers of the mask tests: a mask from text written as a .msk file would hold it.
#pragma once

#include "mask/lang/load_mask.h"

#include <cstdint>
#include <span>
#include <string>

namespace kivrano::test {

// Loads `text` as the content of a .msk file; `code` receives the result of the load.
inline CMask MaskFromText(const std::string& text, int* code = nullptr)
{
    CMask mask;
    int result = LoadMaskFromFileBytes(
        mask, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    if (code)
        *code = result;
    return mask;
}

}  // namespace kivrano::test
