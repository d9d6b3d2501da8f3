// ZANmdx41.dll: Mondex electronic cash from the purse card in the buyer's
// reader (winscard.dll). One page shows the purse and the amount and takes
// the purse PIN; OK checks the PIN on the card and debits the amount, then
// the window runs the cipher step on the Mondex payment data.

#include <string>

#include "MondexRules.h"
#include "MondexTexts.h"
#include "PurseTerminal.h"
#include "fx/Resources.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Page.h"
#include "zan/Module.h"

namespace {

using namespace zan::mondex;
namespace status = zan::purse::status;

const fx::ModuleResources kResources{"ZANmdx41.dll", {}, kPageTemplates};

using zan::modkit::Filled;

class PursePage : public zan::modkit::SessionPage {
public:
    PursePage(Window* window, PaySession& session) : SessionPage(ids::kPursePage, window, texts::kCaption, session) {}

protected:
    bool OnInitDialog() override
    {
        auto amount = Amount(m_session.price.view());
        SetText(ids::kAmount, amount ? FormatWon(*amount).c_str() : m_session.price.c_str());
        auto terminal = PurseTerminal::Open();
        auto purse = terminal ? terminal->Read() : std::nullopt;
        if (purse) {
            SetText(ids::kPurseId, FormatPurseId(purse->id).c_str());
            SetText(ids::kBalance, FormatWon(purse->balance).c_str());
            SetText(ids::kStatus, texts::kReady);
        } else {
            SetText(ids::kStatus, texts::kNoCard);
        }
        Focus(ids::kPinEdit);
        return true;
    }
    bool OnPageOk() override
    {
        auto amount = Amount(m_session.price.view());
        if (!amount)
            return Refuse(texts::kBadAmount);
        const std::string pin = Text(ids::kPinEdit).str();
        if (!zan::purse::IsDigits(pin, zan::purse::kPinLength))
            return Refuse(texts::kBadPin, ids::kPinEdit);
        // The card is read again: what the page shows may be old.
        auto terminal = PurseTerminal::Open();
        auto purse = terminal ? terminal->Read() : std::nullopt;
        if (!purse)
            return Refuse(texts::kNoCard);
        SetText(ids::kBalance, FormatWon(purse->balance).c_str());
        if (purse->balance < *amount)
            return Refuse(Filled(texts::kShortBalance, FormatWon(purse->balance)).c_str());
        if (terminal->VerifyPin(pin) != status::kOk) {
            SetText(ids::kPinEdit, "");
            return Refuse(texts::kWrongPin, ids::kPinEdit);
        }
        std::optional<zan::purse::DebitDone> done;
        const uint16_t debited = terminal->Debit(*amount, purse->counter, &done);
        if (debited == status::kShortBalance)
            return Refuse(Filled(texts::kShortBalance, FormatWon(purse->balance)).c_str());
        if (debited != status::kOk || !done)
            return Refuse(texts::kDebitFailed);
        SetText(ids::kBalance, FormatWon(done->balance).c_str());
        m_session.encrypted = kPaymentData;
        return true;
    }
};

zan::modkit::PageSlot g_page;  // destroyed with the library

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    fx::ModuleGuard guard(kResources);
    if (!session || step != 0)
        return g_page.Reset();
    return g_page.Show<PursePage>(hostArea, window, *session);
}
