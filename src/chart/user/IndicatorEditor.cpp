/*
 * Edits the lines, conditions and switches of a custom indicator chart in a modal window, either
 * in the chart definition itself or in the user's preference for it. Both ways load a
 * C_IndicatorEditModel, whose rows run formulas first, then conditions, then switches, and most
 * handlers address it through the index of the current row. bRun saves the screen, draws the
 * window and passes keys to iOnKey until it returns save or leave; tViewFromModel then turns the
 * model back into a view to be stored. Choosing a function and editing its parameters is delegated
 * to a platform object that must be installed from outside, with a built-in substitute that
 * refuses both. The K bar switch and a formula drawn as bars exclude each other, which vToggleBar
 * and vOnSwitchKey enforce from either side.
 */
#include "chart/user/IndicatorEditor.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "formula/FmaGroup.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"

#include <algorithm>
#include <cstring>
#include <sstream>

namespace {

// The signs that the S key walks through, in this order; vLoadSigns appends the chart's own signs
// after them.
const char* const kEditorSigns[21] = {"▼", "▲", "買", "賣", "漲", "跌", "上", "下", "多", "空", "平",
                                       "陰", "陽", "●", "○", "＄", "收", "開", "高", "低", "量"};

// This text is also how vOnSwitchKey and tViewFromModel recognise the K bar switch among the
// switch rows.
constexpr const char* kKBarText = "K bar";
constexpr const char* kKBarKey = "KChartOverlap";

// Used while no platform is installed. Both calls put up a notice and return false, which the
// editor treats like a cancelled dialog, so the model stays as it was.
class C_AbsentFormulaPlatform : public I_IndicatorFormulaPlatform {
public:
    bool bChooseFunction(int, const T_Rect& r, T_ChosenFunction&) override {
        vSay(r);
        return false;
    }
    bool bEditFormulaParameters(T_FmaParamRecord&) override {
        vSay(T_Rect{0, 0, iGetMaxX() + 1, iGetMaxY() + 1});
        return false;
    }

private:
    static void vSay(const T_Rect& r) {
        iBugOut(0, "[UserChart] 公式平台尚未提供: the formula selector and the parameter dialog are not there");
        const int fs = iGetFontSize();
        const std::string s = "公式平台尚未提供";
        const int x = r.left + (r.iWidth() - static_cast<int>(s.size()) * fs / 2) / 2;
        const int y = r.top + (r.iHeight() - fs) / 2;
        vSetFillStyle(1, 4, 0, COLOR_KIND_INDEX);
        vDrawBar(x - fs / 2, y - 2, x + static_cast<int>(s.size()) * fs / 2 + fs / 2, y + fs + 2);
        vTextOut(x, y, s, 15);
    }
};

C_AbsentFormulaPlatform g_oAbsentPlatform;
// Null selects g_oAbsentPlatform. The pointer is borrowed: nothing here deletes it, so the object
// must outlive its use by the editor.
I_IndicatorFormulaPlatform* g_pPlatform = nullptr;

// Layout counts bytes, each half a font size wide, so that a double-byte character takes one full
// font size.
int iEditorBytes(const std::string& s) { return static_cast<int>(s.size()); }

// Folds the letters a to z only and compares byte by byte; texts of different length are unequal.
bool bSameNoCaseEditor(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return false;
    }
    return true;
}

void vEditorFrame(int x1, int y1, int x2, int y2, int iColor) { vDrawRectangleColor(x1, y1, x2, y2, iColor); }

void vEditorFill(int x1, int y1, int x2, int y2, int iColor) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, COLOR_KIND_INDEX);
    vDrawBar(x1, y1, x2, y2);
}

}  // namespace

void vSetIndicatorFormulaPlatform(I_IndicatorFormulaPlatform* p) { g_pPlatform = p; }

I_IndicatorFormulaPlatform& rIndicatorFormulaPlatform() { return g_pPlatform ? *g_pPlatform : g_oAbsentPlatform; }

// --- the model ---

void C_IndicatorEditModel::vClear() {
    m_vFormulas.clear();
    m_vConditions.clear();
    m_vSwitches.clear();
    m_sTitle.clear();
    m_iTitleWidth = 0;
    // -1 stands for no row at all; the first item added by one of the vAdd methods moves it to 0.
    m_iCurrent = -1;
    m_iBarFormula = -1;
    m_vMarked.clear();
    m_iMarkedCount = 0;
}

// Returns 0 for a formula, 1 for a condition, 2 for a switch and -1 outside the list. With 3
// formulas and 2 conditions, rows 0 to 2 are formulas, 3 and 4 conditions, and switches start at
// 5.
int C_IndicatorEditModel::iKindOf(int i) const {
    const int nf = iFormulaCount(), nc = iConditionCount();
    if (i < 0 || i >= iItemCount()) return -1;
    return i < nf ? 0 : i < nf + nc ? 1 : 2;
}

// The index is taken before the push, so it is the row the formula is going to have.
void C_IndicatorEditModel::vAddFormula(const T_FormulaLine& l) {
    T_EditorFormulaItem t;
    t.tLine = l;
    const int i = iFormulaCount();
    if (l.sLineEffect == "BARline") {
        m_vMarked.push_back(i);
        t.iLineFlag = 0;
        ++m_iMarkedCount;
        // A single bar formula is tracked by its index; as soon as a second one is marked there is
        // no single one and the index goes back to -1. Bar lines at 0 and 2 give marks {0, 2}, a
        // count of 2 and index -1, the state in which vToggleBar treats them as a group.
        m_iBarFormula = m_iMarkedCount == 1 ? i : -1;
    }
    m_vFormulas.push_back(t);
    if (m_iCurrent < 0) m_iCurrent = 0;
}

