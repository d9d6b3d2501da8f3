#include "fx/ui/FontTexts.h"

#ifndef ZAN_UTF8_LITERALS  // only the clang fuzz build, which has no code page 949
static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");
#endif

namespace fx::texts {

const char kGulim[] = "굴림";

}  // namespace fx::texts
