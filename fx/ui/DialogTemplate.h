#pragma once
// A dialog template as a table: the dialog's own line, then one line per
// control, rectangles in dialog units. (The window layer owns this file.)

#include <span>

namespace fx {

enum class ControlKind {
    StaticText, ImageStatic, Edit, PushButton, CheckBox, GroupBox, ComboBox, ProgressBar, Animation, BrowserView,
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, cx, cy;     // dialog units
    const char* text;     // CP949; for an image static the image id as text, e.g. "306"
    unsigned style;       // platform style bits the layer honours (password, hidden, disabled, ...)
};

struct DialogTemplate {
    int id;
    int x, y, cx, cy;     // dialog units
    const char* caption;  // CP949, may be empty
    const char* fontName; // e.g. "굴림"
    int fontPoints;
    unsigned style;
    std::span<const ControlTemplate> controls;
};

}  // namespace fx
