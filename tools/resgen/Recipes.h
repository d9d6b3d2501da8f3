#pragma once
// The pictures of the skin. One look for every library: a navy title band,
// light surfaces, white cards, one blue accent, Korean labels in NanumGothic.
// Each recipe draws an ARGB picture of the asked size; see-through pixels are
// left transparent and become the magenta key when the picture is stored.

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

namespace zan::resgen {

namespace look {
inline const QColor kNavy{29, 42, 68};
inline const QColor kNavyLine{52, 70, 104};
inline const QColor kAccent{37, 99, 235};
inline const QColor kAccentDark{29, 78, 190};
inline const QColor kAccentSoft{219, 232, 254};
inline const QColor kSurface{238, 242, 247};
inline const QColor kCard{255, 255, 255};
inline const QColor kBorder{214, 221, 232};
inline const QColor kText{31, 41, 55};
inline const QColor kMuted{107, 114, 128};
inline const QColor kNeutral{100, 116, 139};
inline const QColor kAmber{217, 119, 6};
inline const QColor kTitleCyan{140, 246, 245};
inline const QColor kKey{255, 0, 255};
}  // namespace look

// A picture and the colour its half-covered edge pixels are blended with:
// the colour of the surface it will be drawn on.
struct Picture {
    QImage image;
    QColor matte = look::kCard;
};

enum class ButtonTone { Primary, Neutral, Amber };

Picture PaymentBackground(int width, int height);
Picture ReceiptBackground(int width, int height);
Picture ProgressBackground(int width, int height);
Picture GalleryBackground(int width, int height);
Picture Separator(int width, int height);
Picture MethodButton(int width, int height, const QString& label, bool in);
Picture ActionButton(int width, int height, const QString& label, bool in, ButtonTone tone, QColor matte);
Picture HelpLink(int width, int height);
Picture AppIcon(int size);
// The hand cursor; its hot spot is the fingertip.
Picture HandCursor(int size, int* hotX, int* hotY);
// Frames of a looping "working" animation.
QList<QImage> SpinnerFrames(int size, int count);

// The font every picture writes with; fails loudly when it is missing, so a
// build never silently draws with a stand-in.
bool CheckFont(QString* family);

}  // namespace zan::resgen