void C_IndicatorEditModel::vAddCondition(const T_ChartCondition& c) {
    m_vConditions.push_back(c);
    if (m_iCurrent < 0) m_iCurrent = 0;
}

void C_IndicatorEditModel::vAddSwitch(uint8_t cOn, const std::string& sText, const std::string& sKey) {
    m_vSwitches.push_back(T_EditorSwitchItem{cOn, sText, sKey});
    if (m_iCurrent < 0) m_iCurrent = 0;
}

// Removes a row and keeps the stored formula indices pointing at the same formulas. A switch goes
// only if the model allows it; a refused or invalid row leaves everything, the current row
// included, unchanged.
void C_IndicatorEditModel::vDeleteItem(int i) {
    const int iKind = iKindOf(i);
    if (iKind == 0) {
        if (m_iBarFormula == i) m_iBarFormula = -1;
        else if (m_iBarFormula > i) --m_iBarFormula;
        // Marks behind the deleted formula move up by one: deleting row 1 turns {0, 1, 3} into {0,
        // 2}.
        std::vector<int> v;
        for (int m : m_vMarked)
            if (m != i) v.push_back(m > i ? m - 1 : m);
        m_vMarked = v;
        m_iMarkedCount = static_cast<int>(m_vMarked.size());
        m_vFormulas.erase(m_vFormulas.begin() + i);
    } else if (iKind == 1) {
        m_vConditions.erase(m_vConditions.begin() + (i - iFormulaCount()));
    } else if (iKind == 2 && m_cDeletableSwitches) {
        m_vSwitches.erase(m_vSwitches.begin() + (i - iFormulaCount() - iConditionCount()));
    } else {
        return;
    }
    // The row before the deleted one becomes current, or row 0 if the first was deleted, or -1
    // when the list is now empty.
    m_iCurrent = i - 1;
    if (m_iCurrent < 0) m_iCurrent = iItemCount() > 0 ? 0 : -1;
}

// Maps the key part of a legend entry, the text before its tab, to a key code for the double click
// in iOnKey. The spelling must match the legend exactly; an unknown name gives 0. The colour entry
// stands for RIGHT, so a double click steps forward.
int C_KeyLegend::iKeyOfName(const std::string& s) {
    static const struct {
        const char* psz;
        int iKey;
    } kNames[] = {{"ENTER", KEY_ENTER}, {"ESC", KEY_ESC},  {"C_BS", KEY_CTRL | KEY_BACKSPACE}, {"SPACE<-->", KEY_RIGHT},
                  {"P", 'P'},           {"S", 'S'},        {"B", 'B'},                  {"PgUp", KEY_PGUP},
                  {"PgDn", KEY_PGDN},   {"F10", KEY_F10},  {"C_INS", KEY_CTRL | KEY_INS}, {"INS", KEY_INS},
                  {"DEL", KEY_DEL}};
    for (const auto& n : kNames)
        if (s == n.psz) return n.iKey;
    return 0;
}

// --- the editor ---

const int C_IndicatorEditor::kDefaultColors[15] = {14, 10, 11, 9, 6, 12, 4, 13, 2, 3, 1, 5, 7, 8, 15};

// Holds the screen as it was before the window opened, for vRestoreScreen.
struct C_IndicatorEditor::T_Screen {
    T_SavedImage oImage;
    T_Screen(int x2, int y2) : oImage(x2, y2) {}
};

// Opens the definition for editing. The editor keeps a reference to def, which must therefore
// outlive it.
C_IndicatorEditor::C_IndicatorEditor(C_CustomChartDef& def) : m_rDef(def), m_sWindowTitle("☆☆ 指 標 編 輯 ☆☆") {
    m_oLegend.m_vEntries = {"ENTER\t儲存設定",   "ESC\t放棄修改",     "SPACE<-->\t顏色",  "B\t線圖/長條圖",
                            "F10\t參數修改",     "INS\t新增公式",     "C_INS\t新增條件",  "DEL\t刪除選項",
                            "P\t條件位置切換",   "S\t圖示切換"};
    vLoadDefinitionEditor();
}

// Opens the user's view of the chart instead; the legend entries depend on the chart and are
// filled in by vLoadParameterEditor.
C_IndicatorEditor::C_IndicatorEditor(C_CustomChartDef& def, const std::string& sTekSection)
    : m_rDef(def), m_bParameterEditor(true), m_sSection(sTekSection), m_sWindowTitle("☆☆ 修 改 參 數 ☆☆") {
    m_oLegend.m_sTitle = sTekSection;
    vLoadParameterEditor();
}

// Has to stand where T_Screen is a complete type, since it deletes one.
C_IndicatorEditor::~C_IndicatorEditor() { delete m_pSaved; }

// Writes a comma after each value, the last one included: 9 and 3.5 become "9,3.5,". sItemText
// relies on that final comma when it drops one character. No values give an empty text.
std::string C_IndicatorEditor::sParameterText(const double* adValues, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) {
        std::ostringstream o;
        o << adValues[i];
        s += o.str() + ",";
    }
    return s;
}

