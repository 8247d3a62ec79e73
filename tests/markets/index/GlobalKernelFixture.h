#pragma once
// A world-index or exchange-rate kernel in a fresh data root on a manual
// clock, with the channel that the packet router feeds, and builders of
// the records it reads (the server packet without its '8').
#include "foundation/Channel.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "markets/index/InternationalKernel.h"
#include "markets/index/InternationalKernelEntity.h"
#include "platform/Clock.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using T_Bytes = std::vector<uint8_t>;

// One encoded value.
inline T_Bytes oInt(int64_t ll) {
    T_Bytes v;
    const bool bNegative = ll < 0;
    uint64_t u = bNegative ? 0 - static_cast<uint64_t>(ll) : static_cast<uint64_t>(ll);
    int n = 0;
    while (n < 7 && (u >> (8 * (n + 1))) != 0) ++n;
    v.push_back(static_cast<uint8_t>((bNegative ? 0x10 : 0x00) | n));
    for (int i = 0; i <= n; ++i) v.push_back(static_cast<uint8_t>(u >> (8 * i)));
    return v;
}
// A mantissa of one byte with 1-4 decimals.
inline T_Bytes oDecimal(uint8_t byMantissa, int iDecimals) {
    return {static_cast<uint8_t>(0x20 | (iDecimals - 1) << 2), byMantissa};
}
inline T_Bytes oText(const std::string& s) {
    T_Bytes v(s.size() + 260);
    v.resize(static_cast<size_t>(iEncodeDyText(s.c_str(), v.data())));
    return v;
}

struct T_Value {
    int32_t iField;
    T_Bytes vBytes;
};
inline T_Value tInt(int32_t iField, int64_t ll) { return {iField, oInt(ll)}; }

// type, table, ID, NUL, the count (two bytes from 128 on), the values.
inline T_Bytes oMessage(int iType, int32_t iTable, const std::string& sID, const std::vector<T_Value>& vValues) {
    T_Bytes v{static_cast<uint8_t>(iType), static_cast<uint8_t>(iTable), static_cast<uint8_t>(iTable >> 8)};
    for (char c : sID) v.push_back(static_cast<uint8_t>(c));
    v.push_back(0);
    const size_t n = vValues.size();
    if (n < 128) {
        v.push_back(static_cast<uint8_t>(n));
    } else {
        v.push_back(static_cast<uint8_t>(0x80 | n >> 8));
        v.push_back(static_cast<uint8_t>(n));
    }
    for (const T_Value& t : vValues) {
        uint8_t ab[4];
        const int32_t k = iEncodeFieldId(t.iField, ab);
        v.insert(v.end(), ab, ab + k);
        v.insert(v.end(), t.vBytes.begin(), t.vBytes.end());
    }
    return v;
}

template <typename Kernel>
class C_GlobalKernelFixture : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        m_clock.m_tLocal = {2026, 3, 16, 10, 30, 0};
        N_Platform::vSetClock(&m_clock);
    }
    void TearDown() override {
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vStart(const char* pszMode = "讀寫") {
        m_pKernel = std::make_unique<Kernel>();
        ASSERT_TRUE(rEntity().bInitial(pszMode));
        m_oIn.iOpenBroadcaster(rEntity().rTexts().pszPacketChannel);
    }
    auto& rEntity() { return *m_pKernel->pGetEntity(); }
    void vSend(const T_Bytes& v) { m_oIn.iSend(v.data(), static_cast<int>(v.size())); }
    // One routine pass, and a second for the ticks it flushes (the tick
    // files are written some seconds apart).
    void vPass() { m_pKernel->vRoutine(); }
    void vPasses() {
        m_pKernel->vRoutine();
        m_clock.m_dwTick += 5000;
        m_pKernel->vRoutine();
    }
    C_DyCurStatusPtr oRecord(const std::string& sID) { return rEntity().rDy().oFind(sID); }
    int32_t iValue(const std::string& sID, int32_t iField) {
        C_DyCurStatusPtr p = oRecord(sID);
        C_DyValuePtr v = p ? p->oGetValueIfKnown(iField) : C_DyValuePtr();
        return v && v->pGetData() ? v->iGetInt32() : -1;
    }
    int32_t iTable() { return rEntity().rTexts().iTable; }

    N_Platform::C_ManualClock m_clock;
    std::unique_ptr<Kernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oIn;
};

// Every message waiting on a listener, in order.
inline std::vector<T_Bytes> vDrain(N_System::N_Channel::C_Channel& c) {
    std::vector<T_Bytes> v;
    while (c.bHasMessage()) {
        v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
        c.vPopFront();
    }
    return v;
}
