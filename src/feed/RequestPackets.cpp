#include "feed/RequestPackets.h"

#include "feed/SessionHooks.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>

namespace N_Feed {

std::atomic<uint16_t> g_wTickAnswerDone{0};
std::atomic<bool> g_bTickAnswerPending{false};

namespace {

std::atomic<I_RequestServices*> g_pServices{nullptr};

uint16_t wAt(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t dwAt(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
void vPut16(T_Bytes& v, uint16_t w) {
    v.push_back(static_cast<uint8_t>(w & 0xFF));
    v.push_back(static_cast<uint8_t>(w >> 8));
}
void vPut32(T_Bytes& v, uint32_t d) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(d >> (8 * i)));
}
void vPutKeyBody(T_Bytes& v, const uint8_t* k) {
    // key byte 0, bytes 1-2, byte 3, bytes 4-7, byte 8
    v.insert(v.end(), k, k + 9);
}
bool bNewForm(const uint8_t* k) { return k[3] != 0; }
bool bOptionKey(const uint8_t* k) { return dwAt(k + 4) != 0; }
uint16_t wCodeOf(const uint8_t* k) { return wAt(k); }
uint16_t wKindOf(const uint8_t* k) { return wAt(k + 2); }

// A 20-byte text field: the first 20 characters, zero-padded, no
// terminator when the text fills it.
T_Bytes oTwentyByteText(uint8_t byLead, const std::string& s) {
    T_Bytes v(21, 0);
    v[0] = byLead;
    std::memcpy(v.data() + 1, s.data(), std::min<size_t>(s.size(), 20));
    return v;
}

void vSendTicks(const T_Bytes& v, uint16_t wMarket) {
    if (v.empty()) return;
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), wMarket);
    g_wTickAnswerDone = 0;
    g_bTickAnswerPending = true;
}

}  // namespace

void vSetRequestServices(I_RequestServices* p) { g_pServices = p; }

std::string sSendChannelName(uint16_t wMarket) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "傳送封包給TS 市場別(%u)", static_cast<unsigned>(wMarket));
    return sz;
}

int iSendPacketToTS(const void* pData, uint16_t wLength, uint16_t wMarket) {
    if (!pData || !wLength) return 0;
    I_RequestServices* p = g_pServices.load();
    if (p && p->bLanClient()) {
        p->vSendThroughRelay(static_cast<const uint8_t*>(pData), wLength);
        return wLength;
    }
    N_System::N_Channel::C_Channel ch;
    ch.iOpenBroadcaster(sSendChannelName(wMarket));
    int n = ch.iSend(pData, wLength);
    ch.vClose();
    return n > 0 ? wLength : 0;
}

int iSendRawRequest(const void* pData, int iLength) {
    if (!pData || iLength <= 0 || iLength > kMaxRawRequest) return 0;
    I_RequestServices* p = g_pServices.load();
    if (p && p->bLanClient()) {
        p->vSendThroughRelay(static_cast<const uint8_t*>(pData), iLength);
        return iLength;
    }
    g_wTickAnswerDone = 0;
    g_bTickAnswerPending = true;
    return iSendPacketToTS(pData, static_cast<uint16_t>(iLength), 0);
}


T_Bytes oNamedCommand(const std::string& sName) { return oTwentyByteText('$', sName); }

T_Bytes oLanText(const std::string& sText) {
    // Always terminated for the clients: at most 19 characters go in.
    return oTwentyByteText('#', sText.substr(0, 19));
}

T_Bytes oCurStatusRequest(const uint8_t* k, uint16_t wKind, uint16_t wCode) {
    if (bNewForm(k) && !bOptionKey(k)) wKind = 4;
    T_Bytes v;
    if (char c = cKindLetter(wKind)) v.push_back(static_cast<uint8_t>(c));
    v.push_back('C');
    vPut16(v, wCode);
    v.resize(v.size() == 4 ? 8 : 7, 0);
    return v;
}

T_Bytes oContractRecordRequest(const uint8_t* k) {
    T_Bytes v{static_cast<uint8_t>(bOptionKey(k) ? '*' : '|'), 'h'};
    vPutKeyBody(v, k);
    return v;
}

T_Bytes oCurStatusNewKeyRequest(const uint8_t* k) {
    if (!bNewForm(k)) return oCurStatusRequest(k, wKindOf(k), wCodeOf(k));
    return oContractRecordRequest(k);
}

