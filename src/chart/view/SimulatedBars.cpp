/*
 * Reads the simulated day bars stored as one blank-separated text and turns bar times into day
 * numbers. sReadSimulatedValue fetches the text under the key made by sSimBarsKey, and
 * vReadSimulatedRows splits it into rows. Prices stay text there, so a caller has to ask
 * bPricesRead before using them as numbers.
 */
#include "chart/view/SimulatedBars.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "shell/IniRef.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace N_Tek {

namespace {

// The whole text must be one finite number: "12.5" and "1e3" pass, while "12.5x", "inf" and the
// overflowing "1e999" do not.
bool bSimDecimal(const std::string& s) {
    if (s.empty()) return false;
    char* p = nullptr;
    const double d = std::strtod(s.c_str(), &p);
    return p && *p == 0 && std::isfinite(d);
}

}  // namespace

bool T_SimStoredRow::bPricesRead() const {
    for (const std::string& s : asPrice)
        if (!bSimDecimal(s)) return false;
    return true;
}

std::string sSimBarsKey(const std::string& sSection, const std::string& sCode) {
    return "Sim_KChart<" + sSection + ">" + sCode;
}

std::vector<T_SimStoredRow> vReadSimulatedRows(const std::string& sValue, const std::string& sCode, bool* pbDamaged) {
    std::vector<T_SimStoredRow> v;
    if (pbDamaged) *pbDamaged = false;
    std::istringstream is(sValue);
    std::string sCount;
    if (!(is >> sCount)) return v;
    char* pEnd = nullptr;
    const long long llCount = std::strtoll(sCount.c_str(), &pEnd, 10);
    // A count that is zero, negative or not a number gives no rows, without a trace line and
    // without setting pbDamaged.
    if (pEnd == sCount.c_str() || llCount <= 0) return v;
    auto damaged = [&](int iRow, const char* pszWhat) {
        iBugOut(0, "[Tek] 模擬K線 of %s: row %d %s; the %d rows before it are kept", sCode.c_str(), iRow, pszWhat,
                static_cast<int>(v.size()));
        if (pbDamaged) *pbDamaged = true;
    };
    for (long long i = 0; i < llCount; ++i) {
        T_SimStoredRow r;
        std::string sSeconds;
        if (!(is >> r.sMarker) || !(is >> sSeconds)) {
            damaged(static_cast<int>(i + 1), "is missing");
            return v;
        }
        // strtoll sets errno on overflow but never clears it, so an old ERANGE would reject a good
        // field.
        errno = 0;
        const long long ll = std::strtoll(sSeconds.c_str(), &pEnd, 10);
        if (pEnd == sSeconds.c_str() || errno == ERANGE || ll < INT32_MIN || ll > INT32_MAX) {
            damaged(static_cast<int>(i + 1), ("has no seconds [" + sSeconds + "]").c_str());
            return v;
        }
        r.lSeconds = static_cast<int32_t>(ll);
        bool bCut = false;
        for (std::string& s : r.asPrice)
            if (!bCut && !(is >> s)) bCut = true;
        // A cut row is kept with its missing prices empty, so bPricesRead is false for it.
        v.push_back(r);
        if (bCut) return v;
    }
    return v;
}

std::string sReadSimulatedValue(const std::string& sSection, const std::string& sCode) {
    C_IniRef oLine(sTaskFile("LINE.INI").c_str());
    if (!oLine.bUsable()) return std::string();
    const std::string sKey = sSimBarsKey(sSection, sCode);
    const C_IniSection oSection(oLine, kSimBarsSection);
    return sIniGetText(C_IniKey(oSection, sKey.c_str()), "");
}

int32_t iSimBarDay(int32_t lTime) {
    // Widened first, because adding eight hours could overflow 32 bits. Negative values round
    // down, so -1 gives day -1, not 0. Midnight at UTC+8 (-28800) and noon UTC (43200) of one date
    // become 0 and 72000, both day 0.
    const int64_t ll = static_cast<int64_t>(lTime) + 28800;
    return static_cast<int32_t>(ll >= 0 ? ll / 86400 : (ll - 86399) / 86400);
}

}  // namespace N_Tek
