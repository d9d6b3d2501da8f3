#pragma once
// Where downloads wait before they are installed:
// "<temp>ZANvel-<user id>/<file name>".

#include <sys/types.h>

#include "fx/CString.h"

namespace zan::net {

// The staging folder of the user this process runs as. Each user has a
// folder of their own, so that one user's folder never stands in the way of
// another's downloads in a shared temporary directory.
CString StagingFolder();
// The folder's name for the user `uid`.
CString StagingFolderFor(uid_t uid);
// The text after the last "/" of `path`, or all of it when it has none.
CString FileNamePart(const CString& path);
// Makes the staging folder (an existing one is fine) and keeps it private:
// a folder of ours is closed to everyone else (mode 0700), a folder someone
// else owns, a link or anything else that is not a folder is refused.
bool PrepareStagingFolder(const CString& folder);

}  // namespace zan::net
