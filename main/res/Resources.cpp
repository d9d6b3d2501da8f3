/*
 * Bundles the main library's module name, its image set and both dialog templates into the
 * resource record that its exports make current.
 */
#include "main/res/Resources.h"

#include "main/res/PaymentDialog.h"
#include "zan/Protocol.h"
#include "zanres/MainImages.h"

namespace zan::main {

namespace {

const fx::DialogTemplate* const kDialogs[] = {
    &res::kPaymentDialog,
    &res::kSamplePage,
};

}  // namespace

const fx::ModuleResources kResources{zan::kMainLibrary, zanres::kMainImages, kDialogs};

}  // namespace zan::main
