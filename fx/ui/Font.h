#pragma once
// Fonts of the templates and the controls. The system names 굴림 (Gulim);
// NanumGothic stands in for it. Face names are CP949.

#include <QFont>

#include "fx/Export.h"

namespace fx {

FX_API QFont UiFont(const char* face, int pixelHeight, int weight = 400);
// Pixel height of a point size at the screen's resolution (9 pt is 12 px at 96 dpi).
FX_API int PointsToPixels(int points);

}  // namespace fx
