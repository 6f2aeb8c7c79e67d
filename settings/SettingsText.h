#pragma once
// How the settings look as text in either back end: numbers in decimal with
// an optional "-", or hexadecimal after a "$"; Booleans as words.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace settings {

// The number a text holds, or nothing when it is not a 32-bit number.
// Hexadecimal numbers give their 32 bits as they are ("$FFFFFFFF" is -1).
std::optional<std::int32_t> ParseInteger(std::string_view text);

// Decimal, with a leading "-" when negative.
std::string FormatInteger(std::int32_t value);

// true for "TRUE", "YES", "Y"; false for "FALSE", "NO", "N"; case does not
// matter. Nothing for any other text.
std::optional<bool> ParseBooleanWord(std::string_view text);

// The first word of each list: "TRUE" or "FALSE".
std::string FormatBoolean(bool value);

} // namespace settings
