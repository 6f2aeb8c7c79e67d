#include "settings/SettingsText.h"

#include <array>

namespace settings {

namespace {
constexpr std::array<std::string_view, 3> kTrueWords{"TRUE", "YES", "Y"};
constexpr std::array<std::string_view, 3> kFalseWords{"FALSE", "NO", "N"};

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    }
    return true;
}

bool IsAnyOf(std::string_view text, const std::array<std::string_view, 3>& words)
{
    for (std::string_view word : words) {
        if (EqualsIgnoringCase(text, word))
            return true;
    }
    return false;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = UpperAscii(c);
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Magnitude of the digits, at most 0xFFFFFFFF (hexadecimal) or 2^31 (decimal).
std::optional<std::uint64_t> ParseMagnitude(std::string_view digits, bool hex)
{
    if (digits.empty())
        return std::nullopt;
    const std::uint64_t limit = hex ? 0xFFFFFFFFull : 0x80000000ull;
    const unsigned base = hex ? 16 : 10;
    std::uint64_t value = 0;
    for (char c : digits) {
        const int digit = hex ? HexDigit(c) : ((c >= '0' && c <= '9') ? c - '0' : -1);
        if (digit < 0)
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        if (value > limit)
            return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<std::int32_t> ParseInteger(std::string_view text)
{
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const bool hex = !text.empty() && text.front() == '$';
    if (hex)
        text.remove_prefix(1);
    const std::optional<std::uint64_t> magnitude = ParseMagnitude(text, hex);
    if (!magnitude)
        return std::nullopt;
    if (!hex && !negative && *magnitude > 0x7FFFFFFFull)
        return std::nullopt;
    // Hexadecimal numbers are 32-bit patterns, so they wrap like one.
    const std::uint32_t bits = static_cast<std::uint32_t>(negative ? (0 - *magnitude) : *magnitude);
    return static_cast<std::int32_t>(bits);
}

std::string FormatInteger(std::int32_t value) { return std::to_string(value); }

std::optional<bool> ParseBooleanWord(std::string_view text)
{
    if (IsAnyOf(text, kTrueWords))
        return true;
    if (IsAnyOf(text, kFalseWords))
        return false;
    return std::nullopt;
}

std::string FormatBoolean(bool value) { return std::string(value ? kTrueWords.front() : kFalseWords.front()); }

} // namespace settings
