#pragma once
// A dialog template as a table: the dialog's own line, then one line per
// control, rectangles in dialog units. Each library lists its templates in
// its res/ and hands them to the window layer through its ModuleResources.

#include <span>

#include "fx/Export.h"
#include "fx/WinTypes.h"

namespace fx {

enum class ControlKind {
    StaticText, ImageStatic, Edit, PushButton, CheckBox, GroupBox, ComboBox, ProgressBar, Animation, BrowserView,
    Dialog,  // a dialog's own window (not for template rows)
};

struct ControlTemplate {
    int id;               // -1 for a control nobody addresses (a label)
    ControlKind kind;
    int x, y, cx, cy;     // dialog units
    const char* text;     // CP949; for an image static the image id as text, e.g. "306"
    unsigned style;       // the style bits below that the layer honours
};
// Check boxes are QCheckBox-like unless BS_PUSHLIKE or BS_OWNERDRAW makes
// them buttons that stay down; BS_AUTOCHECKBOX toggles on a click, BS_CHECKBOX
// leaves the state to its owner.

struct DialogTemplate {
    int id;
    int x, y, cx, cy;     // dialog units
    const char* caption;  // CP949, may be empty
    const char* fontName; // e.g. "굴림"
    int fontPoints;
    unsigned style;
    std::span<const ControlTemplate> controls;
};

// Style bits, with the platform's values so that tables read as the
// originals did. Window styles (dialogs and controls):
constexpr unsigned WS_POPUP = 0x80000000;
constexpr unsigned WS_CHILD = 0x40000000;
constexpr unsigned WS_VISIBLE = 0x10000000;
constexpr unsigned WS_DISABLED = 0x08000000;
constexpr unsigned WS_CAPTION = 0x00C00000;
constexpr unsigned WS_BORDER = 0x00800000;
constexpr unsigned WS_VSCROLL = 0x00200000;
constexpr unsigned WS_SYSMENU = 0x00080000;
constexpr unsigned WS_TABSTOP = 0x00010000;
// Controls are shown unless a row says otherwise; dialogs (modeless ones)
// are shown when their style has WS_VISIBLE. This bit is the tables' own:
constexpr unsigned WS_HIDDEN = 0x20000000;  // the control starts hidden
// Dialog styles:
constexpr unsigned DS_MODALFRAME = 0x80;
constexpr unsigned DS_CENTER = 0x800;
// Statics:
constexpr unsigned SS_CENTER = 0x1;
constexpr unsigned SS_RIGHT = 0x2;
constexpr unsigned SS_NOTIFY = 0x100;   // clicks reach the parent as STN_CLICKED
constexpr unsigned SS_SUNKEN = 0x1000;
// Edits:
constexpr unsigned ES_PASSWORD = 0x20;
constexpr unsigned ES_AUTOHSCROLL = 0x80;
constexpr unsigned ES_READONLY = 0x800;
// Buttons (the low four bits are the button type):
constexpr unsigned BS_DEFPUSHBUTTON = 0x1;
constexpr unsigned BS_CHECKBOX = 0x2;
constexpr unsigned BS_AUTOCHECKBOX = 0x3;
constexpr unsigned BS_OWNERDRAW = 0xB;
constexpr unsigned BS_TYPEMASK = 0xF;
constexpr unsigned BS_PUSHLIKE = 0x1000;  // a check box that looks like a push button
// Combo boxes:
constexpr unsigned CBS_DROPDOWN = 0x2;      // with an edit field
constexpr unsigned CBS_DROPDOWNLIST = 0x3;  // list only

// The template font's base units: the average character width and the
// character height in pixels. A dialog unit is a quarter of the first
// horizontally and an eighth of the second vertically.
struct BaseUnits {
    int x = 0;
    int y = 0;
};

// Measured from the font (face name in CP949, 굴림 standing for NanumGothic)
// at the screen's resolution; cached per face and size.
FX_API BaseUnits BaseUnitsFor(const char* fontName, int points);
// Dialog units to pixels, rounded as the platform rounds (MulDiv).
FX_API Rect DialogUnitsToPixels(int x, int y, int cx, int cy, BaseUnits units);

}  // namespace fx
