#pragma once
// What the progress window says about the file being fetched.

#include "fx/CString.h"

namespace zan::net {

struct ProgressCaption {
    CString text;
    bool showByteCounter = true;  // hidden while talking to a server program
};

// Chosen from the URL's last path segment: a program ("...cgi", "...jsp",
// any case) is "<segment> 와 통신중..."; otherwise the first known module name
// found in the segment names the module; anything else is the wallet's.
ProgressCaption CaptionForUrl(const char* url);

}  // namespace zan::net
