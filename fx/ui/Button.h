#pragma once
// A button, a check box, or a static that reports clicks, by its window:
//     fx::Button(dialog.GetDlgItem(IDOK)).Click();
// Calls on a window of another kind (or none) do nothing and answer 0.

#include "fx/ui/Window.h"

namespace fx {

class FX_API Button {
public:
    explicit Button(Window* window) : m_window(window) {}

    void Click();               // as if pressed by the person; nothing when disabled
    int GetCheck() const;       // 1 when checked
    void SetCheck(int state);   // check boxes only

private:
    Window* m_window;
};

}  // namespace fx
