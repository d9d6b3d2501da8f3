#pragma once
// A combo box, by its window:
//     fx::ComboBox combo(dialog.GetDlgItem(id));
//     combo.AddString("...");
// Indexes from 0, -1 for none. Calls on a window of another kind (or none)
// do nothing and answer as an empty box does.

#include "fx/CString.h"
#include "fx/ui/Window.h"

class QComboBox;

namespace fx {

class FX_API ComboBox {
public:
    explicit ComboBox(Window* window) : m_window(window) {}

    int AddString(const char* text);  // CP949; answers the new item's index
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);                                     // -1 clears the selection and the text
    int FindStringExact(int startAfter, const char* text) const;  // ignoring ASCII case, wrapping round
    CString GetLBText(int index) const;
    int SelectExact(const char* text);                            // the item equal to text; -1 when none

private:
    QComboBox* combo() const;
    Window* m_window;
};

}  // namespace fx
