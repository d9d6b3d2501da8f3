// The standard controls of the templates, on Qt widgets, and what a Window
// does when it is one of them.

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMovie>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "fx/Resources.h"
#include "fx/ui/WindowImpl.h"

namespace fx::ui {

namespace {

// Buttons that stay down when they are check boxes, and toggle on a click
// only when the template asks for it (the auto styles).
class ButtonWidget : public QPushButton {
public:
    ButtonWidget(const QString& text, QWidget* parent, bool autoCheck) : QPushButton(text, parent), m_autoCheck(autoCheck) {}
protected:
    void nextCheckState() override
    {
        if (m_autoCheck)
            QPushButton::nextCheckState();
    }
private:
    bool m_autoCheck;
};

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
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return shown;
}

Qt::Alignment staticAlignment(unsigned style)
{
    const unsigned align = style & 0x3;
    Qt::Alignment h = align == fx::SS_CENTER ? Qt::AlignHCenter : align == fx::SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
    return h | Qt::AlignTop;
}

// A blob as an image file: bitmaps are stored either whole (with their
// 14-byte file header) or packed (information header first).
QImage decodeBlob(const fx::ResourceBlob& blob)
{
    QImage image;
    if (blob.size >= 2 && blob.data[0] == 'B' && blob.data[1] == 'M') {
        image.loadFromData(blob.data, static_cast<int>(blob.size), "BMP");
        return image;
    }
    if (blob.size >= 40 && blob.data[0] == 40 && blob.data[1] == 0 && blob.data[2] == 0 && blob.data[3] == 0) {
        QByteArray file;
        const quint32 total = static_cast<quint32>(blob.size + 14);
        // Rows follow the header and the colour table.
        auto u16 = [&](size_t at) { return quint32(blob.data[at]) | quint32(blob.data[at + 1]) << 8; };
        auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
        const quint32 bits = u16(14);
        quint32 colours = u32(32);
        if (colours == 0 && bits <= 8)
            colours = 1u << bits;
        if (colours > 256)
            return image;
        const quint32 offset = 14 + 40 + colours * 4;
        if (offset > total)
            return image;
        file.append("BM", 2);
        for (quint32 v : {total, 0u, offset})
            for (int b = 0; b < 4; ++b)
                file.append(char((v >> (8 * b)) & 0xFF));
        file.append(reinterpret_cast<const char*>(blob.data), static_cast<qsizetype>(blob.size));
        image.loadFromData(file, "BMP");
        return image;
    }
    image.loadFromData(blob.data, static_cast<int>(blob.size));
    return image;
}

QAbstractButton* asButton(QWidget* w) { return qobject_cast<QAbstractButton*>(w); }
QComboBox* asCombo(QWidget* w) { return qobject_cast<QComboBox*>(w); }

}  // namespace

QImage LoadImageResource(const fx::ModuleResources* module, int id, fx::ResourceKind kind)
{
    const fx::ResourceBlob* blob = fx::FindResourceIn(module ? module : fx::CurrentModule(), id, kind);
    if (!blob || !blob->data || blob->size == 0)
        return {};
    return decodeBlob(*blob);
}

