#include "crypt/receipt/ReceiptFormats.h"

#include "crypt/receipt/ReceiptFixedTexts.h"

#include <cstring>
#include <string>
#include <vector>

namespace zan::crypt::receipt {

namespace {

// Lead bytes of the double-byte code page; the byte after one belongs to it.
bool IsLeadByte(char ch) { return static_cast<unsigned char>(ch) >= 0x81 && static_cast<unsigned char>(ch) != 0xFF; }

}  // namespace

CString WithThousands(const CString& text)
{
    const int length = text.GetLength();
    if (length < 4)
        return text;
    // Positions a comma may go before: not the second byte of a character.
    std::vector<bool> secondByte(size_t(length), false);
    for (int i = 0; i < length; ++i) {
        if (IsLeadByte(text[i]) && i + 1 < length) {
            secondByte[size_t(i) + 1] = true;
            ++i;
        }
    }
    std::string out;
    out.reserve(size_t(length) + size_t(length) / 3);
    for (int i = 0; i < length; ++i) {
        const int fromRight = length - i;
        if (i > 0 && fromRight % 3 == 0 && !secondByte[size_t(i)])
            out += ',';
        out += text[i];
    }
    return CString(out);
}

CString CurrencyWord(const CString& currency)
{
    if (currency == "WON")
        return texts::kWon;
    if (currency == "USD")
        return texts::kDollar;
    return currency;
}

CString MaskCardNumber(const CString& number)
{
    if (number.IsEmpty())
        return {};
    CString out;
    out.Format("%s-%s-XXXX-XXXX", number.Left(4).c_str(), number.Mid(4, 4).c_str());
    return out;
}

CString FormatPhoneNumber(const CString& number)
{
    const int length = number.GetLength();
    // The first three and the last four would overlap and repeat digits.
    if (length < 7)
        return number;
    CString out;
    out.Format("%s-%s-%s", number.Left(3).c_str(), number.Mid(3, length - 7).c_str(), number.Right(4).c_str());
    return out;
}

CString MaskAccountNumber(const CString& number)
{
    if (number.IsEmpty())
        return {};
    const int hidden = number.GetLength() > 5 ? number.GetLength() - 5 : 0;
    return CString('X', hidden) + "-" + number.Right(5);
}

CString CardIssuer(const CString& cardCode)
{
    for (const auto& entry : texts::kIssuers) {
        if (cardCode == entry.code)
            return entry.name;
    }
    return {};
}

CString BankName(const CString& bankList, const CString& bankCode)
{
    const int at = bankList.Find(bankCode.c_str());
    if (at <= 0)
        return {};
    // The byte just before the code separates it from the name.
    const int nameEnd = at - 1;
    int nameStart = 0;
    for (int i = at - 1; i >= 0; --i) {
        if (bankList[i] == ':') {
            nameStart = i + 1;
            break;
        }
    }
    return bankList.Mid(nameStart, nameEnd - nameStart);
}

CString ModuleValue(const CString& data, const char* key)
{
    // Only a whole key counts: "hnumber" must not be found inside
    // "authnumber", which the phone module writes beside it.
    const std::string_view text = data.view();
    const size_t keyLength = std::strlen(key);
    if (keyLength == 0)
        return {};
    for (size_t at = text.find(key); at != std::string_view::npos; at = text.find(key, at + 1)) {
        const bool startsPair = at == 0 || text[at - 1] == '&';
        const size_t afterKey = at + keyLength;
        if (startsPair && afterKey < text.size() && text[afterKey] == '=') {
            const size_t valueStart = afterKey + 1;
            const size_t valueEnd = text.find('&', valueStart);
            return CString(text.substr(valueStart, valueEnd == std::string_view::npos ? std::string_view::npos
                                                                                      : valueEnd - valueStart));
        }
    }
    return {};
}

}  // namespace zan::crypt::receipt
