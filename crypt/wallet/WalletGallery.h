#pragma once
// Pictures of the four wallet dialogs as they open, for `zanpay gallery`.

namespace zan::crypt::wallet {

// Writes one PNG per dialog into `dir` and answers how many were written.
// The caller holds the cipher library's resources (its module guard).
int RenderGallery(const char* dir);

}  // namespace zan::crypt::wallet
