// A small library for the load-and-release test: it makes windows of every
// sort the system's libraries make (modeless, modal, a page in a host area,
// a taken-over control), gives them timers and queued messages, and leaves
// nothing behind when its export returns.

#include <array>
#include <memory>

#include "fx/Export.h"
#include "fx/Resources.h"
#include "fx/ui/Button.h"
#include "fx/ui/Dialog.h"
#include "zan/Protocol.h"

namespace {

using namespace fx;

const ControlTemplate kControls[] = {
    {1, ControlKind::PushButton, 5, 5, 40, 14, "확인", BS_DEFPUSHBUTTON},
    {2, ControlKind::StaticText, 5, 25, 80, 8, "진행중", SS_NOTIFY},
};
const DialogTemplate kPopup{500, 0, 0, 120, 60, "", "굴림", 9, WS_POPUP | WS_VISIBLE, kControls};
const DialogTemplate kPage{501, 0, 0, 100, 50, "", "굴림", 9, WS_CHILD, kControls};
const std::array<const DialogTemplate*, 2> kDialogs{&kPopup, &kPage};
const ModuleResources kModule{"ui_cycle.dll", {}, kDialogs};

int g_handled = 0;

class Busy : public Dialog {
public:
    using Dialog::Dialog;
    int ticks = 0;
    int endAfter = 0;  // modal runs end themselves after this many ticks
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        ++g_handled;
        if (message == WM_TIMER && ++ticks >= endAfter && IsModal())
            EndDialog(IDOK);
        if (message == zan::message::Ok && GetParent())
            SendMessage(GetParent(), zan::message::Notify, zan::notify::DownloadWindow,
                        reinterpret_cast<intptr_t>(this));
        return Dialog::WindowProc(message, wParam, lParam);
    }
    bool OnInitDialog() override
    {
        SetTimer(7, 1);
        return true;
    }
};

class TakenButton : public Window {
public:
    bool OnEvent(QEvent&) override
    {
        ++g_handled;
        return false;
    }
};

}  // namespace

// Answers how many messages and events reached this library's code.
ZAN_EXPORT int RunWindows(Window* host)
{
    ModuleGuard guard(kModule);
    g_handled = 0;

    Busy popup(500);
    popup.Create();
    TakenButton taken;
    taken.SubclassDlgItem(1, &popup);
    popup.SetTimer(3, 0);
    for (int i = 0; i < 3; ++i)
        PostMessage(&popup, WM_USER + 1, i);

    Busy modal(500);
    modal.endAfter = 2;
    if (modal.DoModal() != IDOK)  // the popup's queued messages run inside
        return -1;

    auto page = std::make_unique<Busy>(501);
    if (host && !page->CreateInside(host->GetDlgItem(1007)))
        return -2;
    PostMessage(page.get(), zan::message::Ok);
    PostMessage(page.get(), zan::message::Ok);
    SendMessage(page.get(), zan::message::Ok);  // the host hears of it at once
    Button(&taken).Click();
    SendMessage(page.get(), WM_CLOSE);  // as the window does before it releases a module

    // Still queued for the popup and the page, and timers still running:
    // all of it must go with the windows.
    PostMessage(&popup, WM_USER + 2);
    return g_handled;
}
