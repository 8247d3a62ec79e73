#pragma once
// The one door for requests to the quote server, and the request packets
// the program asks for. Builders answer the exact bytes (empty when nothing
// is to be sent); the v-forms send them through the door.
//
// Keys are the 11-byte commodity keys: byte 3 zero is the old form (code
// word 0-1, kind word 2-3, market word 9-10), otherwise the new form.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace N_Feed {

using T_Bytes = std::vector<uint8_t>;

// Services of the session and the LAN relay that are built elsewhere. With
// none installed the program is a stand-alone one: requests go on the
// market's channel; login and logout then need the session.
class I_RequestServices {
public:
    virtual ~I_RequestServices() = default;
    virtual bool bLanClient() = 0;
    virtual bool bLanDataServer() = 0;
    // LAN client: to the data server through the relays that are on.
    virtual void vSendThroughRelay(const uint8_t* p, int iLength) = 0;
    // LAN data server: to every client through the relays that are on.
    virtual void vBroadcastToClients(const uint8_t* p, int iLength) = 0;
    virtual void vSendLoginLogout(bool bLogin) = 0;  // the session's login packet / closing it
    virtual void vLanRegister(bool bLogin) = 0;      // LAN registration / logout with the node id
};
void vSetRequestServices(I_RequestServices* p);

// Shared with the tick back-fill manager: cleared after every tick request.
extern std::atomic<uint16_t> g_wTickAnswerDone;
// Raised by every tick request, lowered by the end of an answer: while it
// is up a 19-byte 0x97 packet may end the answer.
extern std::atomic<bool> g_bTickAnswerPending;

constexpr int kMaxRawRequest = 500;

// "傳送封包給TS 市場別(%u)"
std::string sSendChannelName(uint16_t wMarket);

int iSendPacketToTS(const void* pData, uint16_t wLength, uint16_t wMarket);
int iSendRawRequest(const void* pData, int iLength);

T_Bytes oNamedCommand(const std::string& sName);
T_Bytes oLanText(const std::string& sText);  // '#' form for the clients
// wCode: the locator's code, already resolved to the commodity's row.
T_Bytes oCurStatusRequest(const uint8_t* pbyKey, uint16_t wKind, uint16_t wCode);
T_Bytes oContractRecordRequest(const uint8_t* pbyKey);
// The current-status request of a commodity with a new-style key: the same
// 11 bytes as its contract record request, to which the server answers the
// commodity's current record. An old-style key gets the old form
// (oCurStatusRequest with the key's kind and code words).
T_Bytes oCurStatusNewKeyRequest(const uint8_t* pbyKey);
T_Bytes oTickRequest(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
T_Bytes oLendingTickRequest(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
T_Bytes oSpreadTickRequest(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
T_Bytes oKeyTickRequest(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay);
// Direct requests that bypass the back-fill queue and the answer flag:
// '9', from, to (16-bit), the code text in 21 bytes (at most 19 characters);
// and every lending tick of a stock: 'O' (kind 1) or 'f' (kind 5), 0x9F,
// code word, 0, -1, always 12 bytes.
T_Bytes oTicksByCodeRequest(const std::string& sCode, uint16_t wFrom, uint16_t wTo);
T_Bytes oAllLendingTicksRequest(const uint8_t* pbyKey);
void vReqTicksByCode(const std::string& sCode, uint16_t wFrom, uint16_t wTo);
void vReqAllLendingTicks(const uint8_t* pbyKey);

void vSendNamedCommand(const std::string& sName);
void vReqLogin();
void vReqLogout();
void vReqCurStatus(const uint8_t* pbyKey, uint16_t wKind, uint16_t wCode);
void vReqContractRecord(const uint8_t* pbyKey);
// Sends oCurStatusNewKeyRequest for market 0; nothing for a null key.
void vReqCurStatusNewKey(const T_StockInfoKeys* pKey);
void vReqTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
void vReqLendingTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
void vReqSpreadTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo);
void vReqKeyTicks(const uint8_t* pbyKey, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay);
void vBroadcastLanText(const std::vector<std::string>& vTexts);

// The current-status refill of a commodity named by its ID-and-name record:
// the commodity's kernel layout builds the bytes (the kernel side installs
// the builder), which go to the server for market 0. A commodity that
// cannot be found is traced and nothing is sent.
using T_CurStatusRefillBuilder = bool (*)(const T_NameID& tNameID, T_Bytes& vOut);
void vSetCurStatusRefillBuilder(T_CurStatusRefillBuilder pfn);
void vReqCurStatusRefill(const T_NameID& tNameID);

// Old-style key: code word 0-1, kind word 2-3, the rest zero.
void vSetCommodityKey(uint8_t* pbyKey, uint16_t wKind, uint16_t wCode);

struct T_Timer {
    uint32_t dwStart = 0;
    uint32_t dwEnd = 0;
};
// Due when the tick lies outside start..end (both included), wrap-aware.
bool bTimerDue(const T_Timer& t, uint32_t dwNow);
bool bTimerDue(const T_Timer& t);

// Kind word of a key into a buffer of 100 bytes.
const char* szGetKindWord(const uint8_t* pbyKey, char* pszBuffer);
// Trace text of a 43-byte stock tick key.
const char* szFormat(const uint8_t* pbyTickKey, char* pszBuffer, int iSize);

// The same on the shared key and locator types. The code word is the
// locator's, or, when the name tables moved its commodity to another row
// (a dated code change), that row's (the session hook follows it).
uint16_t wCurStatusCode(const T_CommodityLocator& t);
inline void vReqCurStatus(const T_CommodityLocator& t) {
    vReqCurStatus(t.tKey.abyKey, static_cast<uint16_t>(t.iGetKind()), wCurStatusCode(t));
}
inline void vReqContractRecord(const T_StockInfoKeys& k) { vReqContractRecord(k.abyKey); }
inline void vReqTicks(const T_StockInfoKeys& k, int32_t iFrom, int32_t iTo) { vReqTicks(k.abyKey, iFrom, iTo); }
inline void vReqLendingTicks(const T_StockInfoKeys& k, int32_t iFrom, int32_t iTo) {
    vReqLendingTicks(k.abyKey, iFrom, iTo);
}
inline void vReqSpreadTicks(const T_StockInfoKeys& k, int32_t iFrom, int32_t iTo) {
    vReqSpreadTicks(k.abyKey, iFrom, iTo);
}
inline void vReqKeyTicks(const T_StockInfoKeys& k, int32_t iFrom, int32_t iTo, uint8_t byMonth, uint8_t byDay) {
    vReqKeyTicks(k.abyKey, iFrom, iTo, byMonth, byDay);
}
inline const char* szGetKindWord(const T_StockInfoKeys& k, char* pszBuffer) {
    return szGetKindWord(k.abyKey, pszBuffer);
}

}  // namespace N_Feed
