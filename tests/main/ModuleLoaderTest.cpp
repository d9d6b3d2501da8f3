// The module loader against the test module (tests/support/modules), built
// under the module file names and installed into, or downloaded through the
// real ZANnet into, a temporary machine root. A plain dialog with a host
// area stands for the payment window and records what the loader asks of it.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Oracle.h"
#include "TempMachineRoot.h"
#include "TestServer.h"
#include "UiObserver.h"
#include "fx/Files.h"
#include "fx/Profile.h"
#include "fx/Resources.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "main/command/LoopPayList.h"
#include "main/window/ModuleLoader.h"
#include "zan/Module.h"

namespace zantest {
namespace {

using namespace zan::main;
namespace fs = std::filesystem;

// One hidden group box with control id 1007. Each LoadDLL line in the first test ends in
// host=1007, so this box is the host area the loader hands to modules.
const fx::ControlTemplate kSurfaceControls[] = {
    {1007, fx::ControlKind::GroupBox, 10, 40, 200, 120, "", fx::WS_HIDDEN},
};
// The id 9001 must match the id TestSurface passes to Dialog. kSurfaceControls supplies the box
// the module pages are placed in.
const fx::DialogTemplate kSurfaceTemplate{9001, 0, 0, 260, 200, "", "굴림", 9, fx::WS_POPUP | fx::WS_VISIBLE,
                                          kSurfaceControls};
const std::array<const fx::DialogTemplate*, 1> kSurfaceDialogs{&kSurfaceTemplate};
// Bundles the one surface dialog under its own resource name so that TestSurface can create it
// from these templates.
const fx::ModuleResources kTestResources{"module_loader_tests", {}, kSurfaceDialogs};

// The payment window's part in a load, recorded.
class TestSurface : public Dialog, public LoaderSurface {
public:
    // Create runs while the guard is alive, so the lookup for template 9001 goes through
    // kTestResources.
    TestSurface() : Dialog(9001)
    {
        fx::ModuleGuard guard(kTestResources);
        Create();
    }
    // The dialog acts as the payment window itself, and its hidden group box acts as the host
    // area.
    Window* PaymentWindow() override { return this; }
    Window* HostArea() override { return GetDlgItem(zan::module::kHostAreaId); }
    Rect ScreenRect() override { return GetWindowRect(); }
    // The loader's requests are recorded as plain strings in call order, so tests can compare
    // whole sequences such as {"hide", "layout 6"}.
    void HideBottomButtons() override { calls.push_back("hide"); }
    void LayOutBottomButtons(MethodNumber number) override { calls.push_back("layout " + std::to_string(number)); }
    void ShowAccumulationButton(bool shown) override { accumulationShown = shown; }
    // Records both the state and a "disable"/"enable" entry. The download test expects one
    // "disable", "apply" pair per file fetched.
    void EnableMethodButtons(bool enabled) override
    {
        buttonsEnabled = enabled;
        calls.push_back(enabled ? "enable" : "disable");
    }
    // Re-enables the buttons. When a download fails, this is never reached for the failing file,
    // which is why failed loads leave buttonsEnabled false.
    void ApplyMethodListAfterDownload() override
    {
        buttonsEnabled = true;
        calls.push_back("apply");
    }
    // Catches the module notification message before the dialog's own handling and answers it with
    // 1. Every other message is passed on to Dialog.
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        // wParam is kept as an int so tests can compare it with plain lists such as {100, 101}.
        if (message == zan::module::kNotify) {
            notifications.push_back(int(wParam));
            // The download progress window announces itself while GetFile runs.
            if (wParam == zan::module::notify::kProgressWindow && loader)
                busyWhileFetching.push_back(loader->busy);
            return 1;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }

    // Loader requests in order, filled by the LoaderSurface overrides.
    std::vector<std::string> calls;
    // Notification codes, in arrival order. They only appear after the event loop has been pumped.
    std::vector<int> notifications;
    // One entry per progress-window notification, sampled from loader->busy at that moment.
    std::vector<bool> busyWhileFetching;
    // Starts true so that a failed download has to actively leave it false.
    bool buttonsEnabled = true;
    bool accumulationShown = false;
    // Set by NewLoader, so it points at the live loader. It stays null until then, and WindowProc
    // checks for that.
    const ModuleLoader* loader = nullptr;
};

// A missing build output gives an empty string rather than an error, so serving it sends an empty
// gzip body.
std::string ReadBuilt(const std::string& file)
{
    return fx::ReadFile((TempMachineRoot::buildOutputDir() + "/" + file).c_str()).value_or("");
}

// For example, "ZANcd" becomes "testmodules/ZANcd/ZANcd.dll", the path under both the build output
// and the machine root.
std::string TestModule(const std::string& name) { return "testmodules/" + name + "/" + name + ".dll"; }

class ModuleLoaderTest : public ::testing::Test {
protected:
    // ZANnet is installed in every test because downloads go through it. The loader is built only
    // after the plugin URL points at the local server.
    void SetUp() override
    {
        root.install("ZANnet.dll");
        session->pluginUrl = http.Url("/plugin/").c_str();
        NewLoader();
    }

    // The old loader is destroyed before the new one is made, so its pages and libraries go first.
    // The surface pointer then always refers to the current loader.
    void NewLoader()
    {
        loader.reset();
        loader = std::make_unique<ModuleLoader>(*surface, run);
        surface->loader = loader.get();
    }
    void InstallModule(const std::string& name) const { root.install(TestModule(name)); }
    void InstallToolkit() const { root.install("ZANcrypto10.dll"); }
    // The loader fetches a file by appending files/<name>.dll.gz to the plugin URL. For example,
    // ZANmdx41 is served at /plugin/files/ZANmdx41.dll.gz.
    void ServeModule(const std::string& name)
    {
        http.Serve("/plugin/files/" + name + ".dll.gz", Reply::Ok(Gzip(ReadBuilt(TestModule(name)))));
    }
    void ServeToolkit() { http.Serve("/plugin/files/ZANcrypto10.dll.gz", Reply::Ok(Gzip(ReadBuilt("ZANcrypto10.dll")))); }
    // Writes a key into the section named after the module file in modules.ini, where the test
    // module reads its instructions. For example, back=3 makes kBack answer 3.
    void Tell(const std::string& module, const char* key, const std::string& value) const
    {
        fx::WritePrivateProfileString(module.c_str(), key, value.c_str(), (root.path() + "/modules.ini").c_str());
    }
    // The test module appends one line per event to modules.log. A missing log reads as empty and
    // gives no lines.
    std::vector<std::string> Log() const
    {
        std::vector<std::string> lines;
        std::istringstream in(fx::ReadFile((root.path() + "/modules.log").c_str()).value_or(""));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log lines that start with `prefix`.
    std::vector<std::string> Logged(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const auto& line : Log())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }
    // Where a line starting with `prefix` first is in the log; -1 when absent.
    int Position(const std::string& prefix) const
    {
        // The log is re-read on every call, so positions reflect everything logged so far.
        auto lines = Log();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].rfind(prefix, 0) == 0)
                return int(i);
        return -1;
    }
    // Paths in the order the server received them, which the download tests compare as whole
    // lists.
    std::vector<std::string> RequestedPaths() const
    {
        std::vector<std::string> paths;
        for (const auto& r : http.Requests())
            paths.push_back(r.path);
        return paths;
    }
    std::string PageLabel() const { return loader->moduleWindow ? loader->moduleWindow->GetDlgItemText(3002).str() : ""; }

    TempMachineRoot root;
    TestServer http;
    UiObserver boxes;
    // Held by pointer so that run can point at it from its own initializer.
    std::unique_ptr<PaySession> session = std::make_unique<PaySession>();
    MerchantInfo merchant{};
    LoopPayList items;
    // Takes raw pointers to session and merchant, which are declared above and so are built first
    // and destroyed after it.
    PaymentRun run{session.get(), &merchant};
    std::unique_ptr<TestSurface> surface = std::make_unique<TestSurface>();
    std::unique_ptr<ModuleLoader> loader;  // goes before the surface its pages live in
};

