#include "net/Staging.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fx/MachineRoot.h"

namespace zan::net {

CString StagingFolderFor(uid_t uid)
{
    CString folder;
    folder.Format("%sZANvel-%lu", fx::TempPath().c_str(), static_cast<unsigned long>(uid));
    return folder;
}

CString StagingFolder() { return StagingFolderFor(::geteuid()); }

CString FileNamePart(const CString& path)
{
    int slash = path.ReverseFind('/');
    return slash < 0 ? path : path.Mid(slash + 1);
}

bool PrepareStagingFolder(const CString& folder)
{
    ::mkdir(folder, 0700);
    // Opened without following a link, so the checks and the mode below
    // concern the very folder the downloads will go to.
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    bool ours = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    // A folder of ours that others may enter (made by hand, or by an older
    // version under another umask) is closed again.
    if (ours && (st.st_mode & 077) != 0)
        ours = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ours;
}

}  // namespace zan::net
