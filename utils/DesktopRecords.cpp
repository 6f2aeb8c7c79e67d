#include "utils/DesktopRecords.h"

#include <algorithm>

namespace desktop {

namespace {
template <std::size_t N>
void Put32(std::array<std::uint8_t, N>& record, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        record[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

template <std::size_t N>
std::uint32_t Get32(const std::array<std::uint8_t, N>& record, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(record[offset + i]) << (8 * i);
    return value;
}

constexpr std::size_t kItemTextField = 20;      // pszText
constexpr std::size_t kItemTextMaxField = 24;   // cchTextMax
constexpr std::size_t kItemTextField64 = 24;    // pszText, 8 bytes
constexpr std::size_t kItemTextMaxField64 = 32; // cchTextMax
constexpr std::size_t kHitXField = 0;
constexpr std::size_t kHitYField = 4;
constexpr std::size_t kHitItemField = 12;
} // namespace

ItemRecord MakeItemRecord(std::uint32_t bufferAddress)
{
    ItemRecord record{};
    Put32(record, kItemTextField, bufferAddress + kTextOffset);
    Put32(record, kItemTextMaxField, static_cast<std::uint32_t>(kTextMax));
    return record;
}

ItemRecord64 MakeItemRecord64(std::uint32_t bufferAddress)
{
    ItemRecord64 record{};
    Put32(record, kItemTextField64, bufferAddress + kTextOffset64); // the high half stays 0
    Put32(record, kItemTextMaxField64, static_cast<std::uint32_t>(kTextMax));
    return record;
}

BufferLayout LayoutFor(ShellWidth width)
{
    if (width == ShellWidth::Bits64)
        return {kHitTestOffset64, kTextOffset64};
    return {kHitTestOffset, kTextOffset};
}

Point ClientPoint(Point physicalScreen, Point physicalClientOrigin)
{
    return {physicalScreen.x - physicalClientOrigin.x, physicalScreen.y - physicalClientOrigin.y};
}

HitTestRecord MakeHitTestRecord(std::int32_t x, std::int32_t y)
{
    HitTestRecord record{};
    Put32(record, kHitXField, static_cast<std::uint32_t>(x));
    Put32(record, kHitYField, static_cast<std::uint32_t>(y));
    return record;
}

std::int32_t HitItem(const HitTestRecord& record) { return static_cast<std::int32_t>(Get32(record, kHitItemField)); }

std::int32_t TextReadCount(std::intptr_t n)
{
    return static_cast<std::int32_t>(std::clamp<std::intptr_t>(n, 0, kMaxCaption)) + 1;
}

std::string CaptionFromBytes(const std::uint8_t* bytes, std::size_t count)
{
    const std::uint8_t* end = std::find(bytes, bytes + count, std::uint8_t{0});
    std::string caption(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(end - bytes));
    // Wine's list view fills the whole cchTextMax without a NUL; Windows stops at 254.
    if (caption.size() > static_cast<std::size_t>(kMaxCaption))
        caption.resize(static_cast<std::size_t>(kMaxCaption));
    return caption;
}

} // namespace desktop
