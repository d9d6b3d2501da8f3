#include "main/window/PaymentGallery.h"

#include <string>
#include <string_view>

#include "fx/ui/Application.h"
#include "main/res/PaymentDialog.h"
#include "main/window/PaymentControls.h"
#include "main/window/PaymentWindow.h"
#include "main/window/WindowTexts.h"

namespace zan::main {

namespace {

// The card method's bottom buttons, as the first page would show them.
void showCardButtons(PaymentWindow& window)
{
    window.HideBottomButtons();
    window.LayOutBottomButtons(method::Card);
}

bool save(PaymentWindow& window, const std::string& path)
{
    fx::PumpWaitingMessages();
    return window.SaveImage(path.c_str());
}

// A method module and the steps its pages run to (its README's last step:
// some modules answer a page for any step).
struct ModulePages {
    const char* file;
    MethodNumber number;
    int lastStep;
    const char* bankApi;  // the request's "bankapi" that makes the window choose this file
};
constexpr ModulePages kModulePages[] = {
    {zan::kCardModule, method::Card, 0, ""},
    {zan::kIspModule, method::Isp, 0, ""},
    {zan::kAccountModule, method::Account, 3, ""},
    {zan::kFingerAccountModule, method::Account, 3, "finger"},
    {zan::kNetimoneyModule, method::Netimoney, 1, ""},
    {zan::kPointModule, method::OcbPoint, 1, ""},
    {zan::kMondexModule, method::Mondex, 0, ""},
    {zan::kSecuritiesModule, method::Securities, 0, ""},
    {zan::kMobilePhoneModule, method::MobilePhone, 2, ""},
    {zan::kNemoModule, method::Nemo, 1, ""},
};

// What a buyer types on a page before going on, where the module's next
// page shows only what this page accepted (checked locally, no service).
struct SampleEntry {
    MethodNumber number;
    int step;
    int control;
    const char* text;
};
constexpr SampleEntry kSampleEntries[] = {
    {method::Nemo, 0, 3911, "01012345678"},
    {method::Nemo, 0, 3912, "2468"},
};

// Types the step's sample entries into the page and asks it, as Next does,
// to accept them; nothing when the step has none.
void enterSamples(const PaymentWindow& window, MethodNumber number, int step)
{
    Window* page = window.Loader().moduleWindow;
    bool typed = false;
    for (const SampleEntry& e : kSampleEntries)
        if (e.number == number && e.step == step && page)
            if (Window* control = page->GetDlgItem(e.control)) {
                control->SetWindowText(e.text);
                typed = true;
            }
    if (typed)
        fx::SendMessage(page, zan::module::kNext);
}

const ModulePages* findModule(std::string_view file)
{
    for (const ModulePages& m : kModulePages)
        if (file.compare(m.file) == 0)
            return &m;
    return nullptr;
}

// A plausible request as a shop sends it. No plug-in URL, so that nothing is
// fetched and every service call fails at once.
PaySession sampleSession(const ModulePages& module)
{
    PaySession session{};
    session.mid = "zandemo01";
    session.goodName = texts::kSampleGoods;
    session.currency = "WON";
    session.requestedPrice = "12000";
    session.price = "12000";
    session.buyerName = "buyer";
    session.quotaBase = "2:3:6:12";
    session.requestBankCode = texts::kSampleBankList;
    session.bankApi = module.bankApi;
    return session;
}

// What the account transfer's first page leaves in the session once the
// bank's service has confirmed the account, for the later pages to show; the
// gallery asks no service.
void acceptSampleAccount(PaySession& session)
{
    session.resultBankCode = "04";
    session.accountNumber = "1234567890";
}

// The payment window as a picture: a module's notification is answered but
// only the layout it asks for is carried out; nothing pays, ends or moves on.
class PictureWindow : public PaymentWindow {
public:
    using PaymentWindow::PaymentWindow;

    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == zan::module::kNotify && wParam != zan::module::notify::kLastPage)
            return 1;
        return PaymentWindow::WindowProc(message, wParam, lParam);
    }
};

}  // namespace

int RenderPaymentGallery(const char* dir)
{
    fx::EnsureApplication();
    // No plug-in URL: nothing is asked, the empty reply's defaults apply.
    PaySession session{};
    session.requestedPrice = "1000";
    MerchantInfo merchant{};
    PaymentRun run;
    run.session = &session;
    run.merchant = &merchant;

    int written = 0;
    PaymentWindow window(run);
    if (!window.Create())
        return 0;
    window.KillTimer(ids::kStartTimer);  // a picture, not a payment: no module starts
    showCardButtons(window);
    if (save(window, std::string(dir) + "/ZANmain_129_payment.png"))
        ++written;

    Dialog page(res::kSamplePageId);
    if (page.CreateInside(window.HostArea()) && save(window, std::string(dir) + "/ZANmain_129_payment_page.png"))
        ++written;
    page.DestroyWindow();
    window.DestroyWindow();
    return written;
}

int RenderModuleGallery(const char* dir, const char* file)
{
    const ModulePages* module = findModule(file);
    if (!module)
        return 0;
    fx::EnsureApplication();
    PaySession session = sampleSession(*module);
    MerchantInfo merchant{};
    PaymentRun run;
    run.session = &session;
    run.merchant = &merchant;

    PictureWindow window(run);
    if (!window.Create())
        return 0;
    window.KillTimer(ids::kStartTimer);
    const std::string stem = std::string(file).substr(0, std::string_view(file).rfind('.'));
    int written = 0;
    for (int step = 0; step <= module->lastStep && window.ShowStepForPicture(module->number, step); ++step) {
        if (save(window, std::string(dir) + "/ZANmain_129_" + stem + "_step" + std::to_string(step) + ".png"))
            ++written;
        enterSamples(window, module->number, step);
        if (module->number == method::Account && step == 0)
            acceptSampleAccount(session);
    }
    window.ReleaseModule();
    window.DestroyWindow();
    return written;
}

}  // namespace zan::main
