// The bitmap loader: the pixels of every depth it reads, and the fixed
// failure of every header that does not fit its file.

#include <climits>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "fx/Resources.h"
#include "skin/DibImage.h"

using zan::skin::DibImage;
using zantest::Bmp;

namespace {

// The loader's failure texts, matched exactly; which one a header gets shows which check stopped
// it.
const std::string kNotDib = "Error:Unexpected file type, not a DIB\n";
const std::string kNotInfo = "Error:OS2 PM BMP Format not supported\n";
const std::string kBadInfo = "could not allocate BITMAPINFO struct\n";
const std::string kNoStorage = "could not allocate data storage\n";
const std::string kShortRows = "call to GetDIBits did not return full number of requested scan lines\n";

bool LoadBytes(DibImage& dib, const std::vector<uint8_t>& bytes) { return dib.LoadFileBytes(bytes); }

// Turns a 0x00RRGGBB value, as the Bmp table holds it, into an opaque QRgb to compare pixels with.
QRgb Rgb(uint32_t rrggbb) { return qRgb(int(rrggbb >> 16) & 0xff, int(rrggbb >> 8) & 0xff, int(rrggbb) & 0xff); }

// A unique folder from mkdtemp, removed with all its contents when the test ends.
struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        char pattern[] = "/tmp/skin-test-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
};

}  // namespace

TEST(DibImage, EightBitRowsAreStoredBottomUp)
{
    Bmp bmp;  // 3 by 2, 4 colours: stored row 0 is the bottom line
    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, bmp.File())) << dib.LastFailure();
    EXPECT_EQ(dib.Width(), 3);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.BitCount(), 8);
    EXPECT_EQ(dib.ColorCount(), 4);
    ASSERT_EQ(dib.Palette().size(), 4);
    // Palette entry 1 is the table's second colour, read back from the file's blue, green, red
    // order.
    EXPECT_EQ(dib.Palette()[1], Rgb(0xff0000));
    EXPECT_TRUE(dib.FromFile());
    const QImage& image = dib.Image();
    // Bottom line (stored first): values 0, 1, 2; top line: 2, 3, 0.
    EXPECT_EQ(image.pixel(0, 1), Rgb(0x000000));
    EXPECT_EQ(image.pixel(1, 1), Rgb(0xff0000));
    EXPECT_EQ(image.pixel(2, 1), Rgb(0x00ff00));
    EXPECT_EQ(image.pixel(0, 0), Rgb(0x00ff00));
    EXPECT_EQ(image.pixel(1, 0), Rgb(0x0000ff));
    EXPECT_TRUE(dib.LastFailure().empty());
}

TEST(DibImage, NegativeHeightMeansTopDownRows)
{
    Bmp bmp;
    // A negative height flips the row order, while Height still reports 2.
    bmp.height = -2;
    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, bmp.File())) << dib.LastFailure();
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.Image().pixel(1, 0), Rgb(0xff0000));  // stored row 0 is now the top
    EXPECT_EQ(dib.Image().pixel(1, 1), Rgb(0x0000ff));
}

