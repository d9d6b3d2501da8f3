#pragma once
// A library's worth of resources for the skin tests: small pictures whose
// every pixel is known, and one dialog template with a control of each kind
// the skin treats differently. Creating a SkinFixture makes that library the
// current one for the test.

#include <memory>
#include <optional>
#include <vector>

#include <QImage>

#include "fx/Resources.h"
#include "fx/ui/DialogTemplate.h"
#include "skin/SkinDialog.h"

class QWidget;

namespace zantest {

// Resource ids.
constexpr int kQuadrants = 1;   // 4 by 3, every pixel its own colour (Pixel(x, y))
constexpr int kTeal = 2;        // 2 by 2, all teal
constexpr int kRedIn = 10;      // 10 by 6: a magenta (key) frame around red
constexpr int kBlueOut = 11;    // 10 by 6: a magenta frame around blue
constexpr int kBroken = 12;     // a bitmap cut short
constexpr int kCursor = 20;     // a cursor picture
constexpr int kDialog = 500;

// Control ids of the template.
constexpr int kPush = 1001;          // push button, style 0
constexpr int kDefaultPush = 1002;   // default push button
constexpr int kCheckStyle = 1003;    // push button with the check-box bit
constexpr int kAutoCheck = 1004;     // check box control, auto style
constexpr int kPlainCheck = 1005;    // check box control, style 0
constexpr int kLabel = 1006;         // static text
constexpr int kEdit = 1007;          // edit
constexpr int kImageLabel = 1008;    // image static

constexpr QRgb kTealRgb = 0xff008080;
constexpr QRgb kRed = 0xffff0000;
constexpr QRgb kBlue = 0xff0000ff;
constexpr QRgb kMagenta = 0xffff00ff;
QRgb Pixel(int x, int y);  // the colour of kQuadrants at (x, y)

// A skinned dialog that records the commands it hears and, for buttons, the
// check state the control had at that moment.
class RecordingDialog : public zan::skin::SkinDialog {
public:
    RecordingDialog() : zan::skin::SkinDialog(kDialog) {}
    struct Command {
        int id;
        int code;
        int checkSeen;
    };
    std::vector<Command> commands;

protected:
    bool OnCommand(int id, int code, Window* control) override;
};

class SkinFixture {
public:
    SkinFixture();
    ~SkinFixture();

    // A shown dialog of kDialog resized to width by height pixels, with
    // each button at a known place: kPush at (10, 10, 20, 12), the others
    // below it in steps of 14 pixels; kLabel at (40, 10, 30, 12).
    std::unique_ptr<RecordingDialog> OpenDialog(int width = 80, int height = 100);
    static QImage Grab(Window& window);

    const fx::ModuleResources& Module() const { return m_module; }

private:
    std::vector<std::vector<uint8_t>> m_data;
    std::vector<fx::ResourceBlob> m_blobs;
    std::vector<fx::ControlTemplate> m_controls;
    fx::DialogTemplate m_template{};
    const fx::DialogTemplate* m_templates[1] = {};
    fx::ModuleResources m_module{};
    std::optional<fx::ModuleGuard> m_guard;
};

}  // namespace zantest
