/*
 * Collects the numeric ids that both the templates and the dialog classes use, so that one name
 * stands for one control on both sides, and declares the four templates.
 */
#pragma once
// The wallet's four dialog templates and the ids their code addresses.

#include "fx/Export.h"
#include "fx/ui/DialogTemplate.h"

namespace zan::crypt::wallet::res {

constexpr int IDD_ALIAS_INPUT = 102;
constexpr int IDD_PASSWORD_SET = 103;
constexpr int IDD_PASSWORD_ENTRY = 104;
constexpr int IDD_ALIAS_CHOICE = 105;
constexpr int IDI_WALLET = 129;

// Control ids start from 1003. IDC_OK, IDC_CANCEL, IDC_OWNER and IDC_PASSWORD are reused across
// dialogs wherever a control has the same role.
constexpr int IDC_OK = 1003;
constexpr int IDC_CANCEL = 1004;
constexpr int IDC_CHANGE = 1005;
constexpr int IDC_CHOICE_EXAMPLE = 1009;
constexpr int IDC_INPUT_EXAMPLE = 1020;
constexpr int IDC_ALIAS = 1021;
constexpr int IDC_ALIAS_LIST = 1025;
constexpr int IDC_OWNER = 1027;
constexpr int IDC_PASSWORD = 1028;
constexpr int IDC_CONFIRMATION = 1029;
constexpr int IDC_PROMPT_FIRST = 1031;
constexpr int IDC_PROMPT_SECOND = 1032;

extern const fx::DialogTemplate kAliasInputDialog;
extern const fx::DialogTemplate kPasswordSetDialog;
extern const fx::DialogTemplate kPasswordEntryDialog;
extern const fx::DialogTemplate kAliasChoiceDialog;

}  // namespace zan::crypt::wallet::res
