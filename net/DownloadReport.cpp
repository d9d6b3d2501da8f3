#include "net/DownloadReport.h"

#include "fx/CString.h"
#include "fx/MessageBox.h"

namespace zannet {

void ReportDownloadFailure(int errorCode)
{
    CString text;
    text.Format("필요한 화일을 다운로드하는 도중 에러가 발생하였습니다.[%d]\n\n다시 시도하기 바랍니다.", errorCode);
    fx::AfxMessageBox(text, fx::MB_OK);
}

}  // namespace zannet
