/*
 * Turns an ARGB picture into an 8-bit indexed image in three passes: flatten each pixel onto the
 * matte (or mark it as key) while counting distinct colours, build the table by median cut over
 * that histogram, then map every pixel to its nearest entry. The key, when given, is entry 0, and
 * only fully transparent pixels are written as index 0, because the nearest-colour search starts
 * past it. Lookups are cached per flattened colour, so each distinct colour is searched once.
 */
#include "Quantize.h"

#include <algorithm>
#include <map>
#include <vector>

namespace zan::resgen {

namespace {

// One distinct flattened colour and the number of pixels that have it.
struct Entry {
    QRgb color;
    int count;
};

int channel(QRgb c, int axis) { return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c); }

// A group of colours that median cut will turn into one table entry.
struct Box {
    std::vector<Entry> entries;
    // Answers the channel (0 red, 1 green, 2 blue) with the widest range, the first on ties. It
    // answers -1 when every entry agrees on all three channels, and also for an empty box, whose
    // range stays below zero.
    int longestAxis() const
    {
        int best = 0, bestRange = -1;
        for (int axis = 0; axis < 3; ++axis) {
            int lo = 255, hi = 0;
            for (const Entry& e : entries) {
                lo = std::min(lo, channel(e.color, axis));
                hi = std::max(hi, channel(e.color, axis));
            }
            if (hi - lo > bestRange)
                bestRange = hi - lo, best = axis;
        }
        return bestRange <= 0 ? -1 : best;
    }
    long long weight() const
    {
        long long w = 0;
        for (const Entry& e : entries)
            w += e.count;
        return w;
    }
    // Count-weighted mean, rounded to nearest by adding n/2. For example, red values summing to
    // 510 over n = 4 give (510 + 2) / 4 = 128.
    QRgb average() const
    {
        long long r = 0, g = 0, b = 0, n = 0;
        for (const Entry& e : entries) {
            r += (long long)qRed(e.color) * e.count;
            g += (long long)qGreen(e.color) * e.count;
            b += (long long)qBlue(e.color) * e.count;
            n += e.count;
        }
        return qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
    }
};

// When the distinct colours already fit, they are returned unchanged, in the map's order of QRgb
// value.
std::vector<QRgb> medianCut(std::vector<Entry> colors, int maxColors)
{
    std::vector<QRgb> table;
    if (int(colors.size()) <= maxColors) {
        for (const Entry& e : colors)
            table.push_back(e.color);
        return table;
    }
    std::vector<Box> boxes{Box{std::move(colors)}};
    while (int(boxes.size()) < maxColors) {
        // Split the heaviest box that still has a spread.
        int pick = -1;
        long long pickWeight = -1;
        for (int i = 0; i < int(boxes.size()); ++i) {
            // A box with one colour, or with colours equal on every channel, cannot be split.
            if (boxes[i].entries.size() < 2 || boxes[i].longestAxis() < 0)
                continue;
            long long w = boxes[i].weight();
            if (w > pickWeight)
                pickWeight = w, pick = i;
        }
        // No box can be split, so the table ends up with fewer than maxColors entries.
        if (pick < 0)
            break;
        Box& box = boxes[pick];
        int axis = box.longestAxis();
        // Ties are broken on the whole colour, so the sort order, and with it the table, is the
        // same from run to run.
        std::sort(box.entries.begin(), box.entries.end(), [axis](const Entry& a, const Entry& b) {
            int ca = channel(a.color, axis), cb = channel(b.color, axis);
            return ca != cb ? ca < cb : a.color < b.color;
        });
        // The cut is the first index where the counts before it reach half the weight. With counts
        // 1, 1, 5 (half 3), the loop runs to 3, and the clamp brings it back to 2, leaving the
        // heavy colour alone.
        long long half = box.weight() / 2, running = 0;
        size_t cut = 1;
        for (; cut < box.entries.size(); ++cut) {
            running += box.entries[cut - 1].count;
            if (running >= half)
                break;
        }
        // Keeps both halves non-empty, so every box always has at least one entry and average
        // never divides by zero.
        cut = std::clamp<size_t>(cut, 1, box.entries.size() - 1);
        Box upper{std::vector<Entry>(box.entries.begin() + long(cut), box.entries.end())};
        box.entries.resize(cut);
        boxes.push_back(std::move(upper));
    }
    for (const Box& b : boxes)
        table.push_back(b.average());
    return table;
}

// Starts at `first` so the key entry is never chosen. The weights 3, 4, 2 make green differences
// count most, and ties keep the lowest index.
int nearest(const std::vector<QRgb>& table, int first, QRgb c)
{
    int best = first;
    long best2 = -1;
    for (int i = first; i < int(table.size()); ++i) {
        long dr = qRed(table[i]) - qRed(c), dg = qGreen(table[i]) - qGreen(c), db = qBlue(table[i]) - qBlue(c);
        long d2 = dr * dr * 3 + dg * dg * 4 + db * db * 2;
        if (best2 < 0 || d2 < best2)
            best2 = d2, best = i;
    }
    return best;
}

}  // namespace

QImage ToIndexed(const QImage& picture, std::optional<QColor> key, QColor matte)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    const int w = argb.width(), h = argb.height();
    const QRgb keyRgb = key ? key->rgb() : 0;

    // Flatten: transparent pixels are the key, half-covered ones sit on the matte.
    std::vector<QRgb> flat(size_t(w) * size_t(h));
    std::vector<bool> isKey(flat.size(), false);
    std::map<QRgb, int> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            QRgb p = line[x];
            size_t i = size_t(y) * size_t(w) + size_t(x);
            int a = qAlpha(p);
            if (key && a == 0) {
                isKey[i] = true;
                continue;
            }
            // Straight (not premultiplied) alpha over the matte, rounded. For example, red 0 at
            // alpha 128 over matte red 255 gives (255 * 127 + 127) / 255 = 127.
            int r = (qRed(p) * a + matte.red() * (255 - a) + 127) / 255;
            int g = (qGreen(p) * a + matte.green() * (255 - a) + 127) / 255;
            int b = (qBlue(p) * a + matte.blue() * (255 - a) + 127) / 255;
            QRgb c = qRgb(r, g, b);
            // A drawn pixel that lands exactly on the key has its blue moved by one, so it gets an
            // entry of its own.
            if (key && c == keyRgb)
                c = qRgb(r, g, b == 255 ? 254 : b + 1);  // never mistaken for the key
            flat[i] = c;
            ++histogram[c];
        }
    }
    std::vector<Entry> colors;
    for (auto [c, n] : histogram)
        colors.push_back({c, n});

    const int first = key ? 1 : 0;
    std::vector<QRgb> table;
    if (key)
        table.push_back(keyRgb);
    for (QRgb c : medianCut(std::move(colors), 256 - first))
        table.push_back(c);
    // Only possible without a key and with no pixels; the matte becomes the single entry so the
    // table is never empty.
    if (table.empty())
        table.push_back(matte.rgb());

    std::map<QRgb, int> lookup;
    QImage out(w, h, QImage::Format_Indexed8);
    out.setColorTable(QList<QRgb>(table.begin(), table.end()));
    for (int y = 0; y < h; ++y) {
        uchar* line = out.scanLine(y);
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y) * size_t(w) + size_t(x);
            if (isKey[i]) {
                line[x] = 0;
                continue;
            }
            auto it = lookup.find(flat[i]);
            if (it == lookup.end())
                it = lookup.emplace(flat[i], nearest(table, first, flat[i])).first;
            line[x] = uchar(it->second);
        }
    }
    return out;
}

}  // namespace zan::resgen
