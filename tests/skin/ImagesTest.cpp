// The images the libraries embed: every id the windows name is there, at the
// size the windows lay out, stored as the system stores it.

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include "fx/Resources.h"
#include "skin/DibImage.h"
#include "zanres/CryptImages.h"
#include "zanres/MainImages.h"
#include "zanres/NetImages.h"

namespace {

// One row per embedded bitmap: the library it belongs to, the accessor returning that library's
// resource table, the resource id, and the pixel size the loaded image must have.
struct Expected {
    const char* library;
    std::span<const fx::ResourceBlob> (*images)();
    int id;
    int width, height;
    bool keyed;  // a button image with the magenta key
};

// Linear scan that returns the first blob matching both id and kind, or nullptr when none does. An
// id that exists only under another kind does not count.
const fx::ResourceBlob* Find(std::span<const fx::ResourceBlob> blobs, int id, fx::ResourceKind kind)
{
    for (const fx::ResourceBlob& b : blobs)
        if (b.id == id && b.kind == kind)
            return &b;
    return nullptr;
}

// Copies the blob's bytes into a QByteArray and lets Qt pick the decoder from the data itself. The
// result is a null image when no reader recognises the bytes.
QImage Decode(const fx::ResourceBlob& blob)
{
    return QImage::fromData(QByteArray(reinterpret_cast<const char*>(blob.data), qsizetype(blob.size)));
}

}  // namespace

TEST(Images, EveryBitmapTheWindowsNameIsEmbeddedAtItsSize)
{
    using zanres::CryptImages, zanres::MainImages, zanres::NetImages;
    const Expected bitmaps[] = {
        {"main", MainImages, 226, 388, 351, false},
        {"main", MainImages, 306, 34, 15, false},
        {"main", MainImages, 176, 91, 25, true}, {"main", MainImages, 175, 91, 25, true},
        {"main", MainImages, 178, 91, 24, true}, {"main", MainImages, 177, 91, 24, true},
        {"main", MainImages, 180, 91, 24, true}, {"main", MainImages, 179, 91, 24, true},
        {"main", MainImages, 169, 91, 24, true}, {"main", MainImages, 189, 91, 24, true},
        {"main", MainImages, 182, 91, 24, true}, {"main", MainImages, 181, 91, 24, true},
        {"main", MainImages, 186, 91, 24, true}, {"main", MainImages, 185, 91, 24, true},
        {"main", MainImages, 184, 91, 24, true}, {"main", MainImages, 183, 91, 24, true},
        {"main", MainImages, 197, 91, 24, true}, {"main", MainImages, 198, 91, 24, true},
        {"main", MainImages, 235, 91, 25, true}, {"main", MainImages, 234, 91, 25, true},
        {"main", MainImages, 305, 46, 19, true}, {"main", MainImages, 304, 46, 19, true},
        {"main", MainImages, 299, 46, 19, true}, {"main", MainImages, 298, 46, 19, true},
        {"main", MainImages, 303, 46, 19, true}, {"main", MainImages, 302, 46, 19, true},
        {"main", MainImages, 297, 46, 19, true}, {"main", MainImages, 296, 46, 19, true},
        {"main", MainImages, 312, 65, 19, true}, {"main", MainImages, 311, 65, 19, true},
        {"crypt", CryptImages, 131, 278, 279, false},
        {"crypt", CryptImages, 142, 255, 6, false},
        {"crypt", CryptImages, 135, 36, 16, true}, {"crypt", CryptImages, 136, 36, 16, true},
        {"crypt", CryptImages, 132, 36, 16, true}, {"crypt", CryptImages, 134, 36, 16, true},
        {"net", NetImages, 130, 388, 57, false},
    };
    for (const Expected& e : bitmaps) {
        // A missing id stops the test at once, since the checks after it would dereference the
        // null blob.
        const fx::ResourceBlob* blob = Find(e.images(), e.id, fx::ResourceKind::Bitmap);
        ASSERT_NE(blob, nullptr) << e.library << " " << e.id;
        zan::skin::DibImage dib;
        // LoadPacked parses the packed bitmap bytes; on failure, LastFailure supplies the reason,
        // printed with the library and id.
        ASSERT_TRUE(dib.LoadPacked({blob->data, blob->size})) << e.library << " " << e.id << ": " << dib.LastFailure();
        EXPECT_EQ(dib.Width(), e.width) << e.library << " " << e.id;
        EXPECT_EQ(dib.Height(), e.height) << e.library << " " << e.id;
        // Every listed image must use 8 bits per pixel, so Palette() is the colour table that the
        // magenta count below walks.
        EXPECT_EQ(dib.BitCount(), 8) << e.library << " " << e.id;
        const QRgb magenta = qRgb(255, 0, 255);
        // Counts palette entries equal to pure magenta, not pixels: in an 8-bit image one entry
        // can colour many pixels.
        const int keys = int(std::count(dib.Palette().begin(), dib.Palette().end(), magenta));
        if (e.keyed) {
            // The rounded corners are see-through, and only the key is magenta.
            EXPECT_EQ(keys, 1) << e.library << " " << e.id;
            // The top-left corner must be the key and the centre must not be. For a 91 by 25 image
            // the centre probe is pixel (45, 12).
            EXPECT_EQ(dib.Image().pixel(0, 0), magenta) << e.library << " " << e.id;
            EXPECT_NE(dib.Image().pixel(e.width / 2, e.height / 2), magenta) << e.library << " " << e.id;
        } else {
            // Images without the key must not carry magenta anywhere in their palette, even in an
            // unused entry.
            EXPECT_EQ(keys, 0) << e.library << " " << e.id;
        }
    }
}

