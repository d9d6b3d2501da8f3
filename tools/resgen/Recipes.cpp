/*
 * Draws the skin's pictures with QPainter onto premultiplied ARGB canvases and returns each one
 * with the matte of the surface it will sit on. Shared helpers give text at pixel sizes in the
 * NanumGothic family, rounded cards with a one-pixel border, the shield mark and the brand line.
 * Backgrounds fill their whole canvas, while the icon, cursor, spinner and the method and action
 * buttons start transparent so their corners become the key when stored. CheckFont is meant to run
 * before any drawing, since the font request otherwise resolves to whatever family is installed.
 */
#include "Recipes.h"

#include <cmath>

#include <QFontInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "ImageUtf8Texts.h"

namespace zan::resgen {

namespace {

const char kFamily[] = "NanumGothic";

// Sizes are in pixels rather than points, so text height does not depend on the device's
// resolution.
QFont pixelFont(int pixels, bool bold = false)
{
    QFont font(kFamily);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// The canvas is transparent unless a fill is given.
QImage canvas(int width, int height, QColor fill = Qt::transparent)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

void drawText(QPainter& p, const QRectF& box, const QString& text, int pixels, bool bold, QColor color,
              int align = Qt::AlignCenter)
{
    p.setFont(pixelFont(pixels, bold));
    p.setPen(color);
    p.drawText(box, align, text);
}

// The half-pixel inset puts the one-pixel pen on whole pixels just inside `box`, instead of
// straddling its edge and blurring over two pixels.
void drawCard(QPainter& p, const QRectF& box, qreal radius, QColor fill, QColor border)
{
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
}

// The little shield of the brand: the payment is protected.
void drawShield(QPainter& p, const QRectF& box, QColor fill, QColor mark)
{
    // The outline runs from the top centre to shoulders at 18% of the height, then curves down to
    // a point at the bottom centre. A check mark is stroked inside it, with a pen of at least 1.6
    // pixels or a ninth of the width.
    QPainterPath path;
    const qreal l = box.left(), t = box.top(), w = box.width(), h = box.height();
    path.moveTo(l + w / 2, t);
    path.lineTo(l + w, t + h * 0.18);
    path.cubicTo(l + w, t + h * 0.62, l + w * 0.78, t + h * 0.86, l + w / 2, t + h);
    path.cubicTo(l + w * 0.22, t + h * 0.86, l, t + h * 0.62, l, t + h * 0.18);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(path);
    QPen pen(mark, std::max<qreal>(1.6, w / 9));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath check;
    check.moveTo(l + w * 0.28, t + h * 0.50);
    check.lineTo(l + w * 0.45, t + h * 0.66);
    check.lineTo(l + w * 0.74, t + h * 0.36);
    p.drawPath(check);
}

// The shield is 1.1 by 1.3 text sizes, and the name starts 1.5 text sizes to its right. The text
// box reaches 2 pixels above and below the shield so the name centres on it.
void drawBrand(QPainter& p, qreal x, qreal y, int pixels, QColor text, QColor shield)
{
    drawShield(p, QRectF(x, y, pixels * 1.1, pixels * 1.3), shield, look::kNavy);
    drawText(p, QRectF(x + pixels * 1.5, y - 2, 200, pixels * 1.3 + 4), QStringLiteral("ZANvel"), pixels, true, text,
             Qt::AlignLeft | Qt::AlignVCenter);
}

}  // namespace

// Reports the family the font request actually matched, so the caller can name it; it answers true
// only when that family contains "Nanum".
bool CheckFont(QString* family)
{
    QFontInfo info(pixelFont(12));
    *family = info.family();
    return info.family().contains(QStringLiteral("Nanum"), Qt::CaseInsensitive);
}

Picture PaymentBackground(int width, int height)
{
    // Where the window's controls sit, from its template (222 by 235 dialog
    // units drawn over the picture's size).
    auto X = [&](qreal u) { return u * width / 222.0; };
    // The same mapping holds for X: at a width of 444, X(58) is 116 pixels.
    auto Y = [&](qreal u) { return u * height / 235.0; };

    QImage image = canvas(width, height, look::kSurface);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Title band with the brand; the title line and the help link lie on it.
    const qreal band = Y(29);
    // The accent line covers the last two rows of the title band.
    p.fillRect(QRectF(0, 0, width, band), look::kNavy);
    p.fillRect(QRectF(0, band - 2, width, 2), look::kAccent);
    drawBrand(p, 12, 6, 14, Qt::white, look::kTitleCyan);
    // The title line sits 16 pixels above the band's bottom edge, 12 pixels tall.
    drawText(p, QRectF(13, band - 16, X(70), 12), QString::fromUtf8(texts::kSecurePayment), 10, false,
             QColor(170, 184, 210), Qt::AlignLeft | Qt::AlignVCenter);

    // Method column: a white card under the nine method buttons.
    const QRectF column(X(1), Y(31.5), X(56) - X(1), Y(183) - Y(31.5));
    // Spans 1 to 56 units across and 31.5 to 183 units down.
    drawCard(p, column, 6, look::kCard, look::kBorder);

    // The module's page area.
    const QRectF host(X(58), Y(32), X(161), Y(170));
    // The module's page is drawn over this panel and need not paint its own
    // ground, so the panel holds nothing that would show through it.
    drawCard(p, host, 6, look::kCard, look::kBorder);

    // Bottom line of buttons, then the banner strip.
    const qreal rule = Y(203.5);
    // The half-pixel offset on the rule makes the one-pixel line fill exactly one row.
    p.setPen(QPen(look::kBorder, 1));
    p.drawLine(QPointF(X(1), rule + 0.5), QPointF(width - X(1), rule + 0.5));
    // The banner card is one pixel larger on every side than units 1 to 221 across and 222 to 234
    // down.
    drawText(p, QRectF(X(3), Y(206), X(56), Y(13)), QString::fromUtf8(texts::kEncrypted), 10, false, look::kMuted,
             Qt::AlignLeft | Qt::AlignVCenter);
    drawCard(p, QRectF(X(1) - 1, Y(222) - 1, X(220) + 2, Y(12) + 2), 3, look::kCard, look::kBorder);

    // A one-pixel frame: the window has no border of its own.
    p.setRenderHint(QPainter::Antialiasing, false);
    // Antialiasing is off so the frame lands crisply on the outermost row and column.
    p.setPen(look::kNavy);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width - 1, height - 1);
    return {image, look::kSurface};
}

Picture ReceiptBackground(int width, int height)
{
    // The rows of the receipt may stand anywhere, so the whole surface stays
    // light enough for black, red and blue text.
    QImage image = canvas(width, height, look::kCard);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 4-pixel accent strip, then 36 pixels fading from the soft accent into the card colour.
    p.fillRect(QRectF(0, 0, width, 4), look::kAccent);
    QLinearGradient glow(0, 4, 0, 40);
    glow.setColorAt(0, look::kAccentSoft);
    glow.setColorAt(1, look::kCard);
    p.fillRect(QRectF(0, 4, width, 36), glow);
    // A faint seal in the lower right corner, the mark of a checked receipt.
    p.setOpacity(0.07);
    // The seal, 60 by 72 pixels, ends 18 pixels from the right edge and 28 from the bottom, at 7%
    // opacity.
    drawShield(p, QRectF(width - 78, height - 100, 60, 72), look::kAccent, look::kCard);
    p.setOpacity(1);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kBorder);
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, width - 1, height - 1);
    return {image, look::kCard};
}

