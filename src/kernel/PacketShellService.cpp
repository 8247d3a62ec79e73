/*
 * Turns binary records from a listener channel into field updates of a shared commodity table.
 * iDrain hands waiting messages to iApplyPacket, which parses each one, gets its key text and kind
 * from the derived class, and lets bAccepts refuse it before the table is touched. An applied
 * record is also sent on, unchanged, if the current-status channel was opened. The derived classes
 * differ in channel, packet id, key layout and accepted ids.
 */
#include "kernel/PacketShellService.h"

#include "foundation/BugOut.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketRecord.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

using N_System::N_Channel::C_Channel;

namespace {

std::string sFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
// Text longer than 63 characters is cut by the buffer, then cut again to kDyKeyTextMax; neither
// cut is reported.
std::string sFormat(const char* pszFormat, ...) {
    char a[64];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(a, sizeof a, pszFormat, args);
    va_end(args);
    std::string s(a);
    if (static_cast<int32_t>(s.size()) > kDyKeyTextMax) s.resize(kDyKeyTextMax);
    return s;
}

}  // namespace

C_PacketShellService_Dy::C_PacketShellService_Dy(C_DyCommodityTable& rTable, const char* pszChannel, int32_t iPacketId)
    : m_rTable(rTable), m_iPacketId(iPacketId), m_pListener(new C_Channel) {
    m_pListener->iOpenListener(pszChannel);
}

bool C_PacketShellService_Dy::bOpenNotifyChannel(const std::string& sSetting) {
    static const std::string kCur = "CurStatusNotify=", kTick = "TickNotify=";
    N_System::N_Channel::C_ChannelPtr* pTarget;
    std::string sName;
    if (sSetting.rfind(kCur, 0) == 0) {
        pTarget = &m_pCurStatusNotify;
        sName = sSetting.substr(kCur.size());
    } else if (sSetting.rfind(kTick, 0) == 0) {
        pTarget = &m_pTickNotify;
        sName = sSetting.substr(kTick.size());
    } else {
        return false;
    }
    // An empty name leaves a channel opened earlier in place.
    if (sName.empty()) return false;
    N_System::N_Channel::C_ChannelPtr p(new C_Channel);
    p->iOpenBroadcaster(sName);
    *pTarget = p;
    return true;
}

int32_t C_PacketShellService_Dy::iApplyPacket(const uint8_t* pBytes, int32_t iLength) {
    if (!pBytes || iLength <= 0 || iLength > kDyRecordMax) return 0;
    T_DyPacketRecord r;
    if (!r.bParse(pBytes, iLength)) return 0;
    int32_t iKind = 0;
    const std::optional<std::string> oKey = oKeyText(r, iKind);
    if (!oKey || !bAccepts(iKind, r.iGetId())) return 0;
    C_DyCurStatusPtr p = m_rTable.oFind(*oKey);
    if (!p) {
        m_rTable.bAddOrUpdate(*oKey, 0, 1);
        // The second lookup fetches the entry just added; null here means the table did not take
        // it, and the record is dropped.
        p = m_rTable.oFind(*oKey);
        if (!p) return 0;
    }
    p->vMarkApplied(m_iPacketId);
    for (const T_DyPacketValue& v : r.vGetValues()) {
        C_DyValueHolder oCopy;
        oCopy = v.oValue;
        const std::string sBytes = oCopy.sGetBytes();
        p->oGetValue(v.iFieldId)->bSetData(reinterpret_cast<const uint8_t*>(sBytes.data()),
                                           static_cast<int32_t>(sBytes.size()));
    }
    // Sent after the values are stored, so a receiver that turns to the table finds them there.
    if (m_pCurStatusNotify) m_pCurStatusNotify->iSend(pBytes, iLength);
    return 1;
}

// The lambda discards iApplyPacket's result, so the count cannot tell applied records from dropped
// ones.
int32_t C_PacketShellService_Dy::iDrain(int32_t iMax) {
    return N_System::N_Channel::iDrainChannel(
        *m_pListener, iMax, [this](const unsigned char* pData, int iSize) { iApplyPacket(pData, iSize); });
}

// ---- futures ----------------------------------------------------------------

C_PacketShellService_0x941::C_PacketShellService_0x941(C_DyCommodityTable& rTable)
    : C_PacketShellService_Dy(rTable, "Channel#941", 0x941) {}

