#pragma once
// The small window that shows a packed file's download: dialog 102 drawn
// over its background picture, with its looping animation, the caption, the
// progress bar and the byte counter.

#include <cstdint>
#include <memory>

#include "fx/WinTypes.h"
#include "net/DownloadProgress.h"
#include "skin/SkinDialog.h"
#include "zan/Protocol.h"

namespace zan::net {

// Messages the download loop and the outside world send the window.
constexpr unsigned kSetPercentMessage = 1128;   // wParam: percentage
constexpr unsigned kSetCaptionMessage = 1129;   // lParam: the URL (const char*)
constexpr unsigned kSetTotalMessage = 1130;     // wParam: bytes expected
constexpr unsigned kSetCounterMessage = 1131;   // wParam: bytes so far, lParam: percentage
// zan::message::Cancel stops the download; the parent hears of the window
// through zan::message::Notify with zan::notify::DownloadWindow.

class ProgressDialog : public zan::skin::SkinDialog {
public:
    ProgressDialog();
    intptr_t WindowProc(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    bool Running() const { return m_running; }
    int64_t Total() const { return m_total; }

protected:
    bool OnInitDialog() override;

private:
    void stopAnimation();
    int64_t m_total = 0;
    bool m_running = true;
};

// A progress window for one download. `parent` (may be null) is told about
// it with zan::message::Notify; `placement` (may be null) puts its top-left corner
// at (left, bottom).
std::unique_ptr<DownloadProgress> OpenProgressWindow(Window* parent, const Rect* placement);

}  // namespace zan::net
