#pragma once
// The securities-account module's texts, code page 949.

namespace zan::securities::texts {

extern const char* const kCaption;
extern const char* const kTitle;
extern const char* const kAccountLabel;
extern const char* const kPasswordLabel;
extern const char* const kNote;
extern const char* const kBadAccount;
extern const char* const kBadPassword;

}  // namespace zan::securities::texts