// Rebuilds the sign list from the built-in signs and the comma-separated signs of the chart, and
// takes over the flag for showing parameters. Empty pieces are skipped, so "A,,B" adds two signs.
void C_IndicatorEditor::vLoadSigns() {
    m_vSigns.assign(std::begin(kEditorSigns), std::end(kEditorSigns));
    const std::string& s = m_rDef.tSetting().sUserDefineSign;
    size_t u = 0;
    while (u <= s.size()) {
        size_t c = s.find(',', u);
        if (c == std::string::npos) c = s.size();
        if (c > u) m_vSigns.push_back(s.substr(u, c - u));
        // When no comma is left, c is the text's length and u ends one past it, which stops the
        // loop.
        u = c + 1;
    }
    m_oModel.m_cShowParameters = m_rDef.tSetting().cShowParameter;
}

// Fills the model from the definition's own lines and conditions, and offers the K bar switch in
// every case.
void C_IndicatorEditor::vLoadDefinitionEditor() {
    m_oModel.vClear();
    m_oModel.m_sTitle = m_rDef.tSetting().sCName;
    for (const T_FormulaLine& l : m_rDef.vLines()) m_oModel.vAddFormula(l);
    for (const T_ChartCondition& c : m_rDef.vConditions()) m_oModel.vAddCondition(c);
    m_oModel.vAddSwitch(m_rDef.tSetting().cKOverlap, kKBarText, kKBarKey);
    vLoadSigns();
}

// Fills the model from the view. Without a view the list stays empty apart from the switch, which
// appears here only if the definition permits the K bar overlap.
void C_IndicatorEditor::vLoadParameterEditor() {
    const T_CustomChartSetting& s = m_rDef.tSetting();
    const T_CustomChartView* pView = m_rDef.pView();
    // Assigned rather than appended to, because vDefaults runs this method again and the entries
    // would pile up.
    m_oLegend.m_vEntries = {"ENTER\t儲存設定", "ESC\t放棄修改", "SPACE<-->\t顏色", "B\t線圖/長條圖", "F10\t參數修改",
                            "C_BS\t內定值"};
    // The keys for position and sign act on conditions, so they are listed only when the view has
    // some.
    if (pView && !pView->vConditions.empty()) {
        m_oLegend.m_vEntries.push_back("P\t條件位置切換");
        m_oLegend.m_vEntries.push_back("S\t圖示切換");
    }
    // Equal limits mean a fixed number of lines, which leaves PgUp and PgDn nothing to do.
    if (s.iMinFormulaNo != s.iMaxFormulaNo) {
        m_oLegend.m_vEntries.push_back("PgUp\t減少線條");
        m_oLegend.m_vEntries.push_back("PgDn\t增加線條");
    }
    m_oModel.vClear();
    m_oModel.m_sTitle = s.sCName;
    if (pView) {
        for (const T_ChartCondition& c : pView->vConditions) m_oModel.vAddCondition(c);
        for (const T_FormulaLine& l : pView->vLines) m_oModel.vAddFormula(l);
    }
    if (s.cKOverlap) m_oModel.vAddSwitch(pView ? pView->cKOverlap : 0, kKBarText, kKBarKey);
    vLoadSigns();
}

// Builds the text of a row: bar formulas carry a square in front, conditions their arrow and sign.
// Switches and invalid rows return early, so pRef is set when the parameters are appended.
std::string C_IndicatorEditor::sItemText(int i) const {
    const int iKind = m_oModel.iKindOf(i);
    std::string s;
    const T_FormulaRef* pRef = nullptr;
    if (iKind == 0) {
        const T_EditorFormulaItem& f = m_oModel.m_vFormulas[static_cast<size_t>(i)];
        pRef = &f.tLine.tRef;
        s = f.iLineFlag ? pRef->sDisplay : std::string(" ■ ") + pRef->sDisplay;
    } else if (iKind == 1) {
        const T_ChartCondition& c = m_oModel.m_vConditions[static_cast<size_t>(i - m_oModel.iFormulaCount())];
        pRef = &c.tRef;
        s = std::string(" ") + (c.iPosition == 1 ? "↑" : "↓") + c.sSign + " " + pRef->sDisplay;
    } else {
        return iKind == 2 ? m_oModel.m_vSwitches[static_cast<size_t>(i - m_oModel.iFormulaCount() -
                                                                     m_oModel.iConditionCount())].sText
                          : std::string();
    }
    // The stored text ends in a comma, which is cut off: "9,3," is shown as "(9,3)".
    if (m_oModel.m_cShowParameters && !pRef->sParameter.empty())
        s += "(" + pRef->sParameter.substr(0, pRef->sParameter.size() - 1) + ")";
    return s;
}

