// The banner's browser view: a page fetched with an HTTP GET from a server
// the test starts on 127.0.0.1; "about:blank", failures and non-200 answers
// leave it empty, and nothing the page names is fetched.

#include <gtest/gtest.h>

#include <QTextBrowser>

#include <string>

#include "Fixtures.h"
#include "FxuiUtf8Texts.h"
#include "TestServer.h"
#include "fx/ui/BrowserView.h"
#include "fx/ui/Dialog.h"

using namespace zantest;

namespace {

TEST(BrowserView, ShowsTheFetchedPageOnly)
{
    fx::ModuleGuard guard(TestModule());
    zantest::TestServer server;
    server.Serve("/banner.html", zantest::Reply::Ok("<html><body><b>Spring sale</b><img src=\"/pixel.png\"></body></html>")
                                     .Header("Content-Type", "text/html; charset=utf-8"));
    // In code page 949, as the system's servers send it.
    server.Serve("/korean.html", zantest::Reply::Ok(std::string("<p>") + kDiscount + "</p>")
                                     .Header("Content-Type", "text/html; charset=euc-kr"));
    server.Serve("/missing.html", zantest::Reply::Status(404, "<p>not here</p>"));
    auto hits = [&](const char* path) {
        int n = 0;
        for (const auto& request : server.Requests())
            n += request.path == path;
        return n;
    };
    Dialog dialog(kEveryKind);
    ASSERT_TRUE(dialog.Create());
    Window* banner = dialog.GetDlgItem(1024);
    auto* view = qobject_cast<QTextBrowser*>(banner->widget());
    ASSERT_NE(view, nullptr);

    fx::BrowserView(banner).Navigate(server.Url("/banner.html").c_str());
    EXPECT_EQ(view->toPlainText().trimmed().toStdString().rfind("Spring sale", 0), 0u);
    EXPECT_EQ(hits("/banner.html"), 1);
    EXPECT_EQ(hits("/pixel.png"), 0);
    EXPECT_EQ(banner->GetWindowText(), server.Url("/banner.html").c_str());

    fx::BrowserView(banner).Navigate(server.Url("/korean.html").c_str());
    EXPECT_EQ(view->toPlainText().trimmed(), QString::fromUtf8(utf8::kDiscount));

    const std::string unreachable = "http://127.0.0.1:1/none.html";
    for (const std::string& url : {std::string("about:blank"), std::string(), server.Url("/missing.html"), unreachable}) {
        fx::BrowserView(banner).Navigate(server.Url("/banner.html").c_str());
        fx::BrowserView(banner).Navigate(url.c_str());
        EXPECT_TRUE(view->toPlainText().isEmpty()) << url;
    }
}

}  // namespace
