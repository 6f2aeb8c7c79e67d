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

FontHandle CreateRotatedFont(const Font& font, int angle)
{
    const RotatedFontFields f = RotatedFont(font, angle);
    LOGFONTA lf{};
    lf.lfHeight = f.height;
    lf.lfWidth = f.width;
    lf.lfEscapement = f.escapement;
    lf.lfOrientation = f.orientation;
    lf.lfWeight = f.weight;
    lf.lfItalic = static_cast<BYTE>(f.italic);
    lf.lfUnderline = static_cast<BYTE>(f.underline);
    lf.lfStrikeOut = static_cast<BYTE>(f.strikeOut);
    lf.lfCharSet = static_cast<BYTE>(f.charset);
    lf.lfOutPrecision = static_cast<BYTE>(f.outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(f.clipPrecision);
    lf.lfQuality = static_cast<BYTE>(f.quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(f.pitchAndFamily);
    lstrcpynA(lf.lfFaceName, f.faceName.c_str(), LF_FACESIZE);
    return FontHandle(CreateFontIndirectA(&lf));
}

} // namespace fw
