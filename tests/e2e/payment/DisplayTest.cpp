// The card payment of PaymentTest once more, on a real X display: an Xvfb
// server started by the test, zanpay on the xcb platform. When the buyer has
// pressed OK, the cipher library asks the payment server for its
// certificate; the server holds that reply while the test takes a picture of
// the whole display from the X server itself (what a person would see), then
// lets the payment finish. The picture is kept in the test's output folder.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <set>
#include <string>

#include "PaymentRig.h"

namespace zantest {
namespace {

using namespace std::chrono_literals;

// An Xvfb server on a display it picks itself (-displayfd), stopped with
// the object. Display() is empty when it could not start.
class Xvfb {
public:
    Xvfb()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-br", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number once it accepts clients; a failed
        // start closes the pipe instead.
        pollfd ready{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (m_pid > 0 && ::poll(&ready, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close(fds[0]);
        if (!number.empty())
            m_display = ":" + number;
    }
    ~Xvfb()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    const std::string& Display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// The bounding box of the pixels that are not the black root window.
QRect Drawn(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0)
                box |= QRect(x, y, 1, 1);
    return box;
}

TEST(CardPaymentOnDisplay, PaysWithThePictureOfTheWindow)
{
    Xvfb xvfb;
    if (xvfb.Display().empty())
        GTEST_SKIP() << "Xvfb could not start";

    // Outlive the server and its handler.
    std::promise<void> asked, grabbed;
    std::future<void> askedFuture = asked.get_future();
    std::shared_future<void> grabbedFuture = grabbed.get_future().share();
    std::atomic<bool> first{true};

    PaymentRig rig;
    ASSERT_EQ(rig.installStatus, 0) << rig.installOutput;
    ASSERT_EQ(rig.trustStatus, 0) << rig.trustOutput;
    rig.InstallCardModule();
    rig.TellModule(std::string("fill=card\ndata=") + kCardData + "\n");

    const std::string certificate = rig.serverKey.CertificatePem();
    rig.server.Handle(kCertPath, [&asked, &first, certificate, grabbedFuture](const zantest::Request&) {
        if (first.exchange(false)) {
            asked.set_value();
            grabbedFuture.wait_for(60s);  // never longer, whatever the test does
        }
        return zantest::Reply::Ok(certificate);
    });

    ZanpayProcess zanpay = rig.StartPay(rig.Script({}, {"paymethod", "encrypted", "sessionkey"}),
                                        "dialog 3001 set 3003=4111 click 3004\ndialog 129 click 1000\n",
                                        {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", xvfb.Display()}});
    ASSERT_TRUE(zanpay.Started());
    bool held = false;
    for (auto until = std::chrono::steady_clock::now() + 60s; std::chrono::steady_clock::now() < until;) {
        if (askedFuture.wait_for(50ms) == std::future_status::ready) {
            held = true;
            break;
        }
        if (zanpay.Ended())
            break;
    }

    QImage picture;
    if (held) {
        ::setenv("DISPLAY", xvfb.Display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("XDG_RUNTIME_DIR", (rig.root.path() + "/run").c_str(), 1);
        int argc = 1;
        char name[] = "e2e_payment_display_tests";
        char* argv[] = {name, nullptr};
        QGuiApplication app(argc, argv);
        picture = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    }
    grabbed.set_value();
    const ZanpayResult r = zanpay.Wait();
    ASSERT_TRUE(held) << "the payment never asked for the certificate\n" << r.err;

    const std::string dir = zantest::TempMachineRoot::buildOutputDir() + "/test-output/e2e_payment_display_tests";
    std::filesystem::create_directories(dir);
    const std::string file = dir + "/payment-window-on-x.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "PNG"));
    std::printf("picture of the display: %s\n", file.c_str());
    RecordProperty("picture", file);

    // The same payment as without a display.
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.out.size(), 5u);
    const size_t n = r.out.size();
    EXPECT_EQ(ReplyText(r.out[n - 5]), "SUCCESS") << r.err;
    EXPECT_EQ(ReplyText(r.out[n - 4]), "Card");
    auto opened = rig.Open(ReplyText(r.out[n - 3]).value_or(""), ReplyText(r.out[n - 2]).value_or(""));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->data, kCardData);

    // The window is on the display: a drawn area of its size, in many colours.
    const QRect box = Drawn(picture);
    EXPECT_GE(box.width(), 388) << "drawn: " << box.width() << "x" << box.height();
    EXPECT_GE(box.height(), 351) << "drawn: " << box.width() << "x" << box.height();
    EXPECT_LT(box.width(), picture.width()) << "nothing but the window is drawn";
    std::set<QRgb> colours;
    for (int y = box.top(); y <= box.bottom(); y += 2)
        for (int x = box.left(); x <= box.right(); x += 2)
            colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 50u) << "a window drawn in a handful of colours is not drawn";
}

}  // namespace
}  // namespace zantest
