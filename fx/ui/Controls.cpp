// The standard controls of the templates, on Qt widgets, and what a Window
// does when it is one of them.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fx/Resources.h"
#include "fx/ui/DibReader.h"
#include "fx/ui/WindowImpl.h"

namespace fx::ui {

namespace {

// Buttons that stay down when they are check boxes, and toggle on a click
// only when the template asks for it (the auto styles).
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(const QString& text, QWidget* parent, bool autoCheck) : QPushButton(text, parent), m_autoCheck(autoCheck) {}
protected:
    // Qt calls this on every click of a checkable button, before clicked is emitted; skipping the
    // base keeps the check state as it was, leaving it to SetCheck or the parent's handler.
    void nextCheckState() override
    {
        if (m_autoCheck)
            QPushButton::nextCheckState();
    }
private:
    bool m_autoCheck;
};

// With autoCheck false, as for BS_CHECKBOX, a click still emits clicked and so notifies the
// parent, but the box does not toggle by itself.
class CheckWidget : public QCheckBox {
public:
    CheckWidget(const QString& text, QWidget* parent, bool autoCheck) : QCheckBox(text, parent), m_autoCheck(autoCheck) {}
protected:
    void nextCheckState() override
    {
        if (m_autoCheck)
            QCheckBox::nextCheckState();
    }
private:
    bool m_autoCheck;
};

// Statics show "&X" as an underlined X and "&&" as "&"; the text kept by the
// window stays as it was set.
QString staticText(const char* cp949)
{
    const QString text = ToQt(cp949);
    QString shown;
    // An ampersand with a character after it is dropped and that character kept: "&Open" shows
    // "Open", "A&&B" shows "A&B", and a trailing "&" stays.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

Qt::Alignment staticAlignment(unsigned style)
{
    // The low two style bits pick the horizontal alignment; any value other than SS_CENTER or
    // SS_RIGHT gives left, and the text always starts at the top.
    const unsigned align = style & 0x3;
    Qt::Alignment h = align == fx::SS_CENTER ? Qt::AlignHCenter : align == fx::SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// A blob as an image: bitmaps, stored whole (with their 14-byte file header)
// or packed (information header first), are read by the one checked bitmap
// reader; anything else (cursors, icons) by Qt's image readers.
QImage decodeBlob(const fx::ResourceBlob& blob)
{
    const std::span<const uint8_t> bytes(blob.data, blob.size);
    const bool file = bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M';
    // A packed bitmap starts with its information header's size as a little-endian 32-bit value,
    // so its first byte is kInfoHeaderSize and the next three are zero.
    const bool packed = bytes.size() >= 4 && bytes[0] == fx::dib::kInfoHeaderSize && bytes[1] == 0 && bytes[2] == 0 && bytes[3] == 0;
    if (file || packed) {
        fx::Dib dib;
        const char* failure = file ? fx::ReadDibFile(bytes, dib) : fx::ReadPackedDib(bytes, dib);
        // Each reader answers a failure message, or null on success; any failure gives a null
        // image.
        return failure ? QImage() : dib.image;
    }
    QImage image;
    image.loadFromData(blob.data, static_cast<int>(blob.size));
    return image;
}

QAbstractButton* asButton(QWidget* w) { return qobject_cast<QAbstractButton*>(w); }
QComboBox* asCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }

}  // namespace

QImage LoadImageResource(const fx::ModuleResources* module, int id, fx::ResourceKind kind)
{
    // A null module means the current one; a missing, dataless or empty blob answers a null image.
    const fx::ResourceBlob* blob = fx::FindResourceIn(module ? module : fx::CurrentModule(), id, kind);
    if (!blob || !blob->data || blob->size == 0)
        return {};
    return decodeBlob(*blob);
}

void NotifyParent(Window& control, int code)
{
    // Controls die with their parent, and a taker's widget with the control
    // it took over: whoever notifies has a living parent, if any.
    Window* parent = control.GetParent();
    if (!parent)
        return;
    // Whatever the parent finds under this id goes out as lParam, so a window standing in for the
    // control can answer; when the parent finds none, the control itself is sent.
    const int id = control.GetDlgCtrlID();
    Window* answering = parent->GetDlgItem(id);
    fx::SendMessage(parent, fx::WM_COMMAND, fx::MakeCommandParam(id, code),
                    reinterpret_cast<intptr_t>(answering ? answering : &control));
}

QWidget* MakeControlWidget(Window& owner, const fx::ControlTemplate& row, QWidget* parent, const Rect& px)
{
    QWidget* widget = nullptr;
    const unsigned style = row.style;
    Window* self = &owner;
    switch (row.kind) {
    case fx::ControlKind::StaticText: {
        auto* label = new QLabel(staticText(row.text), parent);
        label->setAlignment(staticAlignment(style));
        label->setWordWrap(true);
        if (style & fx::SS_SUNKEN)
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        widget = label;
        break;
    }
    case fx::ControlKind::ImageStatic: {
        auto* label = new QLabel(parent);
        // The text of an image static is the bitmap's resource id in digits; no text, or text that
        // is not a number, gives id 0.
        const QImage image = LoadImageResource(fx::CurrentModule(), row.text ? std::atoi(row.text) : 0, fx::ResourceKind::Bitmap);
        label->setGeometry(px.left, px.top, px.width(), px.height());
        if (!image.isNull()) {
            label->setPixmap(QPixmap::fromImage(image));
            // An image static takes the size of its image.
            label->resize(image.size());
        }
        return label;
    }
    case fx::ControlKind::Edit: {
        auto* edit = new QLineEdit(ToQt(row.text), parent);
        if (style & fx::ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        edit->setReadOnly(style & fx::ES_READONLY);
        // textChanged fires for typing and for setText alike, so SetWindowText on an edit also
        // sends EN_CHANGE.
        QObject::connect(edit, &QLineEdit::textChanged, edit, [self] { NotifyParent(*self, fx::EN_CHANGE); });
        widget = edit;
        break;
    }
    case fx::ControlKind::PushButton:
    case fx::ControlKind::CheckBox: {
        const unsigned type = style & fx::BS_TYPEMASK;
        QAbstractButton* button;
        // A check box becomes a real QCheckBox unless it is pushlike or owner-drawn; either way it
        // toggles by itself unless its type is plain BS_CHECKBOX, and push buttons never toggle.
        if (row.kind == fx::ControlKind::CheckBox && !(style & fx::BS_PUSHLIKE) && type != fx::BS_OWNERDRAW) {
            button = new CheckWidget(ToQt(row.text), parent, type != fx::BS_CHECKBOX);
        } else {
            auto* push = new ButtonWidget(ToQt(row.text), parent, row.kind == fx::ControlKind::CheckBox && type != fx::BS_CHECKBOX);
            push->setCheckable(row.kind == fx::ControlKind::CheckBox);
            // No button becomes default by taking focus; only BS_DEFPUSHBUTTON is default, and
            // Enter is answered by the dialog.
            push->setAutoDefault(false);
            push->setDefault(type == fx::BS_DEFPUSHBUTTON);
            button = push;
        }
        QObject::connect(button, &QAbstractButton::clicked, button, [self] { NotifyParent(*self, fx::BN_CLICKED); });
        widget = button;
        break;
    }
    case fx::ControlKind::GroupBox:
        widget = new QGroupBox(ToQt(row.text), parent);
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        break;
    case fx::ControlKind::ComboBox: {
        auto* combo = new QComboBox(parent);
        // Only CBS_DROPDOWN gives a box the person can type in; NoInsert keeps typed text out of
        // the item list.
        combo->setEditable((style & 0x3) == fx::CBS_DROPDOWN);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // activated fires only for the person's choice, not for setCurrentIndex, so SetCurSel
        // sends no CBN_SELCHANGE.
        QObject::connect(combo, &QComboBox::activated, combo, [self] { NotifyParent(*self, fx::CBN_SELCHANGE); });
        // The template's height includes the dropped-down list.
        const int height = std::min(px.height(), combo->sizeHint().height());
        // A template rectangle 120 pixels high with a size hint of 24 gives a 24-pixel box; a hint
        // of 0 or less falls back to the full 120.
        combo->setGeometry(px.left, px.top, px.width(), height > 0 ? height : px.height());
        return combo;
    }
    case fx::ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(parent);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        widget = bar;
        break;
    }
    case fx::ControlKind::Animation:
        widget = new QLabel(parent);
        break;
    case fx::ControlKind::BrowserView:
        widget = MakeBrowserWidget(parent);
        break;
    case fx::ControlKind::Dialog:
        widget = new QWidget(parent);
        break;
    }
    widget->setGeometry(px.left, px.top, px.width(), px.height());
    return widget;
}

}  // namespace fx::ui

