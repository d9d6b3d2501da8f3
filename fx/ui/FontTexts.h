#pragma once
// The font face the templates name, in code page 949. Declared here, defined
// in FontTexts.cpp (compiled as code page 949), so that the window layer,
// compiled as UTF-8, compares against the right bytes.

#include "fx/Export.h"

namespace fx::texts {

extern FX_API const char kGulim[];  // "굴림"

}  // namespace fx::texts
