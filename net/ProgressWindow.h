#pragma once
// The small skinned window that shows a packed file's download.

#include <memory>

#include "fx/WinTypes.h"
#include "net/DownloadProgress.h"

namespace zannet {

// A progress window for one download. `parent` (may be null) is told about
// it with message 2024; `placement` (may be null) puts its top-left corner
// at (left, bottom).
std::unique_ptr<DownloadProgress> OpenProgressWindow(Window* parent, const Rect* placement);

}  // namespace zannet
