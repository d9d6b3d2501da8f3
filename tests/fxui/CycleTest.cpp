// Libraries are loaded and released around single calls: nothing a library
// made (windows, timers, queued messages, connections) may outlive its
// release. Loading and releasing one many times in a process, and running
// the event loop after each release, catches what would crash the host later.

#include <gtest/gtest.h>

#include "Fixtures.h"
#include "TempMachineRoot.h"
#include "UiObserver.h"
#include "fx/Library.h"
#include "fx/ui/Application.h"
#include "fx/ui/Dialog.h"
#include "zan/Protocol.h"

using namespace zantest;

namespace {

class Host : public Dialog {
public:
    Host() : Dialog(kEveryKind) {}
    int notices = 0;
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override
    {
        if (message == zan::message::Notify && wParam == zan::notify::DownloadWindow)
            ++notices;
        return Dialog::WindowProc(message, wParam, lParam);
    }
};

TEST(LoadRelease, NothingOutlivesTheLibrarysRelease)
{
    fx::ModuleGuard guard(TestModule());
    zantest::UiObserver observer;
    observer.letUnscriptedRun(true);  // the library's modal run ends on its own timer
    Host host;
    ASSERT_TRUE(host.Create());
    const int live = Window::LiveCount();
    const std::string path = zantest::TempMachineRoot::buildOutputDir() + "/testlibs/ui_cycle/ui_cycle.dll";
    for (int round = 0; round < 40; ++round) {
        fx::Library library = fx::Library::Load(path.c_str());
        ASSERT_TRUE(library.IsLoaded()) << library.ErrorText().c_str();
        auto run = library.Function<int (*)(Window*)>("RunWindows");
        ASSERT_NE(run, nullptr);
        const int handled = run(&host);
        EXPECT_GT(handled, 5) << round;
        library.Release();
        // Anything left pointing into the released code would run here.
        fx::PumpWaitingMessages();
        fx::PumpWaitingMessages();
        ASSERT_EQ(Window::LiveCount(), live) << round;
        ASSERT_EQ(host.notices, round + 1);
        ASSERT_STREQ(fx::CurrentModule()->name, "fxtest.dll");
    }
    EXPECT_EQ(observer.openedDialogs().size(), 40u);
}

}  // namespace
