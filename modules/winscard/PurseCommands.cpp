/*
 * Builds and reads the purse card's command and answer bytes for the terminal, and carries out
 * those commands on a Purse for the card. Both sides share the header, Lc and status layout
 * through the helpers in the unnamed namespace: putWord and word handle 32-bit big-endian numbers,
 * and dataOf checks a command's shape. RunCommand checks length and class, then dispatches on the
 * instruction byte; only a successful debit changes the purse and sets purseChanged. A debit also
 * needs the flag that a correct PIN verify sets in the same CardSession.
 */
#include "modules/winscard/PurseCommands.h"

namespace zan::purse {

namespace {

// Most significant byte first: 50000 (0x0000C350) becomes 00 00 C3 50.
void putWord(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

uint32_t word(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 |
           uint32_t(bytes[at + 3]);
}

void putStatus(Bytes& out, uint16_t status)
{
    out.push_back(uint8_t(status >> 8));
    out.push_back(uint8_t(status));
}

Bytes header(uint8_t instruction) { return {kClass, instruction, 0x00, 0x00}; }

// The data of a command of the expected data length, or nothing when the
// command is not shaped that way (no Lc, Lc not the length, bytes after it).
std::optional<std::span<const uint8_t>> dataOf(std::span<const uint8_t> command, size_t length)
{
    // A command without data must be exactly the four header bytes; a trailing Lc or Le byte makes
    // it the wrong length.
    if (length == 0)
        return command.size() == 4 ? std::optional(command.subspan(4)) : std::nullopt;
    // For the PIN, e.g., the command must be 9 bytes with byte 4 equal to 4.
    if (command.size() != 5 + length || command[4] != length)
        return std::nullopt;
    return command.subspan(5);
}

}  // namespace

Bytes StatusOnly(uint16_t status)
{
    Bytes out;
    putStatus(out, status);
    return out;
}

Bytes ReadPurseCommand() { return header(kReadPurse); }

std::optional<Bytes> VerifyPinCommand(std::string_view pin)
{
    if (!IsDigits(pin, kPinLength))
        return std::nullopt;
    Bytes out = header(kVerifyPin);
    out.push_back(uint8_t(pin.size()));
    out.insert(out.end(), pin.begin(), pin.end());
    return out;
}

Bytes DebitCommand(uint32_t amount, uint32_t counter)
{
    Bytes out = header(kDebit);
    out.push_back(8);
    putWord(out, amount);
    putWord(out, counter);
    return out;
}

uint16_t StatusOf(std::span<const uint8_t> answer)
{
    if (answer.size() < 2)
        return status::kNoAnswer;
    return uint16_t(answer[answer.size() - 2] << 8 | answer[answer.size() - 1]);
}

std::optional<PurseView> ParseReadPurse(std::span<const uint8_t> answer)
{
    // 16 id bytes, two words and the status make 26 bytes, kMaxAnswer.
    if (answer.size() != kIdLength + 8 + 2 || StatusOf(answer) != status::kOk)
        return std::nullopt;
    PurseView view;
    view.id.assign(answer.begin(), answer.begin() + kIdLength);
    if (!IsDigits(view.id, kIdLength))
        return std::nullopt;
    view.balance = word(answer, kIdLength);
    view.counter = word(answer, kIdLength + 4);
    return view;
}

std::optional<DebitDone> ParseDebit(std::span<const uint8_t> answer)
{
    if (answer.size() != 8 + 2 || StatusOf(answer) != status::kOk)
        return std::nullopt;
    return DebitDone{word(answer, 0), word(answer, 4)};
}

CardAnswer RunCommand(Purse& purse, CardSession& session, std::span<const uint8_t> command)
{
    if (command.size() < 4)
        return {StatusOnly(status::kWrongLength)};
    if (command[0] != kClass)
        return {StatusOnly(status::kUnknownClass)};
    switch (command[1]) {
    case kReadPurse: {
        if (!dataOf(command, 0))
            return {StatusOnly(status::kWrongLength)};
        Bytes out(purse.id.begin(), purse.id.end());
        putWord(out, purse.balance);
        putWord(out, purse.counter);
        putStatus(out, status::kOk);
        return {out};
    }
    case kVerifyPin: {
        auto data = dataOf(command, kPinLength);
        if (!data)
            return {StatusOnly(status::kWrongLength)};
        // Each verify overwrites the flag, so a wrong PIN also withdraws an earlier successful
        // one.
        session.pinVerified = std::string_view(reinterpret_cast<const char*>(data->data()), data->size()) == purse.pin;
        return {StatusOnly(session.pinVerified ? status::kOk : status::kWrongPin)};
    }
    case kDebit: {
        auto data = dataOf(command, 8);
        if (!data)
            return {StatusOnly(status::kWrongLength)};
        if (!session.pinVerified)
            return {StatusOnly(status::kPinRequired)};
        const uint32_t amount = word(*data, 0);
        const uint32_t counter = word(*data, 4);
        // The counter is checked before the amount, so a replayed debit reports 69 86 whatever it
        // asks. With the purse at counter 3, a debit naming 3 passes and leaves 4; the same bytes
        // sent again then fail. A counter at UINT32_MAX is refused because the increment would
        // wrap.
        if (counter != purse.counter || purse.counter == UINT32_MAX)
            return {StatusOnly(status::kStaleCounter)};
        if (amount == 0)
            return {StatusOnly(status::kBadAmount)};
        if (amount > purse.balance)
            return {StatusOnly(status::kShortBalance)};
        // E.g. balance 50000 and amount 12000: the answer is 00 00 94 70 (38000), 00 00 00 01
        // (counter 0 to 1), then 90 00.
        purse.balance -= amount;
        ++purse.counter;
        Bytes out;
        putWord(out, purse.balance);
        putWord(out, purse.counter);
        putStatus(out, status::kOk);
        return {out, true};
    }
    default:
        return {StatusOnly(status::kUnknownInstruction)};
    }
}

}  // namespace zan::purse
