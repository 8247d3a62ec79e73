// The market indexes' order and trade statistics in their live day bars
// (fields 21-34), the poll that notices them change, and the volume of the
// index without finance and electronics.
#include "chart/view/DayDoc.h"

#include "decode/TypeUnoKernel.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLookup.h"
#include "kernel/TARNKernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"

#include <exception>

namespace {

constexpr const char* kSectorKernel = "新大盤類股";
// The statistics of the day close at 13:30:00; later rows are the after-hours'.
constexpr int32_t kCloseLimit = 48601;

// The order is fixed by the readers: vPutStats copies positions 0 to 7, and vReadOrderStats
// subtracts positions 8 to 11 from 4 and 6.
const char* const kOrderColumns[12] = {
    "整體委託買進數量", "整體委託買進筆數", "整體委託賣出數量",     "整體委託賣出筆數",
    "股票委託買進數量", "股票委託買進筆數", "股票委託賣出數量",     "股票委託賣出筆數",
    "股票漲停委託買進數量", "股票跌停委託買進數量", "股票漲停委託賣出數量", "股票跌停委託賣出數量"};
const char* const kTradeColumns[4] = {"基金成交量", "股票成交量", "基金成交筆數", "股票成交筆數"};

bool bKernelKey(const std::string& sCode, T_StockInfoKeys& k) {
    return bNewSectorKeyFromText(k, sCode.c_str()) && N_ApKernel::bIsFoundKey(k);
}

class C_KernelOrderStats : public I_OrderStatInputs {
public:
    // A code that begins with "M_" is passed through as it is. Without the sector kernel the
    // answer is empty, and iRows then gives no rows.
    std::string sKernelCode(const std::string& sCode) override {
        if (sCode.rfind("M_", 0) == 0) return sCode;
        auto* p = g_pTARNKernel ? N_ApKernel::N_Kernel::pTypeUnoKernelOf(
                                      g_pTARNKernel->pKernelOf(N_ApKernel::KR_SECTOR_KIND))
                                : nullptr;
        return p ? p->sGetPriceCode(sCode) : std::string();
    }
    int iOrderRows(const std::string& sCode, std::vector<T_OrderStatRow>& v) override {
        return iRows(sCode, "委買賣", kOrderColumns, v);
    }
    int iTradeRows(const std::string& sCode, std::vector<T_TradeStatRow>& v) override {
        return iRows(sCode, "成交統計", kTradeColumns, v);
    }
    // Tries the code as a commodity first, then as a key of the kernel. A code that is neither
    // counts as 0, so it leaves a sum unchanged.
    int64_t llVolumeOf(const std::string& sCode) override {
        C_Commodity o(sCode.c_str());
        if (!o.bIsValid()) {
            T_StockInfoKeys k;
            if (!bKernelKey(sCode, k)) return 0;
            o = C_Commodity(k);
        }
        const std::unique_ptr<I_DayBarInputs> p = pNewKernelDayBarInputs(o, false);
        return p->llValue(pszIndexVolumeColumn(*p));
    }

private:
    template <class R, size_t N>
    static int iRows(const std::string& sCode, const char* pszKind, const char* const (&apszColumns)[N],
                     std::vector<R>& v) {
        v.clear();
        T_StockInfoKeys k;
        if (sCode.empty() || !bKernelKey(sCode, k)) return 0;
        N_ApKernel::C_Tick t = N_ApKernel::oGetTickByKey(k, pszKind, kSectorKernel);
        if (!t.bIsUsable()) return 0;
        // The lock is held from the count to the last row, so that n still fits the rows while
        // they are read.
        t.vLock();
        const int n = t.iGetCount();
        for (int i = 0; i < n; ++i) {
            const N_ApKernel::C_TickRow row = t.oGetRow(i);
            R r;
            r.lTime = row.iGetInt32ByName("成交時間");
            for (size_t c = 0; c < N; ++c) r.a[c] = row.iGetInt32ByName(apszColumns[c]);
            v.push_back(r);
        }
        t.vUnlock();
        return n;
    }
};

// Searches from the end and takes the first row under the limit. Of rows at 48590, 48600 and 50000
// with the limit 48601 it picks 48600, which is 13:30:00 in seconds. The pointer leads into v and
// is good only while v is unchanged.
template <class R>
const R* pNewestBefore(const std::vector<R>& v, int32_t lLimit) {
    for (auto it = v.rbegin(); it != v.rend(); ++it)
        if (it->lTime < lLimit) return &*it;
    return nullptr;
}

// Fields 21-32 of an order row and a trade row (either may be missing).
void vPutStats(float* f, const T_OrderStatRow* o, const T_TradeStatRow* t) {
    if (o)
        for (int i = 0; i < 8; ++i) f[i] = static_cast<float>(o->a[i]);
    if (t) {
        // For a = {10, 90, 2, 8} the four fields are 100, 10, 90 and 8: both volumes, both counts,
        // then the stocks alone. The fields of a missing row keep what f held.
        f[8] = static_cast<float>(t->a[0] + t->a[1]);
        f[9] = static_cast<float>(t->a[3] + t->a[2]);
        f[10] = static_cast<float>(t->a[1]);
        f[11] = static_cast<float>(t->a[3]);
    }
}

}  // namespace

