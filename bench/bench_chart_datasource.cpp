// The data arrays of the day chart: the date alignment of 5,000 margin
// records to 5,000 day bars (some days missing on either side), the margin
// family's compute over them, the linked document's date-aligned reading
// and the index futures' institutional open-interest chart built over bars
// that carry the positions (fields 12-14), each reported per bar.
#include "chart/datasource/JpCharts.h"
#include "chart/datasource/MarginCharts.h"
#include "chart/view/DayDoc.h"
#include "shell/IniRef.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kBars = 5000;

// A document of bars only: weekdays from 2000 on, every 50th left out.
class C_BenchDoc : public C_TEK_DOC {
public:
    C_BenchDoc() : C_TEK_DOC(C_Commodity(T_StockInfoKeys{}), &iMonthKey) {
        m_iKind = 0;
        for (int d = 10957, n = 0; n < kBars; ++d) {
            if ((d + 4) % 7 == 0 || (d + 4) % 7 == 6 || d % 50 == 0) continue;
            T_GRID_REC r;
            r.lTime = d * 86400 + 43200;
            r.fClose = r.fOpen = r.fHigh = r.fLow = 100;
            r.fVolume = 1000;
            m_vRecords.push_back(r);
            ++n;
        }
        m_iBaseCount = m_iLoadedCount = kBars;
    }
    bool bRefreshLastBars() override { return false; }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity&) override { return nullptr; }
    bool bAlignTo(const std::vector<T_GRID_REC>&, std::vector<T_GRID_REC>&, int) override { return false; }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override { return false; }
};

// Margin records of every weekday but every 70th (the file's days).
std::vector<T_FLOATOI> vSource(const C_TEK_DOC& d) {
    std::vector<T_FLOATOI> v;
    const int iFirst = d.m_vRecords.front().lTime / 86400, iLast = d.m_vRecords.back().lTime / 86400;
    for (int day = iFirst; day <= iLast; ++day) {
        if ((day + 4) % 7 == 0 || (day + 4) % 7 == 6 || day % 70 == 0) continue;
        T_FLOATOI r;
        r.sDay = static_cast<int16_t>(day);
        r.fMarginBuy = static_cast<float>(day % 300);
        r.fMargin = r.fMarginPrev = static_cast<float>(20000 + day % 900);
        r.fShort = r.fShortPrev = static_cast<float>(3000 + day % 100);
        r.fOffset = 40;
        v.push_back(r);
    }
    return v;
}

void BM_AlignMarginRecords(benchmark::State& s) {
    const C_BenchDoc d;
    const std::vector<T_FLOATOI> v = vSource(d);
    std::vector<T_FLOATOI> out;
    for (auto _ : s) {
        size_t k = 0;
        vAlignRecords(
            out, d, false,
            [&](T_FLOATOI& r) {
                if (k >= v.size()) return false;
                r = v[k++];
                return true;
            },
            &C_OI_AUTO_ARRAY::vMerge, &C_OI_AUTO_ARRAY::tEmpty);
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_AlignMarginRecords)->Unit(benchmark::kMicrosecond);

void BM_MarginFamilyCompute(benchmark::State& s) {
    const C_BenchDoc d;
    std::vector<T_FLOATOI> v = vSource(d);
    v.resize(kBars);
    std::vector<float> out(kBars);
    const int aiIds[] = {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 201, 202};
    for (auto _ : s) {
        for (int id : aiIds)
            for (int i = 0; i < kBars; ++i)
                out[static_cast<size_t>(i)] = C_TEKCHART_OI::fValue(id, 0, v, i, 1000, 90000);
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_MarginFamilyCompute)->Unit(benchmark::kMicrosecond);

void BM_LinkedDateAlignedReading(benchmark::State& s) {
    const C_BenchDoc d;
    std::vector<T_GRID_REC> vOther;
    for (const T_GRID_REC& r : d.m_vRecords)
        if ((r.lTime / 86400) % 13 != 0) vOther.push_back(r);
    std::vector<T_GRID_REC> out;
    for (auto _ : s) {
        size_t k = 0;
        C_DAY_DOC_MILD::vReadAligned(out, d, [&](T_GRID_REC& b) {
            if (k >= vOther.size()) return false;
            b = vOther[k++];
            return true;
        });
        benchmark::DoNotOptimize(out.data());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_LinkedDateAlignedReading)->Unit(benchmark::kMicrosecond);

// 法人OI of an index future: the three groups' positions summed per bar
// (the previous bar's on an exact 0) and its 20-bar average.
void BM_FuturesInstitutionalChart(benchmark::State& s) {
    C_BenchDoc d;
    d.m_tFlags.bTfeFutures = true;
    for (size_t i = 0; i < d.m_vRecords.size(); ++i)
        for (int k = 0; k < 3; ++k)
            d.m_vRecords[i].rField(12 + k) = i % 97 == 0 ? 0.0f : static_cast<float>((i * (k + 3)) % 4000) - 2000.0f;
    C_IniRef oNoFile(nullptr);
    const T_IniSectionRef tSection(oNoFile, "日  線");
    for (auto _ : s) {
        C_TEKCHART_JP_LINE c(&d, tSection, nullptr, 7, true);
        benchmark::DoNotOptimize(c.pGetSeries());
    }
    s.SetItemsProcessed(s.iterations() * kBars);
}
BENCHMARK(BM_FuturesInstitutionalChart)->Unit(benchmark::kMicrosecond);

}  // namespace
