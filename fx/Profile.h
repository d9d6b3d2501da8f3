#pragma once
// Profile-string files (sections of key=value lines) with the semantics the
// system relies on: sections and keys match ignoring the case of single-byte
// letters (a double-byte code page 949 character matches only itself), blanks
// around names and values are dropped (names are also written without them),
// a value is cut to fit the buffer (size - 1 bytes), writing creates the file
// and the section, and every other line of the file is kept as it was. Writes
// replace the file atomically; a file that exists but cannot be read is never
// replaced.

#include <string>
#include <vector>

#include "fx/CString.h"

namespace fx {

// Copies the value (or `defaultValue`, trailing blanks dropped) into `buffer`
// and answers the number of bytes copied without the NUL. A null `section`
// lists the section names, a null `key` the keys of `section`, each ended by a
// NUL with one more NUL after the last (cut lists answer size - 2).
FX_API int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                   char* buffer, int size, const char* path);

// Writes one key. A null `value` removes the key; a null `key` removes the
// whole section. Answers false, and leaves the file as it was, when the file
// cannot be written or exists but cannot be read.
FX_API bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                                      const char* path);

// Convenience forms used by the code of the system itself.
FX_API CString ReadProfileString(const char* section, const char* key, const char* defaultValue,
                                 const char* path, int size = 4096);
FX_API std::vector<CString> ProfileSectionNames(const char* path);

}  // namespace fx
