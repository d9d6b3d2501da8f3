// The progress window of a packed download, seen from the caller's parent
// window as the payment window sees it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "NetTestSupport.h"
#include "TestServer.h"
#include "fx/Resources.h"
#include "fx/ui/Animation.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "fx/ui/DialogTemplate.h"
#include "fx/ui/ProgressBar.h"
#include "net/ProgressWindow.h"
#include "net/res/Resources.h"

using zantest::BoxRecorder;
using zantest::NetLibrary;
using zantest::ReadAll;
using zantest::Reply;
using zantest::TestServer;

namespace {

// Dialog id 1 is the only dialog in these test resources; ParentFrame builds itself from it once
// the fixture's ModuleGuard has registered them.
constexpr fx::DialogTemplate kFrameTemplate{1, 0, 0, 300, 200, "frame", "굴림", 9, fx::WS_POPUP | fx::WS_VISIBLE, {}};
const fx::DialogTemplate* const kFrameDialogs[] = {&kFrameTemplate};
const fx::ModuleResources kTestResources{"net_tests", {}, kFrameDialogs};

// Stands for the payment window: remembers the progress window it is told of.
class ParentFrame : public Dialog {
public:
    ParentFrame() : Dialog(1) {}
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        // lParam carries the progress window itself, so its rectangle and the text of control 1011
        // are read here, while that window exists.
        if (message == zan::message::Notify) {
            ++notices;
            noticeCode = wParam;
            auto* progress = reinterpret_cast<Window*>(lParam);
            progressRect = progress->GetWindowRect();
            progressCaption = progress->GetDlgItemText(1011).str();
            if (abort)
                fx::PostMessage(progress, zan::message::Cancel);
            // Polling on a 20 ms timer lets a test wait for something that happens later in the
            // download, such as the server going silent.
            if (abortWhen) {
                watched = progress;
                SetTimer(kWatchTimer, 20);
            }
            return 0;
        }
        if (message == fx::WM_TIMER && wParam == kWatchTimer) {
            ++ticks;
            // The timer is killed before posting, so Cancel goes out once even if the predicate
            // stays true on later ticks.
            if (abortWhen()) {
                KillTimer(kWatchTimer);
                fx::PostMessage(watched, zan::message::Cancel);
            }
            return 0;
        }
        return Dialog::WindowProc(message, wParam, lParam);
    }
    static constexpr unsigned kWatchTimer = 7;
    bool abort = false;                 // asks the progress window to stop as soon as it is told of it
    std::function<bool()> abortWhen;    // ... or on its own timer, once this answers true
    Window* watched = nullptr;
    int ticks = 0;
    int notices = 0;
    uintptr_t noticeCode = 0;
    Rect progressRect;
    std::string progressCaption;
};

class ProgressWindowTest : public ::testing::Test {
protected:
    ProgressWindowTest()
    {
        // TMPDIR points at this folder, so it has to exist before the first download stages
        // anything there.
        std::filesystem::create_directories(net.Root().path() + "/tmp");
        fx::EnsureApplication();
        frame.Create();
    }
    std::string sys(const std::string& name) const { return net.Root().system32() + "/" + name; }

    // Declaration order matters: tmpdir's initializer reads net's root, and members are destroyed
    // in reverse, so frame goes before the resource guard it was built from.
    NetLibrary net;
    zantest::ScopedEnv tmpdir{"TMPDIR", net.Root().path() + "/tmp"};
    BoxRecorder boxes;
    TestServer server;
    fx::ModuleGuard guard{kTestResources};
    ParentFrame frame;
};

TEST_F(ProgressWindowTest, ParentIsToldWindowIsPlacedAndGoneAfterTheCall)
{
    // 200000 bytes are served gzipped at the .gz name while the call asks for the bare name; this
    // packed fetch is what opens the progress window.
    const std::string module = zantest::BinaryBytes(200000);
    server.Serve("/files/ZANcd.dll.gz", Reply::Ok(zantest::Gzip(module)));
    const int windowsBefore = Window::LiveCount();
    const Rect placement{40, 30, 440, 330};
    EXPECT_EQ(net.GetFile(server.Url("/files/ZANcd.dll"), sys("ZANcd.dll"), &frame, &placement), 1);
    EXPECT_EQ(ReadAll(sys("ZANcd.dll")), module);
    EXPECT_EQ(frame.notices, 1);
    EXPECT_EQ(frame.noticeCode, zan::notify::DownloadWindow);
    // With placement {40, 30, 440, 330} the window is expected at left 40 and top 330, just below
    // the given rectangle rather than inside it.
    EXPECT_EQ(frame.progressRect.left, placement.left);
    EXPECT_EQ(frame.progressRect.top, placement.bottom);
    EXPECT_EQ(frame.progressCaption, "다운로드 중 ...");
    // An equal count means the progress window was destroyed before GetFile returned.
    EXPECT_EQ(Window::LiveCount(), windowsBefore);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ProgressWindowTest, PlainFilesShowNoWindow)
{
    // A .cert name is fetched as a plain file, so the parent gets no notice.
    server.Serve("/cert/00.cert", Reply::Ok("cert"));
    EXPECT_EQ(net.GetFile(server.Url("/cert/00.cert"), net.Root().windows() + "/00.cert", &frame, nullptr), 1);
    EXPECT_EQ(frame.notices, 0);
}

