#include "Gif.h"

namespace zan::resgen {

namespace {

void Put16(QByteArray& out, int v)
{
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

// LZW with 9-bit codes only: every pixel is sent as a literal and the code
// table is cleared before it could grow to 10 bits. Larger than a real
// compressor's output but plain to check, and every reader accepts it.
QByteArray LiteralLzw(const QImage& frame)
{
    constexpr int kClear = 256, kEnd = 257, kLiteralsPerClear = 250;
    QByteArray bytes;
    uint32_t buffer = 0;
    int bits = 0;
    auto put = [&](int code) {
        buffer |= uint32_t(code) << bits;
        bits += 9;
        while (bits >= 8) {
            bytes.append(char(buffer & 0xff));
            buffer >>= 8;
            bits -= 8;
        }
    };
    int sinceClear = kLiteralsPerClear;
    for (int y = 0; y < frame.height(); ++y) {
        const uchar* line = frame.constScanLine(y);
        for (int x = 0; x < frame.width(); ++x) {
            if (sinceClear == kLiteralsPerClear) {
                put(kClear);
                sinceClear = 0;
            }
            put(line[x]);
            ++sinceClear;
        }
    }
    put(kEnd);
    if (bits > 0)
        bytes.append(char(buffer & 0xff));

    QByteArray blocks;
    blocks.append(char(8));  // minimum code size
    for (qsizetype at = 0; at < bytes.size(); at += 255) {
        qsizetype n = std::min<qsizetype>(255, bytes.size() - at);
        blocks.append(char(n));
        blocks.append(bytes.constData() + at, n);
    }
    blocks.append(char(0));
    return blocks;
}

}  // namespace

QByteArray EncodeLoopingGif(const QList<QImage>& frames, int delayCentiseconds, int transparentIndex)
{
    QByteArray out;
    if (frames.isEmpty())
        return out;
    const QImage& first = frames.front();
    out.append("GIF89a");
    Put16(out, first.width());
    Put16(out, first.height());
    out.append(char(0xF7));  // global table of 256 entries, 8 bits per channel
    out.append(char(0));
    out.append(char(0));
    QList<QRgb> table = first.colorTable();
    for (int i = 0; i < 256; ++i) {
        QRgb c = i < table.size() ? table[i] : qRgb(0, 0, 0);
        out.append(char(qRed(c)));
        out.append(char(qGreen(c)));
        out.append(char(qBlue(c)));
    }
    // Loop for ever.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    Put16(out, 0);
    out.append(char(0));

    for (const QImage& frame : frames) {
        out.append(char(0x21));
        out.append(char(0xF9));
        out.append(char(4));
        // Restore to background between frames so see-through pixels stay clear.
        out.append(char((2 << 2) | (transparentIndex >= 0 ? 1 : 0)));
        Put16(out, delayCentiseconds);
        out.append(char(transparentIndex >= 0 ? transparentIndex : 0));
        out.append(char(0));

        out.append(char(0x2C));
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, frame.width());
        Put16(out, frame.height());
        out.append(char(0));
        out.append(LiteralLzw(frame));
    }
    out.append(char(0x3B));
    return out;
}

}  // namespace zan::resgen