TEST(DibImage, EveryDepthDecodes)
{
    struct Case {
        const char* name;
        Bmp bmp;
        QRgb topLeft;
        QRgb topRight;
    };
    // 2 by 1 pictures: the left pixel and the right pixel.
    auto depth = [](uint16_t bits, uint32_t compression, std::vector<uint32_t> table, std::vector<uint8_t> row) {
        Bmp b;
        b.width = 2;
        b.height = 1;
        b.bitCount = bits;
        b.compression = compression;
        // With colorsUsed 0 the count is two to the bit count, as the ColorCount test shows, which
        // is why the 1- and 4-bit tables below have 2 and 16 entries.
        b.colorsUsed = 0;
        b.table = std::move(table);
        b.rows = std::move(row);
        return b;
    };
    // At 1 bit 0x40 is 0100 0000, giving pixels 0 and 1, and at 4 bits 0x0f gives 0 and 15. 24-
    // and 32-bit pixels are stored blue first, so 03 02 01 reads as 0x010203. 16-bit words are
    // little-endian, so 00 7c is 0x7c00. Each row is padded to 4 bytes.
    const std::vector<Case> cases = {
        {"1 bit", depth(1, 0, {0x000000, 0xffffff}, {0x40, 0, 0, 0}), Rgb(0x000000), Rgb(0xffffff)},
        {"4 bits", depth(4, 0, std::vector<uint32_t>(16, 0x123456), {0x0f, 0, 0, 0}), Rgb(0x123456), Rgb(0x123456)},
        {"24 bits", depth(24, 0, {}, {0x03, 0x02, 0x01, 0xff, 0x80, 0x00, 0, 0}), Rgb(0x010203), Rgb(0x0080ff)},
        {"32 bits", depth(32, 0, {}, {0x03, 0x02, 0x01, 0x00, 0xff, 0x80, 0x00, 0x00}), Rgb(0x010203), Rgb(0x0080ff)},
        // 0x7c00 is full red in 5-5-5; 0x001f full blue.
        {"16 bits 555", depth(16, 0, {}, {0x00, 0x7c, 0x1f, 0x00}), Rgb(0xff0000), Rgb(0x0000ff)},
        // 5-6-5 masks: 0x07e0 is full green.
        {"16 bits 565", depth(16, 3, {0xf800, 0x07e0, 0x001f}, {0xe0, 0x07, 0x00, 0xf8}), Rgb(0x00ff00), Rgb(0xff0000)},
    };
    for (const Case& c : cases) {
        DibImage dib;
        ASSERT_TRUE(LoadBytes(dib, c.bmp.File())) << c.name << ": " << dib.LastFailure();
        EXPECT_EQ(dib.Image().pixel(0, 0), c.topLeft) << c.name;
        EXPECT_EQ(dib.Image().pixel(1, 0), c.topRight) << c.name;
        // Only depths of 8 bits or less keep a palette.
        EXPECT_EQ(dib.Palette().isEmpty(), c.bmp.bitCount > 8) << c.name;
    }
}

TEST(DibImage, ColorCountIsTheUsedCountOrTwoToTheBitCount)
{
    Bmp used;
    DibImage a;
    ASSERT_TRUE(LoadBytes(a, used.File()));
    EXPECT_EQ(a.ColorCount(), 4);

    // With colorsUsed 0 the count falls back to two to the 8th, and the table must then hold all
    // 256 entries.
    Bmp full = used;
    full.colorsUsed = 0;
    full.table.resize(256, 0x808080);
    DibImage b;
    ASSERT_TRUE(LoadBytes(b, full.File()));
    EXPECT_EQ(b.ColorCount(), 256);

    Bmp deep;
    deep.bitCount = 32;
    deep.colorsUsed = 0;
    deep.table.clear();
    DibImage c;
    ASSERT_TRUE(LoadBytes(c, deep.File())) << c.LastFailure();
    EXPECT_EQ(c.ColorCount(), int64_t(1) << 32);  // no overflow at 32 bits
}

// Stored row 0 holds 200, 1, 255 and is the bottom line; 200 and 255 name entries past the
// two-entry table, so they read as black instead of failing the load.
TEST(DibImage, PixelsNamingEntriesPastAShortTableReadAsBlack)
{
    Bmp bmp;
    bmp.colorsUsed = 2;
    bmp.table = {0xff0000, 0x00ff00};
    bmp.rows = {200, 1, 255, 0, 0, 0, 0, 0};  // 3 pixels + padding, two rows
    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, bmp.File())) << dib.LastFailure();
    EXPECT_EQ(dib.Palette().size(), 2);
    EXPECT_EQ(dib.Image().pixel(0, 1), Rgb(0x000000));
    EXPECT_EQ(dib.Image().pixel(1, 1), Rgb(0x00ff00));
    EXPECT_EQ(dib.Image().pixel(2, 1), Rgb(0x000000));
}

