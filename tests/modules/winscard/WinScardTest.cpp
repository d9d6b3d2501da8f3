// winscard.dll through its exports, loaded from a machine root's system
// directory as the Mondex module loads it; the purse file is checked after
// every call that may touch it.

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TempMachineRoot.h"
#include "fx/Library.h"
#include "modules/winscard/PurseCommands.h"
#include "modules/winscard/SmartCardApi.h"

namespace {

using namespace zan::scard;
namespace purse = zan::purse;

std::string FileText(const std::string& path)
{
    // Binary read of the whole file; an absent file gives "".
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class WinScard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built library is installed into the machine root's system directory and loaded from
        // there, then six exports are resolved by name; the asserts end the test before any
        // unresolved pointer is called.
        root.install("modules/winscard.dll");
        library = fx::Library::Load((root.system32() + "/winscard.dll").c_str());
        ASSERT_TRUE(library.IsLoaded()) << library.ErrorText().c_str();
        establish = library.Function<EstablishContextFn>("SCardEstablishContext");
        list = library.Function<ListReadersFn>("SCardListReaders");
        connect = library.Function<ConnectFn>("SCardConnect");
        transmit = library.Function<TransmitFn>("SCardTransmit");
        disconnect = library.Function<DisconnectFn>("SCardDisconnect");
        release = library.Function<ReleaseContextFn>("SCardReleaseContext");
        ASSERT_TRUE(establish && list && connect && transmit && disconnect && release);
        // A live context is made last, so every test starts with one and TearDown has one to
        // release.
        ASSERT_EQ(establish(0, nullptr, nullptr, &context), kSuccess);
    }
    void TearDown() override
    {
        // Only when resolved; a test that releases the context itself must establish a new one, as
        // DisconnectForgetsThePinAndReleaseEndsTheCards does at its end.
        if (release)
            release(context);
    }

    Card Connect()
    {
        Card card = 0;
        uint32_t protocol = 0;
        // Only T1 is asked for, and the card must confirm it; on failure card stays 0 and the test
        // goes on.
        EXPECT_EQ(connect(context, kReaderName, 0, kProtocolT1, &card, &protocol), kSuccess);
        EXPECT_EQ(protocol, kProtocolT1);
        return card;
    }
    // Sends a command; the status word of the answer, or 0 when the call failed.
    uint16_t Send(Card card, const purse::Bytes& command, purse::Bytes* answer = nullptr)
    {
        uint8_t buffer[kMaxAnswer];
        // length goes in as the buffer's capacity and comes back as the count of bytes written.
        uint32_t length = sizeof buffer;
        if (transmit(card, nullptr, command.data(), uint32_t(command.size()), nullptr, buffer, &length) != kSuccess)
            return 0;
        if (answer)
            answer->assign(buffer, buffer + length);
        // The status word is read from the written bytes only; 0 stands for a failed call because
        // the card's status words checked here are never 0.
        return purse::StatusOf({buffer, length});
    }
    // Parses the purse file anew on each call, so it shows what a command left on disk; nullopt
    // when the file is absent or damaged.
    std::optional<purse::Purse> Stored() const { return purse::ParsePurse(FileText(purse::PurseFilePath())); }

    zantest::TempMachineRoot root;
    fx::Library library;
    EstablishContextFn establish = nullptr;
    ListReadersFn list = nullptr;
    ConnectFn connect = nullptr;
    TransmitFn transmit = nullptr;
    DisconnectFn disconnect = nullptr;
    ReleaseContextFn release = nullptr;
    Context context = 0;
};

TEST_F(WinScard, ListsItsOneReaderIntoABufferLargeEnough)
{
    uint32_t length = 0;
    // A null buffer asks for the size: the reader name with its NUL, counted by sizeof, plus one
    // more NUL that ends the list.
    ASSERT_EQ(list(context, nullptr, nullptr, &length), kSuccess);
    EXPECT_EQ(length, sizeof kReaderName + 1);
    // One byte short of the needed size: refused, and not a byte of the buffer is written.
    std::string small(length - 1, 'x');
    uint32_t smallLength = uint32_t(small.size());
    EXPECT_EQ(list(context, nullptr, small.data(), &smallLength), kInsufficientBuffer);
    EXPECT_EQ(small, std::string(length - 1, 'x'));  // nothing written
    std::string buffer(length, 'x');
    ASSERT_EQ(list(context, nullptr, buffer.data(), &length), kSuccess);
    EXPECT_EQ(buffer, std::string(kReaderName) + '\0' + '\0');
    // context + 999 is a handle never given out.
    EXPECT_EQ(list(context + 999, nullptr, nullptr, &length), kInvalidHandle);
}

TEST_F(WinScard, PaysFromTheDemoPurseAndStoresTheDebit)
{
    Card card = Connect();
    ASSERT_EQ(Stored(), purse::DemoPurse());  // made on the first connect
    purse::Bytes answer;
    ASSERT_EQ(Send(card, purse::ReadPurseCommand(), &answer), purse::status::kOk);
    auto view = purse::ParseReadPurse(answer);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->balance, purse::DemoPurse().balance);
    ASSERT_EQ(Send(card, *purse::VerifyPinCommand(purse::DemoPurse().pin)), purse::status::kOk);
    // The debit passes the counter just read, so it is not stale.
    ASSERT_EQ(Send(card, purse::DebitCommand(1500, view->counter), &answer), purse::status::kOk);
    // The answer carries the new balance and counter, and the stored purse must say the same, so a
    // debit is on disk before it is answered.
    EXPECT_EQ(purse::ParseDebit(answer), (purse::DebitDone{view->balance - 1500, view->counter + 1}));
    purse::Purse expected = purse::DemoPurse();
    expected.balance -= 1500;
    expected.counter += 1;
    EXPECT_EQ(Stored(), expected);
    // The same debit again is refused: the counter has moved on.
    EXPECT_EQ(Send(card, purse::DebitCommand(1500, view->counter)), purse::status::kStaleCounter);
    // A refused debit leaves the file as it was.
    EXPECT_EQ(Stored(), expected);
}

