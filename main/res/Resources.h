#pragma once
// ZANmain's resources: what its exports make current with fx::ModuleGuard.

#include "fx/Resources.h"

namespace zan::main {

extern const fx::ModuleResources kResources;

}  // namespace zan::main
