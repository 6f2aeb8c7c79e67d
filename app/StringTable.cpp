#include "app/StringTable.h"

namespace {
constexpr unsigned kStringsPerBlock = 16;
}

unsigned StringBlockName(unsigned id) { return id / kStringsPerBlock + 1; }

std::optional<std::u16string> StringFromBlock(std::span<const char16_t> block, unsigned id)
{
    size_t at = 0;
    for (unsigned index = 0; index < id % kStringsPerBlock; ++index) {
        if (at >= block.size())
            return std::nullopt;
        at += 1 + block[at];
    }
    if (at >= block.size() || block.size() - at - 1 < block[at])
        return std::nullopt;
    return std::u16string(block.data() + at + 1, block[at]);
}
