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

namespace {

// The routes past a channel (C_PacketDistributer's kLegacyOnly and
// kDynamicTable, '!', are the first two).
enum : uint8_t {
    RT_BANG = PC_COUNT + 1,  // '!': in line, by the word at 2
    RT_EIGHT,                // '8': by the word at 2
    RT_P,                    // 'P': by the byte at 3
    RT_Z,                    // 'Z': the date, to every kernel
    RT_BAR,                  // '|': by the word at 1
};

constexpr uint8_t byRouteOf(int iType) {
    switch (iType) {
    case '!': return RT_BANG;
    case '*': return PC_OPTION;
    case '8': return RT_EIGHT;
    case 'E': case 'Y': case '^': case 'f': case 'g': case 'z': return PC_COUNT;  // the legacy handler's alone
    case 'O': case 0xFD: return PC_STOCK_B;
    case 'P': return RT_P;
    case 'S': case 0xFB: case 0xFC: return PC_STOCK_C;
    case 'Z': return RT_Z;
    case '_': case 'a': case 'm': return PC_TU;
    case 'p': return PC_OCS;
    case '|': return RT_BAR;
    case '~': case 0x7F: return PC_IDX;
    default: return PC_DEFAULT;
    }
}

}  // namespace

// The routes of all first bytes: one load a packet instead of a chain of
// compares.
constinit const C_PacketDistributer::T_Routes C_PacketDistributer::kRoutes = [] {
    static_assert(RT_BANG == kDynamicTable && PC_COUNT == kLegacyOnly);
    T_Routes t{};
    for (int i = 0; i < 256; ++i) t.ab[i] = byRouteOf(i);
    return t;
}();

void C_PacketDistributer::vTraceFailure() {
    iBugOut(0, "[Exception] C_PacketDistributer::vDistributePacket[%s][%d]", kPacketDistributerSourceFile, __LINE__);
}

void C_PacketDistributer::vRouteByContent(uint8_t byRoute, const uint8_t* p, int iLen) {
    C_PacketChannels& c = m_rChannels;
    const uint8_t* pRest = p + 1;
    const int iRest = iLen - 1;
    switch (byRoute) {
    case RT_EIGHT:
        if (iLen < 4) return;
        if (wWordAt(p, 2) == 0x630) c.vSend(PC_630, pRest, iRest);
        else if (wWordAt(p, 2) == 0x400) c.vSend(PC_400, pRest, iRest);
        return;
    case RT_P:
        if (iLen < 4) return;
        switch (p[3]) {
        case '_': case 'a': case 'm': c.vSend(PC_TU, p, iLen); return;
        case 0: c.vSend(PC_DEFAULT, p, iLen); return;
        case 1: c.vSend(PC_STOCK_B, p, iLen); return;
        case 2: c.vSend(PC_STOCK_C, p, iLen); return;
        case 'p': c.vSend(PC_OCS, p, iLen); return;
        default: return;
        }
    case RT_Z:
        if (iLen != 8) return;
        for (E_PacketChannel e : {PC_OPTION, PC_RI, PC_TU, PC_IDX, PC_STOCK_B, PC_STOCK_C, PC_OCS, PC_DEFAULT})
            c.vSend(e, p, iLen);
        return;
    case RT_BAR:
        if (iLen < 3) return;
        if (wWordAt(p, 1) == 0xC6FD) c.vSend(PC_941, p + 3, iLen - 3);
        else if (wWordAt(p, 1) == 0xC6FE) c.vSend(PC_942, p + 3, iLen - 3);
        else {
            c.vSend(PC_OPTION, p, iLen);
            c.vSend(PC_RI, p, iLen);
        }
        return;
    default:
        return;
    }
}
