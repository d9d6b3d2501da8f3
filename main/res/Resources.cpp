#include "main/res/Resources.h"

#include "zanres/MainImages.h"

namespace zan::main {

// Images and dialog templates join these tables as the windows are built.
const fx::ModuleResources kResources{"ZANmain.dll", zanres::kMainImages, {}};

}  // namespace zan::main
