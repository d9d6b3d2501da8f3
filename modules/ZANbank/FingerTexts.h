#pragma once
// The texts of the fingerprint confirmation of ZANbank.dll, code page 949.

namespace zan::bank::finger::texts {

extern const char* const kCaption;
extern const char* const kTitle;
extern const char* const kLabel;
extern const char* const kNote;
extern const char* const kBadCode;

}  // namespace zan::bank::finger::texts
