#pragma once
// The gate every download of GetFile passes before anything is requested:
// files are fetched only from servers on the machine's trust list.

#include "fx/CString.h"

namespace zan::net {

// True when `url` may be fetched. Otherwise shows the buyer why, naming the
// address, and answers false; nothing has been requested then.
bool AllowDownload(const CString& url);

// The address as the message shows it: control characters, blanks and bytes
// past ASCII in percent form, so that a page cannot write the message's own
// lines; cut with "..." past `limit` characters.
CString AddressForMessage(const CString& url, int limit = 256);

}  // namespace zan::net
