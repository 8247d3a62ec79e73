/*
 * Answers read requests through the I_DIRodeReader interface by asking the process-wide hub and
 * copying its records into the reader's own record types. The derived-data getters walk the
 * caller's map and put each entry to the hub as a separate one-entry request, because the hub
 * fills only the first entry of a map. Requests that fail leave a zeroed record. rDIRodeReader
 * hands out the installed reader, or the hub-backed default when none is set.
 */
#include "kernel/DIRodeReader.h"

#include "foundation/BugOut.h"
#include "foundation/Singleton.h"
#include "kernel/CommodityPush.h"
#include "kernel/DIRode.h"
#include "kernel/TEKDivTranslate.h"

#include <atomic>

namespace {

// The process-wide hub for the current values and the derived indicator
// records (each named request asked of the hub in turn); push registration
// is not served by it yet, which shows once.
class C_HubReader : public I_DIRodeReader {
public:
    // pHub is tested on each call, since the hub can be gone late in process exit; the request
    // then fails and the map stays as it was.
    bool bGetCurInt32(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, int32_t>& m) override {
        return pHub() && pHub()->bGetCurInt32(b, k, m);
    }
    bool bGetCurDouble(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, double>& m) override {
        return pHub() && pHub()->bGetCurDouble(b, k, m);
    }
    bool bGetCurString(int32_t b, const T_StockInfoKeys& k, std::map<int32_t, std::string>& m) override {
        return pHub() && pHub()->bGetCurString(b, k, m);
    }
    bool bGetRSV(int32_t b, const std::string& sCode, std::map<std::string, T_RSVRecord>& m) override {
        return bEach(m, [&](const std::string& sName, T_RSVRecord& r) {
            // A fresh map with this one name makes it the first entry, the one the hub reads and
            // fills.
            std::map<std::string, N_ApKernel::T_RsvData> mHub{{sName, {}}};
            if (!pHub() || !pHub()->bGetRSV(b, sCode, mHub)) return bZero(r);
            const N_ApKernel::T_RsvData& t = mHub.begin()->second;
            // The caller may pass a record from an earlier call, so old bars are removed before
            // the new ones are appended.
            r.vBars.clear();
            for (const N_ApKernel::T_PriceBar& x : t.vBars) r.vBars.push_back(tBar(x));
            r.fRSV = t.fRsv;
            r.fPrevRSV = t.fPrevRsv;
            return true;
        });
    }
    bool bGetMALines(int32_t b, const std::string& sCode, std::map<std::string, T_MALineRecord>& m) override {
        return bEach(m, [&](const std::string& sName, T_MALineRecord& r) {
            std::map<std::string, N_ApKernel::T_KBarValues> mHub{{sName, {}}};
            if (!pHub() || !pHub()->bGetMALine(b, sCode, mHub)) return bZero(r);
            const N_ApKernel::T_KBarValues& t = mHub.begin()->second;
            // Last day, count, then the five sums (offsets 0 to 4) of M1 to M5.
            r.vValues = {static_cast<double>(t.iLastDay), static_cast<double>(t.iCount)};
            // Gives 27 values every time: two leading ones, then five per series, with 0 where a
            // series is shorter. The sum at offset 2 of the third series thus sits at index 2 +
            // 2*5 + 2 = 14.
            for (const std::vector<int32_t>* v : {&t.vM1, &t.vM2, &t.vM3, &t.vM4, &t.vM5})
                for (size_t i = 0; i < 5; ++i) r.vValues.push_back(i < v->size() ? (*v)[i] : 0);
            return true;
        });
    }
    bool bGetDIF(int32_t b, const std::string& sCode, std::map<std::string, T_DIFRecord>& m) override {
        return bEach(m, [&](const std::string& sName, T_DIFRecord& r) {
            std::map<std::string, N_ApKernel::T_DifData> mHub{{sName, {}}};
            if (!pHub() || !pHub()->bGetDIF(b, sCode, mHub)) return bZero(r);
            const N_ApKernel::T_DifData& t = mHub.begin()->second;
            // Filled by position, so this order has to follow the field order of T_DIFRecord.
            r = {t.fDif, t.fDifPrev, t.fEmaShort, t.fEmaLong, t.fEmaShortPrev, t.fEmaLongPrev,
                 t.iCount, t.fDm, t.fPrevDm, t.iLastTime};
            return true;
        });
    }
    bool bGetSeries(int32_t b, const std::string& sCode, std::map<std::string, T_SeriesRecord>& m) override {
        // The request name is not passed on here, so each entry of the map receives the same
        // series.
        return bEach(m, [&](const std::string&, T_SeriesRecord& r) {
            std::map<std::string, N_ApKernel::T_BullIndexCache> mHub{{"", {}}};
            if (!pHub() || !pHub()->bGetHisRecord(b, sCode, mHub)) return bZero(r);
            const N_ApKernel::T_BullIndexCache& t = mHub.begin()->second;
            // Five DIF, five short and five long EMA values (newest first),
            // the record count, four DM values, the last time.
            r.vValues.clear();
            // Padding to five keeps the positions fixed: 0 to 14 hold the three series, 15 the
            // count, 16 to 19 the DM values and 20 the last time.
            for (const std::vector<float>* v : {&t.vDif, &t.vEmaShort, &t.vEmaLong})
                for (size_t i = 0; i < 5; ++i) r.vValues.push_back(i < v->size() ? (*v)[i] : 0.0f);
            r.vValues.push_back(t.iCount);
            for (size_t i = 0; i < 4; ++i) r.vValues.push_back(i < t.vDm.size() ? t.vDm[i] : 0.0f);
            r.vValues.push_back(t.iLastTime);
            return true;
        });
    }
    bool bGetDivTranslate(int32_t b, const std::string& sCode, std::map<std::string, T_DivTranslateRecord>& m) override {
        return bEach(m, [&](const std::string& sName, T_DivTranslateRecord& r) {
            std::map<std::string, N_ApKernel::C_TEK_DivTranslate> mHub{{sName, {}}};
            if (!pHub() || !pHub()->bGetHisPair(b, sCode, mHub)) return bZero(r);
            const N_ApKernel::C_TEK_DivTranslate& t = mHub.begin()->second;
            // The reference date, then date, stock and cash dividend per event.
            r.vValues = {static_cast<double>(t.m_uReferenceDate)};
            // Event i starts at index 1 + 3*i, so two events give seven values and a code without
            // events gives just the date.
            for (const N_GUI::T_DivEvent& e : t.m_vEvents) {
                r.vValues.push_back(e.lDate);
                r.vValues.push_back(e.fEXR);
                r.vValues.push_back(e.fDIV);
            }
            return true;
        });
    }
    bool bGetJ2(int32_t b, const T_StockInfoKeys& k, std::map<std::string, T_J2Record>& m) override {
        return bEach(m, [&](const std::string& sName, T_J2Record& r) {
            std::map<std::string, N_ApKernel::T_J2Data> mHub{{sName, {}}};
            if (!pHub() || !pHub()->bGetJ2(b, k, mHub)) return bZero(r);
            const N_ApKernel::T_J2Data& t = mHub.begin()->second;
            // Field by field copy from the hub's names to the reader's; the flag becomes 1 or 0 in
            // byMark.
            r.dJ2 = t.dJ;
            r.dPrevJ2 = t.dPrevJ;
            r.dD = t.dD;
            r.dK = t.dK;
            r.dRSV = t.dRsv;
            r.fHigh = t.fHigh;
            r.fLow = t.fLow;
            r.iDate = t.iTime;
            r.byMark = t.bNoTimeTick ? 1 : 0;
            r.vBars.clear();
            for (const N_ApKernel::T_PriceBar& x : t.vBars) r.vBars.push_back(tBar(x));
            return true;
        });
    }
    bool bCheckCurNotify(int32_t b, const T_StockInfoKeys& k, int32_t& iCounter) override {
        // iCounter is left alone when the hub is gone.
        return pHub() && pHub()->bCheckCurNotify(b, k, iCounter);
    }
    // A missing hub gives the same -1 as a key that no board has.
    int32_t eGetRegistMode(const T_StockInfoKeys& k) override { return pHub() ? pHub()->eGetRegistMode(k) : -1; }
    // One more user of the key in the push registry (its first subscribes it).
    bool bRegisterCommodityPush(const T_StockInfoKeys& k) override { return ::bRegisterCommodityPush(k); }

private:
    // Null once the hub is gone at process exit.
    static C_DIRode* pHub() {
        using T = N_System::N_Memory::C_Singleton<C_DIRode>;
        // While the singleton is alive this also creates the hub on first use, so a reader call
        // can be what builds it.
        return T::bDestroyed() ? nullptr : &C_DIRode::rInstance();
    }
    // Every named request of the map in turn; true when any was served.
    template <typename Record, typename Fn>
    static bool bEach(std::map<std::string, Record>& m, Fn fn) {
        // Stays false for an empty map, so a caller that names nothing gets false.
        bool bAny = false;
        // fn stands on the left so that it runs for each entry; with bAny first, the requests
        // after the first success would be skipped and keep their old contents.
        for (auto& [sName, r] : m) bAny = fn(sName, r) || bAny;
        return bAny;
    }
    // A record that does not exist reads zeroed.
    template <typename Record>
    static bool bZero(Record& r) {
        // Overwrites whatever an earlier call left in the record, and the false lets bEach count
        // the request as not served.
        r = Record{};
        return false;
    }
    // Filled by position: time, high, low, open, close.
    static T_RSVBar tBar(const N_ApKernel::T_PriceBar& b) { return {b.iTime, b.fHigh, b.fLow, b.fOpen, b.fClose}; }
};

C_HubReader g_hubReader;
// Null means that the default reader above is in use.
std::atomic<I_DIRodeReader*> g_pHub{nullptr};

}  // namespace

I_DIRodeReader& rDIRodeReader() {
    // Pairs with the release store in vSetDIRodeReader, so a thread that sees a new reader also
    // sees it fully set up.
    I_DIRodeReader* p = g_pHub.load(std::memory_order_acquire);
    return p ? *p : g_hubReader;
}

// Null brings back the default. The pointer is not owned, so the reader must outlive its use,
// including by callers that still hold a reference obtained earlier.
void vSetDIRodeReader(I_DIRodeReader* pReader) { g_pHub.store(pReader, std::memory_order_release); }
