// zanpay gallery: pictures of every skinned window, headless, for looking
// at the skin without a payment: one sample dialog with a control of every
// kind, then whatever each library in the system directory draws through its
// ZanRenderGallery export, then the pages of every method module there, drawn
// by the payment library inside its window.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "fx/Resources.h"
#include "fx/ui/Animation.h"
#include "fx/ui/Application.h"
#include "fx/ui/BrowserView.h"
#include "fx/ui/Button.h"
#include "fx/ui/ComboBox.h"
#include "fx/ui/DialogTemplate.h"
#include "fx/ui/ProgressBar.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/HostTexts.h"
#include "host/Options.h"
#include "host/Subcommand.h"
#include "skin/SkinButton.h"
#include "skin/SkinDialog.h"
#include "zan/Protocol.h"
#include "zanres/GalleryImages.h"

namespace zan::host {

namespace {

// Help text for the gallery subcommand. ZANPAY_AUTO_HELP is joined on by adjacent string-literal
// concatenation, so the --auto section always closes the text.
const char kHelp[] =
    "usage: zanpay gallery [--root DIR] [--auto FILE] OUTDIR\n"
    "\n"
    "Renders the skinned windows to PNG files in OUTDIR (made when missing),\n"
    "without a display: sample-dialog.png, a dialog with one control of every\n"
    "kind over the skin, then the windows of every library in the system\n"
    "directory of the machine root that has the ZanRenderGallery export, then\n"
    "the pages of every method module in that directory (ZANcd.dll, ZANbank41.dll,\n"
    "...), each step of each module inside the payment window with that method\n"
    "chosen and its bottom buttons, from a sample request and without a payment\n"
    "server: ZANmain_129_<module>_step<n>.png. The modules come into the system\n"
    "directory with `zanpay install --modules`.\n"
    "Prints one line per picture source (and a 'dialog: <id>' line per page shown):\n"
    "  sample: 1 picture\n"
    "  ZANnet.dll: 2 pictures\n"
    "  ZANbank41.dll: 4 pictures\n"
    "\n"
    "example:\n"
    "  zanpay install --modules --root /tmp/zanroot && zanpay gallery --root /tmp/zanroot /tmp/gallery\n"
    ZANPAY_AUTO_HELP;

using fx::ControlKind;

// Resource ids of the sample's pictures (tools/resgen/gallery.list).
enum : int {
    // These ids must match the pictures in zanres::kGalleryImages, which renderSample registers as
    // this module's images. kHelpImage (107) is not used by name; control 11 refers to it through
    // its text "107".
    kBackground = 100, kCheckedIn = 101, kCheckedOut = 102, kOkIn = 103, kOkOut = 104,
    kCancelIn = 105, kCancelOut = 106, kHelpImage = 107, kHand = 108, kSpinner = 109,
};
// Template id shared by the DialogTemplate built in renderSample and the SampleDialog constructor.
// If the two differ, the dialog is not made from this template.
constexpr int kSampleDialog = 100;
// Colour key passed with every in and out image to SkinButton::SetImages.
constexpr fx::COLORREF kKey = fx::RGB(255, 0, 255);

// Every control kind of the templates, laid out in pixels below.
struct Placed {
    // Template row. Its 0,0,10,8 geometry is only a placeholder, because OnInitDialog moves every
    // control to the pixel box below.
    fx::ControlTemplate row;
    // Pixel rectangle within the 360x260 dialog, applied with MoveWindow once the control exists.
    int x, y, cx, cy;
};
// Ids must be unique and must cover the ones OnInitDialog looks up directly (10, 11, 20, 21, 36,
// 37, 40 to 46). A row whose control is missing is skipped by the layout loop, but not by those
// direct lookups.
const Placed kControls[] = {
    {{10, ControlKind::StaticText, 0, 0, 10, 8, texts::kSampleTitle, 0}, 110, 8, 190, 16},
    {{11, ControlKind::ImageStatic, 0, 0, 10, 8, "107", fx::SS_NOTIFY}, 314, 8, 34, 15},
    {{20, ControlKind::CheckBox, 0, 0, 10, 8, "", fx::BS_AUTOCHECKBOX}, 12, 44, 91, 25},
    {{21, ControlKind::CheckBox, 0, 0, 10, 8, "", fx::BS_AUTOCHECKBOX}, 12, 72, 91, 25},
    {{40, ControlKind::Animation, 0, 0, 10, 8, "", 0}, 42, 116, 32, 32},
    {{30, ControlKind::GroupBox, 0, 0, 10, 8, texts::kInputGroup, 0}, 114, 38, 236, 128},
    {{31, ControlKind::StaticText, 0, 0, 10, 8, texts::kNameLabel, 0}, 124, 62, 64, 14},
    {{32, ControlKind::Edit, 0, 0, 10, 8, texts::kSampleName, fx::ES_AUTOHSCROLL}, 190, 59, 150, 20},
    {{33, ControlKind::StaticText, 0, 0, 10, 8, texts::kPasswordLabel, 0}, 124, 87, 64, 14},
    {{34, ControlKind::Edit, 0, 0, 10, 8, "secret", fx::ES_PASSWORD}, 190, 84, 150, 20},
    {{35, ControlKind::StaticText, 0, 0, 10, 8, texts::kMethodLabel, 0}, 124, 112, 64, 14},
    {{36, ControlKind::ComboBox, 0, 0, 10, 8, "", fx::CBS_DROPDOWNLIST}, 190, 109, 150, 22},
    {{37, ControlKind::CheckBox, 0, 0, 10, 8, texts::kSaveMyInfo, fx::BS_AUTOCHECKBOX}, 124, 138, 200, 18},
    {{41, ControlKind::ProgressBar, 0, 0, 10, 8, "", 0}, 12, 176, 338, 12},
    {{42, ControlKind::StaticText, 0, 0, 10, 8, texts::kSampleProgress, fx::SS_RIGHT}, 12, 192, 338, 14},
    {{43, ControlKind::BrowserView, 0, 0, 10, 8, "", 0}, 12, 214, 140, 36},
    {{44, ControlKind::PushButton, 0, 0, 10, 8, texts::kPlainButton, 0}, 160, 228, 70, 22},
    {{45, ControlKind::PushButton, 0, 0, 10, 8, "", fx::BS_DEFPUSHBUTTON}, 240, 230, 46, 19},
    {{46, ControlKind::PushButton, 0, 0, 10, 8, "", 0}, 296, 230, 46, 19},
};

// Returns one row per kControls entry, in the same order, each with WS_CHILD | WS_VISIBLE added.
// The table itself therefore lists only the styles specific to each kind.
std::vector<fx::ControlTemplate> sampleControlRows()
{
    std::vector<fx::ControlTemplate> rows;
    for (const Placed& p : kControls) {
        fx::ControlTemplate row = p.row;
        row.style |= fx::WS_CHILD | fx::WS_VISIBLE;
        rows.push_back(row);
    }
    return rows;
}

// Sample dialog built from the kSampleDialog template. OnInitDialog lays out every control and
// puts most of them in a non-default state, so the saved picture shows checked boxes, a selection,
// progress and skinned buttons.
class SampleDialog : public zan::skin::SkinDialog {
public:
    SampleDialog() : zan::skin::SkinDialog(kSampleDialog) {}

protected:
    // Sizes the dialog to 360x260 pixels, moves each control to its kControls box, then styles and
    // fills the controls.
    bool OnInitDialog() override
    {
        MoveWindow(0, 0, 360, 260, false);
        // Controls are looked up by template id. A missing one is skipped here rather than
        // dereferenced.
        for (const Placed& p : kControls)
            if (Window* control = GetDlgItem(p.row.id))
                control->MoveWindow(p.x, p.y, p.cx, p.cy, false);
        SetBackground(kBackground, zan::skin::kDrawCenter);

        // The returned pointers for ids 10 and 11 are used without a null check, so those rows
        // must stay in kControls.
        Window* title = GetDlgItem(10);
        title->SetFont(texts::kGulim, 13, 700);
        title->SetTextColor(fx::RGB(140, 246, 245));
        GetDlgItem(11)->SetHandCursor();

        // Pairs a SkinButton member with the control id it attaches to and the resource ids of its
        // in and out images.
        struct Skinned {
            zan::skin::SkinButton* button;
            int id, in, out;
        };
        // Both check boxes use the same two images; only the SetCheck(1) below makes them look
        // different. OK and Cancel use their own image pairs.
        for (const Skinned& s : {Skinned{&m_checked, 20, kCheckedIn, kCheckedOut},
                                 Skinned{&m_unchecked, 21, kCheckedIn, kCheckedOut},
                                 Skinned{&m_ok, 45, kOkIn, kOkOut}, Skinned{&m_cancel, 46, kCancelIn, kCancelOut}}) {
            // Attach comes first so that the image, border and cursor calls after it apply to the
            // control with that id.
            s.button->Attach(s.id, this);
            s.button->SetImages(s.in, kKey, s.out, kKey);
            s.button->SetDrawBorder(false);
            s.button->SetCursor(kHand);
        }
        // m_unchecked is left at its default state, so the picture shows both states side by side.
        m_checked.SetCheck(1);
        m_checked.SetTooltipText(texts::kCheckedTooltip);
        m_unchecked.SetTooltipText(texts::kUncheckedTooltip);

        // Temporary wrappers around existing controls. The combo box gets two entries, and
        // SetCurSel(0) selects the first, kCardMethod.
        fx::ComboBox combo(GetDlgItem(36));
        combo.AddString(texts::kCardMethod);
        combo.AddString(texts::kAccountMethod);
        combo.SetCurSel(0);
        fx::Button(GetDlgItem(37)).SetCheck(1);
        fx::ProgressBar progress(GetDlgItem(41));
        // With a range of 0 to 100, position 60 fills 60% of the bar.
        progress.SetRange(0, 100);
        progress.SetPos(60);
        GetDlgItem(42)->SetTextColor(fx::RGB(0, 0, 0));
        // about:blank gives the browser view a page that needs no network.
        fx::BrowserView(GetDlgItem(43)).Navigate("about:blank");
        // The spinner plays only if the kSpinner resource opens. Otherwise control 40 stays empty
        // and the dialog is still drawn.
        if (fx::Animation spinner(GetDlgItem(40)); spinner.Open(kSpinner))
            spinner.Play();
        return true;
    }

private:
    // Members of the dialog, so the attached skinning lasts until the picture is saved and the
    // window destroyed.
    zan::skin::SkinButton m_checked, m_unchecked, m_ok, m_cancel;
};

// Answers false when the dialog cannot be created or the PNG cannot be saved. Once created, the
// window is destroyed whatever SaveImage returned.
bool renderSample(const std::string& dir)
{
    // Function statics are built once and outlive every call. Each one refers to the one before
    // (template to rows, table to template, module to table), so they are declared in that order.
    static const std::vector<fx::ControlTemplate> rows = sampleControlRows();
    // Drawn without being shown: a picture needs no window on a screen.
    static const fx::DialogTemplate sample{
        kSampleDialog, 0, 0, 240, 200, "", texts::kGulim, 9, fx::WS_POPUP, rows,
    };
    static const fx::DialogTemplate* const dialogs[] = {&sample};
    static const fx::ModuleResources module{"zanpay", zanres::kGalleryImages, dialogs};
    // Held until return, so this module's template and images are registered across Create,
    // SaveImage and DestroyWindow.
    fx::ModuleGuard guard(module);
    SampleDialog dialog;
    if (!dialog.Create())
        return false;
    // Handles the messages already waiting, so work queued by creation and OnInitDialog is done
    // before the image is taken.
    fx::PumpWaitingMessages();
    const std::string path = dir + "/sample-dialog.png";
    const bool saved = dialog.SaveImage(path.c_str());
    dialog.DestroyWindow();
    return saved;
}

// The method modules, as the payment window loads them from the system directory.
constexpr const char* kModuleFiles[] = {
    zan::kCardModule,       zan::kIspModule,       zan::kAccountModule,   zan::kFingerAccountModule,
    zan::kNetimoneyModule,  zan::kPointModule,     zan::kMondexModule,    zan::kSecuritiesModule,
    zan::kMobilePhoneModule, zan::kNemoModule,
};

// Prints a line such as "ZANnet.dll: 1 picture" or "ZANnet.dll: 0 pictures"; only a count of
// exactly 1 drops the "s". The flush puts each line out before the next library runs.
void printCount(const std::string& source, int written)
{
    std::printf("%s: %d picture%s\n", source.c_str(), written, written == 1 ? "" : "s");
    std::fflush(stdout);
}

// The pages of every module present, drawn by the payment library. Answers
// the number of modules that drew nothing.
int renderModulePages(const std::string& system, const std::string& dir)
{
    namespace fs = std::filesystem;
    // Filesystem errors land in ec instead of throwing. An unreadable system directory therefore
    // makes every module look absent.
    std::error_code ec;
    std::vector<const char*> present;
    for (const char* file : kModuleFiles)
        if (fs::is_regular_file(system + "/" + file, ec))
            present.push_back(file);
    // Having no modules is not a failure: 0 is answered without loading the payment library.
    if (present.empty())
        return 0;
    fx::Library main = fx::Library::Load((system + "/" + zan::kMainLibrary).c_str());
    // The export takes the output folder and one module file name. It is looked up only when the
    // library loaded.
    auto render = main ? main.Function<int (*)(const char*, const char*)>("ZanRenderModuleGallery") : nullptr;
    // Without the library or its export, every present module counts as failed. For example, 3
    // present modules add 3 failures.
    if (!render) {
        std::fprintf(stderr, "zanpay gallery: %s in %s cannot draw the module pages\n", zan::kMainLibrary,
                     system.c_str());
        return int(present.size());
    }
    int failures = 0;
    // Modules are drawn in kModuleFiles order, one printed line each.
    for (const char* file : present) {
        const int written = render(dir.c_str(), file);
        printCount(file, written);
        // A zero or negative count counts as a failure for that module.
        if (written <= 0)
            ++failures;
    }
    return failures;
}

// Order: parse the options, apply the root, start automation, make the output folder, then the
// application. After that come the sample, every ZanRenderGallery export and the module pages.
// Exit 1 if any source failed or drew nothing, else 0.
int runGallery(const std::vector<std::string>& args)
{
    Options opt("gallery");
    // Exactly one positional argument: OUTDIR.
    opt.PositionalCount(1, 1);
    if (!opt.Parse(args))
        return opt.Fail();
    // Applied before SystemDirectory() below, so --root decides which directory is scanned.
    opt.ApplyRoot();
    auto automation = opt.StartAutomation();
    if (!automation)
        return opt.Fail();

    namespace fs = std::filesystem;
    const std::string dir = opt.Positional()[0];
    std::error_code ec;
    // The error from create_directories is ignored. The is_directory check covers it, and also
    // rejects an existing path that is a file.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "zanpay gallery: cannot make the folder %s\n", dir.c_str());
        return 1;
    }
    // The application must exist before renderSample or any library creates a window.
    fx::EnsureApplication();

