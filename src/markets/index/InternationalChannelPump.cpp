/*
 * Takes messages off the listener one at a time and turns each into a forwarded tick or an update
 * of one record in the store. vProcess hands a message to bProcessMessage, which checks its table,
 * sends ticks straight on and passes status records to bApplyStatus. There the packet is first
 * decoded into raw pointers, then checked for a new trade date, and only then stored. Those
 * pointers lead into the listener's front message, so it may be popped only after processing has
 * returned.
 */
#include "markets/index/InternationalChannelPump.h"

#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketRecord.h"

#include <cstring>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kFieldTradeDate = 45, kFieldTradeCount = 48, kFieldTradeState = 53;

struct T_RawValue {
    int32_t iField;
    const uint8_t* p;
    int32_t iSize;
};

// Reads a value straight from the packet, before it is stored. The decimal count is dropped; the
// callers read the trade date and the trade state this way.
int32_t iIntOf(const uint8_t* p) {
    int32_t iDecimals = 0;
    return iDyValueToInt32(p, iDecimals);
}

// An absent field, a value without data and the no-value marker all read 0, and the lookup adds no
// field to the record.
int32_t iHeldInt(C_DyCurStatus& r, int32_t iField) {
    C_DyValuePtr v = r.oGetValueIfKnown(iField);
    if (!v || !v->pGetData()) return 0;
    const int32_t i = v->iGetInt32();
    return i == kDyNoValue32 ? 0 : i;
}

}  // namespace

C_InternationalChannelPump::C_InternationalChannelPump(C_DyCommodityTable* pStore, int32_t iTable,
                                                       const std::string& sChannel)
    : m_pStore(pStore), m_iTable(iTable) {
    m_oListener.iOpenListener(sChannel);
}

bool C_InternationalChannelPump::bSetNotifyChannel(const std::string& sSetting) {
    static const std::string kTick = "TickNotify=", kCur = "CurStatusNotify=";
    // The result says that the text was recognised, not that the channel opened. A failed open
    // shows only in the flag, which then holds back the sends.
    if (sSetting.compare(0, kTick.size(), kTick) == 0) {
        m_bTickOpen = m_oTickNotify.iOpenBroadcaster(sSetting.substr(kTick.size())) >= 0;
        return true;
    }
    if (sSetting.compare(0, kCur.size(), kCur) == 0) {
        m_bCurOpen = m_oCurNotify.iOpenBroadcaster(sSetting.substr(kCur.size())) >= 0;
        return true;
    }
    return false;
}

void C_InternationalChannelPump::vProcess() {
    const unsigned char* p = nullptr;
    int iLength = 0;
    // What is left beyond the limit waits for the next call, so a busy channel cannot hold the
    // caller without end.
    for (int n = 0; n < kDrainLimit && m_oListener.bFront(p, iLength); ++n) {
        bProcessMessage(p, iLength);
        m_oListener.vPopFront();
    }
}

bool C_InternationalChannelPump::bProcessMessage(const uint8_t* p, int32_t iLength) {
    if (!p || iLength < 4) return false;
    const int iType = p[0];
    // The table id is sent low byte first: 0x30 0x06 reads as 0x630.
    if ((p[1] | p[2] << 8) != m_iTable) return false;
    if (iType == 3 || iType == 4) {
        if (m_bTickOpen) m_oTickNotify.iSend(p, iLength);
        return true;
    }
    if (iType != 1 && iType != 2) return false;
    const void* pNul = std::memchr(p + 3, 0, static_cast<size_t>(iLength - 3));
    if (!pNul) return false;
    // The header length includes the NUL. For the ID "ABC" the NUL is at offset 6, so iHeader is 7
    // and the ID has 7 - 4 = 3 characters.
    const int32_t iHeader = static_cast<int32_t>(static_cast<const uint8_t*>(pNul) - p) + 1;
    const std::string sID(reinterpret_cast<const char*>(p + 3), static_cast<size_t>(iHeader - 4));
    return bApplyStatus(p, iLength, iHeader, sID, iType);
}

