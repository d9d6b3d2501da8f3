/*
 * Holds the single installed automation observer in a global, swaps it in and back out for scoped
 * use, gives the observer's optional hooks their do-nothing defaults, and maps a message box style
 * to its default button's answer.
 */
#include "fx/Automation.h"

#include <utility>

namespace fx {

namespace {
AutomationObserver* g_observer = nullptr;
}

AutomationObserver::~AutomationObserver() = default;

void AutomationObserver::OnDialogShown(Dialog&) {}

DialogAnswer AutomationObserver::OnModalDialog(Dialog&, int) { return DialogAnswer::NotHandled; }

void AutomationObserver::OnModalDialogBusy(Dialog&) {}

AutomationObserver* SetAutomationObserver(AutomationObserver* observer) { return std::exchange(g_observer, observer); }

AutomationObserver* CurrentAutomationObserver() { return g_observer; }

ScopedAutomationObserver::ScopedAutomationObserver(AutomationObserver* observer)
    : m_previous(SetAutomationObserver(observer))
{
}

ScopedAutomationObserver::~ScopedAutomationObserver() { SetAutomationObserver(m_previous); }

int DefaultAnswer(unsigned style)
{
    // Example: MB_YESNO with MB_DEFBUTTON2 gives IDNO; any button set other than the two handled
    // answers IDOK.
    bool second = (style & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return second ? IDCANCEL : IDOK;
    case MB_YESNO:
        return second ? IDNO : IDYES;
    default:
        return IDOK;
    }
}

}  // namespace fx
