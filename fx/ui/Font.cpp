#include "fx/ui/Font.h"

#include <QFontMetrics>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "fx/Codepage.h"
#include "fx/ui/Application.h"
#include "fx/ui/DialogTemplate.h"
#include "fx/ui/FontTexts.h"

namespace fx {

namespace {

QString familyFor(const char* face)
{
    // The templates were laid out for 굴림; NanumGothic has the same average
    // width at the sizes the dialogs use and ships with the system.
    if (!face || !*face || std::strcmp(face, texts::kGulim) == 0 || std::strcmp(face, "Gulim") == 0)
        return QStringLiteral("NanumGothic");
    return QString::fromStdString(Cp949ToUtf8(face));
}
}  // namespace

int PointsToPixels(int points)
{
    // A fixed 96 dpi: the background images are drawn in pixels for that
    // resolution, and a font that grew with the screen would leave them.
    return (points * 96 + 36) / 72;
}

QFont UiFont(const char* face, int pixelHeight, int weight)
{
    QFont font(familyFor(face));
    font.setPixelSize(pixelHeight > 0 ? pixelHeight : 12);
    font.setWeight(QFont::Weight(weight < 1 ? 400 : weight > 1000 ? 1000 : weight));
    return font;
}

BaseUnits BaseUnitsFor(const char* fontName, int points)
{
    static std::map<std::pair<std::string, int>, BaseUnits> cache;
    auto key = std::make_pair(std::string(fontName ? fontName : ""), points);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    EnsureApplication();
    const int pixels = PointsToPixels(points > 0 ? points : 9);
    QFontMetrics metrics(UiFont(fontName, pixels));
    const int cx = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Width: the platform's average over the 52 letters, rounded up from the
    // half. Height: the character height the template asks for; the stand-in
    // font's line spacing is taller than 굴림's cell and would stretch every
    // layout drawn around 굴림's metrics.
    BaseUnits units{(cx / 26 + 1) / 2, pixels};
    cache.emplace(key, units);
    return units;
}

namespace {
int mulDiv(int value, int numerator, int denominator)
{
    // Rounds half away from zero, as the platform's MulDiv does.
    long long product = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}
}  // namespace

Rect DialogUnitsToPixels(int x, int y, int cx, int cy, BaseUnits units)
{
    const int left = mulDiv(x, units.x, 4);
    const int top = mulDiv(y, units.y, 8);
    return Rect{left, top, left + mulDiv(cx, units.x, 4), top + mulDiv(cy, units.y, 8)};
}

}  // namespace fx
