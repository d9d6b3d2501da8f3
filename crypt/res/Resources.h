#pragma once
// ZANcrypt32's resources: the images and dialog templates its windows use.

#include "fx/Resources.h"

namespace zan::crypt {

extern const fx::ModuleResources kResources;

}  // namespace zan::crypt
