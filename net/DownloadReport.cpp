/*
 * Formats the download-failure text with its error code and shows it with an OK button.
 */
#include "net/DownloadReport.h"

#include "fx/CString.h"
#include "fx/MessageBox.h"
#include "net/NetTexts.h"

namespace zan::net {

void ReportDownloadFailure(int errorCode)
{
    CString text;
    text.Format(texts::kDownloadFailed, errorCode);
    fx::AfxMessageBox(text, fx::MB_OK);
}

}  // namespace zan::net
