#include "fx/ui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QThreadPool>

#include <cstdlib>

namespace fx {

namespace {

// The toolkit's pool keeps idle threads (image conversions run on them)
// until their expiry. They are ended when the process exits, before anything
// else inspects the process's threads at exit: since this layer is loaded by
// the first window, not at start, their thread-local blocks are dynamic ones,
// which the leak checker of the sanitizer builds misreads on live threads.
void endPooledThreads()
{
    if (QThreadPool* pool = QThreadPool::globalInstance())
        pool->waitForDone();
}

}  // namespace

void EnsureApplication()
{
    if (QCoreApplication::instance())
        return;
    // Nobody to see the windows: draw them offscreen rather than fail.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "zanvel";
    static char* argv[] = {name, nullptr};
    // Made once and never destroyed: at exit, Qt's own globals (made later,
    // so gone earlier) are needed by its destructor. The process ends it.
    static QApplication* const app = new QApplication(argc, argv);
    (void)app;
    std::atexit(endPooledThreads);
    // Windows come and go with single calls; the last one closing must not
    // end the modal loops that are still running.
    QApplication::setQuitOnLastWindowClosed(false);
}

bool IsHeadless()
{
    EnsureApplication();
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void PumpWaitingMessages()
{
    EnsureApplication();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}


}  // namespace fx

// The runtime core's fx::GetCursorPos asks here once this layer is loaded.
extern "C" FX_API bool ZanfxuiGetCursorPos(int* x, int* y)
{
    if (!QGuiApplication::instance())
        return false;
    const QPoint p = QCursor::pos();
    *x = p.x();
    *y = p.y();
    return true;
}