TEST(Images, InAndOutImagesDiffer)
{
    // Each pair is an in image and its out image from the main library; the same ids appear among
    // the keyed rows above.
    const std::pair<int, int> pairs[] = {{176, 175}, {178, 177}, {305, 304}, {312, 311}};
    for (auto [in, out] : pairs) {
        zan::skin::DibImage a, b;
        const fx::ResourceBlob* ib = Find(zanres::MainImages(), in, fx::ResourceKind::Bitmap);
        const fx::ResourceBlob* ob = Find(zanres::MainImages(), out, fx::ResourceKind::Bitmap);
        ASSERT_TRUE(ib && ob);
        ASSERT_TRUE(a.LoadPacked({ib->data, ib->size}) && b.LoadPacked({ob->data, ob->size}));
        // Converting both to RGB32 compares pixels as colours, so two images differing only in
        // palette order would still count as equal.
        EXPECT_NE(a.Image().convertToFormat(QImage::Format_RGB32), b.Image().convertToFormat(QImage::Format_RGB32))
            << in << "/" << out;
    }
}

TEST(Images, CursorsIconAndAnimation)
{
    struct Picture {
        const char* what;
        const fx::ResourceBlob* blob;
    };
    // Find runs while the array is built, so a missing resource shows up as a null blob in the
    // loop, labelled with which picture it is.
    const Picture pictures[] = {
        {"hand cursor of the payment window", Find(zanres::MainImages(), 135, fx::ResourceKind::Cursor)},
        {"hand cursor of the receipt", Find(zanres::CryptImages(), 138, fx::ResourceKind::Cursor)},
        {"wallet dialogs' icon", Find(zanres::CryptImages(), 129, fx::ResourceKind::Icon)},
    };
    for (const Picture& p : pictures) {
        ASSERT_NE(p.blob, nullptr) << p.what;
        // The cursor and icon blobs go through Qt's own decoders, so an unreadable blob gives a
        // null image and fails the size check.
        QImage image = Decode(*p.blob);
        EXPECT_EQ(image.size(), QSize(32, 32)) << p.what;
    }
    QImage cursor = Decode(*pictures[0].blob);
    // Only the first picture, the payment window's cursor, is checked for the HotSpot text
    // attached by the decoder.
    EXPECT_FALSE(cursor.text(QStringLiteral("HotSpot")).isEmpty());

    const fx::ResourceBlob* clip = Find(zanres::NetImages(), 129, fx::ResourceKind::Animation);
    ASSERT_NE(clip, nullptr);
    // The animation goes through a QImageReader over a QBuffer rather than Decode, because frame
    // count, loop count and frame-by-frame reads are reader queries.
    QByteArray bytes(reinterpret_cast<const char*>(clip->data), qsizetype(clip->size));
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer);
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_TRUE(reader.supportsAnimation());
    EXPECT_GT(reader.imageCount(), 1);
    // Qt reports -1 for an animation that repeats without end.
    EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
    int frames = 0;
    // read() fails after the last frame, which ends the loop; each frame read must be 32 by 32,
    // and exactly 12 must be read.
    for (QImage frame; reader.read(&frame); ++frames)
        EXPECT_EQ(frame.size(), QSize(32, 32));
    EXPECT_EQ(frames, 12);
}
