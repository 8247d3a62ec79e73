/*
 * Connects tick handles, readers and commodities to the back-fill request manager. A part queued
 * by a tick handle is wrapped in a view, through which the manager later locks it, looks for gaps
 * and fetches request bytes. The free functions instead reduce their argument to an 11-byte key
 * with a month and day, and queue that. On a LAN client they pass the key on before anything is
 * loaded or resolved; elsewhere near and far month keys are replaced by the dated contract where a
 * reader supplies one.
 */
#include "kernel/TickBackFillLink.h"

#include "feed/TickReqManger.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/Commodity.h"
#include "kernel/ContractName.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickInterface.h"
#include "kernel/TickValueReader.h"

#include <cstring>
#include <map>
#include <memory>

namespace N_ApKernel {
namespace {

// Reads the first row only; a missing table or one without rows gives an empty text.
std::string sCell(C_DataSetTable* pTable, const char* pszColumn) {
    if (!pTable || !pTable->pBody() || pTable->pBody()->iRowCount() <= 0) return "";
    return pTable->tBegin().tGetCell(pszColumn).sGetString();
}

// Holds its own reference to the part, so the data outlives the tick handle that queued it for as
// long as the manager keeps the view.
class C_TickDataView : public I_TickRangeView {
public:
    explicit C_TickDataView(N_System::N_Memory::C_SharePtr<T_TickData> p) : m_p(std::move(p)) {}
    void vLock() override { m_p->vLock(); }
    void vUnlock() override { m_p->vUnlock(); }
    int iGetCount() override { return m_p->iGetCount(); }
    bool bHasTickAt(int i) override { return m_p->bHasTickAt(i); }
    int iGetBackFillBatch() override { return m_p->iGetBackFillBatch(); }
    // The kernel writes its request into a table local to this call, so the bytes are returned as
    // a copy. A stated length of 40 with 32 bytes present gives 32; no row, no bytes or a length
    // of 0 or less gives an empty request.
    std::vector<uint8_t> vBackFillRequest(const std::string& sRange) override {
        C_DataSetTable t;
        m_p->vMakeBackFillRequest(sRange.c_str(), t);
        if (!t.pBody() || t.pBody()->iRowCount() <= 0) return {};
        C_DataSetRow row = t.tBegin();
        const int32_t iLength = row.tGetCell("結構長度").lGetInt32();
        int iSize = 0;
        const uint8_t* p = row.tGetCell("補Tick封包結構").pGetBinary(iSize);
        if (!p || iLength <= 0) return {};
        // Never more than the bytes the table holds.
        return std::vector<uint8_t>(p, p + std::min(iLength, iSize));
    }

private:
    N_System::N_Memory::C_SharePtr<T_TickData> m_p;
};

// Has static lifetime, so the pointer installed by vAttachTickBackFill does not dangle while the
// program runs.
C_TickBackFillLink g_link;

}  // namespace

void C_TickBackFillLink::vQueue(N_System::N_Memory::C_SharePtr<T_TickData> pRange, const char* pszMode) {
    if (pRange.bEmpty()) return;
    C_DataSet tSet;
    pRange->vDescribe(tSet);
    C_DataSetTable* pTable = tSet.pFindTable("C_Tick");
    rTickReqManger().vReqTickDataBackFill(std::make_shared<C_TickDataView>(pRange), sCell(pTable, "strKey"),
                                          sCell(pTable, "TickName"), sCell(pTable, "Command"),
                                          pszMode ? pszMode : "");
}

void vAttachTickBackFill(bool bAttach) { vSetTickBackFillQueue(bAttach ? &g_link : nullptr); }

void vRefillDayByTickHandle(const T_StockInfoKeys& tKey, const char* pszTickKind) {
    const std::string sKind = pszTickKind ? pszTickKind : "";
    // Key and kind are captured by value because the step runs after this call has returned, when
    // the caller's text may be gone. An empty kind is turned back into null for the look-up.
    rTickReqManger().vAskLater([tKey, sKind] {
        C_Tick h = oGetTickByKey(tKey, sKind.empty() ? nullptr : sKind.c_str());
        if (h.bIsUsable()) h.vForEachTickData(C_TickReqManger::kNormalMode);
    });
}

}  // namespace N_ApKernel

namespace {

// A first key byte of 0xFF or 0xFE stands for a relative month, which has to be resolved to a
// dated contract before a request is queued.
bool bPseudoMonth(const T_StockInfoKeys& k) { return k.abyKey[0] == 0xFF || k.abyKey[0] == 0xFE; }
bool bZeroKey(const T_StockInfoKeys& k) {
    for (uint8_t b : k.abyKey)
        if (b) return false;
    return true;
}
// Month and day 0 mean that the caller has not worked out a trading day.
T_TickReqKey tRequestKey(const T_StockInfoKeys& k, uint8_t byMonth, uint8_t byDay) {
    T_TickReqKey t;
    std::memcpy(t.abyKey, k.abyKey, 11);
    t.byMonth = byMonth;
    t.byDay = byDay;
    return t;
}

}  // namespace

// The code/name block of a reader: its query record, else its texts.
static void vCodeNameBlock(C_TickValueReader& rReader, std::string& sCode, std::string& sName, int32_t& iId) {
    sCode = rReader.sGetCode();
    sName = rReader.sGetName();
    iId = 18;
    if (const T_ReaderQuery* q = rReader.pQuery()) {
        // strnlen bounds the read, so a field filled to its last byte without a terminator is
        // still read correctly.
        sCode.assign(q->szId, strnlen(q->szId, sizeof q->szId));
        sName.assign(q->szName, strnlen(q->szName, sizeof q->szName));
        iId = q->iQuery;
    }
}

