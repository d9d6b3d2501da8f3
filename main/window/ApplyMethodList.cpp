#include "main/window/ApplyMethodList.h"

namespace zan::main {

std::vector<ButtonState> ApplyMethodList(ListMoment moment, const CString& methodList, int32_t optionFlag)
{
    std::vector<ButtonState> changes;
    const bool enforced = optionFlag == 1;
    if (moment == ListMoment::SetUp && !enforced)
        return changes;
    const CString list = LowerCase(methodList);
    for (const MethodInfo& m : PaymentMethods()) {
        const bool listed = !enforced || ContractListed(list.view(), m);
        // At set-up the card and ISP buttons stay usable whatever the list
        // says; only a later pass (after a download) holds them to it.
        const bool exempt = moment == ListMoment::SetUp && (m.number == method::Card || m.number == method::Isp);
        if (moment == ListMoment::AfterDownload)
            changes.push_back({m.number, listed});
        else if (!listed && !exempt)
            changes.push_back({m.number, false});
    }
    return changes;
}

bool PointAccumulationShown(MethodNumber loadedMethod, int32_t combinedPointState, const CString& acceptText)
{
    return loadedMethod == method::Card && combinedPointState == 0 && acceptText.Find("OCB") >= 0;
}

}  // namespace zan::main
