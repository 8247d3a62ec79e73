#pragma once
// The new-high and new-low counts of the market (創新高, chart id 223; 創新低,
// id 224): for every day of a day document, how many stocks of its market
// (listed or OTC) stood at a 60-day high or low, from the long/short-line
// history HIS\HLY.set, with averages of that count.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

#include <cstdint>
#include <map>
#include <vector>

// One day of a long/short-line table: the counts over 5, 10, 20, 40, 60,
// 120 and 240 days.
struct T_HlyDay {
    uint32_t auCounts[7] = {};
    enum : int { COUNT_60 = 4 };
};
using T_HlyDayMap = std::map<int32_t, T_HlyDay>;

// The reader of HIS\HLY.set (the history download's): clears the map and,
// when the file exists, copies the table of the kind into it (0 RISE_STK,
// 1 FALL_STK, 2 RISE_OTC, 3 FALL_OTC; 6 copies nothing).
class I_HlyReader {
public:
    virtual ~I_HlyReader() = default;
    virtual bool bLoadHlyKind(int iKind, T_HlyDayMap& rDays) = 0;
};
// Null: the stand-in, which clears the map (every count 0).
void vSetHlyReader(I_HlyReader* p);
bool bHlyReaderAttached();
// At the start: one trace line while no reader is attached.
void vTraceHlyReaderAbsence();

class C_QE_HL : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "F多空", 0) { vSetDefaults(); }
        // Line 0 the count itself (1), then 5, 22, 65, 130, 260.
        int iDefaultPeriod(int n) override;
        // "Count", then "%4d MA".
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    // The data kind of a document: 0/1 listed highs/lows, 2/3 OTC, 6 none.
    static int iDataKind(const C_TEK_DOC& rDoc, int iChartId);
    // The same from the commodity's market (0 listed, 1 OTC) and whether the
    // document is a composite one.
    static int iDataKindOf(int iMarket, bool bComposite, int iChartId);

    C_QE_HL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, int iChartId);
    ~C_QE_HL() override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_QE_HL"; }
    const std::vector<float>& rCounts() const { return m_vCounts; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    int iKind() const { return m_iKind; }

private:
    std::vector<float> m_vCounts;
    int m_iKind = 6;
};