TEST(DibImage, HeadersThatDoNotFitFailWithTheirText)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string failure;
    };
    // The rows stay those of the 3 by 2 picture whatever the header says.
    auto with = [](auto change) {
        Bmp b;
        b.rows = zantest::PatternRows(3, 2, 8, 4);
        change(b);
        return b.File();
    };
    // The last row loses a byte: the headers are whole but the data is not.
    std::vector<uint8_t> truncated = Bmp().File();
    truncated.pop_back();
    std::vector<uint8_t> headerOnly = Bmp().File();
    // The 14-byte file header and only 20 of the 40 info bytes: a short header fails as short
    // data, not as a wrong type.
    headerOnly.resize(14 + 20);

    // The texts show the order of checks: file type and header size first, then the header's
    // fields, then room for the picture, and only then the data. So 30000 by 30000 at 32 bits,
    // 3,600,000,000 bytes, fails for storage before its rows are looked for. Width 2000 gets
    // storage but fails on the 8 row bytes. The offset at the last byte is 14 + 40 + 16 + 8 - 1 =
    // 77 in a 78-byte file.
    const std::vector<Case> cases = {
        {"empty file", {}, kNotDib},
        {"too short for the file header", {'B', 'M', 0, 0}, kNotDib},
        {"not BM", with([](Bmp& b) { b.magic[0] = 'P'; }), kNotDib},
        {"OS/2 core header", with([](Bmp& b) { b.infoSize = 12; }), kNotInfo},
        {"larger header", with([](Bmp& b) { b.infoSize = 124; }), kNotInfo},
        {"header cut short", headerOnly, kShortRows},
        {"unknown bit count", with([](Bmp& b) { b.bitCount = 7; }), kBadInfo},
        {"run-length compression", with([](Bmp& b) { b.compression = 1; }), kBadInfo},
        {"bit fields on 8 bits", with([](Bmp& b) { b.compression = 3; }), kBadInfo},
        {"more colours than 8 bits hold", with([](Bmp& b) { b.colorsUsed = 257; }), kBadInfo},
        {"more colours than 4 bits hold", with([](Bmp& b) { b.bitCount = 4; b.colorsUsed = 17; }), kBadInfo},
        {"colour count beyond the file", with([](Bmp& b) { b.colorsUsed = 200; }), kShortRows},
        {"huge colour table above 8 bits", with([](Bmp& b) { b.bitCount = 24; b.colorsUsed = 0x40000000; }), kBadInfo},
        {"zero width", with([](Bmp& b) { b.width = 0; }), kNoStorage},
        {"negative width", with([](Bmp& b) { b.width = -3; }), kNoStorage},
        {"zero height", with([](Bmp& b) { b.height = 0; }), kNoStorage},
        {"huge width", with([](Bmp& b) { b.width = INT32_MAX; }), kNoStorage},
        {"huge height", with([](Bmp& b) { b.height = INT32_MAX; }), kNoStorage},
        {"most negative height", with([](Bmp& b) { b.height = INT32_MIN; }), kNoStorage},
        {"rows larger than any picture", with([](Bmp& b) { b.width = 30000; b.height = 30000; b.bitCount = 32; b.colorsUsed = 0; b.table.clear(); }), kNoStorage},
        {"width beyond the rows", with([](Bmp& b) { b.width = 2000; }), kShortRows},
        {"height beyond the rows", with([](Bmp& b) { b.height = 3; }), kShortRows},
        {"row offset past the end", with([](Bmp& b) { b.rowsOffset = 4096; }), kShortRows},
        {"row offset at the last byte", with([](Bmp& b) { b.rowsOffset = 14 + 40 + 16 + 8 - 1; }), kShortRows},
        {"row offset beyond 4 GiB arithmetic", with([](Bmp& b) { b.rowsOffset = 0xffffffff; }), kShortRows},
        {"truncated by one byte", truncated, kShortRows},
    };
    // A refused load leaves nothing half-read: the image is not loaded and its width is 0.
    for (const Case& c : cases) {
        DibImage dib;
        EXPECT_FALSE(LoadBytes(dib, c.bytes)) << c.name;
        EXPECT_EQ(dib.LastFailure(), c.failure) << c.name;
        EXPECT_FALSE(dib.IsLoaded()) << c.name;
        EXPECT_EQ(dib.Width(), 0) << c.name;
    }
}