void NotifyParent(Window& control, int code)
{
    Window* parent = control.GetParent();
    if (!IsLive(parent))
        return;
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
        QObject::connect(edit, &QLineEdit::textChanged, edit, [self] { NotifyParent(*self, fx::EN_CHANGE); });
        widget = edit;
        break;
    }
    case fx::ControlKind::PushButton:
    case fx::ControlKind::CheckBox: {
        const unsigned type = style & fx::BS_TYPEMASK;
        QAbstractButton* button;
        if (row.kind == fx::ControlKind::CheckBox && !(style & fx::BS_PUSHLIKE) && type != fx::BS_OWNERDRAW) {
            button = new CheckWidget(ToQt(row.text), parent, type != fx::BS_CHECKBOX);
        } else {
            auto* push = new ButtonWidget(ToQt(row.text), parent, row.kind == fx::ControlKind::CheckBox && type != fx::BS_CHECKBOX);
            push->setCheckable(row.kind == fx::ControlKind::CheckBox);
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
        combo->setEditable((style & 0x3) == fx::CBS_DROPDOWN);
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo, &QComboBox::activated, combo, [self] { NotifyParent(*self, fx::CBN_SELCHANGE); });
        // The template's height includes the dropped-down list.
        const int height = std::min(px.height(), combo->sizeHint().height());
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

bool WindowAccess::controlDefault(Window& control, QEvent& event)
{
    // A static that reports clicks takes the press (so that it does not drag
    // the dialog) and tells its parent on release.
    if (control.Kind() != fx::ControlKind::StaticText && control.Kind() != fx::ControlKind::ImageStatic)
        return false;
    if (!(control.GetStyle() & fx::SS_NOTIFY))
        return false;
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
    m_impl->text = text ? text : "";
    QWidget* w = widget();
    if (!w)
        return;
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
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return FromQt(edit->text());
    if (auto* combo = asCombo(w))
        return FromQt(combo->currentText());
    return m_impl->text;
}

void Window::Click()
{
    QWidget* w = widget();
    if (auto* button = asButton(w))
        button->click();  // nothing when disabled, as for the person
    else if (w && w->isEnabled() && (m_kind == fx::ControlKind::StaticText || m_kind == fx::ControlKind::ImageStatic) &&
             (m_style & fx::SS_NOTIFY))
        NotifyParent(*this, fx::STN_CLICKED);
}

int Window::GetCheck() const
{
    auto* button = asButton(widget());
    return button && button->isChecked() ? 1 : 0;
}

void Window::SetCheck(int state)
{
    if (auto* button = asButton(widget()); button && button->isCheckable())
        button->setChecked(state != 0);
}

int Window::AddString(const char* text)
{
    auto* combo = asCombo(widget());
    if (!combo)
        return -1;
    combo->addItem(ToQt(text));
    return combo->count() - 1;
}

int Window::GetCount() const
{
    auto* combo = asCombo(widget());
    return combo ? combo->count() : 0;
}

int Window::GetCurSel() const
{
    auto* combo = asCombo(widget());
    return combo ? combo->currentIndex() : -1;
}

int Window::SetCurSel(int index)
{
    auto* combo = asCombo(widget());
    if (!combo)
        return -1;
    if (index < 0 || index >= combo->count()) {
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
        return -1;
    }
    combo->setCurrentIndex(index);
    return index;
}

int Window::FindStringExact(int startAfter, const char* text) const
{
    auto* combo = asCombo(widget());
    if (!combo || combo->count() == 0)
        return -1;
    const int count = combo->count();
    const int start = startAfter < 0 || startAfter >= count ? 0 : startAfter + 1;
    for (int k = 0; k < count; ++k) {
        const int i = (start + k) % count;
        if (FromQt(combo->itemText(i)).CompareNoCase(text ? text : "") == 0)
            return i;
    }
    return -1;
}

CString Window::GetLBText(int index) const
{
    auto* combo = asCombo(widget());
    if (!combo || index < 0 || index >= combo->count())
        return CString();
    return FromQt(combo->itemText(index));
}

int Window::SelectExact(const char* text) { return SetCurSel(FindStringExact(-1, text)); }

void Window::SetRange(int lower, int upper)
{
    if (auto* bar = qobject_cast<QProgressBar*>(widget()))
        bar->setRange(lower, upper);
}

void Window::SetPos(int position)
{
    if (auto* bar = qobject_cast<QProgressBar*>(widget()))
        bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

int Window::GetPos() const
{
    auto* bar = qobject_cast<QProgressBar*>(widget());
    return bar ? bar->value() : 0;
}

bool Window::OpenAnimation(int resourceId)
{
    auto* label = qobject_cast<QLabel*>(widget());
    if (!label || m_kind != fx::ControlKind::Animation)
        return false;
    CloseAnimation();
    const fx::ResourceBlob* blob = fx::FindResourceIn(m_module, resourceId, fx::ResourceKind::Animation);
    if (!blob || !blob->data || blob->size == 0)
        return false;
    // A copy: the clip must not point into a library that may be released.
    auto* movie = new QMovie(label);
    auto* buffer = new QBuffer(movie);
    buffer->setData(reinterpret_cast<const char*>(blob->data), static_cast<qsizetype>(blob->size));
    buffer->open(QIODevice::ReadOnly);
    movie->setDevice(buffer);
    if (!movie->isValid()) {
        delete movie;
        return false;
    }
    // An endless loop whatever the clip itself says.
    QObject::connect(movie, &QMovie::finished, movie, &QMovie::start);
    label->setMovie(movie);
    movie->jumpToFrame(0);
    m_impl->movie = movie;
    return true;
}

void Window::PlayAnimation()
{
    if (m_impl->movie)
        m_impl->movie->start();
}

void Window::StopAnimation()
{
    if (m_impl->movie)
        m_impl->movie->stop();
}

void Window::CloseAnimation()
{
    if (QMovie* movie = m_impl->movie.data()) {
        if (auto* label = qobject_cast<QLabel*>(widget()))
            label->setMovie(nullptr);
        delete movie;
    }
}

bool Window::IsAnimationPlaying() const { return m_impl->movie && m_impl->movie->state() == QMovie::Running; }

void Window::Navigate(const char* url)
{
    m_impl->text = url ? url : "";
    if (m_kind == fx::ControlKind::BrowserView)
        NavigateBrowser(widget(), url);
}
