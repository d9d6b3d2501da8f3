#pragma once
// Modal message boxes with the platform's button sets, icons and answers.

#include "fx/CString.h"
#include "fx/WinTypes.h"

namespace fx {

// A box with a caption of its own.
FX_API int MessageBox(Window* owner, const char* text, const char* caption, unsigned style = MB_OK);
// A box under the application's caption (no caption of its own).
FX_API int AfxMessageBox(const char* text, unsigned style = MB_OK);

}  // namespace fx
