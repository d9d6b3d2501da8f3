#pragma once
// The layout module pages share: every page is a child of the payment
// window's host area (161 x 170 dialog units, Gulim 9 like the window), and
// the card pages line up rows of a label (x 6, 50 wide) and its field (x 60).

#include <span>

#include "fx/ui/DialogTemplate.h"
#include "fx/ui/FontTexts.h"

namespace zan::modkit::rows {

inline constexpr int kNone = -1;  // the id of a control nobody addresses
inline constexpr unsigned kLabel = fx::WS_CHILD | fx::WS_VISIBLE;
inline constexpr unsigned kEdit = kLabel | fx::WS_BORDER | fx::WS_TABSTOP | fx::ES_AUTOHSCROLL;
inline constexpr unsigned kPassword = kEdit | fx::ES_PASSWORD;
inline constexpr unsigned kList = kLabel | fx::WS_TABSTOP | fx::WS_VSCROLL | fx::CBS_DROPDOWNLIST;

// A module page of the host area's size made of `controls`.
inline fx::DialogTemplate PageTemplate(int id, std::span<const fx::ControlTemplate> controls)
{
    return {id, 0, 0, 161, 170, "", fx::texts::kGulim, 9, fx::WS_CHILD, controls};
}

// The label of the row at `y`.
constexpr fx::ControlTemplate Label(int y, const char* text)
{
    return {kNone, fx::ControlKind::StaticText, 6, y, 50, 10, text, kLabel};
}
// A text the page sets, beside the label of the row at `y`.
constexpr fx::ControlTemplate Value(int id, int y) { return {id, fx::ControlKind::StaticText, 60, y, 95, 10, "", kLabel}; }
// An edit beside the label of the row at `y` (a little higher: it is taller).
constexpr fx::ControlTemplate Field(int id, int y, int width = 95, unsigned style = kEdit)
{
    return {id, fx::ControlKind::Edit, 60, y - 2, width, 12, "", style};
}
// A drop-down list beside the label of the row at `y`, `dropHeight` high when open.
constexpr fx::ControlTemplate List(int id, int y, int dropHeight)
{
    return {id, fx::ControlKind::ComboBox, 60, y - 2, 95, dropHeight, "", kList};
}

}  // namespace zan::modkit::rows
