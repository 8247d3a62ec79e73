#pragma once
// The user formula chart (chart id 65, "自定"): line 0 is one of the user's
// numbered first-generation formulas evaluated bar by bar, line 1 its moving
// average. Formulas 1-100 are the lines of FORMULA.TXT, 101-200 the
// published list of formmap.txt; a formula includes lower-numbered ones of
// its range by FORMk. The settings value "參數 自定" holds five fields:
// formula number, average period, drawing kind (0 line, 1 bars) and the
// two line colours.
#include "chart/framework/TekChart.h"
#include "shell/IniRef.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_EXPRESSION;

// The settings value read as its fields, each checked against its range.
struct T_FormulaChartSettings {
    std::string sFormula = "1";
    std::string sPeriod = "6";
    std::string sKind = "0";
    int iColour0 = 14;
    int iColour1 = 10;

    // The first 29 characters of the value; missing or out-of-range fields
    // take their defaults.
    static T_FormulaChartSettings tRead(const std::string& sValue);
    // "%s %s %s %d %d".
    std::string sText() const;
};
// 1-200 for the formula number, else "1"; 1-999 for the period, else "6".
std::string sValidFormulaNumber(const std::string& s);
std::string sValidAveragePeriod(const std::string& s);

class C_UCHART1 : public C_TEKCHART {
public:
    // pTekIni: the chart manager's settings document, over which the formula
    // scratch section "自定" lies (null: a private one that is never saved).
    C_UCHART1(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_IniRef* pTekIni);
    ~C_UCHART1() override;

    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    int iGetLineColour(int n) override;
    // Line 0 through the evaluator, then line 1 from the first bar on.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_UCHART1"; }

    // The settings value under "參數 自定" of the chart's section.
    std::string sSettingsValue() const;
    // Writes the value under the settings key (nothing without a loaded file).
    void vSaveSettings(const std::string& sValue);
    std::string rSectionName() const { return m_tSection.pszName(); }
    const std::string& sExpanded() const { return m_sExpandedCopy; }
    const std::vector<const char*>& vPostfix() const { return m_vPostfix; }
    const std::vector<std::string>& rCaptions() const { return m_vsLabels; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    bool bHasEvaluator() const { return m_pExpression != nullptr; }
    // The formula cannot be shown: an unbound operand or a syntax error.
    bool bInvalid() const { return m_iInvalid != 0 || m_iSyntax != 0; }
    int iAveragePeriod() const { return m_iAveragePeriod; }
    const T_IniSectionRef& rScratch() const { return m_tScratch; }

    // The raw line of formula n (without its line end); false when
    // FORMULA.TXT cannot be opened (formulas 1-100).
    static bool bLoadFormulaLine(int n, std::string& sLine);

private:
    void vExpandFormula(int n);
    void vAppend(const std::string& s);
    void vTokenize();
    void vToPostfix(size_t& i, bool bTop);

    std::unique_ptr<C_IniRef> m_pOwnIni;
    T_IniSectionRef m_tScratch;
    std::string m_sExpanded;      // at most 511 characters, split in place
    std::string m_sExpandedCopy;  // the text before splitting
    std::vector<const char*> m_vPostfix;
    std::vector<const char*> m_vInfix;
    bool m_bOperatorLast = false;
    int32_t m_iAveragePeriod = 6;
    std::unique_ptr<C_EXPRESSION> m_pExpression;
    int32_t m_iSyntax = 0;
    int32_t m_iInvalid = 0;
};

// The formula's name in the chart: the name-map name padded to 7
// characters (1-100) or the published name cut to 12 (101-200); without a
// name "自 " and the number padded to three characters.
std::string sFormulaChartName(int n);
// Formula n in readable words (keyword display texts, "日前" for "#",
// "公式k" for FORMk), at most 1023 bytes.
std::string sFormulaInWords(int n, const std::string& sText);

// Registers chart id 65.
void vRegisterFormulaChart();
