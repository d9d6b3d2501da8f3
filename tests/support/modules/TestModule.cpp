// A payment-method module for tests, written against zan/Module.h and the
// runtime only. One source is built under every module file name the
// payment window loads (out/testmodules/<name>/<name>.dll). It records what
// it sees in <root>/modules.log and answers as <root>/modules.ini tells it,
// in the section named after its own file (e.g. [ZANcd.dll]):
//
//   page=1        LoadDLL answers a page (default); 0 answers no page
//   answers=1,0,1 LoadDLL answers these numbers, one per call in order (the
//                 last repeats), instead of a page: the roles 8 and 9
//   ok=1 cancel=0 back=1 next=1
//                 the page's answers to 2024, 2025, 2026, 2027 (these defaults)
//   notify=100:0 101:0
//                 notifications (code:argument) posted to the payment window
//                 at the end of each LoadDLL, in order
//   fill=card     LoadDLL fills the card fields and "encrypted" with `data`
//   data=...      the plain payment data of fill=card
//                 (default "cardno=4111111111111111&expiry=2712&quota=00")
//   selfclose=1   on 2025 the page closes itself before answering
//
// Log lines, fields joined by TABs, the module's file name first:
//   <file> load                 the library was loaded
//   <file> release              the library is being released
//   <file> LoadDLL step=<n> paymethod=<..> cybermoneykind=<..> bankapi=<..>
//          price=<..> mid=<..> combined=<n> encrypted=<..> host=<id>
//   <file> page <step>          a page (template 3001) was made for a step
//   <file> message <number>     the page received 2024..2027 or WM_CLOSE (16)
//   <file> notify <code> <arg>  a notification was posted
//
// The page: template 3001, a child dialog over the host area with a label
// 3002 ("<file> step <n>"), an edit 3003 and a check box 3004.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fx/MachineRoot.h"
#include "fx/Profile.h"
#include "fx/Resources.h"
#include "fx/ui/Dialog.h"
#include "zan/Module.h"

namespace {

using namespace fx;

constexpr int kPageTemplate = 3001;
const ControlTemplate kPageControls[] = {
    {3002, ControlKind::StaticText, 4, 4, 150, 10, "", 0},
    {3003, ControlKind::Edit, 4, 18, 120, 12, "", WS_TABSTOP | ES_AUTOHSCROLL},
    {3004, ControlKind::CheckBox, 4, 34, 120, 10, "Agree", BS_AUTOCHECKBOX | WS_TABSTOP},
};
const DialogTemplate kPage{kPageTemplate, 0, 0, 200, 80, "", "굴림", 9, WS_CHILD, kPageControls};
const std::array<const DialogTemplate*, 1> kDialogs{&kPage};
const ModuleResources kResources{"testmodule", {}, kDialogs};

std::string fileName()
{
    std::string path = fx::ModuleFileName(reinterpret_cast<const void*>(&fileName)).str();
    return path.substr(path.rfind('/') + 1);
}

void logLine(const std::string& line)
{
    std::string path = (fx::MachineRoot() + "/modules.log").str();
    if (std::FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fputs((fileName() + "\t" + line + "\n").c_str(), f);
        std::fclose(f);
    }
}

std::string setting(const char* key, const char* fallback)
{
    std::string path = (fx::MachineRoot() + "/modules.ini").str();
    return fx::ReadProfileString(fileName().c_str(), key, fallback, path.c_str(), 1 << 16).str();
}

intptr_t number(const std::string& text) { return intptr_t(std::strtoll(text.c_str(), nullptr, 10)); }

std::vector<std::string> words(std::string text, char separator)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; std::getline(in, word, separator);)
        if (!word.empty())
            out.push_back(word);
    return out;
}

class Page : public Dialog {
public:
    Page() : Dialog(kPageTemplate) {}
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        using namespace zan::module;
        const char* key = message == kOk ? "ok" : message == kCancel ? "cancel" : message == kBack ? "back"
                        : message == kNext ? "next" : nullptr;
        if (key || message == WM_CLOSE)
            logLine("message\t" + std::to_string(message));
        if (key) {
            intptr_t answer = number(setting(key, message == kCancel ? "0" : "1"));
            if (message == kCancel && setting("selfclose", "0") == "1")
                DestroyWindow();
            return answer;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

// The state of one load of the library: released with it.
struct ModuleState {
    ModuleState() { logLine("load"); }
    ~ModuleState()
    {
        page.reset();
        logLine("release");
    }
    std::unique_ptr<Page> page;
    size_t calls = 0;
};
ModuleState g_state;

void fillCard(PaySession& s)
{
    s.encrypted = setting("data", "cardno=4111111111111111&expiry=2712&quota=00").c_str();
    s.cardCode = "11";
    s.cardNumber = "4111111111111111";
    s.cardExpiryYear = "27";
    s.cardExpiryMonth = "12";
    s.cardQuota = "00";
    s.quotaInterest = "0";
}

}  // namespace

ZAN_EXPORT intptr_t LoadDLL(Window* window, Window* hostArea, PaySession* session, MerchantInfo* merchant, int step)
{
    ModuleGuard guard(kResources);
    (void)merchant;
    if (!session)
        return 0;
    PaySession& s = *session;
    logLine("LoadDLL\tstep=" + std::to_string(step) + "\tpaymethod=" + s.payMethod.str() +
            "\tcybermoneykind=" + s.cyberMoneyKind.str() + "\tbankapi=" + s.bankApi.str() + "\tprice=" +
            s.price.str() + "\tmid=" + s.mid.str() + "\tcombined=" + std::to_string(s.combinedPointState) +
            "\tencrypted=" + s.encrypted.str() + "\thost=" + std::to_string(hostArea ? hostArea->GetDlgCtrlID() : 0));
    if (setting("fill", "") == "card")
        fillCard(s);

    intptr_t answer = 0;
    std::vector<std::string> answers = words(setting("answers", ""), ',');
    if (!answers.empty()) {
        answer = number(answers[std::min(g_state.calls, answers.size() - 1)]);
    } else if (setting("page", "1") == "1" && hostArea) {
        g_state.page.reset();  // the page of the step before is ours to close
        auto page = std::make_unique<Page>();
        if (page->CreateInside(hostArea)) {
            page->SetDlgItemText(3002, (fileName() + " step " + std::to_string(step)).c_str());
            g_state.page = std::move(page);
            logLine("page\t" + std::to_string(step));
            answer = zan::module::PageResult(g_state.page.get());
        }
    }
    ++g_state.calls;

    for (const std::string& item : words(setting("notify", ""), ' ')) {
        size_t colon = item.find(':');
        uintptr_t code = uintptr_t(number(item.substr(0, colon)));
        intptr_t argument = colon == std::string::npos ? 0 : number(item.substr(colon + 1));
        if (fx::PostMessage(window, zan::module::kNotify, code, argument))
            logLine("notify\t" + std::to_string(code) + "\t" + std::to_string(argument));
    }
    return answer;
}
