#pragma once
// What the download loop tells the window that shows its progress. The
// progress window implements it; a silent download passes none.

#include <cstdint>

namespace zan::net {

class DownloadProgress {
public:
    virtual ~DownloadProgress() = default;
    // Creates and shows the window, lets waiting messages through and tells
    // the caller's parent window about it.
    virtual void Open() = 0;
    virtual void SetTotal(int64_t total) = 0;          // the bytes expected
    virtual void SetCaptionFrom(const char* url) = 0;  // the caption table's choice for the URL
    virtual void SetProgress(int64_t done, int percent) = 0;
    virtual void Close() = 0;
    // False once someone outside asked the download to stop.
    virtual bool Running() const = 0;
    // Lets the thread's waiting messages through (the caller's windows stay alive).
    virtual void PumpMessages() = 0;
};

}  // namespace zan::net
