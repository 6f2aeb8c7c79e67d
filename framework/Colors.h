#pragma once
// Colour values: 0x00BBGGRR for an RGB colour, 0xFF000000 plus the system
// colour index for a system colour.
#include <cstdint>

namespace fw {

using Color = std::int32_t;

constexpr Color kSystemColorFlag = static_cast<Color>(0xFF000000u);

constexpr bool IsSystemColor(Color c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0xFF000000u; }
constexpr Color SystemColor(int index) { return static_cast<Color>(0xFF000000u | static_cast<std::uint32_t>(index)); }
constexpr int SystemColorIndex(Color c) { return static_cast<int>(static_cast<std::uint32_t>(c) & 0xFFu); }

constexpr Color MakeRgb(int r, int g, int b)
{
    return static_cast<Color>((static_cast<std::uint32_t>(b & 0xFF) << 16) | (static_cast<std::uint32_t>(g & 0xFF) << 8)
                              | static_cast<std::uint32_t>(r & 0xFF));
}
constexpr int RedOf(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }
constexpr int GreenOf(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
constexpr int BlueOf(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }

// The RGB value of a colour; a system colour is resolved to its current value.
std::uint32_t ColorToRgb(Color c);

} // namespace fw
