// The OK Cashbag module: the points payment (method 5) in two steps, the
// point card (step 0) then the points to use (step 1), where the buyer may
// let a card pay the rest; and the point accumulation beside a card payment
// (role 8), a modal dialog for the card that collects the points.
//
// The amounts the cipher step reads: "price" is what is left for the card
// ("0" when the points pay everything) and the point amount what the points
// pay; a combined payment sets combinedPointState so that the window loads
// the card module for the rest.

#include <cstdlib>
#include <string>

#include "PointTexts.h"
#include "fx/MessageBox.h"
#include "fx/ui/Button.h"
#include "fx/ui/Dialog.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Page.h"
#include "res/PointPages.h"
#include "zan/Module.h"

namespace zan::pointmodule {

namespace {

using namespace zan::modkit;

constexpr size_t kCardDigits = 16;
constexpr size_t kPasswordDigits = 4;
constexpr size_t kLongestAmount = 12;
// The payment window's OK and Next buttons, which share one place.
constexpr int kWindowOk = 1000;
constexpr int kWindowNext = 1013;

// The point card, kept from step 0 for step 1 while the library stays loaded.
struct PointCard {
    std::string number, password;
};
PointCard g_card;

long long amountOf(std::string_view digits) { return std::strtoll(std::string(digits).c_str(), nullptr, 10); }

class CardStepPage : public Page {
public:
    CardStepPage(Window* paymentWindow, PaySession& session)
        : Page(res::IDD_CARD, paymentWindow, texts::kCaption), m_session(session)
    {
    }

protected:
    bool OnInitDialog() override
    {
        SetText(res::IDC_CARD_NUMBER, g_card.number.empty() ? m_session.ocbCardNumber.c_str() : g_card.number.c_str());
        return true;
    }
    bool OnPageNext() override
    {
        const std::string number = Text(res::IDC_CARD_NUMBER).str();
        const std::string password = Text(res::IDC_PASSWORD).str();
        if (!IsDigits(number, kCardDigits, kCardDigits))
            return Refuse(texts::kCardDigits, res::IDC_CARD_NUMBER);
        if (!IsDigits(password, kPasswordDigits, kPasswordDigits))
            return Refuse(texts::kPasswordDigits, res::IDC_PASSWORD);
        g_card = {number, password};
        return true;
    }

private:
    PaySession& m_session;
};

class PointsStepPage : public Page {
public:
    PointsStepPage(Window* paymentWindow, PaySession& session)
        : Page(res::IDD_POINTS, paymentWindow, texts::kCaption), m_session(session)
    {
    }

protected:
    bool OnInitDialog() override
    {
        CString total;
        total.Format(texts::kAmountFormat, zan::modkit::GroupedAmount(totalText()).c_str());
        SetText(res::IDC_TOTAL, total);
        SetText(res::IDC_POINTS, m_session.ocbPointAmount);
        return true;
    }
    bool OnPageOk() override
    {
        // Back from the card part of a combined payment reloads this
        // library: the card is then the one the session holds.
        PointCard card = g_card;
        if (card.number.empty())
            card = {m_session.ocbCardNumber.str(), m_session.ocbPassword.str()};
        if (card.number.empty())
            return Refuse(texts::kNoCard);
        const std::string points = Text(res::IDC_POINTS).str();
        if (!IsDigits(points, 1, kLongestAmount) || amountOf(points) <= 0)
            return Refuse(texts::kPointsDigits, res::IDC_POINTS);
        const long long total = amountOf(totalText());
        const long long used = amountOf(points);
        const bool restByCard = fx::Button(GetDlgItem(res::IDC_REST_BY_CARD)).GetCheck() == 1;
        if (used > total)
            return Refuse(texts::kPointsTooMany, res::IDC_POINTS);
        if (used < total && !restByCard)
            return Refuse(texts::kPointsNotAll, res::IDC_POINTS);
        if (used == total && restByCard)
            return Refuse(texts::kPointsAll, res::IDC_REST_BY_CARD);

        PaySession& s = m_session;
        s.ocbCardNumber = card.number;
        s.ocbPassword = card.password;
        s.ocbPointAmount = std::to_string(used);
        s.price = std::to_string(total - used);
        s.ocbPayOption = restByCard ? "OCBpay" : "";
        s.combinedPointState = restByCard ? 1 : 0;
        s.encrypted = JoinPaymentData({{"ocbnumber", card.number}, {"point", std::to_string(used)}}).c_str();
        return true;
    }

private:
    // The whole amount of the request: the points page works against it
    // whatever an earlier pass left in "price".
    std::string totalText() const
    {
        return m_session.requestedPrice.IsEmpty() ? m_session.price.str() : m_session.requestedPrice.str();
    }
    PaySession& m_session;
};

// The accumulation's card: a modal dialog over the payment window.
class AccumulateDialog : public Dialog {
public:
    explicit AccumulateDialog(Window* paymentWindow) : Dialog(res::IDD_ACCUMULATE, paymentWindow) {}
    std::string number;

protected:
    void OnOK() override
    {
        const std::string typed = GetDlgItemText(res::IDC_ACCUMULATE_NUMBER).str();
        if (!IsDigits(typed, kCardDigits, kCardDigits)) {
            fx::MessageBox(this, texts::kCardDigits, texts::kCaption, fx::MB_OK | fx::MB_ICONEXCLAMATION);
            if (Window* edit = GetDlgItem(res::IDC_ACCUMULATE_NUMBER))
                edit->SetFocus();
            return;
        }
        number = typed;
        EndDialog(fx::IDOK);
    }
};

intptr_t accumulate(Window* window, PaySession& s)
{
    AccumulateDialog dialog(window);
    if (dialog.DoModal() != fx::IDOK)
        return 0;
    s.ocbCardNumber = dialog.number;
    s.ocbPassword.Empty();
    s.ocbPointAmount.Empty();
    s.ocbPayOption = "OCBplus";
    return 1;
}

// The window lays out Next alone for this method's later step (and nothing
// in its place when it comes back from the card part): the points page is
// the last, so OK takes Next's place.
void showOkForLastStep(Window* window)
{
    Window* ok = window ? window->GetDlgItem(kWindowOk) : nullptr;
    Window* next = window ? window->GetDlgItem(kWindowNext) : nullptr;
    if (!ok || !next)
        return;
    ok->MoveWindow(next->GetRectInParent());
    ok->ShowWindow(fx::SW_SHOW);
    next->ShowWindow(fx::SW_HIDE);
}

PageSlot g_page;

}  // namespace

}  // namespace zan::pointmodule

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    using namespace zan::pointmodule;
    fx::ModuleGuard guard(res::Resources());
    if (!session)
        return 0;
    try {
        // The window writes "OCBPoint" before the points method; beside a
        // card payment it writes nothing and the card's method stays.
        if (session->payMethod != CString("OCBPoint"))
            return accumulate(window, *session);
        if (step <= 0)
            return g_page.Show<CardStepPage>(hostArea, window, *session);
        intptr_t page = g_page.Show<PointsStepPage>(hostArea, window, *session);
        if (page)
            showOkForLastStep(window);
        return page;
    } catch (...) {
        g_page.Reset();
        return 0;
    }
}
