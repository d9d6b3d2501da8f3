// The card's commands: each row runs a sequence of commands on one
// connection and checks every status word and the purse left behind.

#include <gtest/gtest.h>

#include "modules/winscard/PurseCommands.h"

namespace {

using namespace zan::purse;

const Purse kStart{"8201000012345678", 10000, 3, "1234"};

// The optional is dereferenced without a check, so only four-digit PINs may be passed here; the
// codec test below shows VerifyPinCommand gives nullopt for any other text.
Bytes Pin(const char* pin) { return *VerifyPinCommand(pin); }

// statuses holds one expected status word per command, in the same order, and after is the whole
// purse expected once the last command has run.
struct CommandCase {
    const char* name;
    std::vector<Bytes> commands;
    std::vector<uint16_t> statuses;  // one per command
    Purse after;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

std::vector<CommandCase> CommandCases()
{
    // A debit of 1000 from kStart: 10000 - 1000 = 9000, and the counter moves from 3 to 4.
    Purse debited = kStart;
    debited.balance = 9000;
    debited.counter = 4;
    // Taking the whole 10000 is allowed and still moves the counter from 3 to 4, as a partial
    // debit does.
    Purse emptied = kStart;
    emptied.balance = 0;
    emptied.counter = 4;
    // Every debit row passes counter 3 to match kStart, except StaleCounter. The raw rows are
    // built by hand: ReadWithData gives a read an Lc of 1, PinOfWrongLength sends three digits,
    // DebitLcDisagrees announces 8 data bytes but carries 7, and TooShort stops before P1 and P2.
    return {
        {"ReadChangesNothing", {ReadPurseCommand()}, {status::kOk}, kStart},
        {"DebitAfterPin", {Pin("1234"), DebitCommand(1000, 3)}, {status::kOk, status::kOk}, debited},
        {"DebitOfTheWholeBalance", {Pin("1234"), DebitCommand(10000, 3)}, {status::kOk, status::kOk}, emptied},
        {"DebitWithoutPin", {DebitCommand(1000, 3)}, {status::kPinRequired}, kStart},
        {"DebitAfterWrongPin", {Pin("1243"), DebitCommand(1000, 3)}, {status::kWrongPin, status::kPinRequired}, kStart},
        {"WrongPinForgetsARightOne", {Pin("1234"), Pin("0000"), DebitCommand(1000, 3)},
         {status::kOk, status::kWrongPin, status::kPinRequired}, kStart},
        {"ShortBalance", {Pin("1234"), DebitCommand(10001, 3)}, {status::kOk, status::kShortBalance}, kStart},
        {"AmountZero", {Pin("1234"), DebitCommand(0, 3)}, {status::kOk, status::kBadAmount}, kStart},
        {"StaleCounter", {Pin("1234"), DebitCommand(1000, 2)}, {status::kOk, status::kStaleCounter}, kStart},
        {"SameDebitTwiceTakesOnce", {Pin("1234"), DebitCommand(1000, 3), DebitCommand(1000, 3)},
         {status::kOk, status::kOk, status::kStaleCounter}, debited},
        {"ReadWithData", {Bytes{0x90, 0xB0, 0, 0, 1, 0}}, {status::kWrongLength}, kStart},
        {"PinOfWrongLength", {Bytes{0x90, 0x20, 0, 0, 3, '1', '2', '3'}}, {status::kWrongLength}, kStart},
        {"DebitLcDisagrees", {Pin("1234"), Bytes{0x90, 0x30, 0, 0, 8, 0, 0, 3, 0xE8, 0, 0, 0}},
         {status::kOk, status::kWrongLength}, kStart},
        {"TooShort", {Bytes{0x90, 0xB0}}, {status::kWrongLength}, kStart},
        {"UnknownClass", {Bytes{0x00, 0xB0, 0, 0}}, {status::kUnknownClass}, kStart},
        {"UnknownInstruction", {Bytes{0x90, 0x99, 0, 0}}, {status::kUnknownInstruction}, kStart},
    };
}

class PurseCommand : public ::testing::TestWithParam<CommandCase> {};

TEST_P(PurseCommand, AnswersAndLeavesThePurse)
{
    const CommandCase& c = GetParam();
    Purse purse = kStart;
    // One session for the whole row, so a PIN verified by an earlier command is seen by the later
    // ones, as DebitAfterPin needs, and a wrong PIN clears it, as WrongPinForgetsARightOne checks.
    CardSession session;
    std::vector<uint16_t> statuses;
    for (const Bytes& command : c.commands) {
        // A copy taken before each command, so purseChanged is checked per command: it must be
        // true exactly when that command left a different purse.
        const Purse before = purse;
        CardAnswer answer = RunCommand(purse, session, command);
        statuses.push_back(StatusOf(answer.answer));
        EXPECT_EQ(answer.purseChanged, !(purse == before));
    }
    // Comparing whole vectors also fails a row whose statuses list is longer or shorter than its
    // commands.
    EXPECT_EQ(statuses, c.statuses);
    EXPECT_EQ(purse, c.after);
}

// Each row's name becomes the test name, so names must stay unique and be valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, PurseCommand, ::testing::ValuesIn(CommandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PurseCodec, CommandsHaveTheirDocumentedBytes)
{
    EXPECT_EQ(ReadPurseCommand(), (Bytes{0x90, 0xB0, 0x00, 0x00}));
    EXPECT_EQ(Pin("0912"), (Bytes{0x90, 0x20, 0x00, 0x00, 0x04, '0', '9', '1', '2'}));
    // Amount and counter go big-endian, four bytes each, after an Lc of 8: 0x01020304 becomes 1,
    // 2, 3, 4.
    EXPECT_EQ(DebitCommand(0x01020304, 0xA0B0C0D0),
              (Bytes{0x90, 0x30, 0x00, 0x00, 0x08, 1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));
    for (const char* bad : {"", "123", "12345", "12a4", "-123"})
        EXPECT_EQ(VerifyPinCommand(bad), std::nullopt) << bad;
}

TEST(PurseCodec, AnswersReadBackWhatTheCardSaid)
{
    // The largest balance and a counter with only its high byte set, so a reader that swapped or
    // cut bytes would read other numbers.
    Purse purse{"8201000012345678", 0xFFFFFFFF, 0x01000000, "1234"};
    CardSession session;
    EXPECT_EQ(ParseReadPurse(RunCommand(purse, session, ReadPurseCommand()).answer),
              (PurseView{"8201000012345678", 0xFFFFFFFF, 0x01000000}));
    RunCommand(purse, session, Pin("1234"));
    // A debit of 0xFF from 0xFFFFFFFF leaves 0xFFFFFF00, and the counter goes from 0x01000000 to
    // 0x01000001.
    EXPECT_EQ(ParseDebit(RunCommand(purse, session, DebitCommand(0xFF, 0x01000000)).answer),
              (DebitDone{0xFFFFFF00, 0x01000001}));
}

TEST(PurseCodec, MalformedAnswersReadAsNothing)
{
    // A well-formed read answer: sixteen ASCII digits of id, balance 5 and counter 1 as four
    // big-endian bytes each, then status 0x9000.
    const Bytes good{'1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1', '1',
                     0, 0, 0, 5, 0, 0, 0, 1, 0x90, 0x00};
    ASSERT_TRUE(ParseReadPurse(good));
    Bytes refused = good;
    refused[refused.size() - 2] = 0x69;
    Bytes letterInId = good;
    letterInId[3] = 'x';
    // Dropping the last three bytes cuts into both the counter and the status word.
    Bytes cut(good.begin(), good.end() - 3);
    for (const Bytes& bad : {refused, letterInId, cut, Bytes{}, Bytes{0x90}})
        EXPECT_EQ(ParseReadPurse(bad), std::nullopt);
    // Two full four-byte fields but a refusing status word; the next answer is one data byte short
    // while its status is OK.
    EXPECT_EQ(ParseDebit(Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0x69, 0x85}), std::nullopt);
    EXPECT_EQ(ParseDebit(Bytes{0, 0, 0, 1, 0, 0, 0, 0x90, 0x00}), std::nullopt);
    // One byte cannot hold a two-byte status word.
    EXPECT_EQ(StatusOf(Bytes{0x63}), status::kNoAnswer);
}

}  // namespace
