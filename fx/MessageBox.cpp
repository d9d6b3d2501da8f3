#include "fx/MessageBox.h"

#include "fx/Automation.h"
#include "fx/WindowPart.h"

namespace fx {

namespace {

// An observer answers first, without the window layer; only a box it lets
// pass loads the layer, which shows it (or answers it when headless).
int present(const MessageBoxEvent& box)
{
    if (AutomationObserver* observer = CurrentAutomationObserver())
        if (auto answer = observer->OnMessageBox(box))
            return *answer;
    using PresentFn = int (*)(const MessageBoxEvent*);
    if (auto show = WindowPartFunction<PresentFn>(kRuntimeWindowPart, "ZanfxuiPresentMessageBox"))
        return show(&box);
    return DefaultAnswer(box.style);
}

}  // namespace

int MessageBox(Window* owner, const char* text, const char* caption, unsigned style)
{
    return present(MessageBoxEvent{text, caption, caption != nullptr, style, owner});
}

int AfxMessageBox(const char* text, unsigned style)
{
    return present(MessageBoxEvent{text, CString(), false, style, nullptr});
}

}  // namespace fx
