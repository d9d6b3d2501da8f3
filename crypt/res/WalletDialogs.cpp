/*
 * Defines the wallet's four dialog templates as constant tables: one to type an alias, one to
 * choose a saved alias from a drop-down list, one to set a new Wallet Password with its
 * confirmation, and one to enter the password or ask to change it. The style words at the top are
 * built once and shared by the controls. Ids that the dialog code uses come from WalletDialogs.h,
 * and plain labels take kNone, so none of those labels can be looked up by id. All four dialogs
 * use kDialog: a centred modal popup with a caption and a system menu.
 */
#include "crypt/res/WalletDialogs.h"

namespace zan::crypt::wallet::res {

namespace {
using fx::ControlKind;
using fx::ControlTemplate;
using namespace fx;

// DS_CENTER overrides the 0, 0 origin given in each template below.
constexpr unsigned kDialog = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
constexpr unsigned kChild = WS_CHILD | WS_VISIBLE;
constexpr unsigned kLabel = kChild;
// ES_AUTOHSCROLL lets the text scroll past the box's visible width, so a long alias or password is
// not cut at the edge.
constexpr unsigned kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
// Password boxes take the edit style and add ES_PASSWORD, so the typed characters show masked.
constexpr unsigned kPassword = kEdit | ES_PASSWORD;
// Enter activates the default button, and in every dialog here that is 확인 with IDC_OK.
constexpr unsigned kDefaultButton = kChild | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr unsigned kButton = kChild | WS_TABSTOP;
// This is the centred, sunken box that both password dialogs fill with the session's wallet owner
// in OnInitDialog.
constexpr unsigned kOwnerName = kChild | SS_CENTER | SS_SUNKEN;
// This id goes on controls that code never looks up, and several statics share it.
constexpr int kNone = -1;

// The edit box is listed first, so it is first in the tab order.
constexpr ControlTemplate kAliasInputControls[] = {
    {IDC_ALIAS, ControlKind::Edit, 67, 50, 66, 12, "", kEdit},
    {kNone, ControlKind::StaticText, 7, 7, 129, 8, "고객께서 입력하신 내용을 대표할 수 있는", kLabel},
    {kNone, ControlKind::StaticText, 7, 21, 129, 8, "\"대표이름(Alias)\"을 입력하시기 바랍니다.", kLabel},
    {IDC_INPUT_EXAMPLE, ControlKind::StaticText, 8, 36, 85, 8, "예) \"내 정보1\"", kLabel},
    {kNone, ControlKind::StaticText, 8, 52, 59, 8, "대표 이름(Alias) :", kLabel},
    {IDC_OK, ControlKind::PushButton, 17, 72, 45, 14, "확인", kDefaultButton},
    {IDC_CANCEL, ControlKind::PushButton, 80, 72, 45, 14, "취소", kButton},
};

// CBS_DROPDOWN lets the person type into the box as well as pick from the list. The height of 60
// is the extent of the opened list, not of the closed box.
constexpr ControlTemplate kAliasChoiceControls[] = {
    {IDC_ALIAS_LIST, ControlKind::ComboBox, 71, 48, 58, 60, "", kChild | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN},
    {kNone, ControlKind::StaticText, 9, 51, 59, 8, "대표 이름(Alias) :", kLabel},
    {kNone, ControlKind::StaticText, 8, 7, 121, 8, "고객께서 정보를 저장할 때 사용하셨던", kLabel},
    {kNone, ControlKind::StaticText, 8, 21, 129, 8, "\"대표이름(Alias)\"을 선택하시기 바랍니다.", kLabel},
    {IDC_CHOICE_EXAMPLE, ControlKind::StaticText, 9, 36, 57, 8, "예) \"내정보1\"", kLabel},
    {IDC_OK, ControlKind::PushButton, 20, 70, 45, 14, "확인", kDefaultButton},
    {IDC_CANCEL, ControlKind::PushButton, 79, 70, 45, 14, "취소", kButton},
};

// The literal ids 1033 to 1035, which are not named in WalletDialogs.h, mark the two explanatory
// lines and the length hint. IDC_PROMPT_FIRST and IDC_PROMPT_SECOND are the two lines that a
// custom prompt replaces.
constexpr ControlTemplate kPasswordSetControls[] = {
    {IDC_OWNER, ControlKind::StaticText, 13, 13, 73, 12, "", kOwnerName},
    {IDC_PROMPT_FIRST, ControlKind::StaticText, 88, 15, 76, 8, "님의 정보를 암호화저장", kLabel},
    {IDC_PROMPT_SECOND, ControlKind::StaticText, 13, 29, 147, 8, "하기 위하여 \"Wallet Password\"를 생성합니다.", kLabel},
    {1033, ControlKind::StaticText, 13, 43, 150, 8, "입력하신 \"Wallet Password\"는 자동입력시 사용", kLabel},
    {1034, ControlKind::StaticText, 13, 57, 153, 8, "되므로 유출되지 않도록 관리해 주시기 바랍니다.", kLabel},
    {kNone, ControlKind::GroupBox, 7, 69, 163, 62, "", kLabel},
    {kNone, ControlKind::StaticText, 14, 85, 59, 8, "Wallet Password :", kLabel},
    {IDC_PASSWORD, ControlKind::Edit, 78, 83, 85, 13, "", kPassword},
    {kNone, ControlKind::StaticText, 15, 103, 58, 8, "Password 확인   :", kLabel},
    {IDC_CONFIRMATION, ControlKind::Edit, 78, 101, 85, 13, "", kPassword},
    {1035, ControlKind::StaticText, 79, 119, 78, 8, "(영숫자 조합 4 ~ 20자리)", kLabel},
    {IDC_OK, ControlKind::PushButton, 31, 140, 50, 14, "확인", kDefaultButton},
    {IDC_CANCEL, ControlKind::PushButton, 96, 140, 50, 14, "취소", kButton},
};

// Three buttons share the bottom row. IDC_CHANGE, in the middle, ends the dialog with
// kChangeRequest instead of IDOK.
constexpr ControlTemplate kPasswordEntryControls[] = {
    {IDC_OWNER, ControlKind::StaticText, 12, 13, 70, 13, "", kOwnerName},
    {kNone, ControlKind::StaticText, 87, 16, 68, 8, "님의 정보를 읽어오기", kLabel},
    {kNone, ControlKind::StaticText, 11, 33, 135, 8, "위하여 \"Wallet Password\"를 입력합니다.", kLabel},
    {kNone, ControlKind::GroupBox, 7, 44, 157, 35, "", kLabel},
    {kNone, ControlKind::StaticText, 13, 60, 70, 8, "Wallet Password(&P) :", kLabel},
    {IDC_PASSWORD, ControlKind::Edit, 85, 58, 72, 12, "", kPassword},
    {IDC_OK, ControlKind::PushButton, 18, 86, 45, 14, "확인", kDefaultButton},
    {IDC_CHANGE, ControlKind::PushButton, 63, 86, 45, 14, "변경", kButton},
    {IDC_CANCEL, ControlKind::PushButton, 108, 86, 45, 14, "취소", kButton},
};
}  // namespace

// Each template pairs an IDD id with its control table; sizes are in dialog units.
const fx::DialogTemplate kAliasInputDialog = {
    IDD_ALIAS_INPUT, 0, 0, 143, 93, "ZANvel전자지갑 - 내정보저장하기", "굴림", 9, kDialog, kAliasInputControls,
};
const fx::DialogTemplate kPasswordSetDialog = {
    IDD_PASSWORD_SET, 0, 0, 177, 161, "ZANvel전자지갑 - Wallet Password", "굴림", 9, kDialog, kPasswordSetControls,
};
const fx::DialogTemplate kPasswordEntryDialog = {
    IDD_PASSWORD_ENTRY, 0, 0, 171, 107, "ZANvel전자지갑 - Wallet Password", "굴림", 9, kDialog, kPasswordEntryControls,
};
const fx::DialogTemplate kAliasChoiceDialog = {
    IDD_ALIAS_CHOICE, 0, 0, 143, 91, "ZANvel플러그인128 - 내정보가져오기", "굴림", 9, kDialog, kAliasChoiceControls,
};

}  // namespace zan::crypt::wallet::res