void vReqTickBackFillOne(C_TickValueReader& rReader, bool bForced, bool bPreviousDay) {
    C_TickReqManger& m = rTickReqManger();
    std::string sCode, sName;
    int32_t iId = 18;
    if (m.bIsLanClient()) {
        // Forwarded with the key and block the data server rebuilds the reader from.
        const uint8_t* p = rReader.pGetKey();
        if (!p) return;
        T_StockInfoKeys k;
        std::memcpy(k.abyKey, p, 11);
        vCodeNameBlock(rReader, sCode, sName, iId);
        m.vReqTickBackFillOne(tRequestKey(k, 0, 0), sCode, sName, iId, bForced);
        return;
    }
    // Loading comes before the key and the resolved key are read; the LAN client branch above does
    // without it.
    rReader.vLoad();
    const uint8_t* p = rReader.pGetKey();
    if (!p) return;
    T_StockInfoKeys k;
    std::memcpy(k.abyKey, p, 11);
    if (bPseudoMonth(k)) {
        // Without a resolved contract there is no dated key to ask for, so the request is dropped
        // silently.
        if (rReader.iType() != RT_FUTURES || bZeroKey(rReader.rResolvedKey())) return;
        k = rReader.rResolvedKey();
    }
    vCodeNameBlock(rReader, sCode, sName, iId);
    (void)bPreviousDay;  // only a forwarded request carries it
    m.vReqTickBackFillOne(tRequestKey(k, 0, 0), sCode, sName, iId, bForced);
}

void vReqTickBackFillAll(const C_Commodity& rCommodity, bool bForced, bool bPreviousDay) {
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> p = rCommodity.oGetTickPtr();
    if (!p) return;
    // Listing the readers and making their requests happen inside one vWithLock call, and p keeps
    // the tick interface alive throughout.
    rTickReqManger().vWithLock([&] {
        std::map<int, C_TickValueReader*> mReaders;
        p->vGetReaders(mReaders);
        for (auto& [iQuery, pReader] : mReaders)
            if (pReader) vReqTickBackFillOne(*pReader, bForced, bPreviousDay);
    });
}

void vReqTickBackFillByName(const T_StockInfoKeys& tKey, bool bForced, bool bPreviousDay) {
    // A key with neither a fourth byte nor a code names no commodity and is not even forwarded.
    if (tKey.abyKey[3] == 0 && tKey.wCode() == 0) return;
    C_TickReqManger& m = rTickReqManger();
    if (m.bIsLanClient()) {
        m.vReqTickBackFill(tRequestKey(tKey, 0, 0), bForced, bPreviousDay);
        return;
    }
    C_Commodity c(tKey);
    if (!c.bIsValid()) return;
    // Two fields are read: the key's own handle without its snapshot, the
    // commodity's (by its name id) when no kernel holds the key.
    N_ApKernel::C_CurStatus cur = N_ApKernel::oGetCurStatusFieldsByKey(tKey);
    if (!cur.pGetKernel()) c.oGetCurStatus(cur);
    if (!cur.pGetKernel()) return;
    const char* pszMonth = bPreviousDay ? "前交易日月份" : "交易日月份";
    const char* pszDay = bPreviousDay ? "前交易日日期" : "交易日日期";
    m.vReqTickBackFill(tRequestKey(tKey, static_cast<uint8_t>(cur.iGetInt32ByName(pszMonth)),
                                   static_cast<uint8_t>(cur.iGetInt32ByName(pszDay))),
                       bForced, bPreviousDay);
}

void vReqTickBackFill(C_ContractName& rResolver, bool bForced, bool bPreviousDay) {
    C_TickReqManger& m = rTickReqManger();
    const T_StockInfoKeys tKey = rResolver.rValueReader().rKey();
    if (m.bIsLanClient()) {
        m.vReqTickBackFill(tRequestKey(tKey, 0, 0), bForced, bPreviousDay);
        return;
    }
    // Checked only after the LAN client branch, since forwarding needs just the key while the
    // steps below read the resolver's values.
    if (!rResolver.bBound()) return;
    T_StockInfoKeys k = tKey;
    if (bPseudoMonth(k)) {
        const T_StockInfoKeys* p = rResolver.iType() == RT_FUTURES ? rResolver.pGetStreamKey() : nullptr;
        if (!p || bZeroKey(*p)) return;
        k = *p;
    }
    // The day field follows its month field: 50 and 51 for the current trading day, 52 and 53 for
    // the previous one.
    const int iMonthField = bPreviousDay ? 52 : 50;
    const uint8_t byMonth = static_cast<uint8_t>(rResolver.lGetValue(iMonthField));
    const uint8_t byDay = static_cast<uint8_t>(rResolver.lGetValue(iMonthField + 1));
    // Only a previous day takes this way out; a current day that reads as 0 is still queued with
    // those zeros.
    if (bPreviousDay && (byMonth == 0 || byDay == 0)) {
        // The previous trading day is not known: its whole day at once.
        m.rRequestSender().vReqKeyTicks(k.abyKey, 0, -1, 0, 255);
        return;
    }
    m.vReqTickBackFill(tRequestKey(k, byMonth, byDay), bForced, bPreviousDay);
}
