// ZANbank.dll: the account transfer of merchants whose request says
// "bankapi" "finger". The same pages as ZANbank41.dll, but the transfer is
// confirmed on the buyer's fingerprint reader: the reader shows a six-digit
// confirmation number once it has matched the finger, and that number takes
// the transfer password's place (and keys the transfer signature).
#include "modules/ZANbank41/BankModule.h"
#include "modules/ZANbank41/BankRules.h"
#include "FingerTexts.h"

namespace {

namespace texts = zan::bank::finger::texts;

const zan::bank::BankVariant kVariant{
    "ZANbank.dll",
    3450,
    texts::kCaption,
    {texts::kTitle, texts::kLabel, texts::kNote, texts::kBadCode, zan::bank::FingerCodeValid, "finger"},
};

// Lives as long as the library: its page goes when the library is released.
zan::bank::BankModule g_module(kVariant);

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    return g_module.Load(window, hostArea, session, step);
}