// Computes all rectangles from the current items, legend and font; drawing and mouse hits both use
// them, so it has to run again whenever the number or the width of the rows may have changed.
void C_IndicatorEditor::vLayout() {
    const int f = iGetFontSize();
    const int iScreenW = iGetMaxX() + 1, iScreenH = iGetMaxY() + 1;
    int w = iEditorBytes(m_oModel.m_sTitle) * f / 2;
    m_oModel.m_iTitleWidth = w;
    for (int i = 0; i < m_oModel.iItemCount(); ++i) {
        if (m_oModel.iKindOf(i) == 2) {
            // Two more bytes leave room for the on or off character at the right end.
            w = std::max(w, f * (iEditorBytes(sItemText(i)) + 2) / 2);
            continue;
        }
        const T_FormulaRef& r = m_oModel.iKindOf(i) == 0
                                    ? m_oModel.m_vFormulas[static_cast<size_t>(i)].tLine.tRef
                                    : m_oModel.m_vConditions[static_cast<size_t>(i - m_oModel.iFormulaCount())].tRef;
        // One long formula text may ask for 300 pixels at most; vDrawItemRow shortens what does
        // not fit.
        w = std::max(w, std::min(300, f * (iEditorBytes(r.sDisplay) + iEditorBytes(r.sParameter) + 4) / 2));
    }
    w += f;
    // Keeps room for the legend: a 640 pixel screen caps the list at 540, a 400 pixel screen at
    // 300.
    const int iCap = iScreenW / 4 <= 100 ? iScreenW * 3 / 4 : iScreenW - 100;
    w = std::min(w, iCap);
    const int h = f * (m_oModel.iItemCount() + 1);
    int iLongest = iEditorBytes(m_oLegend.m_sTitle);
    // The tab in an entry counts as one byte, which becomes the gap between key and label.
    for (const std::string& s : m_oLegend.m_vEntries) iLongest = std::max(iLongest, iEditorBytes(s));
    const int lw = f / 2 * iLongest, lh = f * (static_cast<int>(m_oLegend.m_vEntries.size()) + 1);
    const int ww = std::max(w + lw + 3, iEditorBytes(m_sWindowTitle) * f / 2 + 3);
    const int wh = std::max(lh, h) + f + 4;
    m_rWindow.left = (iScreenW - ww) / 2;
    m_rWindow.top = (iScreenH - wh) / 2;
    m_rWindow.right = m_rWindow.left + ww;
    m_rWindow.bottom = m_rWindow.top + wh;
    const int yBody = m_rWindow.top + f + 2;
    m_rLegend = T_Rect{m_rWindow.right - 1 - lw, yBody, m_rWindow.right - 1, yBody + lh};
    // The list takes all the width the legend leaves. With w = 248 and lw = 128 the window is 379
    // wide and the list gets exactly its 248; a wider window title widens the list, not the
    // legend.
    m_oModel.m_rPanel = T_Rect{m_rWindow.left + 1, yBody, m_rLegend.left - 1, yBody + h};
}

// Does nothing before bRun has saved a screen.
void C_IndicatorEditor::vRestoreScreen() {
    if (m_pSaved && m_pSaved->oImage.m_pBuffer) vPutImage(0, 0, m_pSaved->oImage.m_pBuffer);
}

// The old window is wiped first because the new layout may be smaller and is centred again, which
// would leave its edges visible. vLayout must come before any drawing, as it sets the rectangles
// used below.
void C_IndicatorEditor::vDrawWindow() {
    vRestoreScreen();
    vLayout();
    const int f = iGetFontSize();
    const T_Rect& r = m_rWindow;
    vEditorFill(r.left, r.top, r.right - 1, r.bottom - 1, 1);
    vEditorFrame(r.left, r.top, r.right - 1, r.bottom - 1, 15);
    vTextOut(r.left + (r.iWidth() - iEditorBytes(m_sWindowTitle) * f / 2) / 2, r.top + 1, m_sWindowTitle, 15);
    vDrawLegend();
    vDrawItemPanel();
}

void C_IndicatorEditor::vDrawLegend() {
    const int f = iGetFontSize();
    const T_Rect& r = m_rLegend;
    vEditorFill(r.left, r.top, r.right - 1, r.bottom - 1, 1);
    vEditorFrame(r.left, r.top, r.right - 1, r.bottom - 1, 15);
    vEditorFill(r.left + 1, r.top + 1, r.right - 2, r.top + f - 1, 2);
    vTextOut(r.left + (r.iWidth() - iEditorBytes(m_oLegend.m_sTitle) * f / 2) / 2, r.top, m_oLegend.m_sTitle, 15);
    vSetColor(15);
    vDrawLine(r.left, r.top + f, r.right - 1, r.top + f);
    int y = r.top + f;
    for (const std::string& s : m_oLegend.m_vEntries) {
        const size_t t = s.find('\t');
        // An entry without a tab is shown whole as a key, with an empty label.
        const std::string sKey = s.substr(0, t), sLabel = t == std::string::npos ? std::string() : s.substr(t + 1);
        vTextOut(r.left + 1, y, sKey, 12);
        vTextOut(r.right - 1 - iEditorBytes(sLabel) * f / 2, y, sLabel, 7);
        y += f;
    }
}

void C_IndicatorEditor::vDrawItemPanel() {
    const int f = iGetFontSize();
    const T_Rect& r = m_oModel.m_rPanel;
    vEditorFill(r.left, r.top, r.right - 1, r.bottom - 1, m_oModel.m_iPanelColor);
    vEditorFrame(r.left, r.top, r.right - 1, r.bottom - 1, 15);
    vEditorFill(r.left + 1, r.top + 1, r.right - 2, r.top + f - 1, 8);
    vTextOut(r.left + (r.iWidth() - m_oModel.m_iTitleWidth) / 2, r.top, m_oModel.m_sTitle, 15);
    vSetColor(15);
    vDrawLine(r.left, r.top + f, r.right - 1, r.top + f);
    // Row i starts i + 1 font sizes below the panel's top, as the heading takes the first; the
    // click test in iOnKey reverses this formula.
    for (int i = 0; i < m_oModel.iItemCount(); ++i) vDrawItemRow(i, r.top + f * (i + 1));
    if (m_oModel.m_iCurrent >= 0 && m_oModel.m_iCurrent < m_oModel.iItemCount())
        vDrawItemRow(m_oModel.m_iCurrent, r.top + f * (m_oModel.m_iCurrent + 1));
}

