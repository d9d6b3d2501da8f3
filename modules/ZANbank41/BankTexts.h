#pragma once
// The account transfer's texts, code page 949 bytes, shared by
// ZANbank41.dll and ZANbank.dll (whose own confirmation step has its texts
// in modules/ZANbank/FingerTexts.h).

namespace zan::bank::texts {

extern const char* const kCaption;  // ZANbank41.dll's caption of its boxes

// The banks offered when the request lists none ("name,code" joined by ":").
extern const char* const kDefaultBankList;

// Page labels.
extern const char* const kAccountTitle;
extern const char* const kBankLabel;
extern const char* const kAccountLabel;
extern const char* const kAccountPasswordLabel;
extern const char* const kAccountNote;
extern const char* const kBankingTitle;
extern const char* const kHolderPrefix;  // followed by the holder's name
extern const char* const kPcIdLabel;
extern const char* const kPcPasswordLabel;
extern const char* const kConfirmTitle;
extern const char* const kFromAccountPrefix;  // followed by bank and masked account
extern const char* const kAmountPrefix;       // followed by the grouped price
extern const char* const kTransferPasswordLabel;
extern const char* const kTransferPasswordNote;
extern const char* const kSendingTitle;
extern const char* const kSignPrefix;  // followed by the transfer signature

// Messages.
extern const char* const kNoBank;
extern const char* const kBadAccount;
extern const char* const kBadAccountPassword;
extern const char* const kWrongAccountPassword;
extern const char* const kNoSuchAccount;
extern const char* const kCheckRefused;
extern const char* const kServiceDown;
extern const char* const kBadPcId;
extern const char* const kBadPcPassword;
extern const char* const kBadTransferPassword;
extern const char* const kSignFailed;

}  // namespace zan::bank::texts
