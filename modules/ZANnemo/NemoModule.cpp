// ZANnemo.dll: Nemo, a payment from the buyer's Nemo account. Local checks only.
//
//   step 0 (template 3900)  Nemo id and password; Next checks them
//   step 1 (template 3901)  the payment to confirm; OK needs the agreement
//                           box and fills the payment
//
// Payment data: "NemoID=<id>&NemoPasswd=<password>&price=<price>".
#include <array>
#include <string>

#include "NemoRules.h"
#include "NemoTexts.h"
#include "fx/Resources.h"
#include "fx/ui/Button.h"
#include "fx/ui/FontTexts.h"
#include "modules/kit/Checks.h"
#include "modules/kit/Form.h"
#include "modules/kit/Page.h"
#include "zan/Module.h"

namespace {

using fx::ControlKind;
using namespace zan::nemo;

// The page ids are the template ids that LoadDLL's steps select, and each control id belongs to
// one page's table below.
enum : int {
    kLoginPage = 3900, kConfirmPage = 3901,
    kLoginTitle = 3910, kNemoId = 3911, kPassword = 3912, kLoginNote = 3913,
    kConfirmTitle = 3920, kSummary = 3921, kAgree = 3922,
};
// Edits take part in Tab order and scroll horizontally, so text longer than the box can still be
// typed.
constexpr unsigned kEdit = fx::WS_TABSTOP | fx::ES_AUTOHSCROLL;

const fx::ControlTemplate kLoginControls[] = {
    {kLoginTitle, ControlKind::StaticText, 6, 8, 149, 10, texts::kLoginTitle, 0},
    {-1, ControlKind::StaticText, 6, 28, 50, 10, texts::kIdLabel, 0},
    {kNemoId, ControlKind::Edit, 60, 26, 95, 12, "", kEdit},
    {-1, ControlKind::StaticText, 6, 48, 50, 10, texts::kPasswordLabel, 0},
    {kPassword, ControlKind::Edit, 60, 46, 60, 12, "", kEdit | fx::ES_PASSWORD},
    {kLoginNote, ControlKind::StaticText, 6, 70, 149, 30, texts::kLoginNote, 0},
};
const fx::ControlTemplate kConfirmControls[] = {
    {kConfirmTitle, ControlKind::StaticText, 6, 8, 149, 10, texts::kConfirmTitle, 0},
    {kSummary, ControlKind::StaticText, 6, 28, 149, 24, "", 0},
    {kAgree, ControlKind::CheckBox, 6, 60, 149, 10, texts::kAgree, fx::BS_AUTOCHECKBOX | fx::WS_TABSTOP},
};
const fx::DialogTemplate kLoginTemplate{kLoginPage, 0, 0, 161, 170, "", fx::texts::kGulim, 9, fx::WS_CHILD,
                                        kLoginControls};
const fx::DialogTemplate kConfirmTemplate{kConfirmPage, 0, 0, 161, 170, "", fx::texts::kGulim, 9, fx::WS_CHILD,
                                          kConfirmControls};
const std::array<const fx::DialogTemplate*, 2> kDialogs{&kLoginTemplate, &kConfirmTemplate};
const fx::ModuleResources kResources{"ZANnemo.dll", {}, kDialogs};

// What the first page accepted, for the second; it goes with the library.
struct Login {
    // Id and password pass from step 0 to step 1 here. The struct outlives both pages and lasts
    // until the library unloads.
    std::string id, password;
};
Login g_login;

class LoginPage : public zan::modkit::Page {
public:
    explicit LoginPage(Window* window) : Page(kLoginPage, window, texts::kCaption) {}

protected:
    bool OnInitDialog() override
    {
        // Only the id is put back when the page is shown again, so the password must be typed
        // anew.
        SetText(kNemoId, g_login.id.c_str());
        return true;
    }
    bool OnPageNext() override
    {
        const std::string id = Text(kNemoId).str();
        const std::string password = Text(kPassword).str();
        if (!NemoIdValid(id))
            return Refuse(texts::kBadId, kNemoId);
        if (!PasswordValid(password))
            return Refuse(texts::kBadPassword, kPassword);
        // g_login is stored only after both checks pass. As a result, LoadDLL's step 1 test on a
        // non-empty id admits only a checked id.
        g_login = {id, password};
        return true;
    }
    // OK on this page runs the same checks and keeps the same values as Next.
    bool OnPageOk() override { return OnPageNext(); }
};

class ConfirmPage : public zan::modkit::Page {
public:
    ConfirmPage(Window* window, PaySession& session) : Page(kConfirmPage, window, texts::kCaption), m_session(session) {}

protected:
    bool OnInitDialog() override
    {
        // The two-line summary is built from the formatted id and the request's price, grouped and
        // followed by the won unit. The price itself is not validated here.
        const std::string summary = texts::kIdPrefix + FormattedNemoId(g_login.id) + "\n" + texts::kAmountPrefix +
                                    zan::modkit::GroupedAmount(m_session.price.view()) + texts::kWon;
        SetText(kSummary, summary.c_str());
        return true;
    }
    bool OnPageOk() override
    {
        // The agreement box must be ticked; otherwise focus goes back to it and the payment data
        // stays unset.
        if (!fx::Button(GetDlgItem(kAgree)).GetCheck())
            return Refuse(texts::kNotAgreed, kAgree);
        m_session.encrypted = zan::modkit::JoinPaymentData({
                                                               {"NemoID", g_login.id},
                                                               {"NemoPasswd", g_login.password},
                                                               {"price", m_session.price.str()},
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

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo*, int step)
{
    fx::ModuleGuard guard(kResources);
    // Without a session nothing is shown and the answer is 0.
    if (!session)
        return 0;
    if (step == 0)
        return g_page.Show<LoginPage>(hostArea, window);
    // Step 1 is shown only after step 0 has accepted an id. Any other step, or a step 1 that comes
    // too early, closes the current page and answers 0.
    if (step == 1 && !g_login.id.empty())
        return g_page.Show<ConfirmPage>(hostArea, window, *session);
    g_page.Reset();
    return 0;
}
