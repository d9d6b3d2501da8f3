#include "net/ProgressWindow.h"

#include <time.h>

#include "fx/ui/Animation.h"
#include "fx/ui/Application.h"
#include "fx/ui/ProgressBar.h"
#include "net/NetTexts.h"
#include "net/ProgressCaption.h"
#include "net/res/Resources.h"

namespace zan::net {

namespace {

int64_t nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Painting is what costs: the bar and the counter move at most this often,
// plus once at the end, so a large file is not slowed by its own progress.
constexpr int64_t kRepaintIntervalMs = 30;

class ProgressWindow : public DownloadProgress {
public:
    ProgressWindow(Window* parent, const Rect* placement) : m_parent(parent), m_placement(placement) {}

    void Open() override
    {
        fx::EnsureApplication();
        if (!m_dialog.Create())
            return;
        if (m_placement) {
            Rect size = m_dialog.GetWindowRect();
            m_dialog.MoveWindow(m_placement->left, m_placement->bottom, size.width(), size.height());
        }
        m_dialog.ShowWindow(fx::SW_SHOW);
        fx::PumpWaitingMessages();
        if (m_parent)
            fx::SendMessage(m_parent, zan::message::Notify, zan::notify::DownloadWindow,
                            reinterpret_cast<intptr_t>(&m_dialog));
    }
    void SetTotal(int64_t total) override { fx::PostMessage(&m_dialog, kSetTotalMessage, uintptr_t(total), 0); }
    void SetCaptionFrom(const char* url) override
    {
        // Sent, not posted: the URL text belongs to the caller's frame.
        fx::SendMessage(&m_dialog, kSetCaptionMessage, 0, reinterpret_cast<intptr_t>(url));
    }
    void SetProgress(int64_t done, int percent) override
    {
        int64_t now = nowMs();
        if (done != m_dialog.Total() && now - m_lastPaint < kRepaintIntervalMs)
            return;
        m_lastPaint = now;
        fx::PostMessage(&m_dialog, kSetPercentMessage, uintptr_t(percent), 0);
        fx::PostMessage(&m_dialog, kSetCounterMessage, uintptr_t(done), percent);
    }
    void Close() override { fx::SendMessage(&m_dialog, fx::WM_CLOSE); }
    bool Running() const override { return m_dialog.Running(); }
    void PumpMessages() override { fx::PumpWaitingMessages(); }

private:
    ProgressDialog m_dialog;
    Window* m_parent;
    const Rect* m_placement;
    int64_t m_lastPaint = 0;
};

}  // namespace

ProgressDialog::ProgressDialog() : zan::skin::SkinDialog(kProgressDialog, nullptr) {}

bool ProgressDialog::OnInitDialog()
{
    zan::skin::SkinDialog::OnInitDialog();
    // Centred at its own size: the picture is drawn for the template's size,
    // so whatever the font makes of the dialog units, nothing is stretched.
    // Where the font makes the dialog a pixel or two larger than the picture,
    // the erase around it continues the picture's frame instead of showing
    // the system's face colour beside it.
    if (SetBackground(kProgressBackground, zan::skin::kDrawCenter)) {
        const QImage& picture = Background().Image();
        const QRgb edge = picture.pixel(picture.width() - 1, picture.height() / 2);
        SetBackgroundColor(fx::RGB(qRed(edge), qGreen(edge), qBlue(edge)));
    }
    SetDlgItemText(kCaptionControl, texts::kDownloading);
    for (int id : {kCaptionControl, kByteCounterControl})
        if (Window* text = GetDlgItem(id))
            text->SetTextColor(0);
    fx::ProgressBar bar(GetDlgItem(kProgressBarControl));
    bar.SetRange(0, 100);
    bar.SetPos(1);
    if (fx::Animation animation(GetDlgItem(kAnimationControl)); animation.Open(kProgressAnimation))
        animation.Play();
    return true;
}

void ProgressDialog::stopAnimation()
{
    fx::Animation animation(GetDlgItem(kAnimationControl));
    animation.Stop();
    animation.Close();
}

intptr_t ProgressDialog::WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    switch (message) {
    case kSetPercentMessage:
        if (Window* bar = GetDlgItem(kProgressBarControl)) {
            bar->Invalidate();
            fx::ProgressBar(bar).SetPos(int(wParam));
        }
        return 0;
    case kSetCaptionMessage: {
        ProgressCaption caption = CaptionForUrl(reinterpret_cast<const char*>(lParam));
        SetDlgItemText(kCaptionControl, caption.text);
        if (Window* counter = GetDlgItem(kByteCounterControl))
            counter->ShowWindow(caption.showByteCounter ? fx::SW_SHOW : fx::SW_HIDE);
        if (Window* text = GetDlgItem(kCaptionControl))
            text->Invalidate();
        return 0;
    }
    case kSetTotalMessage:
        m_total = int64_t(wParam);
        return 0;
    case kSetCounterMessage: {
        CString text;
        text.Format(texts::kBytesDownloaded, static_cast<long long>(wParam), static_cast<long long>(m_total),
                    int(lParam));
        SetDlgItemText(kByteCounterControl, text);
        if (Window* counter = GetDlgItem(kByteCounterControl))
            counter->Invalidate();
        return 0;
    }
    case zan::message::Cancel:
        stopAnimation();
        DestroyWindow();
        m_running = false;
        return 0;
    case fx::WM_CLOSE:
        stopAnimation();
        return zan::skin::SkinDialog::WindowProc(message, wParam, lParam);
    default:
        return zan::skin::SkinDialog::WindowProc(message, wParam, lParam);
    }
}

std::unique_ptr<DownloadProgress> OpenProgressWindow(Window* parent, const Rect* placement)
{
    return std::make_unique<ProgressWindow>(parent, placement);
}

}  // namespace zan::net