using namespace fx::ui;

bool fx::ui::ControlDefault(Window& control, QEvent& event)
{
    // A static that reports clicks takes the press (so that it does not drag
    // the dialog) and tells its parent on release.
    if (control.Kind() != fx::ControlKind::StaticText && control.Kind() != fx::ControlKind::ImageStatic)
        return false;
    if (!(control.GetStyle() & fx::SS_NOTIFY))
        return false;
    // Returning true marks the event as handled; a right or middle press returns false and goes on
    // to the default handling.
    if (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick)
        return static_cast<QMouseEvent&>(event).button() == Qt::LeftButton;
    if (event.type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton) {
        NotifyParent(control, fx::STN_CLICKED);
        return true;
    }
    return false;
}

void Window::SetWindowText(const char* text)
{
    // The raw text, & marks and all, is kept so that GetWindowText can answer for kinds whose
    // widget holds no text of its own; null becomes empty.
    m_impl->text = text ? text : "";
    QWidget* w = widget();
    if (!w)
        return;
    // A top-level window or dialog surface takes the text as its title; otherwise the first
    // matching widget shows it, and a non-editable combo box, image static, animation or progress
    // bar shows nothing.
    if (w->isWindow() || m_kind == fx::ControlKind::Dialog)
        w->setWindowTitle(ToQt(text));
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(ToQt(text));
    else if (auto* combo = asCombo(w)) {
        if (combo->isEditable())
            combo->setEditText(ToQt(text));
    } else if (auto* button = asButton(w))
        button->setText(ToQt(text));
    else if (auto* group = qobject_cast<QGroupBox*>(w))
        group->setTitle(ToQt(text));
    else if (m_kind == fx::ControlKind::StaticText)
        if (auto* label = qobject_cast<QLabel*>(w))
            label->setText(staticText(text));
}

CString Window::GetWindowText() const
{
    QWidget* w = widget();
    // Edits and combo boxes answer what they show now, which the person may have changed; every
    // other kind answers the text last set.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return FromQt(edit->text());
    if (auto* combo = asCombo(w))
        return FromQt(combo->currentText());
    return m_impl->text;
}
