#include "framework/GdiFont.h"

#include "framework/Exceptions.h"

namespace fw {

namespace {
std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}
} // namespace

FontHandle CreateFontFromDesc(const FontDesc& desc)
{
    // The wide call, so that a face name outside the ANSI code page (a Korean
    // face, say) reaches the font mapper intact.
    FontHandle font(CreateFontW(desc.Height, 0, 0, 0, desc.Bold ? FW_BOLD : FW_NORMAL, desc.Italic, desc.Underline,
                                FALSE, static_cast<DWORD>(desc.Charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, Widen(desc.Name).c_str()));
    if (!font)
        RaiseLastOsError();
    return font;
}

} // namespace fw
