// The card module (method 1): one page for the card company, the card
// number, its expiry and the instalment. It is also the card part of a
// combined point payment, where the points module has set the amount the
// card pays and combinedPointState is 1.

#include <string>
#include <vector>

#include "CardTexts.h"
#include "fx/ui/ComboBox.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Instalments.h"
#include "modules/kit/Page.h"
#include "res/CardPage.h"
#include "zan/Module.h"

namespace zan::cardmodule {

namespace {

using namespace zan::modkit;

constexpr size_t kShortestNumber = 13;
constexpr size_t kLongestNumber = 19;

// What the buyer typed as a card number, without the blanks and hyphens
// people put between the groups.
std::string cardDigits(std::string_view typed)
{
    std::string digits;
    for (char c : typed)
        if (c != ' ' && c != '-')
            digits += c;
    return digits;
}

// The list of card companies: those the merchant names in "cardcodebase"
// (card codes separated by ":"), in the list's order, or all of them when
// it names none that are known.
std::vector<const CardCompany*> offeredCompanies(std::string_view base)
{
    std::vector<const CardCompany*> all, named;
    for (const CardCompany& company : texts::CardCompanies()) {
        all.push_back(&company);
        std::string_view code = company.code;
        for (size_t at = base.find(code); at != std::string_view::npos; at = base.find(code, at + 1)) {
            bool starts = at == 0 || base[at - 1] == ':';
            bool ends = at + code.size() == base.size() || base[at + code.size()] == ':';
            if (starts && ends) {
                named.push_back(&company);
                break;
            }
        }
    }
    return named.empty() ? all : named;
}

class CardPage : public SessionPage {
public:
    CardPage(Window* paymentWindow, PaySession& session)
        : SessionPage(res::IDD_CARD, paymentWindow, texts::kCaption, session)
    {
    }

protected:
    bool OnInitDialog() override
    {
        SetText(res::IDC_AMOUNT, WonAmount(m_session.price.view()).c_str());
        if (m_session.combinedPointState == 1)
            SetText(res::IDC_NOTE, texts::kCombinedNote);

        m_companies = offeredCompanies(m_session.cardCodeBase.view());
        fx::ComboBox companies(GetDlgItem(res::IDC_COMPANY));
        for (const CardCompany* company : m_companies)
            companies.AddString(company->name);
        companies.SetCurSel(-1);  // the buyer picks the company
        m_months = ShowInstalments(res::IDC_INSTALMENT);
        return true;
    }

    bool OnPageOk() override
    {
        const int company = fx::ComboBox(GetDlgItem(res::IDC_COMPANY)).GetCurSel();
        if (company < 0 || size_t(company) >= m_companies.size())
            return Refuse(texts::kChooseCompany, res::IDC_COMPANY);
        const std::string number = cardDigits(Text(res::IDC_NUMBER).view());
        if (!IsDigits(number, kShortestNumber, kLongestNumber))
            return Refuse(texts::kNumberDigits, res::IDC_NUMBER);
        if (!LuhnValid(number))
            return Refuse(texts::kNumberCheck, res::IDC_NUMBER);
        const std::string month = TwoDigits(Text(res::IDC_EXPIRY_MONTH).view());
        const std::string year = Text(res::IDC_EXPIRY_YEAR).str();
        if (!IsDigits(month, 2, 2) || month < "01" || month > "12" || !IsDigits(year, 2, 2))
            return Refuse(texts::kExpiryFormat, res::IDC_EXPIRY_MONTH);
        if (!ExpiryNotPast(year, month, CurrentYearMonth()))
            return Refuse(texts::kExpiryPast, res::IDC_EXPIRY_MONTH);
        const int instalment = fx::ComboBox(GetDlgItem(res::IDC_INSTALMENT)).GetCurSel();
        if (instalment < 0 || size_t(instalment) >= m_months.size())
            return Refuse(texts::kChooseInstalment, res::IDC_INSTALMENT);

        fill(m_companies[size_t(company)]->code, number, year, month, m_months[size_t(instalment)]);
        return true;
    }

private:
    void fill(const char* code, const std::string& number, const std::string& year, const std::string& month,
              const std::string& quota)
    {
        PaySession& s = m_session;
        const std::string interest = QuotaInterest(quota, s.noInterest != 0);
        s.cardCode = code;
        s.cardNumber = number;
        s.cardExpiryYear = year;
        s.cardExpiryMonth = month;
        s.cardQuota = quota;
        s.quotaInterest = interest;
        s.encrypted = JoinPaymentData({{"cardcode", code},
                                       {"cardno", number},
                                       {"expyear", year},
                                       {"expmonth", month},
                                       {"quota", quota},
                                       {"quotainterest", interest}})
                          .c_str();
        // The card part of a combined payment goes to the cipher step as a
        // card payment carrying the points: under "OCBPoint" the window
        // would take this page for the points page and load it again.
        if (s.combinedPointState == 1)
            s.payMethod = "Card";
    }

    std::vector<const CardCompany*> m_companies;
    std::vector<std::string> m_months;
};

PageSlot g_page;

}  // namespace

}  // namespace zan::cardmodule

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int)
{
    using namespace zan::cardmodule;
    fx::ModuleGuard guard(res::Resources());
    if (!session)
        return 0;
    // One page whatever the step: the card part of a combined payment is
    // called with the points module's step.
    return g_page.Show<CardPage>(hostArea, window, *session);
}
