#pragma once
// A font as a form describes it: face, height in pixels (negative: character
// height), style, character set and colour. It is created exactly as described,
// never rescaled for the system's text size.
#include <windows.h>

#include <string>

#include "framework/Colors.h"
#include "framework/Handles.h"

namespace fw {

struct FontDesc {
    std::string Name = "MS Sans Serif"; // UTF-8
    int Height = -11;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int Charset = DEFAULT_CHARSET;
    fw::Color Color = SystemColor(COLOR_WINDOWTEXT);

    bool operator==(const FontDesc&) const = default;
};

FontHandle CreateFontFromDesc(const FontDesc& desc);

} // namespace fw
