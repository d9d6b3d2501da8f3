#include "main/res/Resources.h"

namespace zanmain {

// Images and dialog templates join these tables as the windows are built.
const fx::ModuleResources kResources{"ZANmain.dll", {}, {}};

}  // namespace zanmain