TEST_F(ProgressWindowTest, AbortRequestFailsTheCallWithCodeZero)
{
    Reply slow = Reply::Ok(zantest::Gzip(zantest::BinaryBytes(100000)));
    // Sending 4096 bytes every 3 ms keeps the transfer running long enough for the Cancel posted
    // during the notice to arrive mid-download.
    slow.paceBytes = 4096;
    slow.paceDelayMs = 3;
    server.Serve("/files/ZANhp.dll.gz", slow);
    frame.abort = true;
    const int windowsBefore = Window::LiveCount();
    // An abort makes GetFile answer 0, leaves no file behind and is reported through exactly one
    // message box ending in code [0].
    EXPECT_EQ(net.GetFile(server.Url("/files/ZANhp.dll"), sys("ZANhp.dll"), &frame, nullptr), 0);
    EXPECT_FALSE(zantest::Exists(sys("ZANhp.dll")));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[0]\n\n다시 시도하기 바랍니다.");
    EXPECT_EQ(Window::LiveCount(), windowsBefore);
}

// While the server says nothing the caller's messages keep flowing, so its
// timer runs and the abort request it posts ends the download at once: the
// shipped library's 30-second stall limit is never reached, nor the server's
// hold of 15 seconds.
TEST_F(ProgressWindowTest, AbortDuringSilenceEndsTheDownloadAtOnce)
{
    for (auto silence : {Reply::Silence::BeforeHead, Reply::Silence::InBody}) {
        SCOPED_TRACE(silence == Reply::Silence::BeforeHead ? "before the head" : "in the body");
        // The recorder is shared across rounds, so its boxes are dropped before each round counts
        // exactly one.
        boxes.forgetBoxes();
        // A fresh server per round, so Silences() starts empty and the predicate fires only on
        // this round's silence.
        TestServer silent;
        Reply reply = Reply::Ok(zantest::Gzip(zantest::BinaryBytes(100000)));
        reply.silence = silence;
        reply.silentAfter = 1000;
        silent.Serve("/files/ZANhp.dll.gz", reply);
        ParentFrame watcher;
        ASSERT_TRUE(watcher.Create());
        watcher.abortWhen = [&] { return !silent.Silences().empty(); };
        const int windowsBefore = Window::LiveCount();

        EXPECT_EQ(net.GetFile(silent.Url("/files/ZANhp.dll"), sys("ZANhp.dll"), &watcher, nullptr), 0);
        // At least one tick shows the caller's timer messages were dispatched while GetFile was
        // waiting on the silent server.
        EXPECT_GT(watcher.ticks, 0);
        // The silence must have ended because the client closed the connection, not because the
        // server's hold ran out.
        EXPECT_EQ(silent.SettledSilences(), std::vector{TestServer::SilenceEnd::ClientHungUp});
        EXPECT_FALSE(zantest::Exists(sys("ZANhp.dll")));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text,
                  "필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[0]\n\n다시 시도하기 바랍니다.");
        EXPECT_EQ(Window::LiveCount(), windowsBefore);
    }
}

// The window itself, made from ZANnet's own resources as GetFile makes it.
class ProgressDialogTest : public ::testing::Test {
protected:
    ProgressDialogTest()
    {
        fx::EnsureApplication();
        // The result is kept for each test to assert before using the dialog; guard is declared
        // first, so ZANnet's resources are registered when the dialog is built and created.
        created = dialog.Create();
    }
    CString text(int id) const { return dialog.GetDlgItemText(id); }

    fx::ModuleGuard guard{zan::net::Resources()};
    zan::net::ProgressDialog dialog;
    bool created = false;
};

