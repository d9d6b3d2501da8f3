#pragma once
// The layout module pages share: every page is a child of the payment
// window's host area (161 x 170 dialog units, Gulim 9 like the window), and
// the card pages line up rows of a label (x 6, 50 wide) and its field (x 60).

#include <array>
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
constexpr fx::ControlTemplate Value(int id, int y)
{
    return {id, fx::ControlKind::StaticText, 60, y, 95, 10, "", kLabel};
}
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

// The sign-in page of an account or a prepaid card, in plain controls: a
// title, the number's row, the password's row and a note below them.
struct SignIn {
    int titleId, numberId, passwordId, noteId;
    const char *title, *numberLabel, *passwordLabel, *note;
    int passwordWidth;  // dialog units; the number's edit is 95 wide
};
inline std::array<fx::ControlTemplate, 6> SignInControls(const SignIn& page)
{
    constexpr unsigned kPlainEdit = fx::WS_TABSTOP | fx::ES_AUTOHSCROLL;
    using fx::ControlKind;
    return {{
        {page.titleId, ControlKind::StaticText, 6, 8, 149, 10, page.title, 0},
        {kNone, ControlKind::StaticText, 6, 28, 50, 10, page.numberLabel, 0},
        {page.numberId, ControlKind::Edit, 60, 26, 95, 12, "", kPlainEdit},
        {kNone, ControlKind::StaticText, 6, 48, 50, 10, page.passwordLabel, 0},
        {page.passwordId, ControlKind::Edit, 60, 46, page.passwordWidth, 12, "", kPlainEdit | fx::ES_PASSWORD},
        {page.noteId, ControlKind::StaticText, 6, 70, 149, 30, page.note, 0},
    }};
}

}  // namespace zan::modkit::rows
