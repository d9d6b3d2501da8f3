#include "net/ProgressWindow.h"

namespace zannet {

std::unique_ptr<DownloadProgress> OpenProgressWindow(Window*, const Rect*) { return nullptr; }

}  // namespace zannet