Picture ProgressBackground(int width, int height)
{
    QImage image = canvas(width, height, look::kCard);
    QPainter p(&image);
    // The vertical shade runs from card at the top to surface at the bottom, with a 4-pixel accent
    // strip at the left edge.
    QLinearGradient shade(0, 0, 0, height);
    shade.setColorAt(0, look::kCard);
    shade.setColorAt(1, look::kSurface);
    p.fillRect(image.rect(), shade);
    p.fillRect(QRect(0, 0, 4, height), look::kAccent);
    p.setPen(look::kBorder);
    p.drawRect(0, 0, width - 1, height - 1);
    return {image, look::kCard};
}

Picture GalleryBackground(int width, int height)
{
    QImage image = canvas(width, height, look::kSurface);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 30-pixel navy band whose last two rows, 28 and 29, are overdrawn with the accent.
    p.fillRect(QRectF(0, 0, width, 30), look::kNavy);
    p.fillRect(QRectF(0, 28, width, 2), look::kAccent);
    drawBrand(p, 10, 6, 13, Qt::white, look::kTitleCyan);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(look::kNavy);
    p.drawRect(0, 0, width - 1, height - 1);
    return {image, look::kSurface};
}

Picture Separator(int width, int height)
{
    QImage image = canvas(width, height, look::kCard);
    QPainter p(&image);
    // A perforation, as on a paper receipt.
    const int y = height / 2;
    // Dashes 3 pixels long every 6 pixels, two rows high; for a height of 10 they fill rows 4 and
    // 5.
    for (int x = 0; x < width; x += 6)
        p.fillRect(QRect(x, y - 1, 3, 2), QColor(184, 194, 211));
    return {image, look::kCard};
}