// The header's total size is ignored both ways; only the bytes passed in count.
TEST(DibImage, StatedFileSizeIsNotTrusted)
{
    Bmp small;
    small.statedSize = 20;  // says less than there is: the rows are still all there
    DibImage a;
    EXPECT_TRUE(LoadBytes(a, small.File())) << a.LastFailure();

    Bmp big;
    big.statedSize = 0x7fffffff;  // says more than there is: nothing past the end is read
    DibImage b;
    EXPECT_TRUE(LoadBytes(b, big.File())) << b.LastFailure();
}

TEST(DibImage, EveryPrefixOfAFileFailsCleanly)
{
    const std::vector<uint8_t> whole = Bmp().File();
    // n runs from 0 to one short of the whole file, so every cut, whether inside the file header,
    // the info header, the table or the rows, must fail with some text.
    for (size_t n = 0; n < whole.size(); ++n) {
        DibImage dib;
        std::vector<uint8_t> prefix(whole.begin(), whole.begin() + long(n));
        EXPECT_FALSE(LoadBytes(dib, prefix)) << n << " bytes";
        EXPECT_FALSE(dib.LastFailure().empty()) << n << " bytes";
    }
    DibImage dib;
    EXPECT_TRUE(LoadBytes(dib, whole));
}

TEST(DibImage, HostileMutationsLoadOrFailWithADocumentedText)
{
    // Byte flips over valid files of every depth: each load either works with
    // an image as large as its header says, or fails with one of the texts.
    const std::set<std::string> texts = {kNotDib, kNotInfo, kBadInfo, kNoStorage, kShortRows};
    std::vector<std::vector<uint8_t>> seeds;
    for (uint16_t bits : {1, 4, 8, 16, 24, 32}) {
        Bmp b;
        b.width = 5;
        b.height = 3;
        b.bitCount = bits;
        b.colorsUsed = 0;
        // Depths up to 8 get full tables of two to the bit count, as colorsUsed is 0.
        b.table = bits <= 8 ? std::vector<uint32_t>(size_t(1) << bits, 0x336699) : std::vector<uint32_t>{};
        seeds.push_back(b.File());
    }
    // A fixed seed makes every round the same from run to run.
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        // Seeds rotate by round, so each of the six depths gets an equal share of the 3000 rounds.
        std::vector<uint8_t> bytes = seeds[size_t(round) % seeds.size()];
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f) {
            // Most damage where the header lies.
            const size_t at = random() % 2 ? random() % 54 : random() % bytes.size();
            bytes[at] = uint8_t(random());
        }
        // About one round in five is also cut to a random shorter length.
        if (random() % 5 == 0)
            bytes.resize(random() % bytes.size());
        DibImage dib;
        if (LoadBytes(dib, bytes)) {
            EXPECT_EQ(dib.Image().width(), dib.Width());
            EXPECT_EQ(dib.Image().height(), dib.Height());
        } else {
            // A failure must give one of the five known texts, never any other.
            EXPECT_TRUE(texts.count(dib.LastFailure())) << "round " << round << ": " << dib.LastFailure();
        }
    }
}

