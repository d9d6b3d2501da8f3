#pragma once
// The one seam every message box and every modal dialog run passes. A test
// or the host's scripted mode installs an observer here and answers for the
// person. Without an observer (or when it lets an event pass), a box or a
// dialog is shown when a display exists; headless, a box takes its default
// button and a dialog is cancelled, each with a line on stderr, so that
// nothing ever waits for a person who is not there.

#include <optional>

#include "fx/CString.h"
#include "fx/WinTypes.h"

class Dialog;

namespace fx {

struct MessageBoxEvent {
    CString text;
    CString caption;          // empty when the box has no caption of its own
    bool hasOwnCaption = false;
    unsigned style = MB_OK;   // button set, icon and default button
    Window* owner = nullptr;
};

// What an observer did with a modal dialog.
enum class DialogAnswer {
    NotHandled,  // not the observer's business: shown, or cancelled headless
    Acted,       // filled or clicked; asked again when the dialog is still open
    Wait,        // let the dialog run (its own timers or messages end it);
                 // asked again at its next idle point, within a short tick
};

// How the runtime drives a modal dialog for an observer:
//   - OnDialogShown when the dialog is shown (its controls exist and
//     OnInitDialog has run), and for every page a dialog shows inside one of
//     its host areas (Dialog::CreateInside) when the page is shown;
//   - OnModalDialog at each idle point of the run (Dialog::IsIdle: started,
//     nothing posted to a window waiting). Message boxes and nested modal
//     runs only open inside handlers, so at an idle point none is open and
//     every load or download the last step started has ended;
//   - OnModalDialogBusy about every tick (kAutomationTickMs) while the dialog
//     runs but is not idle, so that an observer can keep time and give up.
// Pages are reached from the dialog they sit in (Dialog::FindPage).
class FX_API AutomationObserver {
public:
    virtual ~AutomationObserver();
    // The answer code for the box (IDOK, IDCANCEL, IDYES, IDNO), or nothing
    // to let the box be shown normally.
    virtual std::optional<int> OnMessageBox(const MessageBoxEvent& box) = 0;
    // A modal dialog or a page was shown (see above). The default does nothing.
    virtual void OnDialogShown(Dialog& dialog);
    // A modal dialog is open and idle. `round` is 0 at its first idle point
    // and counts up each time the observer is asked again (after Acted left
    // it open, or after Wait let it run). The observer may set texts, select,
    // click (Dialog::ClickDlgItem) in the dialog or its pages, or end it
    // (Dialog::EndDialog).
    virtual DialogAnswer OnModalDialog(Dialog& dialog, int round);
    // The modal dialog runs but is not idle yet. The observer may end it.
    // The default does nothing.
    virtual void OnModalDialogBusy(Dialog& dialog);
};

// The longest a modal run under an observer waits for events before it asks
// the observer again (OnModalDialogBusy, or OnModalDialog after Wait).
constexpr int kAutomationTickMs = 50;

// Installs `observer` (nullptr removes it) and answers the one it replaced.
// Prefer ScopedAutomationObserver, which also puts the previous one back.
FX_API AutomationObserver* SetAutomationObserver(AutomationObserver* observer);
FX_API AutomationObserver* CurrentAutomationObserver();

// Installs an observer for as long as it lives, then restores the one it
// replaced. Scopes nest: end them in the reverse order of their start.
class FX_API ScopedAutomationObserver {
public:
    explicit ScopedAutomationObserver(AutomationObserver* observer);
    ~ScopedAutomationObserver();
    ScopedAutomationObserver(const ScopedAutomationObserver&) = delete;
    ScopedAutomationObserver& operator=(const ScopedAutomationObserver&) = delete;

private:
    AutomationObserver* m_previous;
};

// The answer of a box's default button.
FX_API int DefaultAnswer(unsigned style);

}  // namespace fx