// Draws the item list alone into a given rectangle, without window or legend. The changes are kept
// in the model, so later drawing with this object uses the same rectangle, background and missing
// highlight until they are set again.
void C_IndicatorEditor::vDrawPreview(const T_Rect& rRect, bool bShowParameters) {
    m_oModel.m_rPanel = rRect;
    m_oModel.m_iPanelColor = 0;
    m_oModel.m_cHighlight = 0;
    m_oModel.m_cShowParameters = bShowParameters ? 1 : 0;
    vDrawItemPanel();
}

// Paints one row from its background up, which also removes a highlight frame the row had before.
void C_IndicatorEditor::vDrawItemRow(int i, int y) {
    const int f = iGetFontSize();
    const T_Rect& r = m_oModel.m_rPanel;
    const int x1 = r.left + 1, x2 = r.right - 2;
    vEditorFill(x1, y, x2, y + f - 1, m_oModel.m_iPanelColor);
    if (i == m_oModel.m_iCurrent && m_oModel.m_cHighlight) vEditorFrame(x1, y, x2, y + f - 1, 10);
    const int iKind = m_oModel.iKindOf(i);
    if (iKind == 2) {
        const T_EditorSwitchItem& s =
            m_oModel.m_vSwitches[static_cast<size_t>(i - m_oModel.iFormulaCount() - m_oModel.iConditionCount())];
        vTextOut(x1 + 1, y, s.sText, 15);
        vTextOut(x2 - f, y, s.cOn ? "開" : "關", s.cOn ? 15 : 7);
        return;
    }
    int iColor = 0, xText = x1 + 1;
    if (iKind == 0) {
        const T_EditorFormulaItem& fi = m_oModel.m_vFormulas[static_cast<size_t>(i)];
        iColor = fi.tLine.nColor;
        if (fi.iLineFlag) {
            // The sample line lies on a box of colour 1, or of colour 3 when the line itself has
            // colour 1 and would not be seen.
            vEditorFill(x1 + 1, y + 1, x1 + 3 * f - 1, y + f - 2, iColor == 1 ? 3 : 1);
            vSetColor(iColor);
            // Style and width come from the stored line and are forced into the range 0 to 3 and
            // to at least 1.
            vSetLineStyle(std::clamp<int>(fi.tLine.nLineStyle, 0, 3), 0, std::max<int>(1, fi.tLine.nLineWidth));
            vDrawLine(x1 + f, y + f / 2, x1 + 2 * f, y + f / 2);
            // Back to a plain thin line, so that later lines are not drawn in this row's style.
            vSetLineStyle(0, 0, 1);
            xText = x1 + 3 * f;
        }
    } else {
        iColor = m_oModel.m_vConditions[static_cast<size_t>(i - m_oModel.iFormulaCount())].nColor;
    }
    // Counts whole font cells and allows two bytes for each: 165 pixels at font size 16 are 10
    // cells, or 20 bytes. The lower bound of 0 keeps a negative width from turning into a huge
    // size.
    const std::string s = sCutRowText(sItemText(i), static_cast<size_t>(std::max(0, 2 * ((x2 - xText) / f))));
    if (iColor == 1) vEditorFill(xText, y + 1, x2 - 1, y + f - 2, 3);
    vTextOut(xText, y, s, static_cast<uint32_t>(iColor));
}

// Shortens to at most uMax - 2 bytes, since the ellipsis takes two in Big5, and leaves the cut
// position to uBig5CutPos so that no character is split. A text of 26 bytes with room for 20 keeps
// up to 18. Below a width of 2 the ellipsis alone remains.
std::string C_IndicatorEditor::sCutRowText(const std::string& s, size_t uMax) {
    if (s.size() <= uMax) return s;
    return s.substr(0, N_Platform::uBig5CutPos(s, uMax >= 2 ? uMax - 2 : 0)) + "…";
}

// Builds the view to be stored. Fields the editor has no row for, such as iShiftDay, are carried
// over from the present view, and vRefs lists the formulas first and the conditions after them.
T_CustomChartView C_IndicatorEditor::tViewFromModel() const {
    T_CustomChartView v;
    if (const T_CustomChartView* p = m_rDef.pView()) {
        v.cKOverlap = p->cKOverlap;
        v.iBarFormula = p->iBarFormula;
        v.iShiftDay = p->iShiftDay;
    }
    for (const T_EditorFormulaItem& f : m_oModel.m_vFormulas) {
        T_FormulaLine l = f.tLine;
        // The item's flag decides over the effect text it was loaded with. Effects other than the
        // bar one survive as long as the item is a line.
        if (f.iLineFlag && l.sLineEffect == "BARline") l.sLineEffect = "NoEffect";
        if (!f.iLineFlag && l.sLineEffect != "BARline") l.sLineEffect = "BARline";
        v.vLines.push_back(l);
        v.vRefs.push_back(l.tRef);
    }
    for (const T_ChartCondition& c : m_oModel.m_vConditions) {
        v.vConditions.push_back(c);
        v.vRefs.push_back(c.tRef);
    }
    // Without a K bar row, the value copied from the view above stays in force.
    for (const T_EditorSwitchItem& s : m_oModel.m_vSwitches)
        if (s.sText == kKBarText) v.cKOverlap = s.cOn;
    // 255 stands for no single bar formula, which includes the case of several marked ones.
    v.iBarFormula = m_oModel.m_iBarFormula >= 0 ? m_oModel.m_iBarFormula : 255;
    return v;
}

