/*
 * Turns an MInterface command into work on the shared state m_state and into the reply text:
 * "SUCCESS", "ERROR" or a result value. StartSession creates the three records and opens the
 * session; SetParameter and RunPayment refuse with a message box until it is open; EndSession
 * drops the records. GetResult and the wallet commands do not consult the open flag: GetResult
 * answers whatever ReadResult finds, and the wallet commands need only the records to exist.
 */
#include "main/command/CommandDispatcher.h"

#include <cstdint>

#include "fx/MessageBox.h"
#include "main/command/Bindings.h"
#include "main/command/ClientIdentity.h"
#include "main/command/RequestIntake.h"
#include "main/command/ResultTable.h"
#include "main/window/PaymentRun.h"
#include "zan/Protocol.h"

namespace zan::main {

namespace {
constexpr const char* kSuccess = "SUCCESS";
constexpr const char* kError = "ERROR";
}  // namespace

CString CommandDispatcher::Dispatch(int command, const CString& text1, const CString& text2)
{
    // Only the low 16 bits count, read as signed: 0x10004 dispatches as 4 (RunPayment), and 0xFFFF
    // as -1, which answers ERROR.
    switch (static_cast<int16_t>(static_cast<uint32_t>(command) & 0xFFFFu)) {
    case zan::command::StartSession: return startSession(text1) ? kSuccess : kError;
    case zan::command::EndSession: endSession(); return kSuccess;
    case zan::command::SetParameter: return setParameter(text1, text2);
    case zan::command::GetResult: return getResult(text1);
    case zan::command::RunPayment: return runPayment();
    case zan::command::Reserved5:
    case zan::command::Reserved6:
    case zan::command::Reserved7: return kSuccess;
    case zan::command::SaveBuyerInfo: return walletOperation(zan::walletop::SaveToWallet);
    case zan::command::LoadBuyerInfo: return walletOperation(zan::walletop::LoadFromWallet);
    default: return kError;
    }
}

bool CommandDispatcher::startSession(const CString& pluginUrl)
{
    // Fresh records replace the old ones; whatever the last payment stored is gone.
    m_state.session = std::make_unique<PaySession>();
    m_state.buyer = std::make_unique<BuyerInfo>();
    m_state.merchant = std::make_unique<MerchantInfo>();
    // The session counts as open before the URL is checked, so an empty URL answers ERROR yet
    // leaves fresh records that SetParameter and RunPayment accept.
    m_state.openFlag = 1;
    if (pluginUrl.IsEmpty())
        return false;
    m_state.session->pluginUrl = pluginUrl;
    m_state.session->clientIdentity = ClientIdentity();
    return true;
}

void CommandDispatcher::endSession()
{
    // The open flag drops only when a session existed; the buyer and merchant records are reset
    // either way.
    if (m_state.session) {
        m_state.session.reset();
        m_state.openFlag = 0;
    }
    m_state.buyer.reset();
    m_state.merchant.reset();
    // The items belong to the multiple payment, which only "looppay" announces.
    if (m_state.loopPayFlag)
        m_state.loopPayList.Clear();
}

bool CommandDispatcher::refuseWhenClosed()
{
    if (m_state.openFlag)
        return false;
    fx::AfxMessageBox("Not Initialized.", fx::MB_OK);
    return true;
}

CString CommandDispatcher::setParameter(const CString& key, const CString& value)
{
    if (refuseWhenClosed())
        return kError;
    StoreRequestParameter(m_state, key, value);
    return kSuccess;
}

CString CommandDispatcher::getResult(const CString& key)
{
    auto value = ReadResult(m_state, key);
    return value ? *value : CString(kError);
}

CString CommandDispatcher::runPayment()
{
    if (refuseWhenClosed())
        return kError;
    PaymentRun run;
    // The run borrows raw pointers into m_state, used while the window runs inside this call; the
    // loop fields are filled only when looppay was announced.
    run.session = m_state.session.get();
    run.merchant = m_state.merchant.get();
    run.loopPayFlag = m_state.loopPayFlag;
    if (m_state.loopPayFlag) {
        run.loopPayCount = m_state.loopPayCount;
        run.loopPayList = &m_state.loopPayList;
    }
    // Only a window answer of exactly 1 counts as SUCCESS; any other answer, including a cancelled
    // window, gives ERROR.
    return RunPaymentWindow(run) == 1 ? kSuccess : kError;
}

CString CommandDispatcher::walletOperation(int operation)
{
    // Without an open payment there are no records to hand over.
    if (!m_state.session || !m_state.buyer)
        return kError;
    return RunWalletOperation(*m_state.session, *m_state.buyer, operation) ? kSuccess : kError;
}

}  // namespace zan::main