// Every table case runs against a fresh loader and a cleared log, so each LoadDLL line belongs to
// that case alone.
TEST_F(ModuleLoaderTest, EachMethodLoadsItsFileWithTheFieldsWrittenBeforeLoading)
{
    struct Case {
        MethodNumber number;
        const char* bankApi;
        const char* file;
        const char* payMethod;
        const char* cyberMoneyKind;
    };
    // Method 3 picks ZANbank only for bankapi "FINGER" or "Finger"; "finger2" and an empty value
    // pick ZANbank41. Only methods 4 and 7 change cyberMoneyKind from "-", to "00" and "40".
    const Case cases[] = {
        {1, "", "ZANcd", "Card", "-"},
        {2, "", "KVPvcd41", "VCard", "-"},
        {3, "FINGER", "ZANbank", "Account", "-"},
        {3, "Finger", "ZANbank", "Account", "-"},
        {3, "finger2", "ZANbank41", "Account", "-"},
        {3, "", "ZANbank41", "Account", "-"},
        {4, "", "ZANneti", "ZANcard", "00"},
        {5, "", "ZANocb41", "OCBPoint", "-"},
        {6, "", "ZANmdx41", "MDX", "-"},
        {7, "", "ZANsp", "ZANcard", "40"},
        {10, "", "ZANhp", "HPP", "-"},
        {12, "", "ZANnemo", "Nemo", "-"},
    };
    // winscard is installed because the Mondex method, number 6, also needs it present, as the
    // download test shows.
    InstallToolkit();
    for (const char* name : {"ZANcd", "KVPvcd41", "ZANbank", "ZANbank41", "ZANneti", "ZANocb41", "ZANmdx41",
                             "winscard", "ZANsp", "ZANhp", "ZANnemo"})
        InstallModule(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " bankapi " + c.bankApi);
        fs::remove(root.path() + "/modules.log");
        // These session fields are reset per case, so the paymethod and cybermoneykind in the log
        // can only have come from the loader before LoadDLL.
        session->bankApi = c.bankApi;
        session->payMethod = "";
        session->cyberMoneyKind = "-";
        NewLoader();
        surface->calls.clear();
        ASSERT_EQ(loader->LoadMethodModule(c.number), 1);
        const std::string file = std::string(c.file) + ".dll";
        // The fields show what the loader wrote before loading: step 0, no price or mid, combined
        // 0, nothing encrypted, and the host box id.
        EXPECT_EQ(Logged(file + "\tLoadDLL"),
                  std::vector<std::string>{file + "\tLoadDLL\tstep=0\tpaymethod=" + c.payMethod + "\tcybermoneykind=" +
                                           c.cyberMoneyKind + "\tbankapi=" + c.bankApi +
                                           "\tprice=\tmid=\tcombined=0\tencrypted=\thost=1007"});
        EXPECT_EQ(loader->currentMethod, c.number);
        EXPECT_EQ(PageLabel(), file + " step 0") << "the module's page is what the loader keeps";
        EXPECT_TRUE(loader->moduleWindow && loader->moduleWindow->IsWindowVisible());
        // The buttons are hidden, then laid out for the method's number. No enable or disable
        // appears because nothing was downloaded.
        EXPECT_EQ(surface->calls, (std::vector<std::string>{"hide", "layout " + std::to_string(c.number)}));
        EXPECT_TRUE(http.Requests().empty()) << "everything was in place";
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

// 11 and 13 fall in the gaps beside 10 and 12. The others fall below 1 or at the int maximum, and
// none of them reaches the network or the log.
TEST_F(ModuleLoaderTest, NumbersOutsideTheTableLoadNothing)
{
    InstallToolkit();
    for (MethodNumber n : {-1, 0, 11, 13, 2147483647}) {
        EXPECT_EQ(loader->LoadMethodModule(n), 0) << n;
        EXPECT_EQ(loader->currentMethod, method::None);
    }
    // Nothing is logged, so no library was loaded at all, not just no page.
    EXPECT_TRUE(Log().empty());
    EXPECT_TRUE(http.Requests().empty());
}

// Mondex needs three files that are all missing. They are fetched in a fixed order, and each fetch
// is bracketed by disable and apply.
TEST_F(ModuleLoaderTest, MissingFilesComeFromTheServerToolkitFirstThenWinscardThenTheModule)
{
    ServeToolkit();
    ServeModule("winscard");
    ServeModule("ZANmdx41");
    ASSERT_EQ(loader->LoadMethodModule(method::Mondex), 1);
    // The toolkit is requested before winscard, and winscard before the module itself.
    EXPECT_EQ(RequestedPaths(), (std::vector<std::string>{"/plugin/files/ZANcrypto10.dll.gz",
                                                          "/plugin/files/winscard.dll.gz",
                                                          "/plugin/files/ZANmdx41.dll.gz"}));
    for (const char* file : {"ZANcrypto10.dll", "winscard.dll", "ZANmdx41.dll"})
        EXPECT_TRUE(fx::FileExists((root.system32() + "/" + file).c_str())) << file;
    // The hide and layout calls come before any download. Each of the three fetches then adds
    // "disable" followed by "apply".
    EXPECT_EQ(surface->calls, (std::vector<std::string>{"hide", "layout 6", "disable", "apply", "disable", "apply",
                                                        "disable", "apply"}));
    // busy is true while each of the three fetches runs and is cleared once the load ends.
    EXPECT_EQ(surface->busyWhileFetching, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(loader->busy);
    EXPECT_TRUE(surface->buttonsEnabled);
    EXPECT_EQ(PageLabel(), "ZANmdx41.dll step 0");

    // Present now: the next load of another method fetches nothing.
    InstallModule("ZANcd");
    // Only requests from here on count, so an empty list proves the second load fetched nothing.
    http.ClearRequests();
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    EXPECT_TRUE(http.Requests().empty());
}

TEST_F(ModuleLoaderTest, AFailedDownloadLeavesTheButtonsDisabledAndClearsBusy)
{
    struct Case {
        const char* what;
        MethodNumber number;
        bool toolkitServed, winscardServed;
        std::vector<std::string> requested;
    };
    // Requests stop at the first file the server lacks. For example, with winscard missing, the
    // Mondex module is never asked for.
    const Case cases[] = {
        {"toolkit missing on the server", method::Card, false, false, {"/plugin/files/ZANcrypto10.dll.gz"}},
        {"module missing on the server", method::Card, true, false,
         {"/plugin/files/ZANcrypto10.dll.gz", "/plugin/files/ZANcd.dll.gz"}},
        {"winscard missing on the server", method::Mondex, true, false,
         {"/plugin/files/ZANcrypto10.dll.gz", "/plugin/files/winscard.dll.gz"}},
        {"cipher step without the toolkit", method::CipherStep, false, false, {"/plugin/files/ZANcrypto10.dll.gz"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new root and server per case, so files downloaded in an earlier case cannot make a
        // later one succeed.
        TempMachineRoot fresh;  // nothing installed but ZANnet
        fresh.install("ZANnet.dll");
        TestServer server;
        if (c.toolkitServed)
            server.Serve("/plugin/files/ZANcrypto10.dll.gz", Reply::Ok(Gzip(ReadBuilt("ZANcrypto10.dll"))));
        session->pluginUrl = server.Url("/plugin/").c_str();
        NewLoader();
        surface->buttonsEnabled = true;
        surface->calls.clear();
        EXPECT_EQ(loader->LoadMethodModule(c.number), 0);
        std::vector<std::string> paths;
        for (const auto& r : server.Requests())
            paths.push_back(r.path);
        EXPECT_EQ(paths, c.requested);
        EXPECT_FALSE(surface->buttonsEnabled) << "the method buttons stay disabled";
        EXPECT_FALSE(loader->busy);
        // "apply" follows only a successful download, so it appears once when the toolkit came
        // down and not at all otherwise.
        EXPECT_EQ(std::count(surface->calls.begin(), surface->calls.end(), "apply"), c.toolkitServed ? 1 : 0);
        EXPECT_EQ(loader->currentMethod, method::None);
        EXPECT_EQ(loader->moduleWindow, nullptr);
        EXPECT_TRUE(Log().empty()) << "no module was loaded";
    }
}

// A file that fails as a library and a library without LoadDLL both count as failures, whether
// installed or downloaded. Only the first kind shows a box.
TEST_F(ModuleLoaderTest, AModuleThatDoesNotLoadIsAFailedLoad)
{
    struct Case {
        const char* what;
        std::string installed;  // bytes put in place as ZANcd.dll; empty: none
        std::string served;     // bytes the server has for it; empty: none
        std::vector<std::string> boxes;
        bool loadsNoEntry;
    };
    const std::string text = "MZ this is not a library";
    // Bytes that are not a library give the same box whether they were installed or downloaded.
    // The noentry module does load, logging "noentry\tload", and then fails without a box.
    const Case cases[] = {
        {"present but not a library", text, "", {"Load Library Error[1] = 193"}, false},
        {"downloaded but not a library", "", text, {"Load Library Error[1] = 193"}, false},
        {"a library without LoadDLL", ReadBuilt(TestModule("noentry")), "", {}, true},
        {"downloaded library without LoadDLL", "", ReadBuilt(TestModule("noentry")), {}, true},
    };
    InstallToolkit();
    const std::string path = root.system32() + "/ZANcd.dll";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file and log are cleared so each case starts with ZANcd.dll absent unless the case
        // installs it.
        fs::remove(path);
        fs::remove(root.path() + "/modules.log");
        if (!c.installed.empty())
            std::ofstream(path, std::ios::binary) << c.installed;
        // A 404 stands for "nothing on the server", so a case without an installed file fails in
        // the download instead.
        http.Serve("/plugin/files/ZANcd.dll.gz", c.served.empty() ? Reply::Status(404) : Reply::Ok(Gzip(c.served)));
        // Boxes from earlier cases are dropped so the comparison sees only this case's box.
        boxes.forgetBoxes();
        NewLoader();
        EXPECT_EQ(loader->LoadMethodModule(method::Card), 0);
        EXPECT_EQ(boxes.boxTexts(), c.boxes);
        EXPECT_EQ(loader->moduleWindow, nullptr);
        EXPECT_EQ(loader->currentMethod, method::None);
        EXPECT_EQ(Logged("noentry\tload").size(), c.loadsNoEntry ? 1u : 0u);
    }
}

// The old page has to be closed and its library released before the new module is loaded. The log
// positions are compared to prove that order.
TEST_F(ModuleLoaderTest, SwitchingMethodClosesTheOldPageAndReleasesItsLibraryFirst)
{
    InstallToolkit();
    InstallModule("ZANbank41");
    InstallModule("ZANcd");
    ASSERT_EQ(loader->LoadMethodModule(method::Account), 1);
    Window* accountPage = loader->moduleWindow;
    ASSERT_TRUE(accountPage && accountPage->IsWindow());
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);

    // The test module logs a message line for each message its page receives. Here that is the
    // closing of the account page.
    const int closed = Position("ZANbank41.dll\tmessage\t16");
    const int released = Position("ZANbank41.dll\trelease");
    const int loaded = Position("ZANcd.dll\tload");
    ASSERT_GE(closed, 0);
    // A missing release line would give -1 and fail this, just as a release before the close
    // would.
    EXPECT_LT(closed, released);
    EXPECT_LT(released, loaded);
    EXPECT_EQ(loader->currentMethod, method::Card);
    EXPECT_EQ(PageLabel(), "ZANcd.dll step 0");
}

// Raising the step and loading the same method keeps the library: the load count stays one and no
// release is logged. Only a new page is created.
TEST_F(ModuleLoaderTest, TheSameMethodAtAHigherStepReusesTheLibraryAndReplacesThePage)
{
    InstallToolkit();
    InstallModule("ZANhp");
    ASSERT_EQ(loader->LoadMethodModule(method::MobilePhone), 1);
    loader->step = 1;
    ASSERT_EQ(loader->LoadMethodModule(method::MobilePhone), 1);
    // The library was loaded once, for step 0, and reused for step 1.
    EXPECT_EQ(Logged("ZANhp.dll\tload").size(), 1u);
    EXPECT_TRUE(Logged("ZANhp.dll\trelease").empty());
    EXPECT_TRUE(Logged("ZANhp.dll\tmessage").empty()) << "the window closes no page of the same module";
    EXPECT_EQ(Logged("ZANhp.dll\tpage"), (std::vector<std::string>{"ZANhp.dll\tpage\t0", "ZANhp.dll\tpage\t1"}));
    EXPECT_EQ(PageLabel(), "ZANhp.dll step 1");
}

// The ini answers decide what each message returns. The notify entry makes the page post
// notifications 100 and 101 to the surface.
TEST_F(ModuleLoaderTest, MessagesReachThePageAndItsAnswersComeBack)
{
    InstallToolkit();
    InstallModule("ZANcd");
    Tell("ZANcd.dll", "ok", "0");
    Tell("ZANcd.dll", "back", "3");
    Tell("ZANcd.dll", "notify", "100:0 101:1");
    // Without a page the call answers 0 and the module sees nothing, since only three message
    // lines follow.
    EXPECT_EQ(loader->SendToModuleWindow(zan::module::kOk), 0) << "no page yet";
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    EXPECT_EQ(loader->SendToModuleWindow(zan::module::kOk), 0);
    EXPECT_EQ(loader->SendToModuleWindow(zan::module::kBack), 3);
    EXPECT_EQ(loader->SendToModuleWindow(zan::module::kNext), 1);
    // Unloading closes the page, which logs the last message line, then releases the library and
    // clears moduleWindow.
    EXPECT_EQ(loader->UnloadModule(), 1);
    EXPECT_EQ(loader->moduleWindow, nullptr);
    EXPECT_EQ(Logged("ZANcd.dll\tmessage"),
              (std::vector<std::string>{"ZANcd.dll\tmessage\t2024", "ZANcd.dll\tmessage\t2026",
                                        "ZANcd.dll\tmessage\t2027", "ZANcd.dll\tmessage\t16"}));
    EXPECT_EQ(Logged("ZANcd.dll\trelease").size(), 1u);
    // The notifications were posted: they arrive on the event loop's turn,
    // and the module being released meanwhile does not lose them.
    fx::PumpWaitingMessages();
    // The notifications were posted, so they arrive only now, after the module's release.
    EXPECT_EQ(surface->notifications, (std::vector<int>{100, 101}));
}

// Point accumulation loads its own module beside the card module without disturbing the card page.
// EndAccumulation releases only that module.
TEST_F(ModuleLoaderTest, PointAccumulationSetsTheCardModuleAsideAndBringsItBack)
{
    InstallToolkit();
    InstallModule("ZANcd");
    InstallModule("ZANocb41");
    Tell("ZANocb41.dll", "answers", "7");
    // Together with a card payment, this makes the loader show the accumulation button.
    session->acceptMethod = "Card:OCB";
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    EXPECT_TRUE(surface->accumulationShown) << "a card payment where the merchant accepts OCB";
    Window* cardPage = loader->moduleWindow;

    // The result is the accumulation module's own LoadDLL answer, set to 7 through the ini.
    EXPECT_EQ(loader->LoadMethodModule(method::PointAccumulation), 7);
    EXPECT_EQ(loader->savedMethod, method::Card);
    EXPECT_FALSE(surface->accumulationShown);
    // The card page is not replaced: moduleWindow still points at it and it received no close
    // message.
    EXPECT_EQ(loader->moduleWindow, cardPage);
    EXPECT_TRUE(Logged("ZANcd.dll\tmessage").empty()) << "the card page stays";
    EXPECT_EQ(Logged("ZANocb41.dll\tLoadDLL").size(), 1u);
    // Releases only the accumulation module, and the card module becomes the module library again.
    loader->EndAccumulation();
    EXPECT_EQ(Logged("ZANocb41.dll\trelease").size(), 1u);
    EXPECT_TRUE(Logged("ZANcd.dll\trelease").empty());

    // The card module is the module library again: its next step reuses it.
    loader->step = 1;
    // The load count stays one, so step 1 reused the card library kept through the accumulation.
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    EXPECT_EQ(Logged("ZANcd.dll\tload").size(), 1u);
    EXPECT_EQ(PageLabel(), "ZANcd.dll step 1");
    loader->EndAccumulation();  // not accumulating: the card module stays
    EXPECT_TRUE(Logged("ZANcd.dll\trelease").empty());
}

// When the accumulation module cannot be found, the card module must still be the one held, so
// EndAccumulation releases nothing.
TEST_F(ModuleLoaderTest, FailedAccumulationKeepsTheCardModule)
{
    InstallToolkit();
    InstallModule("ZANcd");
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    // With ZANocb41.dll neither installed nor served, the load fails and returns 0.
    EXPECT_EQ(loader->LoadMethodModule(method::PointAccumulation), 0) << "ZANocb41.dll is nowhere";
    loader->EndAccumulation();
    EXPECT_TRUE(Logged("ZANcd.dll\trelease").empty());
    // This step-1 load reuses the card library, shown by a single load line below.
    loader->step = 1;
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    EXPECT_EQ(Logged("ZANcd.dll\tload").size(), 1u);
}

// The cipher step over the items of a multiple payment, with the test
// module in the cipher library's place.
TEST_F(ModuleLoaderTest, MultiplePaymentWalksTheItemsThatExist)
{
    struct Item {
        const char* mid;
        const char* price;
    };
    // Each case gives the items, the loop count, and the per-call answers the module returns in
    // order. It also lists what each LoadDLL call saw and which items got filled.
    struct Case {
        const char* what;
        std::vector<Item> items;
        int32_t count;
        const char* answers;
        intptr_t expected;
        std::vector<std::string> calls;   // price and mid each call saw
        std::vector<bool> filled;
    };
    // The walk stops at a 0 answer, the count, or the end of the list, whichever comes first. An
    // empty price still makes a call, with the previous item's mid; a negative count makes none.
    const Case cases[] = {
        {"three items, the second fails", {{"m1", "1000"}, {"m2", "2000"}, {"m3", "3000"}}, 3, "1,0,1", 0,
         {"price=1000\tmid=m1", "price=2000\tmid=m2"}, {true, false, false}},
        {"an empty price keeps the mid", {{"m1", "1000"}, {"m2", ""}}, 2, "1", 1,
         {"price=1000\tmid=m1", "price=\tmid=m1"}, {true, true}},
        {"a count beyond the items", {{"m1", "1000"}, {"m2", "2000"}}, 5, "1", 1,
         {"price=1000\tmid=m1", "price=2000\tmid=m2"}, {true, true}},
        {"a huge count walks only what exists", {{"m1", "1000"}, {"m2", "2000"}}, 2147483647, "1", 1,
         {"price=1000\tmid=m1", "price=2000\tmid=m2"}, {true, true}},
        {"a count below the items", {{"m1", "1000"}, {"m2", "2000"}}, 1, "1", 1, {"price=1000\tmid=m1"},
         {true, false}},
        {"a negative count", {{"m1", "1000"}}, -5, "1", 1, {}, {false}},
    };
    InstallToolkit();
    InstallModule("ZANcrypt32");
    // With seal set, the test module writes "sealed <price> <encrypted>" and "key <mid>" into the
    // item it was called for.
    Tell("ZANcrypt32.dll", "seal", "1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(root.path() + "/modules.log");
        // The comma-separated answers are consumed one per LoadDLL call. For "1,0,1", the second
        // call answers 0 and the third item is never reached.
        Tell("ZANcrypt32.dll", "answers", c.answers);
        items.Clear();
        // Items are numbered from 1, hence Find(i + 1).
        items.AppendNumbered(int(c.items.size()));
        for (size_t i = 0; i < c.items.size(); ++i) {
            items.Find(int(i) + 1)->mid = c.items[i].mid;
            items.Find(int(i) + 1)->price = c.items[i].price;
        }
        // Each call must see encrypted=card=1 again, so the loader restores the module data for
        // every item rather than chaining results.
        session->mid = "original";
        session->encrypted = "card=1";
        run.loopPayFlag = 1;
        // Counts above the list length, up to the int maximum, must not walk past the existing
        // items.
        run.loopPayCount = c.count;
        run.loopPayList = &items;
        NewLoader();
        EXPECT_EQ(loader->LoadMethodModule(method::CipherStep), c.expected);

        std::vector<std::string> calls;
        for (const auto& line : Logged("ZANcrypt32.dll\tLoadDLL")) {
            EXPECT_NE(line.find("\tstep=1\t"), std::string::npos);
            EXPECT_NE(line.find("\tencrypted=card=1\t"), std::string::npos) << "each item starts from the module data";
            auto price = line.find("price=");
            // Keeps the "price=...\tmid=..." part of the line, cut just before "\tcombined".
            calls.push_back(line.substr(price, line.find("\tcombined") - price));
        }
        EXPECT_EQ(calls, c.calls);
        for (size_t i = 0; i < c.items.size(); ++i) {
            const LoopPayItem& item = *items.Find(int(i) + 1);
            // The mid is taken from what the call for this item saw. In the empty-price case, item
            // 2 saw mid=m1, so its key must be "key m1".
            const std::string mid = c.calls.size() > i ? c.calls[i].substr(c.calls[i].find("mid=") + 4) : "";
            // In the empty-price case, item 2 is filled with an empty price, so it holds "sealed
            // card=1" with two spaces.
            EXPECT_EQ(item.encrypted.str(), c.filled[i] ? std::string("sealed ") + c.items[i].price + " card=1" : "")
                << "item " << i + 1;
            EXPECT_EQ(item.sessionKey.str(), c.filled[i] ? "key " + mid : "") << "item " << i + 1;
        }
    }
    // Returns the run to a single payment.
    run.loopPayFlag = 0;
}

// Without the loop flag the cipher step is a single LoadDLL at step 1, and its answer is returned
// unchanged, including 0 and 5.
TEST_F(ModuleLoaderTest, CipherStepWithoutMultiplePaymentAnswersWhatLoadDLLAnswers)
{
    InstallToolkit();
    InstallModule("ZANcrypt32");
    // The log is not cleared between answers, so the step check below covers all three calls.
    for (const char* answer : {"1", "0", "5"}) {
        Tell("ZANcrypt32.dll", "answers", answer);
        NewLoader();
        EXPECT_EQ(loader->LoadMethodModule(method::CipherStep), std::stoi(answer));
    }
    for (const auto& line : Logged("ZANcrypt32.dll\tLoadDLL"))
        EXPECT_NE(line.find("\tstep=1\t"), std::string::npos);
    EXPECT_EQ(loader->currentMethod, method::None) << "the cipher step never becomes the current method";
}

// The real cipher library, its certificate served by the payment server:
// every item carries the card module's data under a session key of its own.
TEST_F(ModuleLoaderTest, EveryItemOfAMultiplePaymentDecryptsToTheModuleDataUnderItsOwnKey)
{
    // The real ZANcrypt32 library fetches the server's certificate from the plugin URL. The
    // private key stays in the test to open what it sealed.
    TestKey server;
    http.Serve("/plugin/cert/plugin.cert", Reply::Ok(server.CertificatePem()));
    InstallToolkit();
    root.install("ZANcrypt32.dll");
    InstallModule("ZANcd");
    const std::string data = "cardno=4111111111111111&expiry=2712&quota=00";
    // The ini makes the card page fill session->encrypted with data, which the cipher step then
    // encrypts per item.
    Tell("ZANcd.dll", "fill", "card");
    Tell("ZANcd.dll", "data", data);
    session->certsInfo = "00=1";
    session->reqSign = "noconfirm";
    items.AppendNumbered(3);
    const char* prices[] = {"1000", "2000", "3000"};
    for (int i = 1; i <= 3; ++i) {
        items.Find(i)->mid = ("mid" + std::to_string(i)).c_str();
        items.Find(i)->price = prices[i - 1];
    }
    run.loopPayFlag = 1;
    run.loopPayCount = 3;
    run.loopPayList = &items;
    NewLoader();
    ASSERT_EQ(loader->LoadMethodModule(method::Card), 1);
    // The card module's data is in place before the cipher step runs.
    ASSERT_EQ(session->encrypted.str(), data);
    ASSERT_EQ(loader->LoadMethodModule(method::CipherStep), 1);

    std::vector<std::string> keys;
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const LoopPayItem& item = *items.Find(i);
        // The session key is base64 of the key sealed to the server certificate, and only the
        // server's private key opens it.
        auto sealedKey = FromBase64(item.sessionKey.view());
        ASSERT_TRUE(sealedKey);
        auto key = server.PrivateDecrypt(*sealedKey);
        ASSERT_TRUE(key);
        keys.push_back(*key);
        const std::string envelope = item.encrypted.str();
        EXPECT_EQ(EnvelopeField(envelope, "PayMethod"), "Card");
        // The envelope's Data field is base64 of the module data encrypted with RC4 under that
        // item's key.
        auto sealed = FromBase64(EnvelopeField(envelope, "Data").value_or(""));
        ASSERT_TRUE(sealed);
        EXPECT_EQ(Rc4(*key, *sealed), data);
    }
    // Only neighbouring items are compared, enough to show each call made its own key.
    EXPECT_NE(keys[0], keys[1]);
    EXPECT_NE(keys[1], keys[2]);
    // After the walk, the session keeps the last item's mid.
    EXPECT_EQ(session->mid.str(), "mid3");
    run.loopPayFlag = 0;
}

}  // namespace
}  // namespace zantest
