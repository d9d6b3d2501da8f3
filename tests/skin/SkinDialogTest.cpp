// The skinned dialog's erase modes and its see-through controls, checked on
// offscreen grabs.

#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include "SkinFixture.h"

using namespace zantest;

namespace {

// The palette's Window colour, which the probes expect wherever the default erase shows.
QRgb WindowColor(Window& dialog) { return dialog.widget()->palette().color(QPalette::Window).rgb(); }

}  // namespace

TEST(SkinDialog, EraseModes)
{
    SkinFixture fixture;
    struct Probe {
        int x, y;
        // Otherwise, imageX and imageY name the pixel of the 4 by 3 quadrants image expected at
        // (x, y), whose colour comes from Pixel.
        int imageX, imageY;  // -1: the default erase shows there
    };
    struct Case {
        const char* name;
        int mode;
        int width, height;
        std::vector<Probe> probes;
    };
    // Stretching 4 by 3 to 12 by 9 scales by three both ways, so client (11, 8) maps to image (3,
    // 2) and (6, 3) to (2, 1). Tiling repeats every 4 by 3, so (9, 8) is image (1, 2) and (11, 7)
    // is image (3, 1).
    const std::vector<Case> cases = {
        {"stretched over the client area", 1, 12, 9, {{0, 0, 0, 0}, {11, 8, 3, 2}, {6, 3, 2, 1}}},
        // (12 - 4) / 2 = 4, (9 - 3) / 2 = 3
        {"centred", 2, 12, 9, {{4, 3, 0, 0}, {7, 5, 3, 2}, {0, 0, -1, -1}, {8, 3, -1, -1}, {4, 6, -1, -1}}},
        // Larger than the client area: (2 - 4) / 2 = -1 and (1 - 3) / 2 = -1.
        {"centred and cut", 2, 2, 1, {{0, 0, 1, 1}, {1, 0, 2, 1}}},
        {"tiled from the corner", 0, 12, 9, {{0, 0, 0, 0}, {4, 0, 0, 0}, {5, 3, 1, 0}, {9, 8, 1, 2}, {11, 7, 3, 1}}},
        {"any other mode tiles", 7, 12, 9, {{8, 6, 0, 0}}},
    };
    for (const Case& c : cases) {
        auto dialog = fixture.OpenDialog(c.width, c.height);
        ASSERT_TRUE(dialog) << c.name;
        // Nothing but the erase: the controls are out of the way.
        for (int id : {kPush, kDefaultPush, kCheckStyle, kAutoCheck, kPlainCheck, kLabel, kEdit, kImageLabel})
            dialog->GetDlgItem(id)->ShowWindow(fx::SW_HIDE);
        ASSERT_TRUE(dialog->SetBackground(kQuadrants, c.mode)) << c.name;
        // DrawMode returns the mode as given, even 7, which draws as tiling.
        EXPECT_EQ(dialog->DrawMode(), c.mode);
        const QImage shot = SkinFixture::Grab(*dialog);
        ASSERT_EQ(shot.size(), QSize(c.width, c.height)) << c.name;
        for (const Probe& p : c.probes) {
            const QRgb expected = p.imageX < 0 ? WindowColor(*dialog) : Pixel(p.imageX, p.imageY);
            EXPECT_EQ(shot.pixel(p.x, p.y), expected) << c.name << " at " << p.x << "," << p.y;
        }
    }
}

TEST(SkinDialog, WithoutABackgroundTheDefaultEraseAndColoursStay)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog(40, 30);
    ASSERT_TRUE(dialog);
    Window* label = dialog->GetDlgItem(kLabel);
    label->MoveWindow(0, 0, 20, 10, false);
    label->SetBackgroundColor(fx::RGB(255, 0, 0));
    // Both a truncated bitmap and an unknown id make SetBackground return false and leave the
    // default erase in place.
    EXPECT_FALSE(dialog->SetBackground(kBroken, 2));
    EXPECT_FALSE(dialog->SetBackground(99, 1));
    const QImage shot = SkinFixture::Grab(*dialog);
    EXPECT_EQ(shot.pixel(39, 29), WindowColor(*dialog));
    EXPECT_EQ(shot.pixel(18, 8), kRed) << "a static keeps its own background";
}

TEST(SkinDialog, StaticsAndButtonsShowTheBackgroundWhileEditsKeepTheirColours)
{
    SkinFixture fixture;
    auto dialog = fixture.OpenDialog(80, 100);
    ASSERT_TRUE(dialog);
    Window* label = dialog->GetDlgItem(kLabel);
    label->SetBackgroundColor(fx::RGB(255, 0, 0));  // a solid fill the skin takes away
    ASSERT_TRUE(dialog->SetBackground(kTeal, 1));
    const QImage shot = SkinFixture::Grab(*dialog);
    // (68, 20) lies in the label at (40, 10), sized 30 by 12, whose red fill the skin replaces
    // with the teal background.
    EXPECT_EQ(shot.pixel(68, 20), kTealRgb) << "static text";
    // (55, 36) lies in the edit at (40, 30), which keeps its own colours.
    EXPECT_NE(shot.pixel(55, 36), kTealRgb) << "edit";
    // The bottom-left pixel shows that the stretched background reaches the dialog's last row.
    EXPECT_EQ(shot.pixel(0, 99), kTealRgb);
}
