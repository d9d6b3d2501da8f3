#pragma once
// Unpacks a downloaded gzip file beside itself.

#include "fx/CString.h"

namespace zan::net {

// `path` names either the packed file ("x.gz", giving "x") or the plain file
// ("x", read from "x.gz"). The plain file appears whole or not at all: it is
// written beside its final name, flushed to disk and renamed into place when
// every step succeeded, so an existing file there is only replaced by a
// complete one.
// Only gzip is unpacked, to at most CurrentLimits().unpackedBytes: other
// content, or more than that, fails as a failed read and leaves no plain file.
// Once unpacking started, the packed file is deleted whatever the outcome.
// A failing step shows its "UNCOMPRESS FAILED." message and answers false.
bool UncompressFile(const CString& path);

}  // namespace zan::net
