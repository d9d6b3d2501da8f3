/*
 * Makes a dialog's template button draw itself. Attach takes over the button widget, reads its
 * template style into default and check-box flags, and rewires clicked so that onClicked toggles
 * the check state before the parent gets its click command. SetImages builds two masked pictures
 * from bitmap resources. OnEvent sends painting to paint() and keeps the mouse-over flag of flat
 * buttons up to date, and paint() chooses the frame, the colour slot and the picture (through
 * ShownImage) from the pressed, checked and mouse-over state. All buttons share one process-wide
 * link opener.
 */
#include "skin/SkinButton.h"

#include <QAbstractButton>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QWidget>

#include "fx/Codepage.h"
#include "fx/ui/DialogTemplate.h"
#include "skin/DibImage.h"

namespace zan::skin {

namespace {

QColor toQColor(fx::COLORREF c) { return QColor(fx::GetRValue(c), fx::GetGValue(c), fx::GetBValue(c)); }
QColor sysColor(int index) { return toQColor(fx::GetSysColor(index)); }
// Button texts and tips are kept in code page 949 and converted through UTF-8 for Qt.
QString toQt(const std::string& cp949) { return QString::fromStdString(fx::Cp949ToUtf8(cp949)); }

bool openWithDesktop(const std::string& url)
{
    // The shell's "open": the desktop's opener shows the page in the browser.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QString::fromStdString(url)});
}

SkinButton::UrlOpener& urlOpener()
{
    // A function-local static, so SetUrlOpener changes the opener for every button at once.
    static SkinButton::UrlOpener opener = openWithDesktop;
    return opener;
}

// Tips longer than this wrap, as the platform's tooltip with its maximum width.
constexpr int kMaxTipWidth = 400;

}  // namespace

// An empty opener puts back the desktop default.
void SkinButton::SetUrlOpener(UrlOpener opener) { urlOpener() = opener ? std::move(opener) : UrlOpener(openWithDesktop); }

struct SkinButton::Links {
    QPixmap backgroundCopy;
    QMetaObject::Connection pressed, clicked;
};

SkinButton::SkinButton() : m_links(std::make_unique<Links>())
{
    // In and out slots start with the same system face and text colours, so hovering looks the
    // same until SetColor changes one.
    m_colors[kColorBackgroundIn] = fx::GetSysColor(fx::COLOR_BTNFACE);
    m_colors[kColorForegroundIn] = fx::GetSysColor(fx::COLOR_BTNTEXT);
    m_colors[kColorBackgroundOut] = fx::GetSysColor(fx::COLOR_BTNFACE);
    m_colors[kColorForegroundOut] = fx::GetSysColor(fx::COLOR_BTNTEXT);
}

SkinButton::~SkinButton()
{
    // The click and press lambdas capture this, so they are cut off before the object goes away.
    QObject::disconnect(m_links->pressed);
    QObject::disconnect(m_links->clicked);
}

QAbstractButton* SkinButton::button() const { return qobject_cast<QAbstractButton*>(widget()); }

bool SkinButton::Attach(int id, Window* parent)
{
    // The item is looked up before subclassing so that a control that is not a Qt button is
    // refused untouched.
    Window* original = parent ? parent->GetDlgItem(id) : nullptr;
    auto* target = original ? qobject_cast<QAbstractButton*>(original->widget()) : nullptr;
    if (!target || !SubclassDlgItem(id, parent))
        return false;

    const unsigned style = GetStyle();
    m_default = (style & fx::BS_TYPEMASK) == fx::BS_DEFPUSHBUTTON;
    // The button type is a number in the low bits, not a set of flags: an
    // owner-drawn push button (0xB) shares bits with the check box (0x2).
    const unsigned type = style & fx::BS_TYPEMASK;
    m_checkBox = type == fx::BS_CHECKBOX || type == fx::BS_AUTOCHECKBOX || Kind() == fx::ControlKind::CheckBox;
    if (m_checkBox)
        target->setCheckable(true);
    target->setMouseTracking(true);
    target->setAttribute(Qt::WA_Hover, true);

    // A check box must change its state before its parent hears of the click
    // (the parent looks at the state), so this object takes the click first
    // and tells the parent itself, with the control the parent knows by id.
    QObject::disconnect(target, &QAbstractButton::clicked, nullptr, nullptr);
    // Records the check state at press time. onClicked compares against it to make sure one click
    // is exactly one toggle.
    m_links->pressed = QObject::connect(target, &QAbstractButton::pressed, target,
                                     [this] { m_checkAtPress = button() && button()->isChecked(); });
    m_links->clicked = QObject::connect(target, &QAbstractButton::clicked, target, [this] { onClicked(); });
    // Qt calls slots in connection order, so onClicked, connected above, has already toggled the
    // state when the parent hears the click.
    QObject::connect(target, &QAbstractButton::clicked, target, [parent, id] {
        fx::SendMessage(parent, fx::WM_COMMAND, fx::MakeCommandParam(id, fx::BN_CLICKED),
                        reinterpret_cast<intptr_t>(parent->GetDlgItem(id)));
    });
    target->update();
    return true;
}

int SkinButton::loadPicture(int id, fx::COLORREF transparent, Picture* out)
{
    *out = Picture();
    // An id of 0 succeeds with an empty picture, which ShownImage treats as no image.
    if (id == 0)
        return kOk;
    DibImage dib;
    if (!dib.LoadResource(id))
        return kInvalidResource;
    QImage image = dib.Image().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        return kInvalidResource;
    QImage mask(image.size(), QImage::Format_MonoLSB);
    if (mask.isNull())
        return kFailedMask;
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(0);
    // The comparison ignores alpha. With key RGB(255,0,255), a pixel 0xFFFF00FF becomes 0, fully
    // transparent, and its mask bit stays clear.
    const QRgb key = qRgb(fx::GetRValue(transparent), fx::GetGValue(transparent), fx::GetBValue(transparent));
    for (int y = 0; y < image.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if ((line[x] & 0xffffff) == (key & 0xffffff))
                line[x] = 0;  // see-through
            else
                mask.setPixel(x, y, 1);
        }
    }
    // Premultiplied form lets the zero pixels blend away when drawn.
    out->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    out->mask = mask;
    out->width = image.width();
    out->height = image.height();
    return kOk;
}

