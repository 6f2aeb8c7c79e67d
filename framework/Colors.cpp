#include "framework/Colors.h"

#include <windows.h>

namespace fw {

std::uint32_t ColorToRgb(Color c)
{
    if (IsSystemColor(c))
        return GetSysColor(SystemColorIndex(c));
    return static_cast<std::uint32_t>(c) & 0x00FFFFFFu;
}

} // namespace fw
