// ZANhp.dll: the mobile-phone payment in three pages. The buyer gives the
// number and carrier (step 0); the phone service is asked to call the phone
// and the page waits for that call, asking the service with a timer
// (step 1); once the call has come the module moves the window on itself,
// and the buyer types the authorisation number the call told (step 2). The
// service confirms it, and the phone company has the payment: the module
// notifies "last page" and the window ends with OK, with no cipher step.

#include <memory>
#include <string>

#include "PhoneRules.h"
#include "PhoneTexts.h"
#include "fx/Resources.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/Button.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Page.h"
#include "modules/kit/Service.h"
#include "zan/Module.h"

namespace {

using namespace zan::phone;
using zan::modkit::ServiceOutcome;
using zan::modkit::ServiceReply;

const fx::ModuleResources kResources{"ZANhp.dll", {}, kPageTemplates};

constexpr unsigned kPollTimer = 1;
constexpr unsigned kPollMs = 300;

using zan::modkit::Filled;

// What the pages of one payment share; released with the library.
struct Payment {
    std::string phone;
    std::string carrier;
    bool agreed = false;
    std::string transactionId;  // from the service's request; empty before
    bool called = false;        // the ARS call has come
    bool sample = false;        // taken from the session for a picture: no service is asked
};

// A payment under way as the session names it, for a picture of the later
// pages (the gallery draws them with no service): the payment data this
// module leaves ("hnumber", "carrier", "tid"), its call counted as come.
// Taken only when the session has no plug-in server, so that no service
// could be asked and nothing paid with it, and the page only shows.
bool takeSample(const PaySession& session, Payment& payment)
{
    if (!session.pluginUrl.IsEmpty())
        return false;
    Payment sample;
    for (const auto& [key, value] : zan::modkit::SplitPaymentData(session.encrypted.view())) {
        if (key == "hnumber")
            sample.phone = value;
        else if (key == "carrier")
            sample.carrier = value;
        else if (key == "tid")
            sample.transactionId = value;
    }
    if (!IsPhoneNumber(sample.phone) || !IsCarrier(sample.carrier) || !IsTransactionId(sample.transactionId))
        return false;
    sample.agreed = sample.called = sample.sample = true;
    payment = sample;
    return true;
}

class PhonePage : public zan::modkit::SessionPage {
public:
    PhonePage(int templateId, Window* window, PaySession& session, Payment& payment)
        : SessionPage(templateId, window, texts::kCaption, session), m_payment(&payment)
    {
    }

protected:
    std::string AmountLine() const
    {
        auto amount = Amount(m_session.price.view());
        return Filled(texts::kAmountLine, amount ? FormatWon(*amount) : m_session.price.str());
    }
    std::string PhoneLine() const { return Filled(texts::kPhoneLine, FormatPhone(m_payment->phone)); }
    // Tells the buyer what a reply that is not an acceptance means here.
    bool RefuseReply(const ServiceReply& reply, int focusId = 0)
    {
        if (reply.outcome == ServiceOutcome::Unreachable)
            return Refuse(texts::kServiceDown, focusId);
        if (reply.result == "4001")
            return Refuse(texts::kPhoneRefused, focusId);
        if (reply.result == "4003")
            return Refuse(texts::kRequestExpired, focusId);
        if (reply.result == "4004")
            return Refuse(texts::kWrongAuthNumber, focusId);
        return Refuse(texts::kServiceRefused, focusId);
    }

    Payment* m_payment;
};

// Step 0: number, carrier and agreement; Next asks for the ARS call.
class NumberPage : public PhonePage {
public:
    NumberPage(Window* window, PaySession& session, Payment& payment)
        : PhonePage(ids::kNumberPage, window, session, payment)
    {
    }

protected:
    bool OnInitDialog() override
    {
        SetText(ids::kNumberAmount, AmountLine().c_str());
        SetText(ids::kPhoneEdit, m_payment->phone.c_str());
        fx::ComboBox combo(GetDlgItem(ids::kCarrierCombo));
        for (const char* carrier : kCarriers)
            combo.AddString(carrier);
        combo.SelectExact(m_payment->carrier.c_str());
        fx::Button(GetDlgItem(ids::kAgreeCheck)).SetCheck(m_payment->agreed ? 1 : 0);
        // A new request is made from here: the one before is done with.
        m_payment->transactionId.clear();
        m_payment->called = false;
        m_payment->sample = false;
        return true;
    }
    bool OnPageNext() override
    {
        const std::string phone = NormalizePhone(Text(ids::kPhoneEdit).view());
        fx::ComboBox combo(GetDlgItem(ids::kCarrierCombo));
        const int selected = combo.GetCurSel();
        const std::string carrier = selected < 0 ? std::string() : combo.GetLBText(selected).str();
        if (!IsPhoneNumber(phone))
            return Refuse(texts::kBadPhone, ids::kPhoneEdit);
        if (!IsCarrier(carrier))
            return Refuse(texts::kNoCarrier, ids::kCarrierCombo);
        if (fx::Button(GetDlgItem(ids::kAgreeCheck)).GetCheck() != 1)
            return Refuse(texts::kNotAgreed, ids::kAgreeCheck);
        auto amount = Amount(m_session.price.view());
        if (!amount)
            return Refuse(texts::kBadAmount);
        m_payment->phone = phone;
        m_payment->carrier = carrier;
        m_payment->agreed = true;
        const ServiceReply reply = zan::modkit::CallService(
            m_session, "/service/hp/request",
            {{"mid", m_session.mid.str()}, {"price", *amount}, {"phone", phone}, {"carrier", carrier}});
        if (!reply.Accepted())
            return RefuseReply(reply, ids::kPhoneEdit);
        const std::string tid = reply.Value("tid");
        if (!IsTransactionId(tid))
            return Refuse(texts::kServiceDown);  // an answer nobody can go on with
        m_payment->transactionId = tid;
        return true;
    }
    bool OnPageOk() override { return OnPageNext(); }
};

// Step 1: waits for the ARS call, asking the service with a timer.
class WaitPage : public PhonePage {
public:
    WaitPage(Window* window, PaySession& session, Payment& payment)
        : PhonePage(ids::kWaitPage, window, session, payment)
    {
    }
    ~WaitPage() override { StopPolling(); }

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == fx::WM_TIMER && wParam == kPollTimer) {
            Poll();
            return 0;
        }
        if (message == fx::WM_CLOSE)
            StopPolling();  // the library goes next: no tick may come into it
        return PhonePage::WindowProc(message, wParam, lParam);
    }

