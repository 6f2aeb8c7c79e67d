// INI text as the INI back end reads it, fed arbitrary bytes. Besides not
// crashing: what the program writes reads back as the same document, and a
// value set through the document is the value read from it, also after a
// round trip through the written text; a UTF-8 byte-order mark is kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/IniDocument.h"

namespace {

[[noreturn]] void Fail(const char* what) { std::fprintf(stderr, "property broken: %s\n", what), std::abort(); }

// A value as the program writes one: no line breaks, no blanks at its ends.
std::string WritableValue(std::string_view text)
{
    std::string value;
    for (char c : text.substr(0, 32)) {
        if (c != '\r' && c != '\n')
            value += c;
    }
    while (!value.empty() && static_cast<unsigned char>(value.front()) <= ' ')
        value.erase(value.begin());
    while (!value.empty() && static_cast<unsigned char>(value.back()) <= ' ')
        value.pop_back();
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    settings::IniDocument doc = settings::IniDocument::Parse(text);
    const std::string written = doc.Serialize();
    if (settings::IniDocument::Parse(written).Serialize() != written)
        Fail("the written file reads back as the same document");
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (doc.HasByteOrderMark() != text.starts_with(mark) || doc.HasByteOrderMark() != written.starts_with(mark))
        Fail("a file keeps its byte-order mark, and only a file that had one gets one");

    (void)doc.Get("VarazIveviduradu", "TransValue");
    const std::string value = WritableValue(text);
    for (const char* key : {"FormVersion", "isActive", "TransColor", "TransValue"}) {
        doc.Set("VarazIveviduradu", key, value);
        if (doc.Get("varaziveviduradu", key) != value)
            Fail("a value set is the value read");
    }
    const settings::IniDocument reread = settings::IniDocument::Parse(doc.Serialize());
    for (const char* key : {"FormVersion", "isActive", "TransColor", "TransValue"}) {
        if (reread.Get("VarazIveviduradu", key) != value)
            Fail("a value set survives the written file");
    }
    return 0;
}
