#pragma once
// A dialog painted from a background bitmap, with its statics and buttons
// showing the picture through them.
//
// On a true-colour display the background's colour table only gives its
// pixels their colours: there is no hardware palette to select, realize or
// share with other windows, so the palette messages of palette displays have
// nothing left to do here.

#include "fx/ui/Dialog.h"
#include "skin/DibImage.h"

namespace zan::skin {

// How the background covers the client area.
constexpr int kDrawStretch = 1;  // stretched over it
constexpr int kDrawCenter = 2;   // default erase, then the picture centred at its own size
// Any other mode tiles the picture from the top-left corner.

class SkinDialog : public Dialog {
public:
    using Dialog::Dialog;

    // Loads bitmap `resourceId` of the current library as the background and
    // keeps `mode`. A picture that cannot be loaded leaves the dialog with the
    // default erase and colours; answers whether it loaded.
    bool SetBackground(int resourceId, int mode);
    const DibImage& Background() const { return m_background; }
    int DrawMode() const { return m_mode; }

    bool OnEvent(QEvent& event) override;

protected:
    // Draws the erase of the whole client area (what WM_ERASEBKGND does).
    void EraseBackground(QPainter& painter);

private:
    // Statics, group boxes and buttons let the background through; edits,
    // lists, progress bars and trackbars keep their own colours.
    void ApplyControlColors();

    DibImage m_background;
    int m_mode = 0;
};

}  // namespace zan::skin
