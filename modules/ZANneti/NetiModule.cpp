// ZANneti.dll: Netimoney cyber money (the window writes "paymethod"
// "ZANcard" and "cardcode" "00", so the cipher step sends the payment data
// as this module leaves it).
//
//   step 0 (template 3500)  card number and password; Next checks them
//   step 1 (template 3501)  the points to use; OK fills the payment
//
// Payment data: "price1=<points>&price2=<money>&cardnumber=<n>&passwd=<p>",
// the two amounts first so that the receipt finds them before any typed text.
#include <array>
#include <memory>
#include <string>

#include "NetiRules.h"
#include "NetiTexts.h"
#include "fx/Resources.h"
#include "fx/ui/FontTexts.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Page.h"
#include "modules/kit/PageRows.h"
#include "zan/Module.h"

namespace {

using fx::ControlKind;
using namespace zan::neti;

enum : int {
    kCardPage = 3500, kAmountPage = 3501,
    kCardTitle = 3510, kCardNumber = 3511, kPassword = 3512, kCardNote = 3513,
    kAmountTitle = 3520, kPrice = 3521, kPoints = 3522, kPointsNote = 3523,
};
constexpr unsigned kEdit = fx::WS_TABSTOP | fx::ES_AUTOHSCROLL;

const auto kCardControls = zan::modkit::rows::SignInControls(
    {kCardTitle, kCardNumber, kPassword, kCardNote, texts::kCardTitle, texts::kCardNumberLabel, texts::kPasswordLabel,
     texts::kCardNote, 60});
const fx::ControlTemplate kAmountControls[] = {
    {kAmountTitle, ControlKind::StaticText, 6, 8, 149, 10, texts::kAmountTitle, 0},
    {kPrice, ControlKind::StaticText, 6, 28, 149, 10, "", 0},
    {-1, ControlKind::StaticText, 6, 48, 50, 10, texts::kPointsLabel, 0},
    {kPoints, ControlKind::Edit, 60, 46, 60, 12, "", kEdit},
    {kPointsNote, ControlKind::StaticText, 6, 70, 149, 30, texts::kPointsNote, 0},
};
const fx::DialogTemplate kCardTemplate = zan::modkit::rows::PageTemplate(kCardPage, kCardControls);
const fx::DialogTemplate kAmountTemplate = zan::modkit::rows::PageTemplate(kAmountPage, kAmountControls);
const std::array<const fx::DialogTemplate*, 2> kDialogs{&kCardTemplate, &kAmountTemplate};
const fx::ModuleResources kResources{"ZANneti.dll", {}, kDialogs};

class CardPage : public zan::modkit::SessionPage {
public:
    CardPage(Window* window, PaySession& session) : SessionPage(kCardPage, window, texts::kCaption, session) {}

protected:
    bool OnInitDialog() override
    {
        SetText(kCardNumber, m_session.prepaidCardNumber);
        return true;
    }
    bool OnPageNext() override
    {
        const CString number = Text(kCardNumber);
        const CString password = Text(kPassword);
        if (!CardNumberValid(number.view()))
            return Refuse(texts::kBadCardNumber, kCardNumber);
        if (!PasswordValid(password.view()))
            return Refuse(texts::kBadPassword, kPassword);
        m_session.prepaidCardNumber = number;
        m_session.prepaidCardPassword = password;
        return true;
    }
    bool OnPageOk() override { return OnPageNext(); }
};

class AmountPage : public zan::modkit::SessionPage {
public:
    AmountPage(Window* window, PaySession& session) : SessionPage(kAmountPage, window, texts::kCaption, session) {}

protected:
    bool OnInitDialog() override
    {
        SetText(kPrice, (texts::kPricePrefix + zan::modkit::WonAmount(m_session.price.view())).c_str());
        SetText(kPoints, "0");
        return true;
    }
    bool OnPageOk() override
    {
        const std::optional<PriceSplit> split = SplitPrice(m_session.price.view(), Text(kPoints).view());
        if (!split)
            return Refuse(texts::kBadPoints, kPoints);
        m_session.encrypted = zan::modkit::JoinPaymentData({
                                                               {"price1", split->points},
                                                               {"price2", split->money},
                                                               {"cardnumber", m_session.prepaidCardNumber.str()},
                                                               {"passwd", m_session.prepaidCardPassword.str()},
                                                           })
                                  .c_str();
        return true;
    }
};

// The page shown now; it goes with the library.
zan::modkit::PageSlot g_page;

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    fx::ModuleGuard guard(kResources);
    if (!session)
        return 0;
    if (step == 0)
        return g_page.Show<CardPage>(hostArea, window, *session);
    if (step == 1)
        return g_page.Show<AmountPage>(hostArea, window, *session);
    return g_page.Reset();
}