int SkinButton::SetImages(int inId, fx::COLORREF inTransparent, int outId, fx::COLORREF outTransparent)
{
    // Both images are dropped first and stored only if both load, so a failure leaves the button
    // with no images, not the old ones. A failed in image also skips the out image.
    m_in = Picture();
    m_out = Picture();
    Picture in, out;
    int result = loadPicture(inId, inTransparent, &in);
    if (result == kOk)
        result = loadPicture(outId, outTransparent, &out);
    if (result == kOk) {
        m_in = std::move(in);
        m_out = std::move(out);
    }
    redrawIf(true);
    return result;
}

int SkinButton::SetColor(int slot, fx::COLORREF color, bool redraw)
{
    // Out-of-range slots change nothing. GetColor answers 0 for them.
    if (slot < 0 || slot >= kColorSlots)
        return kInvalidIndex;
    m_colors[slot] = color;
    redrawIf(redraw);
    return kOk;
}

fx::COLORREF SkinButton::GetColor(int slot) const { return slot >= 0 && slot < kColorSlots ? m_colors[slot] : 0; }

void SkinButton::SetAlign(int align, bool redraw)
{
    // An unknown alignment is ignored, but the redraw still happens if asked for.
    if (align == kAlignHorizontal || align == kAlignVertical || align == kAlignHorizontalRight)
        m_align = align;
    redrawIf(redraw);
}

void SkinButton::SetFlat(bool flat, bool redraw)
{
    m_flat = flat;
    // Only flat buttons track the mouse (see OnEvent), so a raised button drops any hover left
    // over.
    if (!flat)
        m_mouseOver = false;
    redrawIf(redraw);
}

void SkinButton::SetDrawBorder(bool on, bool redraw)
{
    m_drawBorder = on;
    redrawIf(redraw);
}

void SkinButton::SetDrawTransparent(bool on, bool redraw)
{
    m_transparent = on;
    // Drops the cached background so the next paint copies it again.
    m_links->backgroundCopy = QPixmap();
    redrawIf(redraw);
}

void SkinButton::SetCheck(int state, bool redraw)
{
    if (!m_checkBox || !button())
        return;
    button()->setChecked(state != 0);
    redrawIf(redraw);
}

int SkinButton::GetCheck() const { return m_checkBox && button() && button()->isChecked() ? 1 : 0; }

void SkinButton::SetTooltipText(const char* text, bool activate)
{
    // The text is kept even without a widget or when inactive. Inactive sets an empty tip.
    m_tooltip = text ? text : "";
    QWidget* w = widget();
    if (!w)
        return;
    QString tip = activate ? toQt(m_tooltip) : QString();
    if (!tip.isEmpty() && w->fontMetrics().horizontalAdvance(tip) > kMaxTipWidth)
        tip = QStringLiteral("<table width=\"%1\"><tr><td>%2</td></tr></table>").arg(kMaxTipWidth).arg(tip.toHtmlEscaped());
    w->setToolTip(tip);
}

