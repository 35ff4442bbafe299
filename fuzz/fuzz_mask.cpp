// links: kivrano_mask_core
// Fuzzes the mask reader on .msk file content, then checks and lays out whatever it read:
// no input may crash, hang or reach outside a record or grid.
#include "mask/lang/load_mask.h"
#include "mask/layout/grid_layout.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kivrano::CMask mask;
    if (kivrano::LoadMaskFromFileBytes(mask, std::span(data, size)) != kivrano::kLoadMaskRead)
        return 0;
    std::string diagnostic;
    kivrano::RecordingMaskWindows windows(3, 22);
    if (kivrano::CheckGrid(mask, 0, &diagnostic) == 0) {
        kivrano::DisableTextOnlyElements(mask);
        kivrano::CheckGrid(mask, 1, &diagnostic);
    }
    kivrano::ArrangeMask(mask, {0, 0, 1280, 1024}, windows);
    kivrano::ArrangeMask(mask, {-5, 7, 3, 2}, windows);
    return 0;
}
