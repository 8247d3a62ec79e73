#include "feed/PacketDistributer.h"

#include "feed/PacketChannels.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"

namespace {

constexpr const char* kPacketDistributerSourceFile = "DariRiru/TRANS";

bool bYes(const char* psz) { return psz && (psz[0] == 'Y' || psz[0] == 'y'); }

uint16_t wWordAt(const uint8_t* p, int i) { return uint16_t(p[i] | p[i + 1] << 8); }

}  // namespace

T_DistributeSettings T_DistributeSettings::oRead(const C_IniFile& rConfig) {
    T_DistributeSettings t;
    t.bNotSend5F3 = bYes(rConfig.pGetValue("NOTSEND_0x5F3", "SYSTEM"));
    t.bNotSend003 = bYes(rConfig.pGetValue("NOTSEND_0x003", "SYSTEM"));
    return t;
}

void C_PacketDistributer::vDistributePacket(const uint8_t* pData, int iLength) {
    if (!pData || iLength <= 0) return;
    try {
        vRoute(pData, iLength);
    } catch (...) {
        iBugOut(0, "[Exception] C_PacketDistributer::vDistributePacket[%s][%d]", kPacketDistributerSourceFile, __LINE__);
    }
}

void C_PacketDistributer::vRoute(const uint8_t* p, int iLen) {
    C_PacketChannels& c = m_rChannels;
    const uint8_t* pRest = p + 1;
    const int iRest = iLen - 1;
    switch (p[0]) {
    case '!':
        if (iLen < 5) return;
        if (wWordAt(p, 2) == 0x5F3) {
            if (!m_tSettings.bNotSend5F3) c.vSend(PC_5F3, pRest, iRest);
        } else if (wWordAt(p, 2) == 0x0003) {
            if (!m_tSettings.bNotSend003) c.vSend(PC_003, pRest, iRest);
        }
        return;
    case '*':
        c.vSend(PC_OPTION, p, iLen);
        return;
    case '8':
        if (iLen < 4) return;
        if (wWordAt(p, 2) == 0x630) c.vSend(PC_630, pRest, iRest);
        else if (wWordAt(p, 2) == 0x400) c.vSend(PC_400, pRest, iRest);
        return;
    case 'E': case 'Y': case '^': case 'f': case 'g': case 'z':
        return;  // only the legacy handler reads these
    case 'O': case 0xFD:
        c.vSend(PC_STOCK_B, p, iLen);
        return;
    case 'P':
        if (iLen < 4) return;
        switch (p[3]) {
        case '_': case 'a': case 'm': c.vSend(PC_TU, p, iLen); return;
        case 0: c.vSend(PC_DEFAULT, p, iLen); return;
        case 1: c.vSend(PC_STOCK_B, p, iLen); return;
        case 2: c.vSend(PC_STOCK_C, p, iLen); return;
        case 'p': c.vSend(PC_OCS, p, iLen); return;
        default: return;
        }
    case 'S': case 0xFB: case 0xFC:
        c.vSend(PC_STOCK_C, p, iLen);
        return;
    case 'Z':
        if (iLen != 8) return;
        for (E_PacketChannel e : {PC_OPTION, PC_RI, PC_TU, PC_IDX, PC_STOCK_B, PC_STOCK_C, PC_OCS, PC_DEFAULT})
            c.vSend(e, p, iLen);
        return;
    case '_': case 'a': case 'm':
        c.vSend(PC_TU, p, iLen);
        return;
    case 'p':
        c.vSend(PC_OCS, p, iLen);
        return;
    case '|':
        if (iLen < 3) return;
        if (wWordAt(p, 1) == 0xC6FD) c.vSend(PC_941, p + 3, iLen - 3);
        else if (wWordAt(p, 1) == 0xC6FE) c.vSend(PC_942, p + 3, iLen - 3);
        else {
            c.vSend(PC_OPTION, p, iLen);
            c.vSend(PC_RI, p, iLen);
        }
        return;
    case '~': case 0x7F:
        c.vSend(PC_IDX, p, iLen);
        return;
    default:
        c.vSend(PC_DEFAULT, p, iLen);
        return;
    }
}
