#include "main/res/Resources.h"

#include "main/res/PaymentDialog.h"
#include "zanres/MainImages.h"

namespace zanmain {

namespace {

const fx::DialogTemplate* const kDialogs[] = {
    &res::kPaymentDialog,
    &res::kSamplePage,
};

}  // namespace

const fx::ModuleResources kResources{"ZANmain.dll", zanres::kMainImages, kDialogs};

}  // namespace zanmain