TEST(DibImage, SaveFileWritesTheHeaderWithImageSizeZeroAndLoadsBack)
{
    TempDir dir;
    Bmp bmp;
    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, bmp.File()));
    const std::string path = (dir.path / "copy.bmp").string();
    ASSERT_TRUE(dib.SaveFile(path.c_str()));

    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 14 + 40 + 16 + 8 = 78 bytes: file header, info header, four table entries and two 4-byte
    // rows.
    ASSERT_EQ(saved.size(), 14u + 40 + 16 + 8);
    EXPECT_EQ(saved[0], 'B');
    EXPECT_EQ(saved[1], 'M');
    // Only the low 16 bits of the total are compared, which hold all of 78.
    EXPECT_EQ(saved[2] | saved[3] << 8, int(saved.size()));  // total size
    // The rows start after the headers and the 16-byte table, at 70.
    EXPECT_EQ(saved[10], 14 + 40 + 16);                        // offset to the rows
    // Bytes 34 to 37 are the info header's image size field, at 14 + 20.
    EXPECT_EQ(saved[34] | saved[35] << 8 | saved[36] << 16 | saved[37] << 24, 0);  // image size 0
    // Everything else is what was read.
    std::vector<uint8_t> original = bmp.File();
    // 14, 18, 22, 28 and 46 are the first bytes of the info size, width, height, bit count and
    // colours used.
    for (size_t i : {14u, 18u, 22u, 28u, 46u})
        EXPECT_EQ(saved[i], original[i]) << "byte " << i;
    // From 54 on, the table and rows match the original byte for byte.
    EXPECT_TRUE(std::equal(saved.begin() + 54, saved.end(), original.begin() + 54));

    DibImage again;
    ASSERT_TRUE(again.LoadFile(path.c_str())) << again.LastFailure();
    EXPECT_EQ(again.Image(), dib.Image());
}

TEST(DibImage, SaveFileFailsWithoutLeavingAFile)
{
    TempDir dir;
    DibImage empty;
    const std::string path = (dir.path / "none.bmp").string();
    // A DibImage that never loaded has nothing to save, and the failed save must not leave a file
    // behind.
    EXPECT_FALSE(empty.SaveFile(path.c_str()));
    EXPECT_FALSE(std::filesystem::exists(path));

    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, Bmp().File()));
    const std::string unreachable = (dir.path / "missing" / "x.bmp").string();
    // The parent folder does not exist, so the save fails without creating it.
    EXPECT_FALSE(dib.SaveFile(unreachable.c_str()));
    EXPECT_FALSE(std::filesystem::exists(unreachable));
}

TEST(DibImage, LoadFileFromDiskAndItsFailures)
{
    TempDir dir;
    const std::string good = (dir.path / "good.bmp").string();
    std::vector<uint8_t> bytes = Bmp().File();
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    DibImage dib;
    EXPECT_TRUE(dib.LoadFile(good.c_str())) << dib.LastFailure();

    DibImage missing;
    EXPECT_FALSE(missing.LoadFile((dir.path / "absent.bmp").string().c_str()));
    DibImage folder;
    // A folder and a null path fail just as a missing file does.
    EXPECT_FALSE(folder.LoadFile(dir.path.string().c_str()));
    DibImage null;
    EXPECT_FALSE(null.LoadFile(nullptr));
}

TEST(DibImage, LoadResourceReadsThePackedFormOfTheCurrentModule)
{
    const std::vector<uint8_t> packed = Bmp().Packed();
    std::vector<uint8_t> cut = packed;
    cut.resize(cut.size() - 3);
    // 7 is a good packed bitmap, 8 the same cut by 3 row bytes, 9 the good bytes filed as an icon,
    // and 10 no resource at all.
    const fx::ResourceBlob blobs[] = {
        {7, fx::ResourceKind::Bitmap, packed.data(), packed.size()},
        {8, fx::ResourceKind::Bitmap, cut.data(), cut.size()},
        {9, fx::ResourceKind::Icon, packed.data(), packed.size()},
    };
    const fx::ModuleResources module{"test.dll", blobs, {}};

    DibImage outside;
    // With no module current, LoadResource has nowhere to look and fails.
    EXPECT_FALSE(outside.LoadResource(7)) << "no module is current";

    fx::ModuleGuard guard(module);
    DibImage dib;
    ASSERT_TRUE(dib.LoadResource(7)) << dib.LastFailure();
    EXPECT_FALSE(dib.FromFile());
    // pixel(1, 1) is the bottom line, stored row 0, whose middle value 1 is the second table
    // colour.
    EXPECT_EQ(dib.Image().pixel(1, 1), Rgb(0xff0000));
    // Packed gives back exactly the bytes read from the resource.
    EXPECT_EQ(dib.Packed(), packed);

    DibImage shortRows;
    EXPECT_FALSE(shortRows.LoadResource(8));
    EXPECT_EQ(shortRows.LastFailure(), kShortRows);
    DibImage wrongKind;
    // A blob of another kind is not taken for a bitmap, even with valid bytes.
    EXPECT_FALSE(wrongKind.LoadResource(9));
    DibImage absent;
    EXPECT_FALSE(absent.LoadResource(10));
}

