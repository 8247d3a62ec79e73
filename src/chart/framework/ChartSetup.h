#pragma once
// The modal panel in which the user edits one chart's parameters: period,
// colour, line kind and width of every line, the extra values after them,
// and the MA switch of the volume and K charts. It edits the parameter
// object in place; a cancelled run puts back the text the object wrote
// when the panel was built.
#include "chart/framework/TekChart.h"
#include "display/DisplayTypes.h"

#include <cstddef>
#include <string>
#include <vector>

class C_CHART_ARGS;

class FO_CHART_SETUP {
public:
    // Throws EXP_CHART_ARGS when a line lacks one of its four values.
    FO_CHART_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                   const T_IniSectionRef* pSection, int iMaxLines, int iMinLines, bool bEditable);
    virtual ~FO_CHART_SETUP();
    FO_CHART_SETUP(const FO_CHART_SETUP&) = delete;
    FO_CHART_SETUP& operator=(const FO_CHART_SETUP&) = delete;

    virtual void vDrawRow(int iRow);
    virtual int iDefaultColour(int iLine, bool bOpenValue);
    virtual int iDefaultPeriod(int iLine, bool bOpenValue);
    virtual int iDefaultKind(int iLine, bool bOpenValue);
    virtual int iDefaultWidth(int iLine, bool bOpenValue);
    // 0 go on, 1 the key was replaced and is handled again, 2 confirm, 3 cancel.
    virtual int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnRowKey(int iKey, int& iRow, char* pszEntry);
    int iOnEditKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize);
    int iOnChartKey(int iKey, int& iRow, char* pszEntry, size_t uEntrySize);
    // Draws every row from the last to the first; answers the last row (-1 none).
    virtual int iDrawRows();

    // 0 cancelled or not shown; the larger of 1 and m_iResult when confirmed.
    int iRun();

    int m_iResult = 0;
    bool m_bShowMa = true;
    C_CHART_ARGS* m_pArgs = nullptr;
    std::vector<std::string> m_vLegend;
    int m_iHighlight = -1;
    int m_iMaxLines = 0;
    int m_iMinLines = 0;
    T_Rect m_rcArea;
    int m_iLeft = 0, m_iRight = 0, m_iSplit = 0, m_iTop = 0, m_iBottom = 0;
    int m_iRowsWidth = 0, m_iLegendWidth = 0;
    std::string m_sName;
    const T_IniSectionRef* m_pSection = nullptr;
    std::string m_sSnapshot;
    std::vector<int> m_vOpenPeriod, m_vOpenColour, m_vOpenKind, m_vOpenWidth;
    bool m_bEditable = true;

protected:
    // After a cancel has read the snapshot back: a variant puts back what the
    // text form does not hold.
    virtual void vAfterCancel() {}
    int iFontSize() const;
    int iRowY(int iRow) const { return m_iTop + iFontSize() * iRow; }
    void vCalcWidth();
    void vApplyEntry(int iRow, char* pszEntry, size_t uEntrySize);
    // Leaving a row: a line whose period is 0 gets its period back.
    void vLeaveRow(int iRow);
    void vDrawFrame();
    void vDrawLegend(bool bClearFirst);
    void vSaveMaSwitch();
    bool bIsLine(int iRow) const;
    void vMouse(int iKey, int& iRow, char* pszEntry);
};

// The data-source charts' lines: colours shifted one place on, the first
// line's period 20 when it has no value of its own.
class FO_CHART_SETUP_LINESPECIAL : public FO_CHART_SETUP {
public:
    using FO_CHART_SETUP::FO_CHART_SETUP;
    int iDefaultColour(int iLine, bool bOpenValue) override;
    int iDefaultPeriod(int iLine, bool bOpenValue) override;

protected:
    virtual int iFirstPeriod() const { return 20; }
};

// As the line form; the first line's period 10 on futures.
class FO_CHART_SETUP_FUTURE_LINESPECIAL : public FO_CHART_SETUP_LINESPECIAL {
public:
    using FO_CHART_SETUP_LINESPECIAL::FO_CHART_SETUP_LINESPECIAL;

protected:
    int iFirstPeriod() const override { return 10; }
};

// The bar form: the base colours, the line form's periods.
class FO_CHART_SETUP_BARSPECIAL : public FO_CHART_SETUP_LINESPECIAL {
public:
    using FO_CHART_SETUP_LINESPECIAL::FO_CHART_SETUP_LINESPECIAL;
    int iDefaultColour(int iLine, bool bOpenValue) override { return FO_CHART_SETUP::iDefaultColour(iLine, bOpenValue); }
};

class FO_CHART_SETUP_Future_SPECIAL : public FO_CHART_SETUP_BARSPECIAL {
public:
    using FO_CHART_SETUP_BARSPECIAL::FO_CHART_SETUP_BARSPECIAL;

protected:
    int iFirstPeriod() const override { return 10; }
};

// A panel of a fixed number of item rows (the band chart's period and mode):
// only those rows are drawn and reachable while the item keys are on.
class FO_CHART_SETUP_ITEM : public FO_CHART_SETUP {
public:
    FO_CHART_SETUP_ITEM(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                        const T_IniSectionRef* pSection, int iMaxLines, int iMinLines, bool bEditable);
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;
    int iDrawRows() override;
    // Called after the item rows are drawn; a chart's panel draws its own additions.
    virtual void vAfterDrawRows() {}

    int m_bItemKeys = 0;
    int m_iItemCount = 0;
};

// One line whose period is chosen from the parameter object's list
// (iGetChoiceCount choices, iGetPanelValue the choice of a value, iGetChoice
// the default choice, iDefaultPeriod the period of a choice): PgUp and PgDn
// step through the list, digits and UP/DOWN do nothing.
class FO_CHART_SETUP_EQUITY : public FO_CHART_SETUP {
public:
    // Throws EXP_CHART_ARGS when the parameter object has no line.
    FO_CHART_SETUP_EQUITY(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                          const T_IniSectionRef* pSection);
    int iDefaultPeriod(int iLine, bool bOpenValue) override;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;

    int m_iChoice = 0;

private:
    void vSetChosenPeriod(int iRow);
};

// A chart-kind row ("線圖" or "長條圖") above the lines: display row 0 is the
// kind, row r from 1 on shows line (or extra) r - 1. The kind is the
// parameter object's item mark 0 (iIsItemMarked(0, 0), vSetItemMark(0, kind):
// 0 line chart, 1 bar chart); a cancel puts the open kind back.
class FO_CHART_SETUP_INDEX_OPEN_VOL : public FO_CHART_SETUP {
public:
    FO_CHART_SETUP_INDEX_OPEN_VOL(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                  const T_IniSectionRef* pSection, int iMaxLines, int iMinLines, bool bEditable);
    // Draws item i on display row i + 1 with a bar as its sample.
    void vDrawRow(int iItem) override;
    int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;
    // Every item and the kind row; answers the row count, the last display row.
    int iDrawRows() override;

protected:
    void vAfterCancel() override;
    void vDrawKindRow();

private:
    int m_iOpenKind = 0;
};

// The panel the charts' setup operation runs in the program, in the variant asked.
class C_ChartSetupPanel : public I_ChartSetupPanel {
public:
    bool bRunChartSetup(C_CHART_ARGS& rArgs, const T_Rect& rRect, const std::string& sChartName,
                        const T_IniSectionRef& rSection, int iMaxLines, int iMinLines, bool bEditable,
                        int iVariant) override;
    int iRunPanel(FO_CHART_SETUP& rPanel) override { return rPanel.iRun(); }
};
