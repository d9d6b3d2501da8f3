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
#include "zan/Module.h"

namespace {

using fx::ControlKind;
using namespace zan::neti;

// The page ids are the template ids that LoadDLL's steps select. The 351x controls belong to the
// card page and the 352x controls to the amount page.
enum : int {
    kCardPage = 3500, kAmountPage = 3501,
    kCardTitle = 3510, kCardNumber = 3511, kPassword = 3512, kCardNote = 3513,
    kAmountTitle = 3520, kPrice = 3521, kPoints = 3522, kPointsNote = 3523,
};
// Edits take part in Tab order and scroll horizontally, so a long card number can be typed past
// the box width.
constexpr unsigned kEdit = fx::WS_TABSTOP | fx::ES_AUTOHSCROLL;

const fx::ControlTemplate kCardControls[] = {
    {kCardTitle, ControlKind::StaticText, 6, 8, 149, 10, texts::kCardTitle, 0},
    {-1, ControlKind::StaticText, 6, 28, 50, 10, texts::kCardNumberLabel, 0},
    {kCardNumber, ControlKind::Edit, 60, 26, 95, 12, "", kEdit},
    {-1, ControlKind::StaticText, 6, 48, 50, 10, texts::kPasswordLabel, 0},
    {kPassword, ControlKind::Edit, 60, 46, 60, 12, "", kEdit | fx::ES_PASSWORD},
    {kCardNote, ControlKind::StaticText, 6, 70, 149, 30, texts::kCardNote, 0},
};
// kPrice is left empty and filled with the grouped request price when the page opens.
const fx::ControlTemplate kAmountControls[] = {
    {kAmountTitle, ControlKind::StaticText, 6, 8, 149, 10, texts::kAmountTitle, 0},
    {kPrice, ControlKind::StaticText, 6, 28, 149, 10, "", 0},
    {-1, ControlKind::StaticText, 6, 48, 50, 10, texts::kPointsLabel, 0},
    {kPoints, ControlKind::Edit, 60, 46, 60, 12, "", kEdit},
    {kPointsNote, ControlKind::StaticText, 6, 70, 149, 30, texts::kPointsNote, 0},
};
const fx::DialogTemplate kCardTemplate{kCardPage, 0, 0, 161, 170, "", fx::texts::kGulim, 9, fx::WS_CHILD, kCardControls};
const fx::DialogTemplate kAmountTemplate{kAmountPage, 0, 0, 161, 170, "", fx::texts::kGulim, 9, fx::WS_CHILD,
                                         kAmountControls};
const std::array<const fx::DialogTemplate*, 2> kDialogs{&kCardTemplate, &kAmountTemplate};
const fx::ModuleResources kResources{"ZANneti.dll", {}, kDialogs};

// Takes the prepaid card number and password and stores them in the session. AmountPage reads them
// from there for the payment data.
class CardPage : public zan::modkit::Page {
public:
    CardPage(Window* window, PaySession& session) : Page(kCardPage, window, texts::kCaption), m_session(session) {}

protected:
    bool OnInitDialog() override
    {
        // The session's card number is shown, so coming back to step 0 shows the number that was
        // accepted before.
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
        // The session is written only after both checks pass, so a refused Next leaves the earlier
        // values in place.
        m_session.prepaidCardNumber = number;
        m_session.prepaidCardPassword = password;
        return true;
    }
    // OK on this page runs the same checks and stores the same values as Next.
    bool OnPageOk() override { return OnPageNext(); }

private:
    PaySession& m_session;
};

// Splits the request's price between the points the buyer types and the money that remains, then
// writes the payment data from that split and the card fields.
class AmountPage : public zan::modkit::Page {
public:
    AmountPage(Window* window, PaySession& session) : Page(kAmountPage, window, texts::kCaption), m_session(session) {}

protected:
    bool OnInitDialog() override
    {
        // GroupedAmount turns the raw price text into digit groups for display only; the unchanged
        // price goes to SplitPrice.
        const std::string price = zan::modkit::GroupedAmount(m_session.price.view());
        SetText(kPrice, (std::string(texts::kPricePrefix) + price + texts::kWon).c_str());
        // The points start at "0", so pressing OK without typing asks for a payment with no points
        // used.
        SetText(kPoints, "0");
        return true;
    }
    bool OnPageOk() override
    {
        // SplitPrice answers either both parts or nothing. Nothing refuses the page and puts focus
        // on the points field.
        const std::optional<PriceSplit> split = SplitPrice(m_session.price.view(), Text(kPoints).view());
        if (!split)
            return Refuse(texts::kBadPoints, kPoints);
        // The card number and password come from the session fields that CardPage stored at step
        // 0.
        m_session.encrypted = zan::modkit::JoinPaymentData({
                                                               {"price1", split->points},
                                                               {"price2", split->money},
                                                               {"cardnumber", m_session.prepaidCardNumber.str()},
                                                               {"passwd", m_session.prepaidCardPassword.str()},
                                                           })
                                  .c_str();
        return true;
    }

private:
    PaySession& m_session;
};

// The page shown now; it goes with the library.
zan::modkit::PageSlot g_page;

}  // namespace

// The module guard is held for the whole call, while the page is created or reset.
ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    fx::ModuleGuard guard(kResources);
    if (!session)
        return 0;
    // Steps 0 and 1 each map to one page, and the same session is passed to both.
    if (step == 0)
        return g_page.Show<CardPage>(hostArea, window, *session);
    if (step == 1)
        return g_page.Show<AmountPage>(hostArea, window, *session);
    // Any other step closes whatever page is shown and answers 0.
    g_page.Reset();
    return 0;
}