T_Bytes oTickRequest(const uint8_t* k, int32_t iFrom, int32_t iTo) {
    if (bNewForm(k) || wCodeOf(k) == 0) return {};
    uint16_t wKind = wKindOf(k);
    T_Bytes v;
    if (wKind == 1 || wKind == 2 || wKind == 5) v.push_back(static_cast<uint8_t>(cKindLetter(wKind)));
    if (iFrom <= 32700 && iTo <= 32760) {
        v.push_back('T');
        vPut16(v, wCodeOf(k));
        vPut16(v, static_cast<uint16_t>(iFrom));
        vPut16(v, static_cast<uint16_t>(iTo));
    } else {
        v.push_back('A');
        vPut16(v, wCodeOf(k));
        vPut32(v, static_cast<uint32_t>(iFrom));
        vPut32(v, static_cast<uint32_t>(iTo));
    }
    return v;
}

T_Bytes oLendingTickRequest(const uint8_t* k, int32_t iFrom, int32_t iTo) {
    if (bNewForm(k) || wCodeOf(k) == 0) return {};
    uint16_t wKind = wKindOf(k);
    T_Bytes v;
    if (wKind == 1 || wKind == 5) v.push_back(static_cast<uint8_t>(cKindLetter(wKind)));
    v.push_back(0x9F);
    vPut16(v, wCodeOf(k));
    vPut32(v, static_cast<uint32_t>(iFrom));
    vPut32(v, static_cast<uint32_t>(iTo));
    return v;
}

T_Bytes oSpreadTickRequest(const uint8_t* k, int32_t iFrom, int32_t iTo) {
    if (k[3] == 0 && wCodeOf(k) == 0) return {};
    T_Bytes v{'|', '0'};
    vPutKeyBody(v, k);
    vPut32(v, static_cast<uint32_t>(iFrom));
    vPut32(v, static_cast<uint32_t>(iTo));
    v.push_back(0);
    v.push_back(0);
    return v;
}

T_Bytes oKeyTickRequest(const uint8_t* k, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay) {
    T_Bytes v;
    if (!bNewForm(k) && wCodeOf(k) != 0 && wKindOf(k) == 0x5F) {
        v = {'_', 'T'};
        vPut16(v, wCodeOf(k));
        vPut16(v, static_cast<uint16_t>(iFrom));
        vPut16(v, static_cast<uint16_t>(iTo));
    } else if (bOptionKey(k)) {
        v = {'*', 'T', static_cast<uint8_t>(k[3] & 0x7F), k[1], k[0], k[4], k[5], k[6], k[7], k[8]};
        vPut16(v, static_cast<uint16_t>(iFrom));
        vPut16(v, static_cast<uint16_t>(iTo));
    } else {
        v = {'|', '0'};
        vPutKeyBody(v, k);
        vPut32(v, static_cast<uint32_t>(iFrom));
        vPut32(v, static_cast<uint32_t>(iTo));
        v.push_back(byMonth);
        v.push_back(byDay);
    }
    return v;
}

