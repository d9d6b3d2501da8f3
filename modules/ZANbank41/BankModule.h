#pragma once
// The account transfer as one module of four pages, shared by ZANbank41.dll
// and ZANbank.dll. They differ in their file name, their template ids and
// how the buyer confirms the transfer on the third page (BankVariant).
//
//   step 0  bank, account number, account password; Next asks the bank
//           service (/service/bank/check) and goes on only when it accepts
//   step 1  internet-banking id and password
//   step 2  the transfer's summary and its confirmation secret; the page
//           tells the window it is the last (OK replaces Next), OK signs the
//           transfer and fills the payment
//   step 3  what is sent; the page tells the window the method is finished
//
// Template ids are the variant's base plus the step; control ids the base
// plus the offsets in `control` (modules/README.md lists them).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BankRules.h"
#include "fx/Resources.h"
#include "fx/WinTypes.h"
#include "fx/ui/DialogTemplate.h"
#include "modules/kit/Page.h"
#include "zan/Records.h"

namespace zan::bank {

namespace control {
inline constexpr int kTitle = 5;  // every page's title line
inline constexpr int kBank = 10, kAccount = 11, kAccountPassword = 12, kAccountNote = 13;
inline constexpr int kHolder = 20, kPcId = 21, kPcPassword = 22;
inline constexpr int kFromAccount = 30, kAmount = 31, kSecret = 32, kSecretNote = 33;
inline constexpr int kSummary = 40, kSignature = 41;
}  // namespace control

// How the buyer confirms the transfer on the third page.
struct Confirmation {
    const char* title;
    const char* label;
    const char* note;
    const char* refusal;                 // told when `valid` refuses the secret
    bool (*valid)(std::string_view secret);
    const char* kind;                    // "authtype=" of the payment data
};

struct BankVariant {
    const char* fileName;  // e.g. "ZANbank41.dll"
    int templateBase;      // the page of step s is template templateBase + s
    const char* caption;   // the caption of the module's boxes
    Confirmation confirmation;
};

// The plain payment data the module leaves in "encrypted" (the cipher step
// puts "rbankcode=43&" in front of it for every bank but 39, which travels
// in the direct form built from the fields instead).
std::string AccountPaymentData(const PaySession& session, const char* kind);

class BankModule {
public:
    explicit BankModule(const BankVariant& variant);
    BankModule(const BankModule&) = delete;
    BankModule& operator=(const BankModule&) = delete;

    // The module's LoadDLL.
    intptr_t Load(Window* window, Window* hostArea, PaySession* session, int step);

    const BankVariant& Variant() const { return m_variant; }
    int Id(int offset) const { return m_variant.templateBase + offset; }
    // The banks offered on the first page, and the holder the service named.
    const std::vector<Bank>& Banks() const { return m_banks; }
    std::string BankName(std::string_view code) const;
    void SetHolder(std::string holder) { m_holder = std::move(holder); }
    const std::string& Holder() const { return m_holder; }

private:
    BankVariant m_variant;
    std::vector<std::vector<fx::ControlTemplate>> m_controls;
    std::vector<fx::DialogTemplate> m_templates;
    std::vector<const fx::DialogTemplate*> m_templatePointers;
    fx::ModuleResources m_resources;
    std::vector<Bank> m_banks;
    std::string m_holder;
    modkit::PageSlot m_page;
};

}  // namespace zan::bank
