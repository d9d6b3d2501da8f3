#pragma once
// The message that tells the buyer a download failed.

namespace zannet {

void ReportDownloadFailure(int errorCode);

}  // namespace zannet
