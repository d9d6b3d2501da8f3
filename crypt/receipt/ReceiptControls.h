#pragma once
// Resource and control ids of the receipt dialog, shared by its template
// and by the code that fills it.

namespace zan::crypt::receipt::ids {

constexpr int kDialog = 130;
constexpr int kBackground = 131;
constexpr int kCancelIn = 132;
constexpr int kCancelOut = 134;
constexpr int kOkIn = 135;
constexpr int kOkOut = 136;
constexpr int kHandCursor = 138;
constexpr int kSeparator = 142;

constexpr int kOk = 1;
constexpr int kCancel = 2;

// Values and their labels, in the order of the rows.
constexpr int kGoods = 1000, kGoodsLabel = 1019;
constexpr int kAmount = 1001, kAmountLabel = 1020;
constexpr int kMethod = 1002, kMethodLabel = 1021;
constexpr int kComposite = 1017, kCompositeLabel = 1018;
constexpr int kCardKind = 1003, kCardKindLabel = 1011;
constexpr int kCardNumber = 1004, kCardNumberLabel = 1012;
constexpr int kExpiry = 1005, kExpiryLabel = 1013;
constexpr int kInstalment = 1006, kInstalmentLabel = 1014;
constexpr int kOcbAccumulate = 1007, kOcbAccumulateLabel = 1015;
constexpr int kOcbNumber = 1008, kOcbNumberLabel = 1016;

// The account-transfer notes.
constexpr int kNote1 = 1009, kNote2 = 1010, kNote3 = 1024;
constexpr int kSeparatorImage = 1025;

}  // namespace zan::crypt::receipt::ids
