#pragma once
// ZANmain's resources: what its exports make current with fx::ModuleGuard.

#include "fx/Resources.h"

namespace zanmain {

extern const fx::ModuleResources kResources;

}  // namespace zanmain