void SkinButton::SetCursor(int resourceId) { SetCursorResource(resourceId); }

void SkinButton::SetAutoRepeat(bool on, unsigned periodMs)
{
    m_autoRepeat = on;
    // A period of 0 becomes 100 ms, used both as the delay before the first repeat and as the
    // interval.
    m_repeatPeriod = periodMs ? periodMs : 100;
    if (QAbstractButton* b = button()) {
        b->setAutoRepeat(on);
        b->setAutoRepeatDelay(int(m_repeatPeriod));
        b->setAutoRepeatInterval(int(m_repeatPeriod));
    }
}

void SkinButton::SetUrl(const char* url) { m_url = url ? url : ""; }

bool SkinButton::isPressed() const
{
    QAbstractButton* b = button();
    if (!b)
        return false;
    // A checked check box counts as pressed, so it keeps its in image and pressed frame.
    return b->isDown() || (m_checkBox && b->isChecked());
}

SkinButton::Shown SkinButton::ShownImage() const
{
    const bool pressed = isPressed();
    // Hovering selects the in image only for push buttons. If the wanted in image is missing,
    // nothing is drawn even when an out image exists. Otherwise out is preferred, then in, so a
    // push button with only an in image always shows it.
    const bool wantIn = pressed || (!m_checkBox && m_mouseOver);
    const bool hasIn = !m_in.image.isNull(), hasOut = !m_out.image.isNull();
    if (wantIn)
        return hasIn ? Shown::In : Shown::None;
    if (hasOut)
        return Shown::Out;
    return hasIn ? Shown::In : Shown::None;
}

void SkinButton::redrawIf(bool redraw)
{
    if (redraw)
        if (QWidget* w = widget())
            w->update();
}

void SkinButton::setMouseOver(bool over)
{
    if (m_mouseOver == over)
        return;
    m_mouseOver = over;
    redrawIf(true);
}

void SkinButton::onClicked()
{
    QAbstractButton* b = button();
    if (!b)
        return;
    if (m_checkBox) {
        // Whatever the widget did by itself, one click is one toggle.
        if (b->isChecked() == m_checkAtPress)
            b->setChecked(!m_checkAtPress);
        m_checkAtPress = b->isChecked();
        b->update();
    } else if (!m_url.empty()) {
        urlOpener()(m_url);
    }
}

void SkinButton::drawPicture(QPainter& painter, const Picture& picture, const QRect& client, bool pressed)
{
    const bool hasTitle = button() && !button()->text().isEmpty();
    QRect r(0, 0, picture.width, picture.height);
    // The centred position: client width 100 with a picture 20 wide gives cx = left + 40. With a
    // title, the picture moves to 3 pixels from its alignment side.
    const int cx = client.left() + (client.width() - picture.width) / 2;
    const int cy = client.top() + (client.height() - picture.height) / 2;
    if (m_align == kAlignVertical)
        r.moveTo(cx, hasTitle ? client.top() + 3 : cy);
    else if (m_align == kAlignHorizontalRight)
        r.moveTo(hasTitle ? client.right() + 1 - picture.width - 3 : cx, cy);
    else
        r.moveTo(hasTitle ? client.left() + 3 : cx, cy);
    // Pressed push buttons shift their content by one pixel, while check boxes stay put.
    if (pressed && !m_checkBox)
        r.translate(1, 1);
    // The see-through pixels are those of the mask: what lies under them stays.
    painter.drawImage(r.topLeft(), picture.image);
}

