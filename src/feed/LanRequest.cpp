#include "feed/LanRequest.h"

#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"

#include <atomic>
#include <cstring>

namespace {

constexpr int kMaxRequest = 256;  // a forwarded request, head included

std::atomic<bool> g_bSendTraced{false};

void vSend(const std::vector<uint8_t>& v) {
    T_LanForwardHooks& h = rLanForwardHooks();
    if (h.fnSend) h.fnSend(v.data(), int(v.size()));
    else if (!g_bSendTraced.exchange(true)) iBugOut(0, "[LAN] 未接上資料伺服器轉送，LAN request not sent");
}

bool bClient() {
    T_LanForwardHooks& h = rLanForwardHooks();
    return h.fnLanClient && h.fnLanClient();
}

// The key to send: a near/far-month pseudo key becomes its contract.
bool bKeyToSend(const uint8_t* pbyKey, uint8_t* pOut) {
    if (!pbyKey) return false;
    std::memcpy(pOut, pbyKey, 11);
    if (pbyKey[0] != 0xFF && pbyKey[0] != 0xFE) return true;
    T_LanForwardHooks& h = rLanForwardHooks();
    if (h.fnResolvePseudoKey && h.fnResolvePseudoKey(pbyKey, pOut)) return true;
    iBugOut(0, "[LAN] 近遠月代號無法換成契約，不轉送");
    return false;
}

std::string sText(const uint8_t* p, int n) {
    const char* q = reinterpret_cast<const char*>(p);
    return std::string(q, strnlen(q, size_t(n)));
}

std::string sCell(C_DataSetTable* pTable, const char* pszColumn) {
    return pTable->tBegin().tGetCell(pszColumn).sGetString();
}

bool bServeTickData(const uint8_t* p, int n, const T_LanRequestServices& t) {
    C_DataSet tSet;
    // A data set that does not read is answered true and dropped.
    if (!bLoadDataSetFromBuffer(p, size_t(n), tSet)) {
        iBugOut(0, "[LAN] 0xCD 資料集讀取失敗");
        return true;
    }
    C_DataSetTable* pTable = tSet.pFindTable("C_Tick");
    if (!pTable || !pTable->pBody() || pTable->pBody()->iRowCount() <= 0) {
        iBugOut(0, "[LAN] 0xCD 沒有 C_Tick 表");
        return true;
    }
    if (!t.fnTickDataBackFill) {
        iBugOut(0, "[LAN] 0xCD: tick handles not attached, request dropped");
        return false;
    }
    return t.fnTickDataBackFill(sCell(pTable, "strKey"), sCell(pTable, "TickName"), sCell(pTable, "Command"),
                                sCell(pTable, "RequestMode"));
}

}  // namespace

T_LanForwardHooks& rLanForwardHooks() {
    static T_LanForwardHooks s;
    return s;
}

std::vector<uint8_t> vReaderBlock(const std::string& sId, const std::string& sName, int32_t iQuery) {
    std::vector<uint8_t> v(kLanReaderBlock, 0);
    std::memcpy(v.data(), sId.data(), std::min<size_t>(15, sId.size()));
    std::memcpy(v.data() + 16, sName.data(), std::min<size_t>(15, sName.size()));
    const uint32_t u = static_cast<uint32_t>(iQuery);
    for (int i = 0; i < 4; ++i) v[size_t(32 + i)] = static_cast<uint8_t>(u >> (8 * i));
    return v;
}

void vForwardKeyReq(const uint8_t* pbyKey, bool bForced, const std::string& sGroup) {
    if (!bClient() || !pbyKey) return;
    uint8_t byCode = 0;
    if (sGroup == "台灣股票" || sGroup == "港股") byCode = 0xC9;
    else if (sGroup == "台灣股票借券可賣") byCode = 0xCE;
    else return;
    vSend({0xD1, byCode, pbyKey[2], pbyKey[0], pbyKey[1], uint8_t(bForced ? 1 : 0)});
}

void vForwardContractReq(const uint8_t* pbyKey, bool bFlagA, bool bFlagB) {
    uint8_t abyKey[11];
    if (!bClient() || !bKeyToSend(pbyKey, abyKey)) return;
    std::vector<uint8_t> v = {0xD1, 0xCA, uint8_t(bFlagA ? 1 : 0), uint8_t(bFlagB ? 1 : 0)};
    v.insert(v.end(), abyKey, abyKey + 11);
    vSend(v);
}

void vForwardReaderReq(const uint8_t* pbyKey, const uint8_t* pbyBlock, bool bFlagA, bool bFlagB) {
    uint8_t abyKey[11];
    if (!bClient() || !pbyBlock || !bKeyToSend(pbyKey, abyKey)) return;
    std::vector<uint8_t> v = {0xD1, 0xCB, uint8_t(bFlagA ? 1 : 0), uint8_t(bFlagB ? 1 : 0)};
    v.insert(v.end(), abyKey, abyKey + 11);
    v.insert(v.end(), pbyBlock, pbyBlock + kLanReaderBlock);
    vSend(v);
}

