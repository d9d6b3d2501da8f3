#include "net/ToolkitFetch.h"

#include "fx/Files.h"
#include "net/Decompress.h"
#include "net/DownloadReport.h"
#include "net/HttpDownloader.h"
#include "net/ProgressWindow.h"

namespace zannet {

CString ToolkitUrl(const char* moduleUrl)
{
    CString url(moduleUrl);
    return url.Left(url.ReverseFind('/') + 1) + "ZANcrypto10.dll.gz";
}

bool FetchToolkit(const char* moduleUrl, const CString& toolkitPath, Window* parent, const Rect* placement)
{
    CString target = toolkitPath + ".gz";
    HttpDownloader downloader;
    bool downloaded;
    {
        auto window = OpenProgressWindow(parent, placement);
        downloaded = downloader.Download(ToolkitUrl(moduleUrl), target, window.get());
    }
    if (!downloaded) {
        ReportDownloadFailure(downloader.ErrorCode());
        fx::DeleteFile(target);
        return false;
    }
    return UncompressFile(target);
}

}  // namespace zannet