    int failures = 0;
    if (renderSample(dir)) {
        std::printf("sample: 1 picture\n");
    } else {
        std::fprintf(stderr, "zanpay gallery: the sample dialog could not be drawn\n");
        ++failures;
    }

    // Sorted after collection, so libraries run in path order whatever order directory_iterator
    // yields.
    std::vector<fs::path> libraries;
    const std::string system = fx::SystemDirectory().str();
    // If the directory cannot be opened, ec is set and the loop runs zero times. The ".dll"
    // comparison is exact.
    for (const auto& entry : fs::directory_iterator(system, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".dll")
            libraries.push_back(entry.path());
    std::sort(libraries.begin(), libraries.end());
    for (const fs::path& path : libraries) {
        fx::Library library = fx::Library::Load(path.c_str());
        if (!library)
            continue;  // a module that cannot load here draws nothing
        auto render = library.Function<int (*)(const char*)>("ZanRenderGallery");
        // A library without the export is skipped silently; it neither prints nor counts as a
        // failure.
        if (!render)
            continue;
        const int written = render(dir.c_str());
        printCount(path.filename().string(), written);
        if (written <= 0)
            ++failures;
    }
    // Module pages are not in the export scan. They are drawn by the payment library's own export,
    // one call per module file.
    failures += renderModulePages(system, dir);
    return failures ? 1 : 0;
}

// Registers runGallery under the name "gallery" with its one-line summary and kHelp.
ZANPAY_SUBCOMMAND(gallery, "gallery", "render the skinned windows to PNG files", kHelp, runGallery);

}  // namespace

}  // namespace zan::host
