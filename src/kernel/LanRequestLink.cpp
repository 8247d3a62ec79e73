/*
 * Serves LAN requests by turning their raw key bytes and texts into tick back-fill calls and push
 * registrations. vAttachLanRequests puts the handlers into the shared service table, from where
 * the LAN side calls them. A request whose contract or reader cannot be set up is traced and
 * dropped.
 */
#include "kernel/LanRequestLink.h"

#include "feed/LanLink.h"
#include "feed/LanRequest.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/ContractName.h"
#include "kernel/CurValueReader.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "kernel/TickValueReader.h"

#include <cstring>

namespace {

// Reads exactly 11 bytes and gets no length, so the caller must guarantee that many.
T_StockInfoKeys tKeyOf(const uint8_t* p) {
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, p, 11);
    return k;
}

void vContract(const uint8_t* p, bool bForced, bool bPreviousDay, bool bSpread) {
    const T_StockInfoKeys k = tKeyOf(p);
    // Spreads go by key alone and skip the contract look-up that the other requests must pass.
    if (bSpread) {
        vReqTickBackFillByName(k, bForced, bPreviousDay);
        return;
    }
    C_ContractName r;
    if (!r.bFind(k)) {
        iBugOut(0, "[LAN] 0xCA 契約代號找不到");
        return;
    }
    vReqTickBackFill(r, bForced, bPreviousDay);
}

void vReader(const uint8_t* p, const std::string& sId, const std::string& sName, int32_t iQuery, bool bForced,
             bool bPreviousDay) {
    const T_StockInfoKeys k = tKeyOf(p);
    T_ReaderQuery q;
    // Longer texts are cut to the field size less one, which leaves the last byte of the field
    // unwritten.
    std::memcpy(q.szId, sId.data(), std::min<size_t>(sId.size(), sizeof q.szId - 1));
    std::memcpy(q.szName, sName.data(), std::min<size_t>(sName.size(), sizeof q.szName - 1));
    q.iQuery = iQuery;
    C_TickValueReader r;
    // The link is tested first, so bSetKey is not called with a null one.
    if (!pKernelRecordLink() || !r.bSetKey(&k, &q, pKernelRecordLink())) {
        iBugOut(0, "[LAN] 0xCB 讀取器無法建立");
        return;
    }
    vReqTickBackFillOne(r, bForced, bPreviousDay);
}

bool bTickData(const std::string& sKey, const std::string& sTickName, const std::string& sCommand,
               const std::string& sMode) {
    C_Commodity c(sKey.c_str());
    // False means only that the key text gave no valid commodity; a tick without data still
    // returns true.
    if (!c.bIsValid()) return false;
    N_ApKernel::C_Tick t;
    c.oGetTick(t, sTickName.c_str());
    // The range has to be set before the walk over the tick data that follows.
    if (t.pGetData()) t.pGetData()->vSetRange(sCommand.c_str());
    t.vForEachTickData(sMode.c_str());
    return true;
}

}  // namespace

void vAttachLanRequests(bool bAttach) {
    T_LanRequestServices& t = rLanRequestServices();
    // Detaching stores empty functions, so the table no longer refers to the handlers here.
    t.fnContractBackFill = bAttach ? vContract : decltype(t.fnContractBackFill){};
    t.fnReaderBackFill = bAttach ? vReader : decltype(t.fnReaderBackFill){};
    t.fnTickDataBackFill = bAttach ? bTickData : decltype(t.fnTickDataBackFill){};
    if (bAttach) t.fnRegisterPush = [](const uint8_t* p) { return bRegisterCommodityPush(tKeyOf(p)); };
    else t.fnRegisterPush = {};
}