void vSendNamedCommand(const std::string& sName) {
    T_Bytes v = oNamedCommand(sName);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vReqLogin() {
    I_RequestServices* p = g_pServices.load();
    if (!p) {
        iBugOut(0, "login request: no quote-server session is attached");
        return;
    }
    if (p->bLanClient())
        p->vLanRegister(true);
    else
        p->vSendLoginLogout(true);
}

void vReqLogout() {
    I_RequestServices* p = g_pServices.load();
    if (!p) {
        iBugOut(0, "logout request: no quote-server session is attached");
        return;
    }
    if (p->bLanClient())
        p->vLanRegister(false);
    else
        p->vSendLoginLogout(false);
}

namespace {
std::atomic<T_CurStatusRefillBuilder> g_pfnRefill{nullptr};
}  // namespace

void vSetCurStatusRefillBuilder(T_CurStatusRefillBuilder pfn) { g_pfnRefill.store(pfn); }

void vReqCurStatusRefill(const T_NameID& tNameID) {
    const T_CurStatusRefillBuilder pfn = g_pfnRefill.load();
    T_Bytes v;
    if (!pfn || !pfn(tNameID, v) || v.empty()) {
        iBugOut(0, "回補CurStatus之商品有誤[%s][%d]", "DariRiru/APCMD", __LINE__);
        return;
    }
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

uint16_t wCurStatusCode(const T_CommodityLocator& t) {
    const auto& fn = rSessionHooks().fnCurStatusCode;
    return fn ? fn(t) : t.tKey.wCode();
}

void vReqCurStatus(const uint8_t* k, uint16_t wKind, uint16_t wCode) {
    T_Bytes v = oCurStatusRequest(k, wKind, wCode);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vReqContractRecord(const uint8_t* k) {
    T_Bytes v = oContractRecordRequest(k);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vReqCurStatusNewKey(const T_StockInfoKeys* pKey) {
    if (!pKey) return;
    T_Bytes v = oCurStatusNewKeyRequest(pKey->abyKey);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vReqTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) { vSendTicks(oTickRequest(k, iFrom, iTo), wAt(k + 9)); }
void vReqLendingTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) {
    vSendTicks(oLendingTickRequest(k, iFrom, iTo), 0);
}
void vReqSpreadTicks(const uint8_t* k, int32_t iFrom, int32_t iTo) {
    vSendTicks(oSpreadTickRequest(k, iFrom, iTo), 0);
}
void vReqKeyTicks(const uint8_t* k, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay) {
    vSendTicks(oKeyTickRequest(k, iFrom, iTo, byMonth, byDay), 0);
}

T_Bytes oTicksByCodeRequest(const std::string& sCode, uint16_t wFrom, uint16_t wTo) {
    T_Bytes v{'9'};
    vPut16(v, wFrom);
    vPut16(v, wTo);
    const std::string s = sCode.substr(0, N_Platform::uBig5CutPos(sCode, 19));
    v.insert(v.end(), s.begin(), s.end());
    v.resize(26, 0);
    return v;
}

T_Bytes oAllLendingTicksRequest(const uint8_t* k) {
    T_Bytes v;
    const uint16_t wKind = wAt(k + 2);
    if (wKind == 1) v.push_back('O');
    else if (wKind == 5) v.push_back('f');
    v.push_back(0x9F);
    vPut16(v, wAt(k));
    for (int i = 0; i < 4; ++i) v.push_back(0);
    for (int i = 0; i < 4; ++i) v.push_back(0xFF);
    v.resize(12, 0);
    return v;
}

void vReqTicksByCode(const std::string& sCode, uint16_t wFrom, uint16_t wTo) {
    T_Bytes v = oTicksByCodeRequest(sCode, wFrom, wTo);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vReqAllLendingTicks(const uint8_t* k) {
    T_Bytes v = oAllLendingTicksRequest(k);
    iSendPacketToTS(v.data(), static_cast<uint16_t>(v.size()), 0);
}

void vBroadcastLanText(const std::vector<std::string>& vTexts) {
    I_RequestServices* p = g_pServices.load();
    if (!p || !p->bLanDataServer()) return;
    for (const auto& s : vTexts) {
        T_Bytes v = oLanText(s);
        p->vBroadcastToClients(v.data(), static_cast<int>(v.size()));
    }
}

void vSetCommodityKey(uint8_t* k, uint16_t wKind, uint16_t wCode) {
    std::memset(k, 0, 11);
    k[0] = static_cast<uint8_t>(wCode & 0xFF);
    k[1] = static_cast<uint8_t>(wCode >> 8);
    k[2] = static_cast<uint8_t>(wKind & 0xFF);
    k[3] = static_cast<uint8_t>(wKind >> 8);
}

bool bTimerDue(const T_Timer& t, uint32_t dwNow) {
    bool bInside = t.dwEnd >= t.dwStart ? (dwNow >= t.dwStart && dwNow <= t.dwEnd)
                                         : (dwNow >= t.dwStart || dwNow <= t.dwEnd);
    return !bInside;
}

bool bTimerDue(const T_Timer& t) { return bTimerDue(t, N_Platform::dwGetTickCount()); }

const char* szGetKindWord(const uint8_t* k, char* psz) {
    const char* pszWord = "Stock2";
    if (bNewForm(k))
        pszWord = bOptionKey(k) ? "Option" : (k[3] == 0x96 ? "Spread" : "Route");
    else if (wKindOf(k) == 0x5F)
        pszWord = "Index";
    else if (wKindOf(k) == 0x70)
        pszWord = "OCS";
    std::snprintf(psz, 100, "%s", pszWord);
    return psz;
}

const char* szFormat(const uint8_t* k, char* psz, int iSize) {
    if (!psz || iSize <= 0) return psz;
    uint8_t byMonth = k[41], byDay = k[42];
    // The name text runs from byte 9 to the month byte at most.
    std::string sName(reinterpret_cast<const char*>(k + 9), strnlen(reinterpret_cast<const char*>(k + 9), 32));
    size_t n = static_cast<size_t>(iSize);
    if (bNewForm(k)) {
        int iByte3 = k[3] & 0x7F;
        if (!bOptionKey(k))
            std::snprintf(psz, n, "%02d%02d %02X %04X %02X", byMonth, byDay, iByte3, wAt(k + 1), k[0]);
        else
            std::snprintf(psz, n, "%02d%02d %02X %04X %02X %c%lu", byMonth, byDay, iByte3, wAt(k + 1), k[0], k[8],
                          static_cast<unsigned long>(dwAt(k + 4)));
    } else if (wKindOf(k) == 0x5F) {
        std::snprintf(psz, n, "Index %02d%02d %c %s", byMonth, byDay, k[9], sName.c_str());
    } else {
        std::snprintf(psz, n, "%02d%02d %c %c %s", byMonth, byDay, k[9], k[10], sName.c_str());
    }
    return psz;
}

}  // namespace N_Feed
