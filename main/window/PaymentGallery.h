#pragma once
// Pictures of the payment window for `zanpay gallery`, drawn without a
// payment server: the window as set-up leaves it after an empty merchant
// information reply, the same window with a sample page in its host area,
// and the pages of each method module found in the system directory, step
// by step, as the window shows them.

namespace zan::main {

// Writes the PNG files into `dir`; answers how many were written.
int RenderPaymentGallery(const char* dir);

// Writes ZANmain_129_<module>_step<n>.png into `dir` for every page of the
// method module `file` (a module file name such as "ZANcd.dll", loaded from
// the system directory); answers how many were written, 0 for a file that
// is not a method module.
int RenderModuleGallery(const char* dir, const char* file);

}  // namespace zan::main
