#pragma once
// Where downloads wait before they are installed: "<temp>ZANvel/<file name>".

#include "fx/CString.h"

namespace zannet {

CString StagingFolder();
// The text after the last "/" of `path`, or all of it when it has none.
CString FileNamePart(const CString& path);
// Makes the staging folder (an existing one is fine). It is private to the
// user: a folder someone else owns, or a link, is refused.
bool PrepareStagingFolder(const CString& folder);

}  // namespace zannet