protected:
    bool OnInitDialog() override
    {
        SetText(ids::kWaitAmount, AmountLine().c_str());
        SetText(ids::kWaitPhone, PhoneLine().c_str());
        if (!m_payment->sample)
            m_polling = SetTimer(kPollTimer, kPollMs);
        return true;
    }
    bool OnCommand(int id, int code, Window* control) override
    {
        if (id == ids::kRetypeButton && code == fx::BN_CLICKED) {
            // Back to the number page, as the window's Back does.
            StopPolling();
            Notify(zan::module::notify::kFinished, zan::module::finish::kAsBack);
            return true;
        }
        return PhonePage::OnCommand(id, code, control);
    }
    // Asked by the window when this module reports the call (and by Next).
    bool OnPageNext() override
    {
        if (!m_payment->called)
            return false;
        StopPolling();
        return true;
    }
    bool OnPageOk() override
    {
        Tell(texts::kWaitForCall);
        return false;
    }
    bool OnPageBack() override
    {
        StopPolling();
        return true;
    }
    bool OnPageCancel() override
    {
        StopPolling();
        return false;
    }

private:
    void StopPolling()
    {
        if (m_polling)
            KillTimer(kPollTimer);
        m_polling = false;
    }
    void Poll()
    {
        // No tick while the service is asked (a box it shows runs the loop).
        StopPolling();
        const ServiceReply reply =
            zan::modkit::CallService(m_session, "/service/hp/status", {{"tid", m_payment->transactionId}});
        if (!reply.Accepted()) {
            SetText(ids::kWaitStatus, reply.outcome == ServiceOutcome::Unreachable ? texts::kServiceDown
                                                                                   : texts::kRequestExpired);
            RefuseReply(reply);
            return;  // the buyer types the number again or cancels
        }
        if (reply.Value("state") != "called") {
            m_polling = SetTimer(kPollTimer, kPollMs);
            return;
        }
        m_payment->called = true;
        SetText(ids::kWaitStatus, texts::kCallCame);
        Notify(zan::module::notify::kAdvance);
    }

    bool m_polling = false;
};

// Step 2: the authorisation number; OK has the service confirm it.
class AuthPage : public PhonePage {
public:
    AuthPage(Window* window, PaySession& session, Payment& payment)
        : PhonePage(ids::kAuthPage, window, session, payment)
    {
    }

protected:
    bool OnInitDialog() override
    {
        SetText(ids::kAuthAmount, AmountLine().c_str());
        SetText(ids::kAuthPhone, PhoneLine().c_str());
        Focus(ids::kAuthEdit);
        return true;
    }
    bool OnPageOk() override
    {
        const std::string code = NormalizePhone(Text(ids::kAuthEdit).view());
        if (!IsAuthNumber(code))
            return Refuse(texts::kBadAuthNumber, ids::kAuthEdit);
        const ServiceReply reply = zan::modkit::CallService(
            m_session, "/service/hp/confirm", {{"tid", m_payment->transactionId}, {"code", code}});
        if (!reply.Accepted()) {
            if (reply.result == "4004")
                SetText(ids::kAuthEdit, "");
            return RefuseReply(reply, ids::kAuthEdit);
        }
        m_session.encrypted =
            PhonePaymentData(m_payment->phone, code, m_payment->carrier, m_payment->transactionId).c_str();
        // The phone company has taken the payment: the window ends with OK
        // on this notification, without the cipher step an accepted page
        // would start, so the page itself answers "stay".
        Notify(zan::module::notify::kLastPage);
        return false;
    }
    bool OnPageNext() override { return false; }
};

// The state of one load of the library: its pages go with it.
struct ModuleState {
    ~ModuleState() { page.Reset(); }
    Payment payment;
    zan::modkit::PageSlot page;
};
ModuleState g_state;

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    fx::ModuleGuard guard(kResources);
    if (!session || !hostArea)
        return 0;
    Payment& payment = g_state.payment;
    if (step == 0)
        return g_state.page.Show<NumberPage>(hostArea, window, *session, payment);
    if ((step == 1 || step == 2) && payment.transactionId.empty())
        takeSample(*session, payment);
    if (step == 1 && !payment.transactionId.empty())
        return g_state.page.Show<WaitPage>(hostArea, window, *session, payment);
    if (step == 2 && payment.called)
        return g_state.page.Show<AuthPage>(hostArea, window, *session, payment);
    return g_state.page.Reset();
}