// Made at the first call and shared by the documents that have no m_pOrderStats of their own.
I_OrderStatInputs& rKernelOrderStatInputs() {
    static C_KernelOrderStats s_inputs;
    return s_inputs;
}

I_OrderStatInputs& C_DAY_DOC_MILD::rOrderStats() { return m_pOrderStats ? *m_pOrderStats : rKernelOrderStatInputs(); }

// sKernel is filled even when the answer is false.
bool C_DAY_DOC_MILD::bIsOrderStatCode(std::string& sKernel) {
    sKernel = rOrderStats().sKernelCode(m_oCommodity.sGetCode());
    return sKernel == "M_010300" || sKernel == "M_020300";
}

void C_DAY_DOC_MILD::vReadOrderStats(T_GRID_REC& b) {
    I_OrderStatInputs& in = rOrderStats();
    const std::string sKernel = in.sKernelCode(m_oCommodity.sGetCode());
    std::vector<T_OrderStatRow> vOrders;
    std::vector<T_TradeStatRow> vTrades;
    in.iOrderRows(sKernel, vOrders);
    if (in.iTradeRows(sKernel, vTrades) < 0) iBugOut(0, "成交量Tick數異常");
    if (vOrders.empty()) iBugOut(0, "買賣Tick數異常");
    vPutStats(b.afOrderStat, pNewestBefore(vOrders, kCloseLimit), pNewestBefore(vTrades, kCloseLimit));
    // Net bid and ask quantities beyond the limit orders and the stock trades,
    // from the first rows of the streams.
    if (!vOrders.empty()) {
        const int64_t* o = vOrders.front().a;
        const int64_t llTraded = vTrades.empty() ? 0 : vTrades.front().a[1];
        // With 1000 bid, 200 and 100 of it in the limit columns and 300 traded, this is 1000 - 200
        // - 100 - 300 = 400.
        b.fAux1 = static_cast<float>(o[4] - o[8] - o[9] - llTraded);
        b.fAux2 = static_cast<float>(o[6] - o[10] - o[11] - llTraded);
    }
}

// An exception is reported and answered as no change, so bPollLive goes on with its other tests.
bool C_DAY_DOC_MILD::bPollOrderStat() {
    try {
        std::string sKernel;
        if (!bIsOrderStatCode(sKernel)) return false;
        I_OrderStatInputs& in = rOrderStats();
        std::vector<T_OrderStatRow> vOrders;
        std::vector<T_TradeStatRow> vTrades;
        in.iOrderRows(sKernel, vOrders);
        in.iTradeRows(sKernel, vTrades);
        float af[12] = {};
        // Unlike the bar, the poll takes the newest row without the close limit; a last row whose
        // time is not positive counts as missing.
        const T_OrderStatRow* o = !vOrders.empty() && vOrders.back().lTime > 0 ? &vOrders.back() : nullptr;
        const T_TradeStatRow* t = !vTrades.empty() && vTrades.back().lTime > 0 ? &vTrades.back() : nullptr;
        vPutStats(af, o, t);
        bool bChanged = false;
        for (int i = 0; i < 12; ++i) {
            // A missing stream is skipped, or its zeros would overwrite the stored values and
            // count as a change.
            if ((i < 8 && !o) || (i >= 8 && !t)) continue;
            const int v = static_cast<int>(af[i]);
            // The loop goes on after a difference: the remaining values must be stored too, or the
            // next poll would report them again.
            if (v != m_aiOrderStat[i]) {
                m_aiOrderStat[i] = v;
                bChanged = true;
            }
        }
        return bChanged;
    } catch (const std::exception&) {
        iBugOut(0, "[補多空資料發生異常] Exception [%s][%d]", "DayDocOrderStat", __LINE__);
        return false;
    }
}

const char* pszIndexVolumeColumn(I_DayBarInputs& r) {
    // The index kernel keeps the day's volume as "總成交量".
    return r.bHasColumn("成交量") ? "成交量" : "總成交量";
}

int64_t C_DAY_DOC_MILD::llIndexVolume(I_DayBarInputs& rToday) {
    if (m_oCommodity.sGetName() != "非金電") return rToday.llValue(pszIndexVolumeColumn(rToday));
    // The market less finance, electronics and the listed sub-indexes.
    I_OrderStatInputs& in = rOrderStats();
    // What remains is the market's volume without the parts: 1000 with parts of 300 and 200 leaves
    // 500.
    int64_t v = in.llVolumeOf("1000");
    for (const char* s : {"1028", "M_010335", "M_010336", "M_010337", "M_010338", "M_010339", "M_010340", "M_010341",
                          "M_010342"})
        v -= in.llVolumeOf(s);
    return v;
}