TEST_F(ProgressDialogTest, OpensSkinnedWithTheClipRunning)
{
    ASSERT_TRUE(created);
    const zan::skin::DibImage& picture = dialog.Background();
    ASSERT_TRUE(picture.IsLoaded());
    EXPECT_EQ(dialog.DrawMode(), zan::skin::kDrawCenter);
    EXPECT_EQ(text(zan::net::kCaptionControl), "다운로드 중 ...");
    ASSERT_NE(dialog.GetDlgItem(zan::net::kAnimationControl), nullptr);
    EXPECT_TRUE(fx::Animation(dialog.GetDlgItem(zan::net::kAnimationControl)).IsPlaying());
    ASSERT_NE(dialog.GetDlgItem(zan::net::kProgressBarControl), nullptr);
    EXPECT_EQ(fx::ProgressBar(dialog.GetDlgItem(zan::net::kProgressBarControl)).GetPos(), 1);

    // The picture sits centred at its own size and the margin a font may
    // leave around it continues its frame: every corner shows the frame.
    const QImage shot = dialog.Grab();
    const QImage& image = picture.Image();
    ASSERT_GE(shot.width(), image.width());
    ASSERT_GE(shot.height(), image.height());
    // The offsets centre the picture in the grab: a 320-wide grab of a 300-wide picture gives x0 =
    // 10.
    const int x0 = (shot.width() - image.width()) / 2, y0 = (shot.height() - image.height()) / 2;
    const int midY = image.height() / 2;
    EXPECT_EQ(shot.pixel(x0 + 2, y0 + midY), image.pixel(2, midY));   // the accent stripe
    // The frame colour is sampled at the picture's right edge, mid height; the grab's four corners
    // and a point on its right edge must all match it, so any margin is painted in that colour.
    const QRgb frame = image.pixel(image.width() - 1, midY);
    for (auto [x, y] : {std::pair{0, 0}, {shot.width() - 1, 0}, {0, shot.height() - 1},
                        {shot.width() - 1, shot.height() - 1}, {shot.width() - 1, midY}})
        EXPECT_EQ(shot.pixel(x, y), frame) << x << "," << y;
}

TEST_F(ProgressDialogTest, DownloadMessagesMoveTheBarCounterAndCaption)
{
    ASSERT_TRUE(created);
    Window* counter = dialog.GetDlgItem(zan::net::kByteCounterControl);
    Window* bar = dialog.GetDlgItem(zan::net::kProgressBarControl);
    ASSERT_TRUE(counter && bar);

    // The counter message takes bytes done in wParam and the percent in lParam; 419430 of 1048576
    // is the 40 shown.
    fx::SendMessage(&dialog, zan::net::kSetTotalMessage, 1048576, 0);
    fx::SendMessage(&dialog, zan::net::kSetCounterMessage, 419430, 40);
    EXPECT_EQ(text(zan::net::kByteCounterControl), "419430 / 1048576 (40 %) BYTE 다운로드");
    fx::SendMessage(&dialog, zan::net::kSetPercentMessage, 40, 0);
    EXPECT_EQ(fx::ProgressBar(bar).GetPos(), 40);
    // Totals past 2 GiB are counted, not wrapped.
    fx::SendMessage(&dialog, zan::net::kSetTotalMessage, uintptr_t(5000000000), 0);
    // Both values travel in the pointer-sized wParam, which has to be 64 bits wide for this case
    // to hold.
    fx::SendMessage(&dialog, zan::net::kSetCounterMessage, uintptr_t(2500000000), 50);
    EXPECT_EQ(text(zan::net::kByteCounterControl), "2500000000 / 5000000000 (50 %) BYTE 다운로드");

    const struct {
        const char* url;
        const char* caption;
        bool counterShown;
    } cases[] = {
        {"http://127.0.0.1/plugin/files/ZANcd.dll.gz", "신용카드 모듈 다운로드 중...", true},
        {"http://127.0.0.1/plugin/info.JSP", "info.JSP 와 통신중...", false},
        {"http://127.0.0.1/plugin/files/ZANcrypto10.dll.gz", "보안처리 모듈 다운로드 중...", true},
    };
    // The caption message carries a pointer to the URL in lParam; packed module names get a module
    // caption and show the counter, other names name the file and hide it.
    for (const auto& c : cases) {
        fx::SendMessage(&dialog, zan::net::kSetCaptionMessage, 0, reinterpret_cast<intptr_t>(c.url));
        EXPECT_EQ(text(zan::net::kCaptionControl), c.caption) << c.url;
        EXPECT_EQ(counter->IsShown(), c.counterShown) << c.url;
    }
}

TEST_F(ProgressDialogTest, CloseAndAbortBothEndTheWindowOnlyAbortStopsTheDownload)
{
    ASSERT_TRUE(created);
    // WM_CLOSE only destroys the window: Running() stays true, so closing it does not stop the
    // download.
    fx::SendMessage(&dialog, fx::WM_CLOSE);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_TRUE(dialog.Running());

    zan::net::ProgressDialog aborted;
    ASSERT_TRUE(aborted.Create());
    // The Cancel message both destroys the window and clears Running().
    fx::SendMessage(&aborted, zan::message::Cancel);
    EXPECT_FALSE(aborted.IsWindow());
    EXPECT_FALSE(aborted.Running());
}

TEST(ProgressGallery, RendersTheProgressWindow)
{
    zantest::TempMachineRoot root;
    root.install(zan::kNetLibrary);
    fx::Library library = fx::Library::Load((root.system32() + "/" + zan::kNetLibrary).c_str());
    auto render = library.Function<int (*)(const char*)>("ZanRenderGallery");
    ASSERT_NE(render, nullptr);
    // The export takes the folder to write into and answers 1 on success; the rendered file is
    // then looked for there.
    EXPECT_EQ(render(root.path().c_str()), 1);
    EXPECT_TRUE(zantest::Exists(root.path() + "/ZANnet_102_progress.png"));
}

}  // namespace
