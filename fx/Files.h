#pragma once
// File operations the system uses, with the platform's answers (true on
// success). Writes that replace a file go through a temporary file beside it
// and a rename, so a crash never leaves a half-written file behind.

#include <optional>
#include <string>

#include "fx/CString.h"

namespace fx {

FX_API bool FileExists(const char* path);        // a regular file
FX_API bool DirectoryExists(const char* path);
FX_API bool CreateDirectory(const char* path);   // one level; false when it exists or fails
FX_API bool CreateDirectories(const char* path); // every missing level
FX_API bool DeleteFile(const char* path);
FX_API bool CopyFile(const char* from, const char* to, bool failIfExists);
FX_API bool MakeWritable(const char* path);      // clears the read-only state
FX_API std::optional<std::string> ReadFile(const char* path);
FX_API bool WriteFileAtomically(const char* path, std::string_view bytes);
// The same, but the file written has exactly `permissions` (e.g. 0600),
// whatever the old file's or the process's default: for files that must
// never be readable by others, not even for a moment.
FX_API bool WriteFileAtomically(const char* path, std::string_view bytes, unsigned permissions);
// Replaces `path` by `staged` (a file in the same folder) in one step.
FX_API bool ReplaceFile(const char* staged, const char* path);

}  // namespace fx