Picture MethodButton(int width, int height, const QString& label, bool in)
{
    // The canvas stays transparent outside a one-pixel margin; the matte is the card colour for
    // both states.
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(1, 1, width - 2, height - 2);
    // In the "in" state the label leaves 16 pixels at the right for the check mark, which is
    // centred 13 pixels from the right edge.
    if (in) {
        drawCard(p, box, 5, look::kAccent, look::kAccentDark);
        drawText(p, box.adjusted(10, 0, -16, 0), label, 12, true, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
        QPen pen(Qt::white, 1.8);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const qreal cx = width - 13, cy = height / 2.0;
        p.drawLine(QPointF(cx - 4, cy), QPointF(cx - 1.5, cy + 2.8));
        p.drawLine(QPointF(cx - 1.5, cy + 2.8), QPointF(cx + 3.5, cy - 3));
    } else {
        drawCard(p, box, 5, QColor(247, 249, 252), QColor(226, 231, 240));
        p.setPen(Qt::NoPen);
        p.setBrush(look::kAccent);
        // In the "out" state a 3 by 10 accent bar, centred vertically at x = 5, marks the button.
        p.drawRoundedRect(QRectF(5, height / 2.0 - 5, 3, 10), 1.5, 1.5);
        drawText(p, box.adjusted(10, 0, -4, 0), label, 12, false, look::kText, Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {image, look::kCard};
}

Picture ActionButton(int width, int height, const QString& label, bool in, ButtonTone tone, QColor matte)
{
    // The tone only chooses the ink colour. The matte comes from the caller because the same
    // button may stand on the surface or on a card.
    const QColor ink = tone == ButtonTone::Primary ? look::kAccent : tone == ButtonTone::Amber ? look::kAmber : look::kNeutral;
    QImage image = canvas(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0.5, 0.5, width - 1, height - 1);
    // The radius makes a pill: at height 21 it is 9.5, and the text is 12 pixels from a height of
    // 19 upwards, 11 below that.
    const qreal radius = height / 2.0 - 1;
    const int pixels = height >= 19 ? 12 : 11;
    if (in) {
        // Filled with the ink and bordered in a darker shade of it, with white text; the "out"
        // state is a white card with ink border and ink text.
        drawCard(p, box, radius, ink, ink.darker(115));
        drawText(p, box, label, pixels, true, Qt::white);
    } else {
        drawCard(p, box, radius, look::kCard, ink);
        drawText(p, box, label, pixels, true, ink);
    }
    return {image, matte};
}

Picture HelpLink(int width, int height)
{
    // The canvas is filled with navy, so the pixels outside the pill match the title band the link
    // lies on.
    QImage image = canvas(width, height, look::kNavy);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawCard(p, QRectF(0, 0, width, height), height / 2.0 - 1, look::kNavy, QColor(110, 190, 200));
    drawText(p, QRectF(0, 0, width, height), QString::fromUtf8(texts::kHelp), 10, true, look::kTitleCyan);
    return {image, look::kNavy};
}

Picture AppIcon(int size)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, look::kAccent);
    fill.setColorAt(1, look::kNavy);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // A rounded square with corners of 22% of the size, shaded from the accent down to navy, with
    // the shield in its centre at half the width and 60% of the height.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size * 0.22, size * 0.22);
    drawShield(p, QRectF(size * 0.25, size * 0.2, size * 0.5, size * 0.6), look::kTitleCyan, look::kNavy);
    return {image, look::kCard};
}

Picture HandCursor(int size, int* hotX, int* hotY)
{
    QImage image = canvas(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The hand is laid out on a 32-unit grid scaled by `s`; at size 48, s is 1.5.
    const qreal s = size / 32.0;
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(9 * s, 1 * s, 5 * s, 17 * s), 2.5 * s, 2.5 * s);   // index finger
    hand.addRoundedRect(QRectF(13.5 * s, 9 * s, 4.5 * s, 10 * s), 2.2 * s, 2.2 * s);
    hand.addRoundedRect(QRectF(17.5 * s, 10 * s, 4.5 * s, 9 * s), 2.2 * s, 2.2 * s);
    hand.addRoundedRect(QRectF(21.5 * s, 11.5 * s, 4.5 * s, 8 * s), 2.2 * s, 2.2 * s);
    hand.addRoundedRect(QRectF(9 * s, 13 * s, 17 * s, 15 * s), 5 * s, 5 * s);    // palm
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(3 * s, 14 * s, 9 * s, 4.5 * s), 2.2 * s, 2.2 * s);
    QTransform tilt;
    tilt.translate(7.5 * s, 16 * s);
    tilt.rotate(40);
    tilt.translate(-7.5 * s, -16 * s);
    hand.addPath(tilt.map(thumb));
    // The parts are joined under the winding rule and simplified, so the stroke outlines the whole
    // hand and not the overlaps between fingers, palm and thumb.
    hand = hand.simplified();
    p.setPen(QPen(Qt::black, 1.3 * s));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    *hotX = int(11 * s);
    *hotY = int(1 * s);
    return {image, look::kCard};
}

