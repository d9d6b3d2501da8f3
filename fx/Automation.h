#pragma once
// The one seam every message box (and every modal run, once windows exist)
// passes. A test or the host's scripted mode installs an observer here and
// answers for the person; without one, a box is shown when a display exists
// and otherwise reported on stderr and answered with its default button.

#include <optional>

#include "fx/CString.h"
#include "fx/WinTypes.h"

namespace fx {

struct MessageBoxEvent {
    CString text;
    CString caption;          // empty when the box has no caption of its own
    bool hasOwnCaption = false;
    unsigned style = MB_OK;   // button set, icon and default button
    Window* owner = nullptr;
};

class FX_API AutomationObserver {
public:
    virtual ~AutomationObserver();
    // The answer code for the box (IDOK, IDCANCEL, IDYES, IDNO), or nothing
    // to let the box be shown normally.
    virtual std::optional<int> OnMessageBox(const MessageBoxEvent& box) = 0;
};

// Installs `observer` (nullptr removes it) and answers the one it replaced.
FX_API AutomationObserver* SetAutomationObserver(AutomationObserver* observer);
FX_API AutomationObserver* CurrentAutomationObserver();

// The answer of a box's default button.
FX_API int DefaultAnswer(unsigned style);

}  // namespace fx
