/*
 * Reads and changes a Window's combo box through its QComboBox, which combo() looks up again on
 * every call; when the widget is of another kind or absent, each method answers as an empty box
 * would, with -1, 0 or an empty string.
 */
#include "fx/ui/ComboBox.h"

#include <QComboBox>

#include "fx/ui/WindowImpl.h"

namespace fx {

QComboBox* ComboBox::combo() const { return m_window ? qobject_cast<QComboBox*>(m_window->widget()) : nullptr; }

int ComboBox::AddString(const char* text)
{
    QComboBox* box = combo();
    if (!box)
        return -1;
    box->addItem(ui::ToQt(text));
    return box->count() - 1;
}

int ComboBox::GetCount() const
{
    QComboBox* box = combo();
    return box ? box->count() : 0;
}

int ComboBox::GetCurSel() const
{
    QComboBox* box = combo();
    return box ? box->currentIndex() : -1;
}

int ComboBox::SetCurSel(int index)
{
    QComboBox* box = combo();
    if (!box)
        return -1;
    if (index < 0 || index >= box->count()) {
        // An out-of-range index, -1 included, clears the selection; an editable box also loses the
        // text typed in it.
        box->setCurrentIndex(-1);
        if (box->isEditable())
            box->setEditText(QString());
        return -1;
    }
    box->setCurrentIndex(index);
    return index;
}

int ComboBox::FindStringExact(int startAfter, const char* text) const
{
    QComboBox* box = combo();
    if (!box || box->count() == 0)
        return -1;
    const int count = box->count();
    // The search begins just after startAfter and wraps round, and a negative or out-of-range
    // start begins at 0: with 4 items and startAfter 2, items 3, 0, 1 and 2 are checked in that
    // order.
    const int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (ui::FromQt(box->itemText(i)).CompareNoCase(text ? text : "") == 0)
            return i;
    }
    return -1;
}

CString ComboBox::GetLBText(int index) const
{
    QComboBox* box = combo();
    if (!box || index < 0 || index >= box->count())
        return CString();
    return ui::FromQt(box->itemText(index));
}

int ComboBox::SelectExact(const char* text) { return SetCurSel(FindStringExact(-1, text)); }

}  // namespace fx
