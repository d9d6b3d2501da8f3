#pragma once
// Pictures of the payment window for `zanpay gallery`, drawn without a
// payment server or a module: the window as set-up leaves it after an empty
// merchant information reply, and the same window with a sample page in its
// host area.

namespace zan::main {

// Writes the PNG files into `dir`; answers how many were written.
int RenderPaymentGallery(const char* dir);

}  // namespace zan::main
