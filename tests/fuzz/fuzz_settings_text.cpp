// Numbers and Boolean words as the settings store reads them, fed arbitrary text.
// Besides not crashing, a number that parses must mean what its text says
// (checked against the C library) and must survive a round trip through its
// written form; a Boolean word must come back as the word that is written.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "settings/AppStorage.h"
#include "settings/SettingsText.h"

namespace {

[[noreturn]] void Fail(const char* what) { std::fprintf(stderr, "property broken: %s\n", what), std::abort(); }

// What the text says, read by strtoull: optional "-", optional "$" for base 16, digits only.
std::optional<std::int64_t> Expected(const std::string& text)
{
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == '-';
    at += negative;
    const bool hex = at < text.size() && text[at] == '$';
    at += hex;
    const std::string digits = text.substr(at);
    // Leading zeros do not change the value; strtoull's range check needs the rest short.
    const std::size_t significant = digits.find_first_not_of('0');
    if (digits.empty() || (significant != std::string::npos && digits.size() - significant > 20))
        return std::nullopt;
    for (char c : digits) {
        const bool ok =
            hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c));
        if (!ok)
            return std::nullopt;
    }
    errno = 0;
    const unsigned long long magnitude = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
    if (errno == ERANGE)
        return std::nullopt;
    if (hex) {
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        const auto bits = static_cast<std::uint32_t>(negative ? 0 - magnitude : magnitude);
        return static_cast<std::int32_t>(bits);
    }
    if (magnitude > 0x80000000ull)
        return std::nullopt;
    const long long value = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

// A store over one map, with the INI back end's rule for numbers in text.
class MapStorage : public settings::AppStorage {
public:
    std::int32_t ReadInteger(const std::string&, std::int32_t d) override { return d; }
    void WriteInteger(const std::string& path, std::int32_t v) override { values[path] = settings::FormatInteger(v); }
    std::optional<std::string> ReadString(const std::string& path) override
    {
        const auto found = values.find(path);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void WriteString(const std::string& path, const std::string& v) override { values[path] = v; }
    std::map<std::string, std::string> values;

protected:
    std::optional<std::int32_t> TextToInteger(const std::string& text) const override
    {
        return text.empty() ? 0 : settings::ParseInteger(text);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::int32_t> number = settings::ParseInteger(text);
    const std::optional<std::int64_t> expected = Expected(text);
    if (number.has_value() != expected.has_value())
        Fail("ParseInteger accepts exactly the numbers that the text spells");
    if (number) {
        if (*number != *expected)
            Fail("ParseInteger gives the value the text spells");
        if (settings::ParseInteger(settings::FormatInteger(*number)) != number)
            Fail("a written integer reads back");
    }

    const std::optional<bool> word = settings::ParseBooleanWord(text);
    if (word) {
        if (text.size() > 5)
            Fail("Boolean words are at most five letters");
        if (settings::ParseBooleanWord(settings::FormatBoolean(*word)) != word)
            Fail("a written Boolean reads back");
    }

    MapStorage storage;
    storage.WriteString("VarazIveviduradu\\isActive", text);
    for (bool fallback : {false, true}) {
        const bool read = storage.ReadBoolean("VarazIveviduradu\\isActive", fallback);
        const bool want = word ? *word : number ? *number != 0 : text.empty() ? false : fallback;
        if (read != want)
            Fail("ReadBoolean takes a word, else a number, else the default");
    }
    return 0;
}