void SkinButton::paint()
{
    QWidget* w = widget();
    QAbstractButton* b = button();
    if (!w || !b)
        return;
    QPainter painter(w);
    QRect r = w->rect();
    const bool pressed = isPressed();
    const bool focus = w->hasFocus();
    const bool disabled = !w->isEnabled();

    // Raised buttons that have focus or are the default get a black outline, and the rest is drawn
    // 1 pixel inside it.
    if (!m_flat && (focus || m_default)) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }

    if (m_transparent) {
        // The parent is rendered once with only its window background over the button's geometry,
        // and the copy is reused until it is dropped.
        if (m_links->backgroundCopy.isNull() && w->parentWidget()) {
            // The parent's own pixels under the button, without its children.
            m_links->backgroundCopy = QPixmap(w->size());
            m_links->backgroundCopy.fill(Qt::transparent);
            w->parentWidget()->render(&m_links->backgroundCopy, QPoint(), QRegion(w->geometry()), QWidget::DrawWindowBackground);
        }
        painter.drawPixmap(r, m_links->backgroundCopy, r);
    } else if (m_drawBorder) {
        painter.fillRect(r, toQColor(m_colors[m_mouseOver || pressed ? kColorBackgroundIn : kColorBackgroundOut]));
    }

    // Top and left edges in one colour, bottom and right in the other. The top and left lines stop
    // one pixel short so the second colour owns the corners.
    auto frame = [&](const QRect& box, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(box.topLeft(), box.topRight() - QPoint(1, 0));
        painter.drawLine(box.topLeft(), box.bottomLeft() - QPoint(0, 1));
        painter.setPen(bottomRight);
        painter.drawLine(box.bottomLeft(), box.bottomRight());
        painter.drawLine(box.topRight(), box.bottomRight());
    };
    // Raised buttons draw a single shadow frame when pressed, otherwise two nested frames. Flat
    // buttons draw a thin frame only with the border on and under the mouse or pressed, sunken
    // when pressed.
    if (!m_flat && pressed) {
        frame(r, sysColor(fx::COLOR_BTNSHADOW), sysColor(fx::COLOR_BTNSHADOW));
    } else if (!m_flat) {
        frame(r, sysColor(fx::COLOR_BTNHIGHLIGHT), sysColor(fx::COLOR_3DDKSHADOW));
        frame(r.adjusted(1, 1, -1, -1), sysColor(fx::COLOR_3DLIGHT), sysColor(fx::COLOR_BTNSHADOW));
    } else if (m_drawBorder && (m_mouseOver || pressed)) {
        if (pressed)
            frame(r, sysColor(fx::COLOR_BTNSHADOW), sysColor(fx::COLOR_BTNHIGHLIGHT));
        else
            frame(r, sysColor(fx::COLOR_BTNHIGHLIGHT), sysColor(fx::COLOR_BTNSHADOW));
    }

    const Shown shown = ShownImage();
    const Picture* picture = shown == Shown::In ? &m_in : shown == Shown::Out ? &m_out : nullptr;
    if (picture)
        drawPicture(painter, *picture, r, pressed);

    const QString title = b->text();
    if (!title.isEmpty()) {
        QRect text = r;
        // The text area gives up the picture's size plus the 3-pixel margin on the alignment side.
        if (picture) {
            if (m_align == kAlignVertical)
                text.setTop(r.top() + 3 + picture->height);
            else if (m_align == kAlignHorizontalRight)
                text.setRight(r.right() - 3 - picture->width);
            else
                text.setLeft(r.left() + 3 + picture->width);
        }
        if (pressed && !m_checkBox)
            text.translate(1, 1);
        painter.setFont(w->font());
        painter.setPen(disabled ? sysColor(fx::COLOR_BTNSHADOW)
                                : toQColor(m_colors[m_mouseOver || pressed ? kColorForegroundIn : kColorForegroundOut]));
        painter.drawText(text, Qt::AlignCenter | Qt::TextShowMnemonic, title);
    }
}

bool SkinButton::OnEvent(QEvent& event)
{
    QWidget* w = widget();
    switch (event.type()) {
    case QEvent::Paint:
        // Painting is handled entirely here and does not reach the base class.
        paint();
        return true;
    case QEvent::MouseButtonPress:
        // Held down, an auto-repeat button sends its command at once and then
        // every period until it is released.
        if (m_autoRepeat && w && w->isEnabled() && static_cast<QMouseEvent&>(event).button() == Qt::LeftButton)
            fx::SendMessage(GetParent(), fx::WM_COMMAND, fx::MakeCommandParam(GetDlgCtrlID(), fx::BN_CLICKED),
                            reinterpret_cast<intptr_t>(this));
        break;
    case QEvent::Enter:
    case QEvent::HoverEnter:
        if (m_flat)
            setMouseOver(true);
        break;
    case QEvent::MouseMove:
    case QEvent::HoverMove:
        if (m_flat && w) {
            const QPoint at = event.type() == QEvent::MouseMove ? static_cast<QMouseEvent&>(event).position().toPoint()
                                                               : static_cast<QHoverEvent&>(event).position().toPoint();
            // The flag follows whether the pointer is still inside the widget's rectangle, so a
            // drag out of the button clears it.
            setMouseOver(w->rect().contains(at));
        }
        break;
    case QEvent::Leave:
    case QEvent::HoverLeave:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::EnabledChange:
    case QEvent::UngrabMouse:
        // These events clear the hover flag for every button, flat or not.
        setMouseOver(false);
        break;
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationPaletteChange:
        // The system's colours changed: the copied background is stale.
        m_links->backgroundCopy = QPixmap();
        break;
    default:
        break;
    }
    return Window::OnEvent(event);
}

}  // namespace zan::skin
