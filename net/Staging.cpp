#include "net/Staging.h"

#include <sys/stat.h>
#include <unistd.h>

#include "fx/MachineRoot.h"

namespace zannet {

CString StagingFolder() { return fx::TempPath() + "ZANvel"; }

CString FileNamePart(const CString& path)
{
    int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool PrepareStagingFolder(const CString& folder)
{
    ::mkdir(folder, 0700);
    struct stat st;
    return ::lstat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace zannet
