#pragma once
// The ISP module's page and its resource table.

#include "fx/Resources.h"

namespace zan::ispmodule::res {

inline constexpr int IDD_ISP = 3200;
inline constexpr int IDC_AMOUNT = 3201;      // static: the amount
inline constexpr int IDC_COMPANY = 3202;     // combo box: ISP card company
inline constexpr int IDC_PASSWORD = 3203;    // edit: ISP password
inline constexpr int IDC_INSTALMENT = 3204;  // combo box: instalment
inline constexpr int IDC_STATUS = 3205;      // static: what the service said, else empty

const fx::ModuleResources& Resources();

}  // namespace zan::ispmodule::res
