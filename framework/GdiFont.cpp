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

FontHandle CreateFontFromDesc(const Font& desc)
{
    const DWORD pitch = desc.pitch == FontPitch::Fixed      ? FIXED_PITCH
                        : desc.pitch == FontPitch::Variable ? VARIABLE_PITCH
                                                            : DEFAULT_PITCH;
    // The wide call, so that a face name outside the ANSI code page (a Korean
    // face, say) reaches the font mapper intact.
    FontHandle font(CreateFontW(desc.height, 0, 0, 0, desc.style.bold ? FW_BOLD : FW_NORMAL, desc.style.italic,
                                desc.style.underline, desc.style.strikeOut, static_cast<DWORD>(desc.charset),
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch | FF_DONTCARE,
                                Widen(desc.name).c_str()));
    if (!font)
        RaiseLastOsError();
    return font;
}

} // namespace fw
