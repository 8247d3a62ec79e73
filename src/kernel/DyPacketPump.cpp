#include "kernel/DyPacketPump.h"

#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/PacketShellService.h"

#include <algorithm>
#include <cstring>

using N_System::N_Channel::C_Channel;
using N_System::N_Channel::C_ChannelPtr;

namespace {

// The key text and kind of a record in any key form.
std::string sKeyOf(const T_DyPacketRecord& r, int32_t& iKind) {
    if (r.bFourByteKey()) {
        iKind = r.iGetFlag() & 0x7F;
        return C_PacketShellService_0x941::sKey4Text(r.dwGetKey4());
    }
    if (r.bEightByteKey()) {
        iKind = r.iGetFlag() & 0xBF;
        return C_PacketShellService_0x942::sKey8Text(r.iGetId(), r.pGetKey8(), r.byGetExtraKey());
    }
    iKind = r.iGetFlag();
    return r.sGetKeyText();
}

// Fields that only ever grow during the day (highs, totals): kind-1
// records keep their running maximum.
bool bRunningMaxField(int32_t id) { return id == '0' || id == '2' || id == '<' || id == '_' || id == 220; }

bool bKind3Field(int32_t id) {
    switch (id) {
    case 7: case 9: case '&': case '-': case '0': case '1': case '2': case 'D': case 'E': case 'F': return true;
    default: return false;
    }
}
bool bKind5Field(int32_t id) { return id == '-' || id == '<' || (id >= '_' && id <= 215); }
bool bKind7Field(int32_t id) { return id == '-' || id == '2' || (id >= 'G' && id <= '^') || id == 220; }

void vSend(const C_ChannelPtr& p, const uint8_t* pData, int32_t iLength) {
    if (p) p->iSend(pData, iLength);
}

}  // namespace

C_DyPacketPump::C_DyPacketPump(C_DyCommodityTable& rTable, const std::string& sChannel)
    : m_rTable(rTable), m_pListener(new C_Channel), m_b5F3(sChannel == "Channel#5F3") {
    m_pListener->iOpenListener(sChannel);
}

void C_DyPacketPump::vOpenForwardChannels(const std::string& sA, const std::string& sB) {
    m_pForwardA.vRelease();
    m_pForwardB.vRelease();
    if (!sA.empty()) {
        m_pForwardA.vReset(new C_Channel);
        m_pForwardA->iOpenBroadcaster(sA);
    }
    if (!sB.empty()) {
        m_pForwardB.vReset(new C_Channel);
        m_pForwardB->iOpenBroadcaster(sB);
    }
}

bool C_DyPacketPump::bApplyKind1(const T_DyPacketRecord& r, const std::string& sKey, bool bRunningMax) {
    C_DyCurStatusPtr p = m_rTable.oFind(sKey);
    if (!p) {
        m_rTable.bAddOrUpdate(sKey, 0, 1);
        p = m_rTable.oFind(sKey);
        if (!p) return false;
    }
    p->vMarkApplied(r.iGetId());
    for (const T_DyPacketValue& v : r.vGetValues()) {
        C_DyValuePtr pField = p->oGetValue(v.iFieldId);
        if (bRunningMax && bRunningMaxField(v.iFieldId) && pField->pGetData()) {
            int32_t d = 0;
            const std::string sOld = pField->sGetBytes();
            const std::string sNew = v.oValue.sGetBytes();
            const bool bOldReadable = !sOld.empty() &&
                                      (iDyValueToInt32(reinterpret_cast<const uint8_t*>(sOld.data()), d) != kDyNoValue32 ||
                                       llDyValueToInt64(reinterpret_cast<const uint8_t*>(sOld.data()), d) != kDyNoValue64);
            if (bOldReadable && !(v.oValue.dGetNumber() > pField->dGetNumber())) continue;
        }
        const std::string sBytes = v.oValue.sGetBytes();
        pField->bSetData(reinterpret_cast<const uint8_t*>(sBytes.data()), static_cast<int32_t>(sBytes.size()));
    }
    return true;
}

bool C_DyPacketPump::bProcess5F3(const uint8_t* pPacket, int32_t iLength) {
    if (!pPacket || iLength <= 0 || iLength > kDyRecordMax) return false;
    T_DyPacketRecord r;
    if (!r.bParse(pPacket, iLength)) return false;
    int32_t iKind = 0;
    const std::string sKey = sKeyOf(r, iKind);
    if (r.iGetId() != kId5F3) return false;
    if (iKind == 1 || iKind == 2) {
        if (!bApplyKind1(r, sKey, iKind == 1)) return false;
        vSend(m_pForwardB, pPacket, iLength);
        return true;
    }
    if (iKind < 3 || iKind > 8) return false;
    if (iKind == 3 || iKind == 5 || iKind == 7) {
        bool (*pfnTake)(int32_t) = iKind == 3 ? bKind3Field : iKind == 5 ? bKind5Field : bKind7Field;
        T_DyPacketRecord oKind1;
        if (oKind1.bSetTextKey(1, kId5F3, sKey)) {
            for (const T_DyPacketValue& v : r.vGetValues())
                if (pfnTake(v.iFieldId)) oKind1.bAddEncodedValue(v.iFieldId, v.oValue);
            if (const uint8_t* pOut = oKind1.pSerialize()) bProcess5F3(pOut, oKind1.iGetSerializedLength());
        }
    }
    vSend(m_pForwardA, pPacket, iLength);
    return true;
}

void C_DyPacketPump::vProcess003(const uint8_t* pPacket, int32_t iLength, T_DyPacketOrigin* pOut) {
    if (!pPacket || iLength <= 0 || iLength > kDyRecordMax) return;
    T_DyPacketRecord r;
    if (!r.bParse(pPacket, iLength)) return;
    int32_t iKind = 0;
    const std::string sKey = sKeyOf(r, iKind);
    if (pOut) {
        pOut->iId = r.iGetId();
        std::memset(pOut->szKey, 0, sizeof pOut->szKey);
        std::memcpy(pOut->szKey, sKey.data(), std::min(sKey.size(), sizeof pOut->szKey - 1));
    }
    if ((iKind != 1 && iKind != 2) || r.iGetId() != kId003) return;
    if (bApplyKind1(r, sKey, false)) vSend(m_pForwardB, pPacket, iLength);
}

int32_t C_DyPacketPump::iDrain(int32_t iMax) {
    return N_System::N_Channel::iDrainChannel(*m_pListener, iMax, [this](const unsigned char* pData, int iSize) {
        if (m_b5F3) bProcess5F3(pData, iSize);
        else vProcess003(pData, iSize);
    });
}
