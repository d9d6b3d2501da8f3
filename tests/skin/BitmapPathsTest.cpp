// A bitmap resource reaches the screen two ways: through the skinned
// controls' DibImage and through the window layer's image statics (and
// icons). Both read it with the runtime's one checked reader, so a bitmap one
// refuses the other refuses too, and one both accept shows the same pixels.

#include <string>
#include <vector>

#include <QLabel>

#include <gtest/gtest.h>

#include "BmpFixture.h"
#include "SkinUtf8Texts.h"
#include "fx/Codepage.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "skin/DibImage.h"

using zan::skin::DibImage;
using zantest::Bmp;

namespace {

// The loader's failure texts, each matched exactly, trailing newline included.
const std::string kNotInfo = "Error:OS2 PM BMP Format not supported\n";
const std::string kBadInfo = "could not allocate BITMAPINFO struct\n";
const std::string kNoStorage = "could not allocate data storage\n";
const std::string kShortRows = "call to GetDIBits did not return full number of requested scan lines\n";

struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool file;            // stored whole, with its file header, instead of packed
    std::string failure;  // empty: accepted
};

// Keeps the 3 by 2, 8-bit, four-colour rows whatever the change does to the header, so a changed
// header no longer fits its data. Clearing rows instead makes them follow the new header.
std::vector<uint8_t> Packed(void (*change)(Bmp&))
{
    Bmp b;
    b.rows = zantest::PatternRows(3, 2, 8, 4);
    change(b);
    return b.Packed();
}

std::vector<uint8_t> CutShort(std::vector<uint8_t> bytes, size_t by)
{
    bytes.resize(bytes.size() - by);
    return bytes;
}

}  // namespace

TEST(BitmapPaths, BothPathsRefuseAMalformedBitmapAndShowAGoodOneAlike)
{
    fx::EnsureApplication();
    // In "colour table cut short" the packed form is 40 + 16 + 8 = 64 bytes, and cutting 64 - 48 =
    // 16 leaves the header and two of the four table entries.
    const std::vector<Case> cases = {
        {"good packed", Packed([](Bmp&) {}), false, ""},
        {"good 24-bit packed", Packed([](Bmp& b) { b.bitCount = 24; b.colorsUsed = 0; b.table.clear(); b.rows.clear(); }), false, ""},
        {"good file", Bmp().File(), true, ""},
        {"rows cut short", CutShort(Bmp().Packed(), 1), false, kShortRows},
        {"colour table cut short", CutShort(Bmp().Packed(), Bmp().Packed().size() - 40 - 8), false, kShortRows},
        {"core header", Packed([](Bmp& b) { b.infoSize = 12; }), false, kNotInfo},
        {"unknown bit count", Packed([](Bmp& b) { b.bitCount = 7; }), false, kBadInfo},
        {"run-length compression", Packed([](Bmp& b) { b.compression = 1; }), false, kBadInfo},
        {"more colours than 8 bits hold", Packed([](Bmp& b) { b.colorsUsed = 257; }), false, kBadInfo},
        {"colour count beyond the data", Packed([](Bmp& b) { b.colorsUsed = 200; }), false, kShortRows},
        {"zero width", Packed([](Bmp& b) { b.width = 0; }), false, kNoStorage},
        {"huge height", Packed([](Bmp& b) { b.height = INT32_MAX; }), false, kNoStorage},
        {"height beyond the rows", Packed([](Bmp& b) { b.height = 3; }), false, kShortRows},
        {"file cut short", CutShort(Bmp().File(), 1), true, kShortRows},
        {"file rows offset past the end", [] { Bmp b; b.rowsOffset = 4096; return b.File(); }(), true, kShortRows},
    };
    // One bitmap resource and one image static showing it per case.
    std::vector<fx::ResourceBlob> blobs;
    std::vector<fx::ControlTemplate> rows;
    std::vector<std::string> ids;
    // Each control keeps only c_str() of its id, so the strings must never move: reserving all the
    // room first keeps push_back from reallocating them.
    ids.reserve(cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        // Bitmap i has id 100 + i and its image static has 200 + i, so each case can find both.
        const int id = 100 + int(i);
        ids.push_back(std::to_string(id));
        // The blob points into the case's bytes, which live until the test ends.
        blobs.push_back({id, fx::ResourceKind::Bitmap, cases[i].bytes.data(), cases[i].bytes.size()});
        rows.push_back({200 + int(i), fx::ControlKind::ImageStatic, 1, 1, 10, 8, ids.back().c_str(), 0});
    }
    // The template is given the font name as a CP949 pointer, so the converted text is kept static
    // to outlive it.
    static const std::string font = fx::Utf8ToCp949(zantest::texts::kGulim);
    const fx::DialogTemplate dialogTemplate{900, 0, 0, 60, 60, "", font.c_str(), 9, fx::WS_POPUP, rows};
    const fx::DialogTemplate* templates[] = {&dialogTemplate};
    const fx::ModuleResources module{"bitmaps.dll", blobs, templates};
    // While the guard lives this module is the current one, from which both the dialog's statics
    // and LoadResource fetch their bitmaps.
    fx::ModuleGuard guard(module);
    Dialog dialog(900);
    ASSERT_TRUE(dialog.Create());

    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        DibImage dib;
        // File cases are read from their bytes, since resource lookup gives the packed form; their
        // image static still gets the same bytes as its resource.
        const bool read = c.file ? dib.LoadFileBytes(c.bytes) : dib.LoadResource(100 + int(i));
        EXPECT_EQ(read, c.failure.empty()) << c.name;
        EXPECT_EQ(dib.LastFailure(), c.failure) << c.name;

        Window* control = dialog.GetDlgItem(200 + int(i));
        ASSERT_NE(control, nullptr) << c.name;
        auto* label = qobject_cast<QLabel*>(control->widget());
        ASSERT_NE(label, nullptr) << c.name;
        const QImage shown = label->pixmap().toImage();
        // A static that could not read its bitmap shows a null pixmap, so it must be null exactly
        // when the skin failed.
        EXPECT_EQ(!shown.isNull(), read) << c.name << ": the image static and the skin disagree";
        if (read && !shown.isNull()) {
            // Both sides are brought to one format first, as the two paths need not pick the same
            // one.
            EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32), dib.Image().convertToFormat(QImage::Format_RGB32))
                << c.name;
        }
    }
}
