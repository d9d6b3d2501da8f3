// The banner's browser view: a light rich-text view of one page fetched with
// an HTTP GET. It runs no scripts and fetches nothing else the page names
// (images, style sheets), so a page can only be looked at.

#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

#include <curl/curl.h>

#include <memory>
#include <string>

#include "fx/Codepage.h"
#include "fx/ui/BrowserView.h"
#include "fx/ui/WindowImpl.h"

namespace fx::ui {

namespace {

class BrowserWidget : public QTextBrowser {
public:
    explicit BrowserWidget(QWidget* parent) : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setTextInteractionFlags(Qt::NoTextInteraction);
    }
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Pages stay small; a banner that is not is cut off rather than read on.
constexpr size_t kMaxPage = 1 << 20;
constexpr long kTimeoutMs = 3000;

struct Fetch {
    std::string body;
    bool truncated = false;
};

size_t collect(char* data, size_t size, size_t count, void* user)
{
    auto* fetch = static_cast<Fetch*>(user);
    const size_t n = size * count;
    if (fetch->body.size() + n > kMaxPage) {
        fetch->truncated = true;
        return 0;  // stops the transfer
    }
    fetch->body.append(data, n);
    return n;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

// The page at url, or nothing when it cannot be fetched with status 200.
bool fetchPage(const std::string& url, std::string& body, std::string& contentType)
{
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return false;
    Fetch fetch;
    curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl.get(), CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, kTimeoutMs);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &fetch);
    const CURLcode rc = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    if ((rc != CURLE_OK && !fetch.truncated) || status != 200)
        return false;
    char* type = nullptr;
    curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_TYPE, &type);
    contentType = type ? type : "";
    body = std::move(fetch.body);
    return true;
}

bool validUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toUtf8() ==
           QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QString decodePage(const std::string& body, const std::string& contentType)
{
    const QString type = QString::fromStdString(contentType).toLower();
    const bool korean = type.contains(QLatin1String("euc-kr")) || type.contains(QLatin1String("cp949")) ||
                        type.contains(QLatin1String("ks_c_5601"));
    if (!korean && (type.contains(QLatin1String("utf-8")) || validUtf8(body)))
        return QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size()));
    // Pages of this system's servers are in the Korean code page.
    return QString::fromStdString(fx::Cp949ToUtf8(body));
}

}  // namespace

QWidget* MakeBrowserWidget(QWidget* parent) { return new BrowserWidget(parent); }

}  // namespace fx::ui

namespace fx {

void BrowserView::Navigate(const char* url)
{
    if (!m_window || m_window->Kind() != ControlKind::BrowserView)
        return;
    m_window->SetWindowText(url);
    auto* browser = qobject_cast<QTextBrowser*>(m_window->widget());
    if (!browser)
        return;
    browser->clear();
    const std::string address = url ? url : "";
    if (address.empty() || address == "about:blank")
        return;
    std::string body, contentType;
    if (!ui::fetchPage(address, body, contentType))
        return;
    const QString page = ui::decodePage(body, contentType);
    if (QString::fromStdString(contentType).startsWith(QLatin1String("text/plain")))
        browser->setPlainText(page);
    else
        browser->setHtml(page);
}

}  // namespace fx
