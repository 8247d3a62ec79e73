#pragma once
// The parameter vector of a chart: line records {period, colour, line kind,
// line width}, then at most one block of extra values, and the set of line
// numbers drawn as exponential averages. Its text form is the value of
// "參數 <chart name>" in the chart's TEK.INI section.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class C_IniSection;

struct EXP_CHART_ARGS {};

class C_CHART_ARGS {
public:
    C_CHART_ARGS();
    C_CHART_ARGS(const C_CHART_ARGS&) = default;
    C_CHART_ARGS& operator=(const C_CHART_ARGS&) = default;

    virtual void vSetPeriod(int n, int v);
    virtual void vSetExtra(int n, int v);
    virtual void vSetColour(int n, int v);
    virtual void vSetKind(int n, int v);
    virtual void vSetWidth(int n, int v);
    virtual void vReadText(std::istream& is);
    virtual void vWriteText(std::ostream& os);
    virtual ~C_CHART_ARGS();
    virtual int iDefaultPeriod(int n);
    virtual int iDefaultExtra(int n);
    virtual int iDefaultColour(int n);
    virtual int iDefaultKind(int n);
    virtual int iDefaultWidth(int n);
    // Every concrete parameter class supplies its own defaults.
    virtual void vSetDefaults();
    virtual void vRowText(int iRow, char* pszBuffer, size_t uSize);
    virtual int iGetExtraCount();
    virtual int iGetRowCount();
    virtual void vAddExtra(int v);
    virtual int iRemoveExtra();
    virtual int iGetPanelValue(int n);
    virtual int iGetChoiceCount();
    virtual int iGetChoice();
    virtual int iIsItemMarked(int a, int b);
    virtual void vSetItemMark(int a, int b);
    virtual int iGetAverageCount();
    virtual bool bIsAverageLine(int n);
    virtual void vSetAverageLine(int n);
    virtual void vClearAverageLine(int n);

    int iGetPeriod(int n) const { return m_vValues[uIndex(n, 0)]; }
    int iGetColour(int n) const { return m_vValues[uIndex(n, 1)]; }
    int iGetKind(int n) const { return m_vValues[uIndex(n, 2)]; }
    int iGetWidth(int n) const { return m_vValues[uIndex(n, 3)]; }
    int iGetExtra(int n);
    int iGetLineCount() const;
    void vDeleteLine(int n);
    void vInsertLine(int n, int iPeriod, int iColour, int iKind, int iWidth);

    bool bChanged() const { return m_bChanged; }
    void vSetChanged(bool b) { m_bChanged = b; }
    const std::vector<int32_t>& rValues() const { return m_vValues; }
    const std::set<int32_t>& rAverageSet() const { return m_sAverages; }
    // The text form, as vWriteText writes it.
    std::string sText();
    void vSetText(const std::string& s);

protected:
    // The index of value (n x stride + iField); throws when outside the values.
    size_t uIndex(int n, int iField) const;
    size_t uChecked(int64_t llIndex) const;
    void vCheckAverageNumber(int n);
    void vAppendRecord(int iPeriod, int iColour, int iKind, int iWidth);

    std::vector<int32_t> m_vValues;
    bool m_bChanged = false;
    int32_t m_iExtraCount = 0;
    std::set<int32_t> m_sAverages;
    uint16_t m_wStride = 4;
    uint8_t m_byStrideShift = 2;
};

class C_AVGLINE_ARGS : public C_CHART_ARGS {
public:
    explicit C_AVGLINE_ARGS(int iDefaultLines) : C_AVGLINE_ARGS(iDefaultLines, "", 0) {}
    C_AVGLINE_ARGS(int iDefaultLines, const char* pszLabel) : C_AVGLINE_ARGS(iDefaultLines, pszLabel, 0) {}
    C_AVGLINE_ARGS(int iDefaultLines, const char* pszLabel, int iMode);
    ~C_AVGLINE_ARGS() override;

    void vSetDefaults() override;
    void vRowText(int iRow, char* pszBuffer, size_t uSize) override;

    int iMode() const { return m_iMode; }
    int iDefaultLineCount() const { return m_iDefaultLines; }
    const std::string& sLabel() const { return m_sLabel; }

protected:
    int32_t m_iMode = 0;
    int32_t m_iDefaultLines = 0;
    std::string m_sLabel;
};

// "參數 <name>": the key of a chart's parameters in its section.
std::string sChartArgsKey(const char* pszChartName);
// Reads the parameters from the section: the stored text, or the defaults
// when the key is absent or empty. False on an unusable section.
bool bReadChartArgs(const C_IniSection& rSection, const char* pszChartName, C_CHART_ARGS& rArgs);
// Writes the text form; an empty text removes the key.
bool bWriteChartArgs(const C_IniSection& rSection, const char* pszChartName, C_CHART_ARGS& rArgs);

// The codes of the composite trend lines a line's period may hold on the
// reversal charts: the short one (the mean of the 3/5/8/13-bar averages) and
// the long one (21/34/55/89).
constexpr int kShortTrendLine = -1;
constexpr int kLongTrendLine = -2;
// The charts whose panel switches a line between a period and a trend line
// with '/' ("日燭線" and "三陽線").
bool bSwitchesTrendLines(const std::string& sChartName);
// '/' on line row iRow: a positive period becomes the long trend line, the
// long one the short one, the short one a period again (5 on line 0, 22 on
// line 1, the line's default period on the others). False when the row is
// no line row or holds another code, nothing changed then.
bool bCycleTrendLine(C_CHART_ARGS& rArgs, int iRow);