// Switches between line and bar. At most one formula is the tracked bar, so giving bars to another
// row turns the previous one back into a line.
void C_IndicatorEditor::vToggleBar() {
    C_IndicatorEditModel& m = m_oModel;
    // Several bar formulas from the definition are switched together, whatever row is current. The
    // marks are then dropped, so the next press works on the current row alone.
    if (m.m_iMarkedCount >= 2) {
        for (int i : m.m_vMarked)
            if (i >= 0 && i < m.iFormulaCount()) m.m_vFormulas[static_cast<size_t>(i)].iLineFlag ^= 1;
        m.m_vMarked.clear();
        m.m_iMarkedCount = 0;
        return;
    }
    const int a = m.m_iCurrent;
    if (m.iKindOf(a) != 0) return;
    if (m.m_iBarFormula < 0) {
        m.m_iBarFormula = a;
        m.m_vFormulas[static_cast<size_t>(a)].iLineFlag = 0;
    } else if (m.m_iBarFormula == a) {
        m.m_vFormulas[static_cast<size_t>(a)].iLineFlag = 1;
        m.m_iBarFormula = -1;
    } else {
        // With the bar on formula 0 and the current row 2, formula 0 becomes a line and formula 2
        // the bar.
        m.m_vFormulas[static_cast<size_t>(m.m_iBarFormula)].iLineFlag = 1;
        m.m_iBarFormula = a;
        m.m_vFormulas[static_cast<size_t>(a)].iLineFlag = 0;
    }
    // A bar formula turns the K bar overlap off. Index 0 is that switch, since both loaders add no
    // other.
    if (!m.m_vSwitches.empty() && m.m_vSwitches[0].cOn && m.m_iBarFormula >= 0) m.m_vSwitches[0].cOn = 0;
}

// The current row must be a switch, as the index is not checked here; iOnKey tests the kind before
// each call.
void C_IndicatorEditor::vOnSwitchKey(int iKey) {
    C_IndicatorEditModel& m = m_oModel;
    T_EditorSwitchItem& s = m.m_vSwitches[static_cast<size_t>(m.m_iCurrent - m.iFormulaCount() - m.iConditionCount())];
    if (s.sText != kKBarText) {
        if (iKey == KEY_LEFT || iKey == KEY_RIGHT) s.cOn ^= 1;
        return;
    }
    if (iKey == KEY_LEFT || iKey == KEY_RIGHT) s.cOn ^= 1;
    // The other half of the exclusion: with the K bar overlap on, the tracked bar formula goes
    // back to a line.
    if (s.cOn && m.m_iBarFormula >= 0) {
        m.m_vFormulas[static_cast<size_t>(m.m_iBarFormula)].iLineFlag = 1;
        m.m_iBarFormula = -1;
    }
}

// Edits the parameters of the current formula or condition. ref refers into the model, so the
// assignment at the end changes the row directly; a refused dialog leaves the old text.
void C_IndicatorEditor::vEditParameters() {
    C_IndicatorEditModel& m = m_oModel;
    const int iKind = m.iKindOf(m.m_iCurrent);
    if (iKind != 0 && iKind != 1) return;
    T_FormulaRef& ref = iKind == 0 ? m.m_vFormulas[static_cast<size_t>(m.m_iCurrent)].tLine.tRef
                                   : m.m_vConditions[static_cast<size_t>(m.m_iCurrent - m.iFormulaCount())].tRef;
    T_FmaParamRecord rec;
    CFmaGroup group;
    TFmaHeader h;
    // If the formula file or the function is not found, the dialog is still called, with the
    // record in its initial state.
    if (!ref.sPath.empty() && group.bLoadFile(ref.sPath) && group.bGetFormulaHeader(ref.sFunction.c_str(), h)) {
        // The length is bounded by the field's size, so a name that fills it without a terminating
        // zero is not read past its end.
        vCopyFmaName(rec.szTitle, 32, std::string(h.szPetName, strnlen(h.szPetName, sizeof h.szPetName)));
        vCopyFmaName(rec.szFunction, 32, ref.sFunction);
        vCopyFmaName(rec.szGroup, 32, ref.sGroup);
        rec.iParamCount = std::min<int>(h.cMaxParam, 8);
        // Values the text does not give start at the function's defaults.
        for (int i = 0; i < rec.iParamCount; ++i) rec.adValues[i] = h.adDefaults[i];
        // Must follow the loop over the defaults, because it writes the row's own values over
        // them.
        ref.iParseParameters(rec.adValues, rec.iParamCount);
    }
    if (rIndicatorFormulaPlatform().bEditFormulaParameters(rec))
        ref.sParameter = sParameterText(rec.adValues, rec.iParamCount);
}

