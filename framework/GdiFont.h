#pragma once
// The GDI font of a font description.
#include <windows.h>

#include "framework/Font.h"
#include "framework/Handles.h"

namespace fw {

FontHandle CreateFontFromDesc(const Font& desc);

// A new font like `font`, rotated by `angle` degrees counter-clockwise (see
// RotatedFont); empty when the system cannot make it.
FontHandle CreateRotatedFont(const Font& font, int angle);

} // namespace fw
