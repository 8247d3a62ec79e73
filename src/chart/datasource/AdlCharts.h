#pragma once
// The market breadth: the daily counts of rising, falling and unchanged
// issues of the listed ("1000") and the over-the-counter ("4000") market,
// from the older record-array files "DATA\ADL.DAT" / "DATA\OTCADL.DAT"
// (16-bit counts) or the history files "HIS\MISC\ADL\1000.ADL" /
// "4000.ADL" (32-bit counts), aligned to the bars and kept up by the day's
// live counts; and its charts ADL (26), ADR (27), OBOS (28), 漲跌數 (219)
// and 丙式勢 (222), which read the newer array when both history files exist.
#include "chart/datasource/DataArray.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"
#include "history/HisRecord.h"

#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct T_ADL_DATA {
    int16_t sDate = 0;
    int16_t sRise = 0;
    int16_t sFall = 0;
    int16_t sFlat = 0;
    int16_t sTotal = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_ADL_DATA) == 10);
using T_NEW_ADL_DATA = KIV::CommonRecord<short, 4>;  // day, rising, falling, unchanged, total
static_assert(sizeof(T_NEW_ADL_DATA) == 18);

// Where the arrays take today's counts of a market ("1000" or "4000"):
// false while the market has none.
class I_BreadthLiveSource {
public:
    virtual ~I_BreadthLiveSource() = default;
    virtual bool bGetBreadth(const std::string& sMarket, int32_t& iRise, int32_t& iFall, int32_t& iFlat,
                             int& iDay) = 0;
};
// Null: no live counts (the arrays keep the files' records).
void vSetBreadthLiveSource(I_BreadthLiveSource* p);

// The old array's file of a commodity's old kind: "ADL.DAT" (0), "OTCADL.DAT"
// (1), else a name that opens nothing.
std::string sOldAdlFileOfKind(int iOldKind);
// The new array's market id of a code: "1000", "4000" or "".
std::string sNewAdlMarketOfCode(const std::string& sCode);
// Both history files exist.
bool bNewAdlFilesExist();

class C_ADL_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_ADL_DATA> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
    bool bAppendLive(const T_ADL_DATA& r) override;
    bool bRefreshLive() override;

    int32_t m_iBarCount = 0;
    T_ADL_DATA m_rLastLive;
};

class C_NEW_ADL_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_NEW_ADL_DATA> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    void vLoad() override;
    bool bAppendLive(const T_NEW_ADL_DATA& r) override;
    bool bRefreshLive() override;

    int32_t m_iBarCount = 0;
    T_NEW_ADL_DATA m_rLastLive;
};

class C_TEKCHART_ADL : public C_TEKCHART {
public:
    C_TEKCHART_ADL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iSeries,
                   const char* pszName);
    ~C_TEKCHART_ADL() override;
    // The value of a row cut to a whole number; 0 outside the range.
    float dYToValue(int iRow, int iFlag) override;

    bool bNewArray() const { return m_bNewAdlFiles != 0; }
    // The chosen array's counts of bar i (0 past its records).
    int32_t iRising(int i) const;
    int32_t iFalling(int i) const;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    bool bSetup(const T_Rect& rRect, int iMax, int iMin) { return bRunSetupPanel(rRect, iMax, iMin, true); }
    // The moving window [max(0, i - n + 1), i] summed.
    template <class F>
    static int32_t iWindowSum(int i, int n, F&& fn) {
        int32_t s = 0;
        for (int k = std::max(0, i - std::max(n, 1) + 1); k <= i; ++k) s = static_cast<int32_t>(static_cast<uint32_t>(s) + static_cast<uint32_t>(fn(k)));
        return s;
    }
    // The advance-decline line into series 0 from bar s on.
    void vComputeAdLine(int s);
    // Captions one row h apart, in each line's colour.
    void vDrawLineCaptions(int iRecord, int iMode, int iWidth, bool bTrend);

    int32_t m_bNewAdlFiles = 0;
    C_NEW_ADL_AUTO_ARRAY* m_pNewAdlArray = nullptr;
    C_ADL_AUTO_ARRAY* m_pAdlArray = nullptr;
};

class C_ADL : public C_TEKCHART_ADL {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "ADL", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_ADL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vResetRange() override;
    bool bOpenSetup(const T_Rect& rRect) override { return bSetup(rRect, 3, 1); }
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_ADL"; }
};

class C_ADL_ARG : public C_AVGLINE_ARGS {
public:
    explicit C_ADL_ARG(const char* pszLabel) : C_AVGLINE_ARGS(1, pszLabel, 0) { vSetDefaults(); }
    int iDefaultPeriod(int) override { return 1; }
};

class C_ADR : public C_TEKCHART_ADL {
public:
    C_ADR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override { return bSetup(rRect, 1, 1); }
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_ADR"; }
};

class C_OBOS : public C_TEKCHART_ADL {
public:
    C_OBOS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override { return bSetup(rRect, 1, 1); }
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_OBOS"; }
};

class C_RISEFALL : public C_TEKCHART_ADL {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "漲跌", 0) { vSetDefaults(); }
        int iDefaultPeriod(int) override { return 1; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_RISEFALL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override { return bSetup(rRect, 3, 3); }
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_RISEFALL"; }
};

class C_TREND : public C_TEKCHART_ADL {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "F趨勢", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
        int iDefaultColour(int n) override;
    };
    C_TREND(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vResetRange() override;
    bool bOpenSetup(const T_Rect& rRect) override { return bSetup(rRect, 6, 1); }
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TREND"; }
};