TEST(DibImage, DrawStretchesByNearestPixelAndDrawUnstretchedCopiesARectangle)
{
    Bmp bmp;
    bmp.width = 2;
    bmp.height = -2;
    // Top-down 2 by 2: the top row holds values 0 and 1, the bottom row 2 and 3, each padded with
    // two zero bytes to a 4-byte row.
    bmp.rows = {0, 1, 0, 0, 2, 3, 0, 0};
    DibImage dib;
    ASSERT_TRUE(LoadBytes(dib, bmp.File()));

    QImage canvas(8, 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);  // must not blend anyway
        // Drawn 4 by 4, each source pixel covers a 2 by 2 block: canvas (2, 1) is source (1, 0),
        // red, and (1, 2) is source (0, 1), green.
        dib.Draw(painter, 0, 0, 4, 4);
        // Copies source column 1, top to bottom, to (5, 5) at its own size; the rest of the
        // destination rectangle stays white.
        dib.DrawUnstretched(painter, QRect(5, 5, 3, 3), QRect(1, 0, 1, 2));
    }
    EXPECT_EQ(canvas.pixel(0, 0), Rgb(0x000000));
    EXPECT_EQ(canvas.pixel(1, 1), Rgb(0x000000));
    EXPECT_EQ(canvas.pixel(2, 1), Rgb(0xff0000));
    EXPECT_EQ(canvas.pixel(3, 3), Rgb(0x0000ff));
    EXPECT_EQ(canvas.pixel(1, 2), Rgb(0x00ff00));
    // Column 1 of the source, two pixels high, at (5, 5); nothing beyond it.
    EXPECT_EQ(canvas.pixel(5, 5), Rgb(0xff0000));
    EXPECT_EQ(canvas.pixel(5, 6), Rgb(0x0000ff));
    EXPECT_EQ(canvas.pixel(6, 5), Rgb(0xffffff));
    EXPECT_EQ(canvas.pixel(5, 7), Rgb(0xffffff));
}

TEST(DibImage, FromImageKeepsAnIndexedTableAndItsPixels)
{
    QImage indexed(3, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 255), qRgb(10, 20, 30)});
    indexed.fill(1);
    indexed.setPixel(0, 0, 0);
    DibImage dib = DibImage::FromImage(indexed);
    ASSERT_TRUE(dib.IsLoaded()) << dib.LastFailure();
    EXPECT_EQ(dib.BitCount(), 8);
    // The colour count is the table's 2 entries, not two to the 8th.
    EXPECT_EQ(dib.ColorCount(), 2);
    EXPECT_EQ(dib.Image().pixel(0, 0), qRgb(255, 0, 255));
    EXPECT_EQ(dib.Image().pixel(2, 1), qRgb(10, 20, 30));

    QImage rgb(2, 2, QImage::Format_RGB32);
    rgb.fill(qRgb(1, 2, 3));
    DibImage deep = DibImage::FromImage(rgb);
    // An image without a table becomes a 24-bit DibImage that keeps its colours.
    EXPECT_EQ(deep.BitCount(), 24);
    EXPECT_EQ(deep.Image().pixel(1, 1), qRgb(1, 2, 3));
}
