#include "net/ToolkitFetch.h"

#include "fx/Files.h"
#include "net/Decompress.h"
#include "net/DownloadReport.h"
#include "net/HttpDownloader.h"
#include "net/ProgressWindow.h"
#include "net/TrustGate.h"

namespace zan::net {

CString ToolkitUrl(const char* moduleUrl)
{
    CString url(moduleUrl);
    return url.Left(url.ReverseFind('/') + 1) + "ZANcrypto10.dll.gz";
}

bool FetchToolkit(const char* moduleUrl, const CString& toolkitPath, Window* parent, const Rect* placement)
{
    const CString url = ToolkitUrl(moduleUrl);
    // The toolkit runs in the host's process like the module: it comes from
    // a trusted server or not at all.
    if (!AllowDownload(url))
        return false;
    CString target = toolkitPath + ".gz";
    HttpDownloader downloader;
    bool downloaded;
    {
        auto window = OpenProgressWindow(parent, placement);
        downloaded = downloader.Download(url, target, window.get());
    }
    if (!downloaded) {
        ReportDownloadFailure(downloader.ErrorCode());
        fx::DeleteFile(target);
        return false;
    }
    return UncompressFile(target);
}

}  // namespace zan::net
