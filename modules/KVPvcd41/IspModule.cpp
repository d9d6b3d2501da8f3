// The ISP module (method 2): the buyer's ISP card company and ISP password,
// authenticated by the payment server's ISP service, which answers the
// registered card's name and a one-use session key for the payment.

#include <string>
#include <vector>

#include "IspTexts.h"
#include "fx/ui/ComboBox.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Instalments.h"
#include "modules/kit/Page.h"
#include "modules/kit/Service.h"
#include "res/IspPage.h"
#include "zan/Module.h"

namespace zan::ispmodule {

namespace {

using namespace zan::modkit;

constexpr const char* kAuthPath = "/service/isp/auth";
// OnPageOk accepts a password of 1 to this many digits and nothing else.
constexpr size_t kLongestPassword = 16;
// The ISP service's result for a wrong password. Only this refusal clears the password field;
// every other refusal points at the company list.
constexpr const char* kWrongPasswordCode = "2001";

// The module's single page. It collects the company, the password and the instalment, asks the ISP
// service, and writes into the shared PaySession only when the reply is accepted and carries a
// session key.
class IspPage : public Page {
public:
    IspPage(Window* paymentWindow, PaySession& session)
        : Page(res::IDD_ISP, paymentWindow, texts::kCaption), m_session(session)
    {
    }

protected:
    bool OnInitDialog() override
    {
        CString amount;
        amount.Format(texts::kAmountFormat, zan::modkit::GroupedAmount(m_session.price.view()).c_str());
        SetText(res::IDC_AMOUNT, amount);
        fx::ComboBox companies(GetDlgItem(res::IDC_COMPANY));
        for (const IspCompany& company : texts::IspCompanies())
            companies.AddString(company.name);
        // No company is preselected, so OK is refused until the buyer picks one.
        companies.SetCurSel(-1);
        const bool noInterest = m_session.noInterest != 0;
        // m_months keeps the combo box's order, so a selected index maps straight to its quota
        // string.
        m_months = InstalmentMonths(m_session.quotaBase.view());
        fx::ComboBox instalments(GetDlgItem(res::IDC_INSTALMENT));
        for (const std::string& months : m_months)
            instalments.AddString(InstalmentLabel(months, noInterest).c_str());
        instalments.SetCurSel(0);
        return true;
    }

    bool OnPageOk() override
    {
        SetText(res::IDC_STATUS, "");
        const auto companies = texts::IspCompanies();
        // GetCurSel gives -1 while nothing is chosen. The upper bound also guards against an index
        // past the company table.
        const int company = fx::ComboBox(GetDlgItem(res::IDC_COMPANY)).GetCurSel();
        if (company < 0 || size_t(company) >= companies.size())
            return Refuse(texts::kChooseCompany, res::IDC_COMPANY);
        const std::string password = Text(res::IDC_PASSWORD).str();
        if (!IsDigits(password, 1, kLongestPassword))
            return Refuse(texts::kEnterPassword, res::IDC_PASSWORD);
        const int instalment = fx::ComboBox(GetDlgItem(res::IDC_INSTALMENT)).GetCurSel();
        // Without a valid instalment selection the quota falls back to "00".
        const std::string quota = instalment >= 0 && size_t(instalment) < m_months.size()
                                      ? m_months[size_t(instalment)]
                                      : std::string("00");
        const std::string code = companies[size_t(company)].code;

        // The service is called only after every local check passes, so a malformed form never
        // reaches the network.
        const ServiceReply reply = CallService(m_session, kAuthPath,
                                               {{"mid", m_session.mid.str()},
                                                {"price", m_session.price.str()},
                                                {"cardcode", code},
                                                {"password", password}});
        switch (reply.outcome) {
        case ServiceOutcome::Unreachable:
            // The network library has said what failed; the page says what
            // the buyer can do: try again, go back or cancel.
            SetText(res::IDC_STATUS, texts::kServiceDown);
            return false;
        case ServiceOutcome::Refused:
            if (reply.result == kWrongPasswordCode) {
                SetText(res::IDC_PASSWORD, "");
                return Refuse(texts::kWrongPassword, res::IDC_PASSWORD);
            }
            return Refuse(texts::kRefused, res::IDC_COMPANY);
        case ServiceOutcome::Accepted:
            break;
        }
        // An accepted reply without a session key is refused, and the session is left as it was.
        const std::string sessionKey = reply.Value("sessionkey");
        if (sessionKey.empty())
            return Refuse(texts::kNoSessionKey);
        fill(code, reply.Value("vcardname"), quota, sessionKey);
        return true;
    }

private:
    // Writes the results into the session only after a full acceptance. The joined payment data
    // carries the card code, quota and interest, but not the password.
    void fill(const std::string& code, const std::string& cardName, const std::string& quota,
              const std::string& sessionKey)
    {
        PaySession& s = m_session;
        const std::string interest = QuotaInterest(quota, s.noInterest != 0);
        s.vCardCode = code;
        s.vCardName = cardName;
        s.cardQuota = quota;
        s.quotaInterest = interest;
        s.sessionKey = sessionKey;
        s.encrypted = JoinPaymentData({{"cardcode", code}, {"quota", quota}, {"quotainterest", interest}}).c_str();
    }

    PaySession& m_session;
    std::vector<std::string> m_months;
};

// Holds the one page this module shows. LoadDLL shows the page through it and resets it after any
// exception.
PageSlot g_page;

}  // namespace

}  // namespace zan::ispmodule

// The host's entry point. It returns what g_page.Show returns, or 0 when there is no session or
// showing throws.
ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int)
{
    using namespace zan::ispmodule;
    // The guard lives until the function returns, so it covers the early return and the catch path
    // as well.
    fx::ModuleGuard guard(res::Resources());
    if (!session)
        return 0;
    try {
        return g_page.Show<IspPage>(hostArea, window, *session);
    } catch (...) {
        g_page.Reset();
        return 0;
    }
}