QList<QImage> SpinnerFrames(int size, int count)
{
    QList<QImage> frames;
    const int dots = 8;
    for (int f = 0; f < count; ++f) {
        QImage image = canvas(size, size);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The eight dots sit on a ring of radius 0.34 times the size, starting at the top and
        // advancing clockwise on screen.
        const qreal c = size / 2.0, r = size * 0.34, dot = size * 0.09;
        for (int i = 0; i < dots; ++i) {
            // The head of the ring moves one place per frame; the tail fades.
            int age = ((f * dots / count) - i + dots) % dots;
            QColor color = look::kAccent;
            // Alpha falls by 0.14 per place behind the head but never below 0.18; age 7 would give
            // 0.02, so it is raised to 0.18.
            color.setAlphaF(std::max(0.18, 1.0 - age * 0.14));
            p.setBrush(color);
            qreal angle = 2 * M_PI * i / dots - M_PI / 2;
            // The head dot is drawn 25% larger than the others.
            p.drawEllipse(QPointF(c + r * std::cos(angle), c + r * std::sin(angle)), dot * (age == 0 ? 1.25 : 1.0),
                          dot * (age == 0 ? 1.25 : 1.0));
        }
        frames.push_back(image);
    }
    return frames;
}

}  // namespace zan::resgen
