#pragma once
// The message that tells the buyer a download failed.

namespace zan::net {

void ReportDownloadFailure(int errorCode);

}  // namespace zan::net
