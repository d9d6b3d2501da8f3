// zanpay getfile: fetches and installs one file through GetFile of ZANnet.dll.

#include <cstdio>
#include <string>
#include <vector>

#include "fx/Library.h"
#include "fx/MachineRoot.h"
#include "fx/ui/Application.h"
#include "fx/Resources.h"
#include "fx/ui/Dialog.h"
#include "fx/ui/DialogTemplate.h"
#include "host/AutoScript.h"
#include "host/Automation.h"
#include "host/HostTexts.h"
#include "host/Options.h"
#include "host/SystemExport.h"
#include "host/Subcommand.h"
#include "zan/Exports.h"

namespace zan::host {

namespace {

// Help text for getfile, closed by the shared --auto section.
const char kHelp[] =
    "usage: zanpay getfile [--root DIR] [--auto FILE] [--raw] [--window] URL LOCALPATH\n"
    "\n"
    "Installs one file of the payment server at LOCALPATH through GetFile of\n"
    "ZANnet.dll in the system directory. URL names the file without \".gz\":\n"
    "modules travel packed and are fetched with \".gz\" and the progress window;\n"
    "\".cert\" and \".tbl\" files travel as they are. With --window the call is made\n"
    "as the payment window makes it: with a parent window (which reports\n"
    "'window: 2024 105' when the progress window opens) and its rectangle as\n"
    "placement; windows are drawn offscreen when there is no display.\n"
    "Prints 'msgbox: <text>' for every message box shown, then 'result: <0|1>'.\n"
    "Exit status 0 when installed, 1 when not (or ZANnet.dll cannot be loaded),\n"
    "2 on bad arguments.\n"
    "\n"
    "example:\n"
    "  zanpay getfile --root /tmp/zanroot http://127.0.0.1:8080/plugin/files/ZANcd.dll \\\n"
    "    /tmp/zanroot/windows/system32/ZANcd.dll\n"
    ZANPAY_AUTO_HELP;

// The window GetFile reports its progress window to, as the payment window
// is: a plain frame of the host's own.
constexpr int kParentTemplateId = 1;
// Visible, captioned 320x200 popup with no controls. ParentWindow is created from it through
// kHostResources.
constexpr fx::DialogTemplate kParentTemplate{
    kParentTemplateId, 0, 0, 320, 200, "zanpay getfile", texts::kGulim, 9, fx::WS_POPUP | fx::WS_VISIBLE | fx::WS_CAPTION, {},
};
const fx::DialogTemplate* const kParentDialogs[] = {&kParentTemplate};
// Resources with no images and only the parent template. They are registered by the ModuleGuard in
// runGetFile.
const fx::ModuleResources kHostResources{"zanpay", {}, kParentDialogs};

// Window passed to GetFile as the parent in --window mode. Each zan::message::Notify it receives
// becomes a "window" automation report of the message number and wParam, and is answered with 0.
// Every other message goes to Dialog.
class ParentWindow : public Dialog {
public:
    explicit ParentWindow(Automation& automation) : Dialog(kParentTemplateId), m_automation(automation) {}
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == zan::message::Notify) {
            std::string text = std::to_string(message) + " " + std::to_string(wParam);
            m_automation.Report("window", text);
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

private:
    Automation& m_automation;
};

int runGetFile(const std::vector<std::string>& args)
{
    Options opt("getfile");
    bool window = false;
    opt.Flag("--window", &window);
    opt.PositionalCount(2, 2);
    if (!opt.Parse(args))
        return opt.Fail();
    opt.ApplyRoot();
    auto automation = opt.StartAutomation();
    if (!automation)
        return opt.Fail();

    // The library and export are looked up once. If either is missing, the command exits 1.
    auto getFile = OpenSystemExport<zan::GetFileFn>("getfile", zan::kNetLibrary, "GetFile");
    if (!getFile)
        return 1;
    // GetFile may write into the URL buffer: give it room.
    std::vector<char> url(opt.Positional()[0].begin(), opt.Positional()[0].end());
    // Adds four NUL bytes after the copied text. For example, "a.dll" (5 bytes) becomes a 9-byte
    // buffer, so url.data() is NUL-terminated.
    url.resize(url.size() + 4, '\0');
    int result;
    // The application, resources and parent window are all scoped to this branch, so they stay
    // alive throughout the GetFile call.
    if (window) {
        fx::EnsureApplication();
        fx::ModuleGuard guard(kHostResources);
        ParentWindow parent(*automation);
        parent.Create();
        // The parent's own rectangle is passed as the placement, as the help describes.
        Rect placement = parent.GetWindowRect();
        result = getFile.entry(url.data(), opt.Positional()[1].c_str(), &parent, &placement);
    } else {
        result = getFile.entry(url.data(), opt.Positional()[1].c_str(), nullptr, nullptr);
    }
    // Any nonzero result prints 1 and exits 0; zero prints 0 and exits 1.
    std::printf("result: %d\n", result ? 1 : 0);
    std::fflush(stdout);
    return result ? 0 : 1;
}

}  // namespace

ZANPAY_SUBCOMMAND(getfile, "getfile", "fetch and install one file through ZANnet", kHelp, runGetFile);

}  // namespace zan::host
