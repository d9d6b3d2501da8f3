#include "main/res/Resources.h"

#include "zan/Protocol.h"
#include "zanres/MainImages.h"

namespace zanmain {

// Images and dialog templates join these tables as the windows are built.
const fx::ModuleResources kResources{zan::kMainLibrary, zanres::kMainImages, {}};

}  // namespace zanmain
