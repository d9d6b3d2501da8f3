#pragma once
// The card module's page and its resource table.

#include "fx/Resources.h"

namespace zan::cardmodule::res {

inline constexpr int IDD_CARD = 3100;
inline constexpr int IDC_AMOUNT = 3101;       // static: the amount the card pays
inline constexpr int IDC_COMPANY = 3102;      // combo box: card company
inline constexpr int IDC_NUMBER = 3103;       // edit: card number
inline constexpr int IDC_EXPIRY_MONTH = 3104; // edit: MM
inline constexpr int IDC_EXPIRY_YEAR = 3105;  // edit: YY
inline constexpr int IDC_INSTALMENT = 3106;   // combo box: instalment
inline constexpr int IDC_NOTE = 3107;         // static: the combined payment's note, else empty

const fx::ModuleResources& Resources();

}  // namespace zan::cardmodule::res
