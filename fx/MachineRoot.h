#pragma once
// The directory that stands for the Windows machine: ZANVEL_ROOT, by default
// $XDG_DATA_HOME/zanvel (~/.local/share/zanvel). Paths use "/" wherever the
// original formed them with a backslash.

#include "fx/CString.h"

namespace fx {

FX_API CString MachineRoot();       // no trailing slash
FX_API CString WindowsDirectory();  // <root>/windows
FX_API CString SystemDirectory();   // <root>/windows/system32
FX_API CString TempPath();          // $TMPDIR or /tmp, with a trailing "/"
FX_API CString WalletOwnerName();   // the login user; empty gives "DefaultUser"

// The full path of the shared object that holds `address` (a function of the
// calling library), like asking the platform for a module's file name.
FX_API CString ModuleFileName(const void* address);
// The folder part of a path, without the last "/" and what follows.
FX_API CString DirectoryOf(const CString& path);

}  // namespace fx