TEST_F(WinScard, ACardSeesAPaymentMadeThroughAnotherConnection)
{
    Card first = Connect();
    Card second = Connect();
    ASSERT_EQ(Send(first, *purse::VerifyPinCommand("1234")), purse::status::kOk);
    // Counter 0 is the purse's starting counter, so the debit is accepted and the file's counter
    // becomes 1.
    ASSERT_EQ(Send(first, purse::DebitCommand(100, 0)), purse::status::kOk);
    purse::Bytes answer;
    ASSERT_EQ(Send(second, purse::ReadPurseCommand(), &answer), purse::status::kOk);
    // The second connection reads the file the first one wrote, not a copy of its own.
    EXPECT_EQ(purse::ParseReadPurse(answer)->counter, 1u);
    // The PIN belongs to the connection that verified it.
    EXPECT_EQ(Send(second, purse::DebitCommand(100, 1)), purse::status::kPinRequired);
}

TEST_F(WinScard, DisconnectForgetsThePinAndReleaseEndsTheCards)
{
    Card card = Connect();
    ASSERT_EQ(Send(card, *purse::VerifyPinCommand("1234")), purse::status::kOk);
    ASSERT_EQ(disconnect(card, 0), kSuccess);
    // A second disconnect of the same card is refused, and transmit on it fails, so Send gives 0.
    EXPECT_EQ(disconnect(card, 0), kInvalidHandle);
    EXPECT_EQ(Send(card, purse::DebitCommand(100, 0)), 0);
    Card again = Connect();
    // A new connection starts without a verified PIN.
    EXPECT_EQ(Send(again, purse::DebitCommand(100, 0)), purse::status::kPinRequired);
    ASSERT_EQ(release(context), kSuccess);
    // Releasing the context ends every card connected through it, so the later connection fails
    // too.
    EXPECT_EQ(Send(again, purse::ReadPurseCommand()), 0);
    EXPECT_EQ(release(context), kInvalidHandle);
    // No debit got through, so the file still holds the demo purse.
    EXPECT_EQ(Stored(), purse::DemoPurse());
    ASSERT_EQ(establish(0, nullptr, nullptr, &context), kSuccess);  // for TearDown
}


TEST_F(WinScard, RefusesBadCallsWithoutTouchingThePurse)
{
    Card card = Connect();
    ASSERT_EQ(Send(card, *purse::VerifyPinCommand("1234")), purse::status::kOk);
    // The file's bytes after the PIN is verified; none of the refused calls below may change them.
    const std::string before = FileText(purse::PurseFilePath());
    const purse::Bytes debit = purse::DebitCommand(100, 0);
    uint8_t buffer[kMaxAnswer];
    uint32_t length = kMaxAnswer - 1;  // too small for the longest answer
    EXPECT_EQ(transmit(card, nullptr, debit.data(), uint32_t(debit.size()), nullptr, buffer, &length),
              kInsufficientBuffer);
    // The refused call reports the size it needs, and the debit is not done, as the file check at
    // the end shows.
    EXPECT_EQ(length, kMaxAnswer);
    length = kMaxAnswer;
    // A zero-length command is a communication error; a null command with length 4 is a bad
    // parameter.
    EXPECT_EQ(transmit(card, nullptr, debit.data(), 0, nullptr, buffer, &length), kCommunication);
    EXPECT_EQ(transmit(card, nullptr, nullptr, 4, nullptr, buffer, &length), kInvalidParameter);
    EXPECT_EQ(transmit(card + 999, nullptr, debit.data(), uint32_t(debit.size()), nullptr, buffer, &length),
              kInvalidHandle);
    Card other = 0;
    // Each refused connect or establish must also leave the file untouched.
    EXPECT_EQ(connect(context, "Another Reader", 0, kProtocolT1, &other, nullptr), kUnknownReader);
    EXPECT_EQ(connect(context, nullptr, 0, kProtocolT1, &other, nullptr), kInvalidParameter);
    EXPECT_EQ(establish(0, nullptr, nullptr, nullptr), kInvalidParameter);
    EXPECT_EQ(FileText(purse::PurseFilePath()), before);
}

TEST_F(WinScard, ADamagedPurseIsNoCardAndStaysAsItIs)
{
    const std::string damaged = "id=8201000012345678\nbalance=oops\ncounter=0\npin=1234\n";
    std::ofstream(purse::PurseFilePath(), std::ios::binary) << damaged;
    Card card = 0;
    // A purse that does not parse is no card at connect, and the file is not rewritten with the
    // demo purse.
    EXPECT_EQ(connect(context, kReaderName, 0, kProtocolT1, &card, nullptr), kNoSmartCard);
    EXPECT_EQ(FileText(purse::PurseFilePath()), damaged);
}

TEST_F(WinScard, APurseDamagedWhileConnectedRefusesTheCommand)
{
    Card card = Connect();
    std::ofstream(purse::PurseFilePath(), std::ios::binary | std::ios::trunc) << "broken";
    uint8_t buffer[kMaxAnswer];
    uint32_t length = kMaxAnswer;
    const purse::Bytes read = purse::ReadPurseCommand();
    // Damage after connect is caught at transmit, so the file is read again for the command and
    // not taken from a copy held since connect.
    EXPECT_EQ(transmit(card, nullptr, read.data(), uint32_t(read.size()), nullptr, buffer, &length), kNoSmartCard);
    EXPECT_EQ(FileText(purse::PurseFilePath()), "broken");
}

}  // namespace
