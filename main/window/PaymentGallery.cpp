#include "main/window/PaymentGallery.h"

#include <string>

#include "fx/ui/Application.h"
#include "main/res/PaymentDialog.h"
#include "main/window/PaymentControls.h"
#include "main/window/PaymentWindow.h"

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

}  // namespace zan::main
