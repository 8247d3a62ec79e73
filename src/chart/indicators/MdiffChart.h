#pragma once
// The multi-period DIF chart (chart id 57, "MDIF"): up to five DIF lines
// (the difference of the 12- and 24-bar exponential averages of the
// weighted price), each computed on bars of its own period (N days, weeks,
// months, N x 5 or N x 1 minutes of the same commodity) and laid over the
// chart's own bars. Its five line records live in TEK.INI ("參數 MDIF~1"
// ... "~5") and are edited in a panel of its own.
#include "chart/framework/GridRec.h"
#include "chart/framework/TekChart.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;

// A line's unit outside 0..4, or a temporary document that cannot be made.
struct EXP_MDIFF_CONSTRUCT {};

struct T_MdiffLine {
    int32_t iEmu1 = 12;  // the fast average's period, in the line's bars
    int32_t iEmu2 = 24;  // the slow one's
    int32_t iN = 1;      // units per bar of the line
    int32_t iUnit = 0;   // 0 day, 1 week, 2 month, 3 five minutes, 4 one minute
    int32_t iColour = 14;
    bool operator==(const T_MdiffLine&) const = default;
};

// The temporary document of a line: the commodity's bars of the unit, N
// units a bar; null when it cannot be made. The program installs the day
// and minute documents; without a maker every compute ends in
// EXP_MDIFF_CONSTRUCT.
using F_MdiffDocMaker = std::function<std::unique_ptr<C_TEK_DOC>(const C_Commodity&, int iUnit, int iN)>;
void vSetMdiffDocMaker(F_MdiffDocMaker fn);

class C_MDIFF : public C_TEKCHART {
public:
    static constexpr int kLines = 5;
    using T_Lines = std::array<T_MdiffLine, kLines>;

    C_MDIFF(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_MDIFF() override;

    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    int iGetLineColour(int n) override;
    // Every line from scratch, whatever the bar.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_MDIFF"; }

    // Line k's defaults (k 0..4): 12 24 k+1 0 and its colour.
    static T_MdiffLine tDefaultLine(int k);
    // Five decimal numbers separated by blanks; false otherwise.
    static bool bParseLine(const std::string& sText, T_MdiffLine& rLine);
    // "DAY" ... "MIN1"; empty for a unit outside 0..4.
    static const char* pszUnitCaption(int iUnit);
    // "日  線" ... "一分線"; empty for a unit outside 0..4.
    static const char* pszUnitName(int iUnit);
    // One line's points over the chart's records: the DIF of each
    // temporary record, placed on the first chart bar not earlier than it
    // (several on one bar keep the last), then the count of chart records.
    static void vMapLine(const std::vector<T_GRID_REC>& vTemp, const std::vector<T_GRID_REC>& vChart, int iEmu1,
                         int iEmu2, std::vector<float>& vValues, std::vector<int>& vPositions);

    const T_Lines& rLines() const { return m_tLines; }
    T_Lines& rLines() { return m_tLines; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<int>& rPositions(int n) const { return m_avPositions[static_cast<size_t>(n)]; }
    int iFirstPoint(int n) const { return m_aiFirst[static_cast<size_t>(n)]; }
    int iLastPoint(int n) const { return m_aiLast[static_cast<size_t>(n)]; }
    bool m_bChanged = false;

private:
    void vReadLines();
    void vWriteLines();
    void vMakeCaptions();

    T_Lines m_tLines{};
    std::array<std::vector<int>, kLines> m_avPositions;
    std::array<int, kLines> m_aiFirst{};
    std::array<int, kLines> m_aiLast{};
};

// The MDIF chart's parameter panel over the five line records.
class FO_MDIFF_SETUP {
public:
    FO_MDIFF_SETUP(C_MDIFF::T_Lines& rLines, const T_Rect& rArea, const std::string& sSection);
    // Draws the panel and takes keys until ENTER (true) or ESC or the
    // program's exit (false, every value put back); the screen under it is
    // restored.
    bool bRun();
    // One key: 0 go on, 1 ENTER, 2 cancelled.
    int iOnKey(int iKey);
    int iLine() const { return m_iLine; }
    int iCell() const { return m_iCell; }
    const std::string& sEntry() const { return m_sEntry; }

private:
    int32_t& rNumber(int iLine, int iCell);
    void vRestoreZeroCell();
    void vDraw();
    void vDrawRow(int iLine);
    void vCellRect(int iLine, int iCell, int& x1, int& y1, int& x2, int& y2) const;

    C_MDIFF::T_Lines& m_rLines;
    C_MDIFF::T_Lines m_tCopy;
    std::string m_sSection;
    int m_iLeft = 0, m_iTop = 0, m_iFont = 16;
    int m_iLine = 0, m_iCell = 0;
    std::string m_sEntry;
};
