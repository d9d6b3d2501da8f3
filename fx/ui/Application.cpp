#include "fx/ui/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>


namespace fx {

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
