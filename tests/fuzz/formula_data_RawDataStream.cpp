// Any bytes as the stream form of the raw-data interface. A damaged stream
// must leave the interface empty; what is read must write out and read back
// to the same bytes, and every read of it stay inside its vectors.
#include "FuzzEntry.h"

#include <cstdint>
#include <sstream>
#include <string>

#include "formula/data/RawDataInterface.h"

namespace {

// Loads nothing: the stream alone fills the interface.
class C_FuzzNoSource : public N_FormulaData::I_RawDataSource {
public:
    void vLoadAll(std::vector<N_FormulaData::T_RawSeries>&) override {}
    bool bHasNewRealTime(const N_FormulaData::T_RawSeries&) override { return false; }
    void vRefreshSeries(std::vector<N_FormulaData::T_RawSeries>&) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize > 1 << 16) uSize = 1 << 16;
    N_FormulaData::I_RawDataInterface o(std::make_unique<C_FuzzNoSource>());
    std::istringstream is(std::string(reinterpret_cast<const char*>(pData), uSize));
    vFuzzReached();
    o.Read(is);
    if (is.bad()) {
        if (o.iSeriesCount() != 0 || o.iPeriodCount() != 0) __builtin_trap();
        return 0;
    }
    std::ostringstream os;
    o.Write(os);
    N_FormulaData::I_RawDataInterface p(std::make_unique<C_FuzzNoSource>());
    std::istringstream is2(os.str());
    p.Read(is2);
    std::ostringstream os2;
    p.Write(os2);
    if (is2.bad() || os2.str() != os.str()) __builtin_trap();
    const int32_t iLast = o.iLastBar();
    for (int32_t s = 0; s < o.iSeriesCount(); ++s) {
        for (int32_t b = -1; b <= iLast && b < 64; ++b) {
            (void)*o.pValueAligned(s, b, 0);
            (void)*o.pValueAligned(s, b, 1);
            (void)*o.pValueAt(s, b, 0);
            (void)o.iMapToSeries(s, b);
        }
        (void)o.iFindBar(s, 29000000);
        (void)o.vDates(s);
        (void)o.vDateTimes(s);
    }
    for (const auto& a : o.rList().vAxes) {
        (void)o.iMapToPeriod(a.nPeriodKind, a.nMultiplier, 0);
        (void)o.iLastBarOf(a.nPeriodKind, a.nMultiplier);
    }
    o.bTrim(std::vector<int32_t>(static_cast<size_t>(o.iSeriesCount()), 1));
    o.bRefreshAll();
    return 0;
}
