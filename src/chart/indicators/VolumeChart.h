#pragma once
// The volume chart: one bar per visible bar for the volume of the K record
// (rising bars in colour 6, falling ones in 7), its moving averages, and on
// the day chart the estimate of today's whole-day volume as a frame behind
// today's bar and in the caption's GUESS row. One class serves the chart
// ids 2 "VOL" (volume), 231 "含鉅量" (volume with block trades) and 64
// "未平倉" (open interest).
#include "chart/framework/GridRec.h"
#include "chart/framework/TekChart.h"

#include <cstdint>
#include <string>

class C_VOLUME : public C_TEKCHART {
public:
    // The info box of a range of bars: its one line "總成交量\t<sum>".
    class C_VolRange : public C_RANGE_TEXT {
    public:
        explicit C_VolRange(int64_t llTotal);
        bool bGetItem(int i, std::string& sText) override;
        int64_t llTotal() const { return m_llTotal; }

    private:
        int m_iLines = 1;
        int64_t m_llTotal = 0;
        std::string m_sLine;
    };

    // iKind: -1 volume, 6 open interest. A null vector gives one " MV" line.
    C_VOLUME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iKind, const char* pszName);
    ~C_VOLUME() override;

    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    float dYToValue(int iRow, int iFlag) override;
    // Bars [iFirst, iEnd): the sum of the bars' values, each cut to a whole
    // number, kept in 64 bits (a long range of a heavily traded commodity
    // passes the 32-bit range).
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_VOLUME"; }

    int iVolumeField() const { return m_iVolumeField; }
    bool bHasBlockTrades() const { return m_bBlockTrades; }

    // The three uses of today's estimate; each answers whether it applies
    // and the estimate in llEstimate.
    bool bRangeEstimate(int64_t& llEstimate) const;
    bool bBarEstimate(int iBar, int64_t& llEstimate) const;
    // Whether the caption has a GUESS row at all.
    bool bHasGuessRow() const;
    // The value the GUESS row shows at the cursor bar; 0 for none.
    int64_t llCaptionEstimate(int iRecord) const;

protected:
    // The drawn value of a bar: the volume field, or on today's bar of the
    // block-trade chart without a block-trade value yet the plain volume.
    float fBarValue(int iBar, bool bDrawing) const;
    T_GRID_REC tRecord(int iBar) const;
    bool bBlockChartWithoutData() const;
    bool bEstimateCommodity() const;

    int m_iKind = -1;
    std::string m_sNameText;
    int m_iVolumeField = 4;
    bool m_bTwiFutures = false;
    bool m_bTfeFutures = false;
    bool m_bBlockTrades = false;
    bool m_bSecondVolume = false;
};

// The fill style of the falling volume bars: solid.
constexpr int kBoxFillStyle = 1;
