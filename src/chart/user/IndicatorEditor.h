#pragma once
// The two text-mode editors of a user-defined indicator: the definition
// editor (lines, conditions, colours, bars, positions, signs and
// parameters, saved into the ".cht" file) and the parameter editor, the
// setup panel of the user-defined chart (the active view, saved as the
// user's preference entry). Both draw a window in the middle of the screen
// over a saved copy of it, run their own key loop and put the screen back.
#include "chart/user/CustomChartDef.h"
#include "display/DisplayTypes.h"

#include <cstdint>
#include <string>
#include <vector>

struct T_EditorFormulaItem {
    T_FormulaLine tLine;
    int32_t iLineFlag = 1;  // 1 drawn as a line, 0 as bars
};

struct T_EditorSwitchItem {
    uint8_t cOn = 0;
    std::string sText;
    std::string sKey;
};

// The items being edited, numbered formulas first, then conditions, then
// switches.
class C_IndicatorEditModel {
public:
    void vClear();
    int iItemCount() const {
        return static_cast<int>(m_vFormulas.size() + m_vConditions.size() + m_vSwitches.size());
    }
    int iFormulaCount() const { return static_cast<int>(m_vFormulas.size()); }
    int iConditionCount() const { return static_cast<int>(m_vConditions.size()); }
    // Kind of item i: 0 formula, 1 condition, 2 switch, -1 none.
    int iKindOf(int i) const;
    // A line whose effect is "BARline" is marked and drawn as bars.
    void vAddFormula(const T_FormulaLine& l);
    void vAddCondition(const T_ChartCondition& c);
    void vAddSwitch(uint8_t cOn, const std::string& sText, const std::string& sKey);
    void vDeleteItem(int i);

    std::vector<T_EditorFormulaItem> m_vFormulas;
    std::vector<T_ChartCondition> m_vConditions;
    std::vector<T_EditorSwitchItem> m_vSwitches;
    std::string m_sTitle;
    int m_iTitleWidth = 0;
    int m_iCurrent = -1;
    int m_iBarFormula = -1;
    std::vector<int> m_vMarked;
    int m_iMarkedCount = 0;
    uint8_t m_cShowParameters = 1;
    uint8_t m_cHighlight = 1;
    int m_iPanelColor = 1;
    uint8_t m_cDeletableSwitches = 1;
    T_Rect m_rPanel;
};

// Key names and labels, "ENTER\t儲存設定"; a double click on a row posts
// the key of its name.
class C_KeyLegend {
public:
    static int iKeyOfName(const std::string& sName);
    std::string m_sTitle;
    std::vector<std::string> m_vEntries;
};

// What the editors take of the formula platform's selector and parameter
// dialog.
struct T_ChosenFunction {
    std::string sTitle;
    std::string sFunction;
    std::string sGroup;
    int iParamCount = 0;
    double adValues[8] = {};
};

struct T_FmaParamRecord {
    char szTitle[33] = {};
    char szFunction[33] = {};
    char szGroup[33] = {};
    int iParamCount = 0;
    double adValues[8] = {};
};

class I_IndicatorFormulaPlatform {
public:
    virtual ~I_IndicatorFormulaPlatform() = default;
    // The formula selector in kind 0 (formulas) or 1 (conditions) in that
    // window; true when the user chose an entry.
    virtual bool bChooseFunction(int iKind, const T_Rect& rWindow, T_ChosenFunction& tChosen) = 0;
    // The parameter dialog; true when the user accepted.
    virtual bool bEditFormulaParameters(T_FmaParamRecord& tRecord) = 0;
};

// Null installs the stand-in, which says "公式平台尚未提供" and chooses
// nothing. The caller keeps the platform alive.
void vSetIndicatorFormulaPlatform(I_IndicatorFormulaPlatform* p);
I_IndicatorFormulaPlatform& rIndicatorFormulaPlatform();

class C_IndicatorEditor {
public:
    static constexpr int kBarToggleKey = 'B';

    // The definition editor on a loaded definition.
    explicit C_IndicatorEditor(C_CustomChartDef& def);
    // The parameter editor of a chart; the TEK.INI section names the legend.
    C_IndicatorEditor(C_CustomChartDef& def, const std::string& sTekSection);
    ~C_IndicatorEditor();
    C_IndicatorEditor(const C_IndicatorEditor&) = delete;
    C_IndicatorEditor& operator=(const C_IndicatorEditor&) = delete;

    // True when the user pressed ENTER and the definition was saved.
    bool bRunDefinitionEditor();
    // True when the user pressed ENTER and the preference was written.
    bool bRunParameterEditor();

    const C_IndicatorEditModel& rModel() const { return m_oModel; }
    const C_KeyLegend& rLegend() const { return m_oLegend; }
    const std::vector<std::string>& vSigns() const { return m_vSigns; }
    const T_Rect& rWindow() const { return m_rWindow; }
    const T_Rect& rLegendRect() const { return m_rLegend; }
    // The list screen's preview: the item panel in the rectangle, in
    // colour 0 without the highlight.
    void vDrawPreview(const T_Rect& rRect, bool bShowParameters);
    // The view that ENTER saves, from the model as it stands.
    T_CustomChartView tViewFromModel() const;
    // The display text of a formula or condition item, as its row shows it
    // before the cut to the row's width.
    std::string sItemText(int i) const;

    static const int kDefaultColors[15];
    static std::string sParameterText(const double* adValues, int n);
    // A row's text cut to that many bytes, its last two then "…".
    static std::string sCutRowText(const std::string& s, size_t uMax);

private:
    bool bRun();
    void vLoadDefinitionEditor();
    void vLoadParameterEditor();
    void vLoadSigns();
    void vLayout();
    void vDrawWindow();
    void vDrawItemPanel();
    void vDrawItemRow(int i, int y);
    void vDrawLegend();
    void vRestoreScreen();
    // 0 go on, 1 leave saving, 2 leave without saving.
    int iOnKey(int iKey);
    void vToggleBar();
    void vOnSwitchKey(int iKey);
    void vEditParameters();
    void vNewItem(int iKind);
    void vNextSign();
    void vChangeFormulaCount(bool bMore);
    void vDefaults();

    C_CustomChartDef& m_rDef;
    bool m_bParameterEditor = false;
    std::string m_sSection;
    std::string m_sWindowTitle;
    C_IndicatorEditModel m_oModel;
    C_KeyLegend m_oLegend;
    std::vector<std::string> m_vSigns;
    T_Rect m_rWindow;
    T_Rect m_rLegend;
    struct T_Screen;
    T_Screen* m_pSaved = nullptr;
};

// The list screen's way into the definition editor: loads the file (a path
// that does not load is traced and refused) and runs the editor on it.
bool bEditIndicatorDefinition(const std::string& sPath);