bool C_InternationalChannelPump::bApplyStatus(const uint8_t* p, int32_t iLength, int32_t iHeader,
                                              const std::string& sID, int iType) {
    if (!m_pStore || sID.empty()) return false;
    C_DyCurStatusPtr pRecord = m_pStore->oFind(sID);
    if (!pRecord) {
        m_pStore->bAddOrUpdate(sID, 0, 1);
        pRecord = m_pStore->oFind(sID);
        if (!pRecord) return false;
    }
    C_DyCurStatus& r = *pRecord;
    r.vSetNumericId(m_iTable);

    // Every step stays inside the message: a count or a value running past
    // it, or a value of no size, ends the packet as failed at that point.
    int32_t iUsed = 0;
    // With nothing after the NUL, iUsed stays 0 and the packet fails, though the record already
    // exists by then and carries its table number.
    const int32_t iCount = iHeader < iLength ? iDecodeCountField(p + iHeader, iLength - iHeader, iUsed) : -1;
    if (iUsed == 0) return false;
    int32_t at = iHeader + iUsed;
    std::vector<T_RawValue> vValues;
    bool bFailed = false;
    for (int32_t i = 0; i < iCount; ++i) {
        int32_t iIdLength = 0;
        const int32_t iField = at < iLength ? iDecodeLongFieldId(p + at, iLength - at, iIdLength) : 0;
        const int32_t iSize = iIdLength > 0 ? iDySafeValueSize(p + at + iIdLength, iLength - at - iIdLength) : -1;
        // Only the decoding stops here. The values read so far are still stored below, and the
        // failure then skips the notice and the counter step.
        if (iIdLength == 0 || iSize <= 0) {
            bFailed = true;
            break;
        }
        vValues.push_back({iField, p + at + iIdLength, iSize});
        at += iIdLength + iSize;
    }

    // A new trade date empties the record before any value of this packet
    // is stored, so that the values sent ahead of the date in the same
    // packet are kept; the date's change counter goes on from the old one.
    for (const T_RawValue& v : vValues) {
        if (v.iField != kFieldTradeDate) continue;
        const int32_t iDate = iIntOf(v.p);
        // A date out of range clears nothing; the storing loop ends the packet when it reaches it.
        if (iDate < kFirstDate || iDate > kLastDate) break;
        C_DyValuePtr pOld = r.oGetValueIfKnown(kFieldTradeDate);
        const bool bHeld = pOld && pOld->pGetData();
        if (bHeld && iHeldInt(r, kFieldTradeDate) == iDate) break;
        const uint8_t byCounter = pOld ? pOld->byChangeCounter() : 0;
        r.vClearValues();
        r.oGetValue(kFieldTradeDate)->vSetChangeCounter(byCounter);
        break;
    }

    for (const T_RawValue& v : vValues) {
        if (v.iField == kFieldTradeDate) {
            const int32_t iDate = iIntOf(v.p);
            // Values ahead of the bad date stay stored, while those after it are dropped.
            if (iDate < kFirstDate || iDate > kLastDate) return false;
            r.vSetAliveFlag(1);
        }
        r.oGetValue(v.iField)->bSetData(v.p, v.iSize);
        // The order in the packet decides: a date sets the flag to 1, and a state of 0 coming
        // after it sets it back to 0.
        if (v.iField == kFieldTradeState) r.vSetAliveFlag(iIntOf(v.p) != 0 ? 1 : 0);
        // Date and count are read back from the record, so a date sent ahead of the count is
        // already the new one.
        if (v.iField == kFieldTradeCount && iType == 2 && m_bTickOpen)
            vSendTickSize(sID, iHeldInt(r, kFieldTradeDate), iHeldInt(r, kFieldTradeCount));
    }
    if (bFailed) return false;
    // The notice: type, table, ID, its NUL and the first byte of the count.
    if (m_bCurOpen && !vValues.empty()) m_oCurNotify.iSend(p, iHeader + 1);
    std::lock_guard<std::recursive_mutex> hold(r.rLock());
    // Stepped once for a whole packet, however many values it brought.
    r.vStepUpdateCounter();
    return true;
}

void C_InternationalChannelPump::vSendTickSize(const std::string& sID, int32_t iDate, int32_t iCount) {
    T_DyPacketRecord o;
    if (!o.bSetTextKey(kTickSizeType, m_iTable, sID)) return;
    o.bAddValue(kFieldTradeDate, iDate);
    o.bAddValue(kFieldTradeCount, iCount);
    if (const uint8_t* pOut = o.pSerialize()) m_oTickNotify.iSend(pOut, o.iGetSerializedLength());
}

}  // namespace N_ApKernel::N_Kernel
