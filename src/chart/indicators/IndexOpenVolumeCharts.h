#pragma once
// The market index's open buy and sell volume (fields 33 and 34 of its K
// records: the order quantities less the limit-price orders and the traded
// volume): 多方量 (id 256) and 空方量 (id 257) as a line or bars with their
// averages, 多空量 (id 272) both as lines.
#include "chart/indicators/IndexOrderFlowCharts.h"

#include <iosfwd>

// 256 and 257: series 0 the field, series i + 1 the average of line i.
class C_TEKCHART_INDEX_OPEN_VOL : public C_TEKCHART_INDEX_BUY_SELL {
public:
    // No lines at first; a drawing style kept under "圖形 <name>": 0 line, 1 bars.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(0, "", 0) { vSetDefaults(); }
        int iStyle() const { return m_iStyle; }
        void vSetStyle(int i) {
            m_iStyle = i;
            m_bChanged = true;
        }
        // The panel's chart-kind row reads and sets the style as item mark 0.
        int iIsItemMarked(int, int) override { return m_iStyle; }
        void vSetItemMark(int, int b) override { vSetStyle(b); }

    private:
        int m_iStyle = 0;
    };
    // iChartId 256 (field 33, "多方量") or 257 (field 34, "空方量").
    C_TEKCHART_INDEX_OPEN_VOL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId);
    ~C_TEKCHART_INDEX_OPEN_VOL() override;
    void bLoadArgs() override;
    void bSaveArgs() override;
    float dYToValue(int iRow, int iFlag) override;
    // The panel with the chart-kind row, up to five average lines.
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vRawPass() override;
    const char* pszClassName() const override {
        return m_iKind == 256 ? "C_TEKCHART_INDEX_OPEN_BUY_VOL" : "C_TEKCHART_INDEX_OPEN_SELL_VOL";
    }
    int iStyle() const;

private:
    std::string sStyleKey() const;
    int m_iKind;
};

// 272: series 0 field 33, series 1 field 34.
class C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL : public C_TEKCHART {
public:
    C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    float dYToValue(int iRow, int iFlag) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int) override {}
    const char* pszClassName() const override { return "C_TEKCHART_INDEX_OPEN_BUY_SELL_VOL"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    void vRawFill();
};
