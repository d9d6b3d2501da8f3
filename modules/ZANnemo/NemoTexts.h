#pragma once
// The Nemo module's texts, code page 949.

namespace zan::nemo::texts {

extern const char* const kCaption;
extern const char* const kLoginTitle;
extern const char* const kIdLabel;
extern const char* const kPasswordLabel;
extern const char* const kLoginNote;
extern const char* const kConfirmTitle;
extern const char* const kIdPrefix;      // followed by the formatted Nemo id
extern const char* const kAmountPrefix;  // followed by the amount in won
extern const char* const kAgree;

extern const char* const kBadId;
extern const char* const kBadPassword;
extern const char* const kNotAgreed;

}  // namespace zan::nemo::texts
