#pragma once
// Reduces a drawn picture to an 8-bit indexed image, as the system's bitmaps
// are stored, with the transparent key colour kept exact.

#include <optional>

#include <QColor>
#include <QImage>

namespace zan::resgen {

// `picture` is ARGB. Fully transparent pixels become `key` (entry 0 of the
// table) when a key is given; partly transparent ones are laid over `matte`,
// the colour the picture will sit on. The other colours share at most 255
// (or 256 without a key) entries, chosen by median cut; no entry but the key
// equals the key colour.
QImage ToIndexed(const QImage& picture, std::optional<QColor> key, QColor matte);

}  // namespace zan::resgen