// Asks the platform for a function and appends it as a formula for kind 0, otherwise as a
// condition. A cancelled choice adds nothing.
void C_IndicatorEditor::vNewItem(int iKind) {
    const int iScreenW = iGetMaxX() + 1, iScreenH = iGetMaxY() + 1;
    const int w = iScreenW * 3 / 4, h = iScreenH * 3 / 4;
    // Three quarters of the screen, centred: on 640 by 480 it is 480 by 360 at (80, 60).
    const T_Rect r{(iScreenW - w) / 2, (iScreenH - h) / 2, (iScreenW - w) / 2 + w, (iScreenH - h) / 2 + h};
    T_ChosenFunction t;
    if (!rIndicatorFormulaPlatform().bChooseFunction(iKind, r, t)) return;
    const std::string sParams = sParameterText(t.adValues, std::clamp(t.iParamCount, 0, 8));
    if (iKind == 0) {
        T_FormulaLine l;
        m_rDef.vResolveFormulaRef(l.tRef, t.sGroup, t.sFunction);
        // Set after the reference is resolved, so that the chosen values are the ones that remain.
        l.tRef.sParameter = sParams;
        // The count before the item is added equals its future index and so picks its colour.
        l.nColor = static_cast<int16_t>(kDefaultColors[m_oModel.iFormulaCount() % 15]);
        // Any effect but "BARline" makes vAddFormula leave the formula unmarked, so it starts as a
        // line.
        l.sLineEffect = "NoEffect";
        m_oModel.vAddFormula(l);
    } else {
        T_ChartCondition c;
        m_rDef.vResolveFormulaRef(c.tRef, t.sGroup, t.sFunction);
        c.tRef.sParameter = sParams;
        c.nColor = static_cast<int16_t>(kDefaultColors[m_oModel.iConditionCount() % 15]);
        c.iPosition = 1;
        c.sSign = "▼";
        c.sTrace = "off";
        c.sTraceColor = "NoColor";
        m_oModel.vAddCondition(c);
    }
}

// Moves the current condition to the sign after its present one.
void C_IndicatorEditor::vNextSign() {
    C_IndicatorEditModel& m = m_oModel;
    if (m.iKindOf(m.m_iCurrent) != 1 || m_vSigns.empty()) return;
    std::string& s = m.m_vConditions[static_cast<size_t>(m.m_iCurrent - m.iFormulaCount())].sSign;
    size_t i = 0;
    while (i < m_vSigns.size() && !bSameNoCaseEditor(m_vSigns[i], s)) ++i;
    // The last sign wraps to the first. A sign that is not in the list leaves i at the list's size
    // and also ends up at the first.
    s = i + 1 < m_vSigns.size() ? m_vSigns[i + 1] : m_vSigns[0];
}

// Adds or removes one formula at the end of the formulas, within the limits of the definition.
void C_IndicatorEditor::vChangeFormulaCount(bool bMore) {
    C_IndicatorEditModel& m = m_oModel;
    const T_CustomChartSetting& s = m_rDef.tSetting();
    if (!bMore) {
        if (m.iFormulaCount() <= s.iMinFormulaNo || m.iFormulaCount() == 0) return;
        const int iLast = m.iFormulaCount() - 1;
        m.m_vFormulas.pop_back();
        // The removed formula may have been marked as a bar, may have been the tracked bar or may
        // have left the current row past the end; these lines settle all three.
        std::erase(m.m_vMarked, iLast);
        m.m_iMarkedCount = static_cast<int>(m.m_vMarked.size());
        if (m.m_iCurrent >= m.iItemCount()) m.m_iCurrent = m.iItemCount() - 1;
        if (m.m_iBarFormula >= m.iFormulaCount()) m.m_iBarFormula = -1;
        return;
    }
    const std::vector<T_FormulaLine>& v = m_rDef.vLines();
    if (m.iFormulaCount() >= s.iMaxFormulaNo || v.empty()) return;
    T_EditorFormulaItem t;
    t.tLine = v[std::min<size_t>(static_cast<size_t>(m.iFormulaCount()), v.size() - 1)];
    m.m_vFormulas.push_back(t);
    if (m.m_iCurrent < 0) m.m_iCurrent = 0;
}

// Rewrites the view itself from the definition and then reloads the model from it, which also
// discards the edits made so far. Without a view nothing happens.
void C_IndicatorEditor::vDefaults() {
    T_CustomChartView* p = m_rDef.pView();
    if (!p) return;
    p->vClear();
    m_rDef.vCopyToView(*p);
    vLoadParameterEditor();
}

