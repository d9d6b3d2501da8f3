#include "net/Installer.h"

#include <stdio.h>

#include <cerrno>

#include "fx/Files.h"
#include "fx/MachineRoot.h"
#include "fx/MessageBox.h"
#include "net/Decompress.h"
#include "net/DownloadReport.h"
#include "net/HttpDownloader.h"
#include "net/ProgressWindow.h"
#include "net/Staging.h"
#include "net/TrustGate.h"
#include "net/ToolkitFetch.h"
#include "zan/Protocol.h"

namespace zan::net {

bool IsPlainFile(const CString& stagingPath)
{
    return stagingPath.Right(4) == ".tbl" || stagingPath.Right(5) == ".cert";
}

bool NeedsToolkit(const CString& fileName)
{
    for (const char* name :
         {zan::kCryptLibrary, zan::kFingerAccountModule, zan::kAccountModule, zan::kUnversionedIspModule})
        if (fileName == name)
            return true;
    return false;
}

namespace {

// Puts the staged file at the local path, replacing what is there. An
// unpacked file is already on disk in full, so where the staging folder and
// the local path share a file system a rename installs it without copying
// tens of megabytes once more. Anywhere else (and for a plain file, whose
// download was not flushed) it is copied beside the local path, flushed and
// renamed over it; the copy's failure is the one reported.
bool placeFile(const CString& staging, const CString& local, bool flushed)
{
    if (flushed && ::rename(staging, local) == 0)
        return true;
    return fx::CopyFile(staging, local, false);
}

}  // namespace

int InstallFile(const char* url, const char* localPath, Window* parent, const Rect* placement)
{
    const CString local(localPath);
    const CString folder = StagingFolder();
    const CString staging = folder + "/" + FileNamePart(local);
    const bool packed = !IsPlainFile(staging);
    // The caller's URL buffer is left as it is; the packed name is ours.
    CString fetchUrl = packed ? CString(url) + ".gz" : CString(url);
    CString target = packed ? staging + ".gz" : staging;

    // What is asked of the server is what must be trusted, before anything
    // is requested or made.
    if (!AllowDownload(fetchUrl))
        return 0;
    if (!PrepareStagingFolder(folder)) {
        ReportDownloadFailure(HttpDownloader::kCannotCreateFile);
        return 0;
    }
    HttpDownloader downloader;
    bool downloaded;
    {
        auto window = packed ? OpenProgressWindow(parent, placement) : nullptr;
        downloaded = downloader.Download(fetchUrl, target, window.get());
    }
    if (!downloaded) {
        ReportDownloadFailure(downloader.ErrorCode());
        return 0;
    }

    int result = 1;
    // A file that did not unpack is never copied over the installed one.
    if (packed && !UncompressFile(staging)) {
        result = 0;
    } else if (!placeFile(staging, local, packed)) {
        const int error = errno;
        CString text;
        text.Format("CopyFile ERROR in GetFile function.[%d]", error);
        fx::AfxMessageBox(text, fx::MB_OK);
        result = 0;
    }
    fx::DeleteFile(staging);

    if (NeedsToolkit(FileNamePart(local))) {
        CString toolkit = fx::SystemDirectory() + "/ZANcrypto10.dll";
        if (!fx::FileExists(toolkit) && !FetchToolkit(url, toolkit, parent, placement))
            result = 0;
    }
    return result;
}

}  // namespace zan::net
