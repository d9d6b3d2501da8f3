// zanpay gallery with the method modules installed: a picture of every page
// of every module, each showing the page inside the payment window's host
// area, and none of them without `zanpay install --modules`.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <map>
#include <string>

#include "RunZanpay.h"
#include "TempMachineRoot.h"
#include "fx/ui/Application.h"
#include "fx/ui/DialogTemplate.h"
#include "fx/ui/FontTexts.h"

namespace {

namespace fs = std::filesystem;
using zantest::Outcome;
using zantest::zanpay;

// Each module file and how many pages the gallery draws of it: every step a
// module shows from a request alone (the phone's later pages need its
// service's transaction).
struct ModulePictures {
    const char* file;
    int pages;
};
const ModulePictures kModules[] = {
    {"ZANcd.dll", 1},  {"KVPvcd41.dll", 1}, {"ZANbank41.dll", 4}, {"ZANbank.dll", 4}, {"ZANneti.dll", 2},
    {"ZANocb41.dll", 2}, {"ZANmdx41.dll", 1}, {"ZANsp.dll", 1},     {"ZANhp.dll", 1},   {"ZANnemo.dll", 2},
};

std::string stem(const char* file) { return fs::path(file).stem().string(); }

std::string picture(const std::string& dir, const char* file, int step)
{
    return dir + "/ZANmain_129_" + stem(file) + "_step" + std::to_string(step) + ".png";
}

// The host area's rectangle in the window's pixels: control 1007 of the
// payment window's template, in its dialog units.
QRect hostArea()
{
    fx::EnsureApplication();
    const Rect r = fx::DialogUnitsToPixels(58, 32, 161, 170, fx::BaseUnitsFor(fx::texts::kGulim, 9));
    return QRect(r.left, r.top, r.width(), r.height());
}

// Pixels inside `area` that stand out from the area's own background (its
// most frequent colour) by more than anti-aliasing or a border shade would.
int inkPixels(const QImage& image, const QRect& area)
{
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, count] : counts)
        if (count > most)
            most = count, background = colour;
    int ink = 0;
    const QColor b(background);
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(image.pixel(x, y));
            if (std::abs(c.red() - b.red()) + std::abs(c.green() - b.green()) + std::abs(c.blue() - b.blue()) > 96)
                ++ink;
        }
    return ink;
}

// A page's labels and fields, not a stray line: a few hundred pixels at least.
constexpr int kPageInk = 300;

class ZanpayGallery : public ::testing::Test {
protected:
    std::string outDir() const { return root.path() + "/gallery"; }
    Outcome gallery() { return zanpay(root, {"gallery", "--root", root.path(), outDir()}); }
    zantest::TempMachineRoot root;
};

TEST_F(ZanpayGallery, EveryPageOfEveryModuleIsDrawnInsideTheHostArea)
{
    Outcome install = zanpay(root, {"install", "--modules", "--root", root.path()});
    ASSERT_EQ(install.status, 0) << install.err;
    for (const ModulePictures& m : kModules)
        ASSERT_TRUE(fs::is_regular_file(root.system32() + "/" + m.file)) << m.file;
    ASSERT_TRUE(fs::is_regular_file(root.system32() + "/winscard.dll"));

    Outcome drawn = gallery();
    ASSERT_EQ(drawn.status, 0) << drawn.out << drawn.err;

    const QRect area = hostArea();
    const QImage bare(QString::fromStdString(outDir() + "/ZANmain_129_payment.png"));
    ASSERT_FALSE(bare.isNull());
    ASSERT_TRUE(bare.rect().contains(area)) << "the host area lies inside the window's picture";
    EXPECT_LT(inkPixels(bare, area), kPageInk) << "without a page the host area is empty";

    for (const ModulePictures& m : kModules) {
        SCOPED_TRACE(m.file);
        const std::string line =
            std::string(m.file) + ": " + std::to_string(m.pages) + (m.pages == 1 ? " picture\n" : " pictures\n");
        EXPECT_NE(drawn.out.find(line), std::string::npos) << drawn.out;
        QImage previous;
        for (int step = 0; step < m.pages; ++step) {
            SCOPED_TRACE(step);
            const QImage image(QString::fromStdString(picture(outDir(), m.file, step)));
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.size(), bare.size());
            EXPECT_GE(inkPixels(image, area), kPageInk);
            // Each step draws its own page, not the one before again.
            if (!previous.isNull()) {
                EXPECT_NE(image.copy(area), previous.copy(area));
            }
            previous = image;
        }
        EXPECT_FALSE(fs::exists(picture(outDir(), m.file, m.pages))) << "no picture past the module's last page";
    }
}

TEST_F(ZanpayGallery, InstallLeavesTheModulesOutUnlessAsked)
{
    Outcome install = zanpay(root, {"install", "--root", root.path()});
    ASSERT_EQ(install.status, 0) << install.err;
    for (const ModulePictures& m : kModules)
        EXPECT_FALSE(fs::exists(root.system32() + "/" + m.file)) << m.file;
    EXPECT_FALSE(fs::exists(root.system32() + "/winscard.dll"));

    Outcome drawn = gallery();
    EXPECT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.out.find("ZANmain.dll: 2 pictures\n"), std::string::npos) << drawn.out;
    for (const ModulePictures& m : kModules) {
        EXPECT_EQ(drawn.out.find(m.file), std::string::npos) << m.file;
        EXPECT_FALSE(fs::exists(picture(outDir(), m.file, 0))) << m.file;
    }
}

}  // namespace