bool bForwardTickDataReq(const std::string& sKey, const std::string& sTickName, const std::string& sCommand,
                         const std::string& sMode) {
    if (!bClient()) return false;
    C_DataSet tSet;
    C_DataSetTable* pTable = tSet.pTable("C_Tick");
    C_DataSetTableRef ref(pTable);
    for (const char* psz : {"strKey", "TickName", "Command", "RequestMode"}) ref.bAddStringColumn(psz, "");
    C_DataSetRow row = pTable->tBegin();
    row.vAppendRow();
    row.tGetCell("strKey").vSetString(sKey);
    row.tGetCell("TickName").vSetString(sTickName);
    row.tGetCell("Command").vSetString(sCommand);
    row.tGetCell("RequestMode").vSetString(sMode);
    std::vector<uint8_t> vBytes;
    vSaveDataSetToBuffer(vBytes, tSet);
    // One request carries at most 252 bytes of description: a longer one
    // is refused whole rather than cut.
    if (vBytes.size() + 4 > size_t(kMaxRequest)) {
        iBugOut(0, "[LAN] 0xCD 描述太長[%d]，不轉送", int(vBytes.size()));
        return false;
    }
    std::vector<uint8_t> v = {0xD1, 0xCD, uint8_t(vBytes.size()), uint8_t(vBytes.size() >> 8)};
    v.insert(v.end(), vBytes.begin(), vBytes.end());
    vSend(v);
    return true;
}

bool bServeLanRequest(const uint8_t* p, int n, const T_LanRequestServices& t) {
    if (!p || n < 2 || p[0] != 0xD1) return false;
    const uint8_t byCode = p[1];
    const uint8_t* q = p;
    const int m = n;
    switch (byCode) {
    case 0xC9:
    case 0xCE: {
        if (m < 6) return false;
        uint8_t abyKey[11] = {};
        abyKey[0] = q[3];
        abyKey[1] = q[4];
        abyKey[2] = q[2];
        const bool bForced = q[5] != 0;
        const auto& fn = byCode == 0xC9 ? t.fnStockBackFill : t.fnLendingBackFill;
        if (!fn) return false;
        fn(abyKey, bForced);
        return true;
    }
    case 0xCA:
        if (m < 15 || !t.fnContractBackFill) return false;
        t.fnContractBackFill(q + 4, q[2] != 0, q[3] != 0, q[4 + 3] == 0x96);
        return true;
    case 0xCB:
        if (m < 51 || !t.fnReaderBackFill) return false;
        t.fnReaderBackFill(q + 4, sText(q + 15, 16), sText(q + 31, 16),
                           int32_t(uint32_t(q[47]) | uint32_t(q[48]) << 8 | uint32_t(q[49]) << 16 |
                                   uint32_t(q[50]) << 24),
                           q[2] != 0, q[3] != 0);
        return true;
    case 0xCC:
    case 0xCD: {
        if (m < 4) return false;
        const int iCount = q[2] | (q[3] << 8);
        if (iCount + 4 > m) {
            iBugOut(0, "[LAN] 0x%02X 長度[%d]超過封包[%d]", byCode, iCount, m);
            return false;
        }
        if (byCode == 0xCD) return bServeTickData(q + 4, iCount, t);
        if (!t.fnRawBackFill || iCount == 0) return false;
        t.fnRawBackFill(q + 4, iCount);
        return true;
    }
    case '$': {
        if (m < 4 || q[2] != '+') return false;
        uint8_t abyKey[11] = {};
        switch (q[3]) {
        case 'C':
            if (m < 15) return false;
            std::memcpy(abyKey, q + 6, 9);
            break;
        case 'A':
            if (m < 10) return false;
            std::memcpy(abyKey, q + 6, 4);
            break;
        case 'c':
            if (m < 8) return false;
            std::memcpy(abyKey, q + 4, 4);
            break;
        default: return false;  // an unknown key form
        }
        if ((abyKey[3] != 0 || abyKey[0] != 0 || abyKey[1] != 0) && t.fnRegisterPush) t.fnRegisterPush(abyKey);
        return false;
    }
    case '*':
        if (m < 11 || q[2] != 'A' || q[3] != 1) return false;
        vSendOptionRows(q + 4, t);
        return true;
    default: return false;
    }
}

void vSendOptionRows(const uint8_t* pbySeries, const T_LanRequestServices& t) {
    if (!pbySeries || !t.fnOptionRowCount || !t.fnOptionRow || !t.fnReply) return;
    for (int iList = 0; iList < 2; ++iList) {
        const int iCount = t.fnOptionRowCount(pbySeries, iList);
        if (iCount < 0) return;  // no status table
        for (int i = 0; i < iCount; ++i) {
            uint8_t ab[kOptionRowReply] = {'*', '%', uint8_t(iList == 0 ? 2 : 3)};
            std::memcpy(ab + 3, pbySeries, 7);
            // The table may have changed between rows: the list ends there.
            if (!t.fnOptionRow(pbySeries, iList, i, ab + 10)) break;
            t.fnReply(ab, kOptionRowReply);
        }
    }
}