// Example: 0x12345678 gives "12/3456/78".
std::string C_PacketShellService_0x941::sKey4Text(uint32_t k) {
    return sFormat("%02X/%04X/%02X", k >> 24, (k >> 8) & 0xFFFF, k & 0xFF);
}

std::optional<std::string> C_PacketShellService_0x941::oKeyText(const T_DyPacketRecord& r, int32_t& iKind) const {
    if (r.bFourByteKey()) {
        // Bit 0x80 is masked off, so flag 0x81 counts as kind 1; a text key keeps its whole flag.
        iKind = r.iGetFlag() & 0x7F;
        return sKey4Text(r.dwGetKey4());
    }
    iKind = r.iGetFlag();
    return r.sGetKeyText();
}

bool C_PacketShellService_0x941::bAccepts(int32_t iKind, int32_t iId) const {
    // Only the low four bits of the id matter: 0x941 and 0x951 pass, 0x942 does not.
    return (iKind == 1 || iKind == 2) && (iId & 0x0F) == 1;
}

// ---- options ----------------------------------------------------------------

C_PacketShellService_0x942::C_PacketShellService_0x942(C_DyCommodityTable& rTable)
    : C_PacketShellService_Dy(rTable, "Channel#942", 0x942) {}

// Example: id 0x942, bytes 05 34 12 00, strike 100 and extra 'C' give "94/1234/05/100/C". The word
// is low byte first; the strike is read in the machine's own byte order.
std::string C_PacketShellService_0x942::sKey8Text(int32_t iId, const uint8_t* b, uint8_t byExtra) {
    int32_t iStrike;
    std::memcpy(&iStrike, b + 4, 4);
    const unsigned uWord = b[1] | b[2] << 8;
    // A key without its market byte takes the market of the record id, as
    // the option text keys do.
    const unsigned uMarket = b[3] != 0 ? b[3] : static_cast<unsigned>(iId >> 4 & 0xFF);
    // Without a strike, byExtra is left out too.
    if (iStrike == 0) return sFormat("%02X/%04X/%02X", uMarket, uWord, b[0]);
    return sFormat("%02X/%04X/%02X/%d/%c", uMarket, uWord, b[0], iStrike, byExtra);
}

// The third number is read as hex but written as decimal: "1234/5/64/C" under id 0x942 gives
// "94/1234/05/100/C", the same text sKey8Text builds, so both key forms reach one table entry.
std::optional<std::string> C_PacketShellService_0x942::cpOptKeyToSymbol(int32_t iId, const std::string& sText) {
    if (sText.size() < 3) return std::nullopt;
    const unsigned uMarket = static_cast<unsigned>(iId >> 4 & 0xFF);
    unsigned w = 0, b = 0, n = 0;
    char c = 0;
    // The four-part form must be tried first, since the two-part pattern also matches such text
    // and would lose strike and letter.
    if (std::sscanf(sText.c_str(), "%X/%X/%X/%c", &w, &b, &n, &c) == 4)
        return sFormat("%02X/%04X/%02X/%d/%c", uMarket, w & 0xFFFF, b & 0xFF, static_cast<int32_t>(n), c);
    if (std::sscanf(sText.c_str(), "%X/%X", &w, &b) == 2) return sFormat("%02X/%04X/%02X", uMarket, w & 0xFFFF, b & 0xFF);
    iBugOut(0, "[Error][C_PacketShellService_0x942][cpOptKeyToSymbol][cpOptKey=%s]", sText.c_str());
    return std::nullopt;
}

std::optional<std::string> C_PacketShellService_0x942::oKeyText(const T_DyPacketRecord& r, int32_t& iKind) const {
    if (r.bEightByteKey()) {
        // Only bit 0x40 is cleared: 0x41 becomes kind 1, while 0x81 stays as it is and bAccepts
        // refuses it.
        iKind = r.iGetFlag() & 0xBF;
        return sKey8Text(r.iGetId(), r.pGetKey8(), r.byGetExtraKey());
    }
    iKind = r.iGetFlag();
    if (r.bFourByteKey()) return std::nullopt;  // no option key of this form
    return cpOptKeyToSymbol(r.iGetId(), r.sGetKeyText());
}

bool C_PacketShellService_0x942::bAccepts(int32_t iKind, int32_t iId) const {
    return (iKind == 1 || iKind == 2) && iId == 0x942;
}
