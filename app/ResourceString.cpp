#include "app/ResourceString.h"

#include <span>

#include "app/StringTable.h"

namespace {
std::span<const char16_t> StringBlock(HMODULE module, unsigned id)
{
    // FindResourceW picks the language as LoadStringA does.
    HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(StringBlockName(id)), MAKEINTRESOURCEW(6 /* RT_STRING */));
    if (info == nullptr)
        return {};
    HGLOBAL data = LoadResource(module, info);
    const void* bytes = data ? LockResource(data) : nullptr;
    if (bytes == nullptr)
        return {};
    return {static_cast<const char16_t*>(bytes), SizeofResource(module, info) / sizeof(char16_t)};
}

std::string ToAnsi(const std::u16string& text)
{
    if (text.empty())
        return {};
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_ACP, 0, wide, units, result.data(), length, nullptr, nullptr);
    return result;
}
} // namespace

std::string LoadResourceString(HMODULE module, unsigned id)
{
    return ToAnsi(StringFromBlock(StringBlock(module, id), id).value_or(std::u16string()));
}
