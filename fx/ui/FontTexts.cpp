#include "fx/ui/FontTexts.h"

static_assert(sizeof("가") == 3, "this file must be compiled as code page 949");

namespace fx::texts {

const char kGulim[] = "굴림";

}  // namespace fx::texts
