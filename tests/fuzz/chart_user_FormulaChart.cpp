// Any bytes as the formula lines (FORMULA.TXT) and the published set
// (formmap.txt) of the user formula chart: charts of several numbers are
// built (references expanded, words bound to series, postfix order),
// computed over a few bars and recomputed from the last one, and the
// formulas rendered in words.
#include "chart/user/FormulaChart.h"

#include "FuzzSupport.h"

#include "chart/framework/GridRec.h"
#include "chart/framework/PeriodKeys.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/FormulaSetup.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

class C_FuzzFormulaDoc : public C_TEK_DOC {
public:
    C_FuzzFormulaDoc() : C_TEK_DOC(oCommodity(), &iDayKey) {
        for (int i = 0; i < 12; ++i) {
            T_GRID_REC r;
            r.lTime = 86400 * (20000 + i) + 43200;
            r.fClose = 10.0f + static_cast<float>(i % 4);
            r.fOpen = 10.5f;
            r.fHigh = r.fClose + 1;
            r.fLow = r.fClose - 1;
            r.fVolume = 100.0f * static_cast<float>(i);
            m_vRecords.push_back(r);
        }
    }
    bool bRefreshLastBars() override { return false; }
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity&) override { return nullptr; }
    bool bAlignTo(const std::vector<T_GRID_REC>&, std::vector<T_GRID_REC>&, int) override { return false; }
    std::string sGetBarDateText(int) const override { return {}; }
    int iGetDateTextWidth() const override { return 8; }
    bool bPollLive(bool) override { return false; }

private:
    static C_Commodity oCommodity() {
        T_StockInfoKeys k;
        k.vSetNew(0x40, 1, 1);
        return C_Commodity(k);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    vPutFuzzFile("SYSTEM/FORMULA.TXT", data, size);
    vPutFuzzFile("SYSTEM/formmap.txt", data, size);
    vFuzzReached();
    static C_FuzzFormulaDoc s_oDoc;
    C_IniRef oIni;
    const T_IniSectionRef tSection(oIni, "日  線~圖0");
    for (int n : {1, 2, 3, 5, 9, 101, 150}) {
        bIniSetValue(C_IniKey(tSection, "參數 自定"), (std::to_string(n) + " 3").c_str());
        C_UCHART1 c(&s_oDoc, tSection, &oIni);
        c.vCompute(0);
        c.vCompute(11);
        if (!c.bInvalid() && c.rSeries(0).size() != 12 && c.bHasEvaluator()) std::abort();
        std::string sLine;
        if (C_UCHART1::bLoadFormulaLine(n, sLine)) {
            const std::string s = sFormulaInWords(n, sLine);
            if (s.size() > 1023) std::abort();
            vFormulaRows(s, 100);
        }
    }
    return 0;
}