// Returns 0 to go on, 1 to save and 2 to leave. Keys that can change the number or width of the
// rows redraw the whole window and return; the others break out of the switch and repaint the item
// list alone.
int C_IndicatorEditor::iOnKey(int iKey) {
    C_IndicatorEditModel& m = m_oModel;
    const int iKind = m.iKindOf(m.m_iCurrent);
    const bool bDef = !m_bParameterEditor;
    switch (iKey) {
    case KEY_ENTER:
        return 1;
    case KEY_ESC:
    case KEY_CLOSING:
    case MOUSE_RBUTTON_DOWN:
        return 2;
    case KEY_LEFT:
    case KEY_RIGHT:
        if (iKind == 0 || iKind == 1) {
            int16_t& c = iKind == 0 ? m.m_vFormulas[static_cast<size_t>(m.m_iCurrent)].tLine.nColor
                                    : m.m_vConditions[static_cast<size_t>(m.m_iCurrent - m.iFormulaCount())].nColor;
            // The inner remainder can be -1, so 16 is added before the second one: LEFT from 0
            // gives 15, RIGHT from 15 gives 0.
            c = static_cast<int16_t>(((c + (iKey == KEY_RIGHT ? 1 : -1)) % 16 + 16) % 16);
        } else if (iKind == 2) {
            vOnSwitchKey(iKey);
        }
        break;
    case KEY_UP:
    case KEY_DOWN:
        if (m.iItemCount() < 2) return 0;
        // Adding the count before the remainder lets UP from row 0 wrap to the last row.
        m.m_iCurrent = (m.m_iCurrent + (iKey == KEY_DOWN ? 1 : -1) + m.iItemCount()) % m.iItemCount();
        break;
    case 'B':
    case 'b':
        vToggleBar();
        break;
    case 'W':
    case 'w':
        if (!m_bParameterEditor || iKind != 2) return 0;
        vOnSwitchKey(iKey);
        break;
    case KEY_F10:
        if (!m_rDef.tSetting().cShowParameter) return 0;
        if (iKind == 2) vOnSwitchKey(iKey);
        else vEditParameters();
        vDrawWindow();
        return 0;
    case KEY_INS:
    case KEY_CTRL | KEY_INS:
        // Adding and deleting rows belongs to the definition editor; the parameter editor has
        // PgUp, PgDn and the defaults key instead.
        if (!bDef) return 0;
        vNewItem(iKey == KEY_INS ? 0 : 1);
        vDrawWindow();
        return 0;
    case KEY_DEL:
        if (!bDef) return 0;
        m.vDeleteItem(m.m_iCurrent);
        vDrawWindow();
        return 0;
    case 'P':
    case 'p':
        if (iKind != 1) return 0;
        {
            int32_t& p = m.m_vConditions[static_cast<size_t>(m.m_iCurrent - m.iFormulaCount())].iPosition;
            // Position 1 becomes -1, and any other value becomes 1.
            p = p == 1 ? -1 : 1;
        }
        break;
    case 'S':
    case 's':
        if (iKind != 1) return 0;
        vNextSign();
        break;
    case KEY_PGUP:
    case KEY_PGDN:
        if (bDef) return 0;
        vChangeFormulaCount(iKey == KEY_PGDN);
        vDrawWindow();
        return 0;
    case KEY_CTRL | KEY_BACKSPACE:
        if (bDef) return 0;
        vDefaults();
        vDrawWindow();
        return 0;
    case MOUSE_LBUTTON_DOWN: {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        const T_Rect& r = m.m_rPanel;
        const int f = iGetFontSize();
        if (m.iItemCount() < 2 || x < r.left || x >= r.right || y < r.top + f || y >= r.bottom) return 0;
        // The first font height is the heading: at font size 16, a click 40 pixels below the top
        // gives 40 / 16 - 1 = 1, the second row.
        const int i = (y - r.top) / f - 1;
        if (i < 0 || i >= m.iItemCount()) return 0;
        m.m_iCurrent = i;
        break;
    }
    case MOUSE_LBUTTON_DBLCLK: {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        const T_Rect& r = m_rLegend;
        const int f = iGetFontSize();
        if (x < r.left || x >= r.right || y < r.top + f || y >= r.bottom) return 0;
        const size_t i = static_cast<size_t>((y - r.top) / f - 1);
        if (i >= m_oLegend.m_vEntries.size()) return 0;
        const std::string& s = m_oLegend.m_vEntries[i];
        // The key goes through the input queue, so it is handled on the next round of bRun exactly
        // as if it had been typed.
        bPostKey(C_KeyLegend::iKeyOfName(s.substr(0, s.find('\t'))), 0);
        return 0;
    }
    default:
        return 0;
    }
    vDrawItemPanel();
    return 0;
}

// Charts without the preference flag are not edited at all and return false before anything is
// drawn. True means that ENTER ended the loop; storing the result is left to the caller.
bool C_IndicatorEditor::bRun() {
    if (!m_rDef.tSetting().cHasPreference) return false;
    delete m_pSaved;
    // Taken before the first vDrawWindow, which already puts this image back. The delete above
    // allows bRun to be called again on the same editor.
    m_pSaved = new T_Screen(iGetMaxX(), iGetMaxY());
    vDrawWindow();
    int iEnd = 0;
    while (iEnd == 0) iEnd = iOnKey(iWaitKey());
    vRestoreScreen();
    return iEnd == 1;
}

// Reports whether the definition was really saved, not merely that ENTER was pressed.
bool C_IndicatorEditor::bRunDefinitionEditor() {
    if (!bRun()) return false;
    m_rDef.vSave(tViewFromModel());
    return m_rDef.bSaved();
}

// Writes to the user's preference and leaves the definition file alone; without a preference
// object the edits are dropped and the result is false.
bool C_IndicatorEditor::bRunParameterEditor() {
    if (!bRun()) return false;
    if (!m_rDef.pPreference()) return false;
    m_rDef.vWritePreference(tViewFromModel());
    return true;
}

bool bEditIndicatorDefinition(const std::string& sPath) {
    C_CustomChartDef def;
    if (!def.bLoad(sPath)) {
        iBugOut(0, "[UserChart] %s is no chart definition: not edited", sPath.c_str());
        return false;
    }
    // def is declared first and so destroyed last, as the editor holds a reference to it.
    C_IndicatorEditor editor(def);
    return editor.bRunDefinitionEditor();
}
