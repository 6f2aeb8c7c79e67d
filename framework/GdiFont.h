#pragma once
// The GDI font of a font description.
#include <windows.h>

#include "framework/Font.h"
#include "framework/Handles.h"

namespace fw {

FontHandle CreateFontFromDesc(const Font& desc);

} // namespace fw
