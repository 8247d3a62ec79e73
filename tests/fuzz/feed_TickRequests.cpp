// Any bytes as a script of tick back-fill requests and steps of the request
// queue (C_TickReqManger::vProcess): each operation byte is a request of
// one kind with its key bytes (a commodity key, a raw LAN request), a step
// of the queue, or time passing; the tick stores answer with missing marks
// taken from the script. Every range asked for is the newest tick, a tick
// to the end, or lies within the ticks a store reported.
#include "feed/RequestPackets.h"
#include "feed/TickReqManger.h"
#include "platform/Clock.h"

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

struct T_Script {
    const uint8_t* p;
    size_t n;
    bool bMore() const { return n > 0; }
    uint8_t by() { return n ? (--n, *p++) : 0; }
    void vBytes(uint8_t* pOut, size_t u) {
        for (size_t i = 0; i < u; ++i) pOut[i] = by();
    }
};

class C_FuzzClock : public N_Platform::I_Clock {
public:
    uint32_t dwTickCount() override { return m_dw; }
    N_Platform::T_LocalTime tLocalTime() override { return {}; }
    int64_t llUnixTime() override { return 1700000000; }
    uint32_t m_dw = 1000;
};

// The held ticks of every commodity: the marks of the script's last answer.
class C_FuzzSource : public I_TickBackFillSource {
public:
    bool bAnswer(std::vector<bool>& v) {
        v = m_vMissing;
        if (m_bHas && static_cast<int32_t>(v.size()) > m_iMaxCount) m_iMaxCount = static_cast<int32_t>(v.size());
        return m_bHas;
    }
    bool bStockTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bAnswer(v); }
    bool bHKStockTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bAnswer(v); }
    bool bLendingTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bAnswer(v); }
    bool bContractTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bAnswer(v); }
    bool bSpreadTicks(const T_TickReqKey&, std::vector<bool>& v) override { return bAnswer(v); }
    bool bIndexTicks(const T_TickReqInfo&, std::vector<bool>& v) override { return bAnswer(v); }
    std::vector<bool> m_vMissing;
    bool m_bHas = true;
    int32_t m_iMaxCount = 0;  // the most ticks any answer reported
};

class C_FuzzSender : public I_TickRequestSender {
public:
    explicit C_FuzzSender(const C_FuzzSource& r) : m_rSource(r) {}
    // "-1,-1" asks for the newest tick, "from,-1" from a tick to the end;
    // any other range lies within the ticks a store reported (a forced
    // contract request of a store without ticks asks for tick 0).
    void vCheck(int32_t iFrom, int32_t iTo) const {
        if (iTo == -1) {
            if (iFrom < -1) std::abort();
        } else if (iFrom < 0 || iTo < iFrom || iTo >= std::max<int32_t>(m_rSource.m_iMaxCount, 1)) {
            std::abort();
        }
    }
    void vReqTicks(const uint8_t*, int32_t iFrom, int32_t iTo) override { vCheck(iFrom, iTo); }
    void vReqLendingTicks(const uint8_t*, int32_t iFrom, int32_t iTo) override { vCheck(iFrom, iTo); }
    void vReqSpreadTicks(const uint8_t*, int32_t iFrom, int32_t iTo) override { vCheck(iFrom, iTo); }
    void vReqKeyTicks(const uint8_t*, int32_t iFrom, int32_t iTo, uint8_t, uint8_t) override { vCheck(iFrom, iTo); }
    void vSendRaw(const uint8_t* p, int iLength) override {
        if (iLength < 0 || iLength > C_TickReqManger::kMaxRawPacket) std::abort();
        volatile uint8_t b = 0;
        for (int i = 0; i < iLength; ++i) b = b ^ p[i];
    }
    const C_FuzzSource& m_rSource;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    static C_FuzzClock s_clock;
    N_Platform::vSetClock(&s_clock);
    C_FuzzSource source;
    C_FuzzSender sender(source);
    C_TickReqManger m;
    m.vSetSource(&source);
    m.vSetSender(&sender);
    m.vSetConnectionProbe([] { return true; });
    m.vSetLanClientProbe([] { return false; });
    T_Script in{data, size};
    vFuzzReached();
    for (int iOps = 0; in.bMore() && iOps < 400; ++iOps) {
        const uint8_t byOp = in.by();
        uint8_t abKey[45] = {};
        switch (byOp % 9) {
        case 0: {
            T_TickReqKey k;
            in.vBytes(k.abyKey, sizeof k.abyKey);
            k.byMonth = in.by();
            k.byDay = in.by();
            m.vReqTickBackFill(k, (byOp & 0x80) != 0, (byOp & 0x40) != 0);
            break;
        }
        case 1: in.vBytes(abKey, 11); m.vReqTickBackFillByKey(abKey, (byOp & 0x80) != 0); break;
        case 2: in.vBytes(abKey, 11); m.vReqLendingTickBackFill(abKey, (byOp & 0x80) != 0); break;
        case 3: in.vBytes(abKey, 11); m.vReqHKStockTickBackFill(abKey, (byOp & 0x80) != 0); break;
        case 4: {
            uint8_t ab[2 * 255];
            const int iLength = in.by() * 2;
            in.vBytes(ab, static_cast<size_t>(iLength));
            m.vReqRawTickBackFill(ab, iLength);
            break;
        }
        case 5: {
            // The store's answer: a count, then missing marks in runs.
            const int iCount = in.by() * 4;
            source.m_bHas = (byOp & 0x80) == 0;
            source.m_vMissing.assign(static_cast<size_t>(iCount), false);
            const uint8_t byRuns = in.by();
            for (int i = 0; i < (byRuns & 7) && iCount > 0; ++i) {
                const int iAt = in.by() * 4 % iCount, iLen = in.by();
                for (int j = iAt; j < iCount && j < iAt + iLen; ++j) source.m_vMissing[static_cast<size_t>(j)] = true;
            }
            break;
        }
        case 6: s_clock.m_dw += static_cast<uint32_t>(in.by()) * C_TickReqManger::kUnitMs; break;
        case 7: N_Feed::g_wTickAnswerDone = in.by() & 1; break;
        default: m.vProcess(); break;
        }
    }
    m.vClear();
    N_Platform::vSetClock(nullptr);
    return 0;
}
