#include "chart/user/FormulaChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartRegistry.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/FormulaExpression.h"
#include "display/DrawApi.h"
#include "foundation/AppFolders.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <strings.h>

namespace {

// Limit in bytes for a loaded line and for the expanded text; what goes beyond it is cut without
// an error.
constexpr size_t kExpandedMax = 511;
const char* const kSettingsKey = "參數 自定";

// The word as a whole number, -1 when it is empty or holds a non-digit.
int iReadNumber(const std::string& s) {
    // At most nine digits keep atoi within an int, and -1 lies below the ranges accepted by the
    // two checks further down.
    if (s.empty() || s.size() > 9) return -1;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    return std::atoi(s.c_str());
}

// Up to n blank-separated words; uEnd is where the reading stopped.
std::vector<std::string> vSettingsWords(const std::string& s, size_t n, size_t& uEnd) {
    std::vector<std::string> v;
    size_t i = 0;
    while (v.size() < n) {
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
        if (i >= s.size()) break;
        std::string w;
        while (i < s.size() && !std::isspace(static_cast<unsigned char>(s[i]))) w += s[i++];
        v.push_back(w);
    }
    // The reading stops right behind the last word, so tRead can go on from here for the colours.
    uEnd = i;
    return v;
}

// Larger numbers bind tighter. The comparisons, & and | share level 2, between ?: and the
// arithmetic, so C > O + 1 becomes C O 1 + >.
int iFormulaPrecedence(const char* p) {
    if (!std::strcmp(p, "?") || !std::strcmp(p, ":")) return 1;
    if (!std::strcmp(p, "+") || !std::strcmp(p, "-")) return 3;
    if (!std::strcmp(p, "*") || !std::strcmp(p, "/")) return 4;
    return 2;
}

bool bStartsWithNoCase(const std::string& s, const char* p) { return strncasecmp(s.c_str(), p, std::strlen(p)) == 0; }

}  // namespace

std::string sValidFormulaNumber(const std::string& s) {
    const int n = iReadNumber(s);
    return n >= 1 && n <= 200 ? s : "1";
}

std::string sValidAveragePeriod(const std::string& s) {
    const int n = iReadNumber(s);
    return n >= 1 && n <= 999 ? s : "6";
}

T_FormulaChartSettings T_FormulaChartSettings::tRead(const std::string& sValue) {
    T_FormulaChartSettings t;
    // 29 characters are also what vSaveSettings writes and what fits the buffer of sText with its
    // end mark.
    const std::string s = sValue.substr(0, 29);
    size_t uEnd = 0;
    const std::vector<std::string> v = vSettingsWords(s, 3, uEnd);
    // A word is checked whole and then cut to its 3 characters (the kind to
    // 1), so that a period of 1000 is out of range rather than 100.
    if (v.size() > 0) t.sFormula = sValidFormulaNumber(v[0]).substr(0, 3);
    if (v.size() > 1) t.sPeriod = sValidAveragePeriod(v[1]).substr(0, 3);
    t.sKind = v.size() > 2 ? v[2] : "";
    if (t.sKind != "0" && t.sKind != "1") t.sKind = "0";
    if (v.size() == 3) {
        int a = 14, b = 10;
        const int iRead = std::sscanf(s.c_str() + uEnd, "%d %d", &a, &b);
        if (iRead >= 1) t.iColour0 = a;
        if (iRead >= 2) t.iColour1 = b;
    }
    if (t.iColour0 < 0 || t.iColour0 > 15) t.iColour0 = 14;
    if (t.iColour1 < 0 || t.iColour1 > 15) t.iColour1 = 10;
    return t;
}

std::string T_FormulaChartSettings::sText() const {
    char sz[30];
    std::snprintf(sz, sizeof sz, "%s %s %s %d %d", sFormula.c_str(), sPeriod.c_str(), sKind.c_str(), iColour0,
                  iColour1);
    return sz;
}

std::string sFormulaChartName(int n) {
    std::string sName;
    bool bNamed = false;
    if (n > 100) {
        C_FS_PublishedMap oList(sTaskFile("formmap.txt"), 1);
        oList.bLoad();
        bNamed = oList.bHasName(n);
        sName = oList.szName(n);
        if (bNamed && sName.size() > 12) sName.resize(12);
        oList.vClear();
    } else {
        C_FS_NameMap oMap(sTaskFile("formula.map"), 1);
        oMap.vLoad();
        bNamed = oMap.bHasName(n);
        sName = oMap.szPaddedName(n);
        oMap.vSaveAndFree();
    }
    // The default "公式%-3d" shows as "自 " and its number part.
    if (!bNamed) sName = std::string("自 ") + (sName.size() > 4 ? sName.substr(4) : std::string());
    return sName;
}

// Prepares the chart without computing a value; that is left to vCompute. m_pOwnIni must stay
// declared before m_tScratch, because members are initialised in declaration order and the scratch
// section may be built on that private settings object.
C_UCHART1::C_UCHART1(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_IniRef* pTekIni)
    : C_TEKCHART(pDoc, rSection, nullptr, "自定"),
      m_pOwnIni(pTekIni ? nullptr : std::make_unique<C_IniRef>()),
      m_tScratch(pTekIni ? *pTekIni : *m_pOwnIni, "自定") {
    m_iChartId = 65;
    // Nine characters hold the first three fields at their widest, as in "200 999 1"; the colours
    // are not needed here.
    const T_FormulaChartSettings t = T_FormulaChartSettings::tRead(sSettingsValue().substr(0, 9));
    const int n = iReadNumber(t.sFormula);
    m_sDisplayName = sFormulaChartName(n);
    m_vsLabels.push_back("AI " + t.sFormula);
    m_vsLabels.push_back(t.sPeriod + " MA");
    m_iAveragePeriod = iReadNumber(t.sPeriod);
    vSetSeries(pNewSeriesArray(2), 2);
    // Without bars no evaluator is made, and vCompute tests for that null pointer.
    if (!pDoc || pDoc->iGetRecordCount() < 1) return;
    m_sExpanded.clear();
    m_iSyntax = 0;
    vExpandFormula(n);
    // Taken before vTokenize overwrites the blanks with end marks.
    m_sExpandedCopy = m_sExpanded;
    m_vInfix.clear();
    // The expansion used this as its nesting mark; the tokenizer needs it at zero to count
    // parentheses.
    m_iSyntax = 0;
    m_iInvalid = 0;
    vTokenize();
    bool bFailed = false;
    m_pExpression = std::make_unique<C_EXPRESSION>(pDoc, m_tScratch, m_vPostfix, &m_pSeries[0], bFailed);
    if (bFailed) {
        m_iInvalid = 1;
        m_pExpression.reset();
    }
}

C_UCHART1::~C_UCHART1() {
    m_pExpression.reset();
    m_vPostfix.clear();
    m_vInfix.clear();
}

std::string C_UCHART1::sSettingsValue() const { return sIniGetText(C_IniKey(m_tSection, kSettingsKey), ""); }

void C_UCHART1::vSaveSettings(const std::string& sValue) {
    bIniSetValue(C_IniKey(m_tSection, kSettingsKey), sValue.substr(0, 29).c_str());
}

bool C_UCHART1::bLoadFormulaLine(int n, std::string& sLine) {
    sLine.clear();
    // A published formula without text reads as one blank and still counts as loaded.
    if (n > 100) {
        C_FS_PublishedMap oList(sTaskFile("formmap.txt"), 1);
        oList.bLoad();
        std::string s;
        oList.bGetText(n, s);
        if (s.empty()) s = " ";
        sLine = s.substr(0, kExpandedMax);
        return true;
    }
    // Whole lines, as the formula store numbers them.
    std::istringstream is;
    bOpenWholeNative(N_Platform::sNativePath(sTaskFile("FORMULA.TXT")), is);
    if (!is) return false;
    std::string s;
    // Formula n is line n, counted from 1. A file with fewer lines gives an empty formula, and the
    // result is still true.
    for (int i = 1; i <= n; ++i) {
        if (!std::getline(is, s)) {
            s.clear();
            break;
        }
    }
    if (!s.empty() && s.back() == '\r') s.pop_back();
    sLine = s.substr(0, kExpandedMax);
    return true;
}

void C_UCHART1::vAppend(const std::string& s) {
    if (m_sExpanded.size() >= kExpandedMax) return;
    m_sExpanded += s.substr(0, kExpandedMax - m_sExpanded.size());
}

// Appends formula n to m_sExpanded, calling itself for included formulas. The first four
// characters of a line are not formula text; the outermost call, recognised by m_iSyntax being 0,
// copies them because vTokenize starts at index 4.
void C_UCHART1::vExpandFormula(int n) {
    std::string sRaw;
    if (!bLoadFormulaLine(n, sRaw)) return;
    if (m_iSyntax == 0) vAppend(sRaw.substr(0, 4));
    const std::string sBody = sRaw.substr(0, 255);
    // Adds a blank only where the text does not already end in one, so doubled blanks in a line do
    // not become empty tokens.
    auto blank = [&] {
        if (m_sExpanded.empty() || m_sExpanded.back() != ' ') vAppend(" ");
    };
    size_t i = 4;
    while (i < sBody.size()) {
        size_t e = sBody.find(' ', i);
        if (e == std::string::npos) e = sBody.size();
        const std::string w = sBody.substr(i, e - i);
        i = e + 1;
        if (bStartsWithNoCase(w, "FORM")) {
            // The number after "FORM", held to the formula numbers' range.
            const long lRef = std::strtol(w.c_str() + 4, nullptr, 10);
            int k = static_cast<int>(std::clamp(lRef, -1000L, 1000L));
            blank();
            // Written before the reference is checked: a refused reference returns with this
            // parenthesis unclosed, so in an otherwise balanced formula vTokenize ends at a
            // nonzero depth and the chart is invalid.
            vAppend("(");
            m_iSyntax = 1;
            // Published formulas refer to each other by their number less 100: FORM3 inside
            // formula 105 is formula 103.
            if (n > 100) k += 100;
            // Only a lower number of the same range: every expansion ends.
            if (k >= n) return;
            vExpandFormula(k);
            blank();
            // The parentheses keep the included formula one value: with C + O as formula 1, FORM1
            // * 2 expands to ( C + O ) * 2.
            vAppend(")");
        } else if (bStartsWithNoCase(w, "COND")) {
            continue;
        } else {
            blank();
            vAppend(w);
        }
    }
}

// Replaces each blank after a token by an end mark and stores pointers to the pieces, so changing
// m_sExpanded afterwards would break both token lists and the evaluator's operators.
void C_UCHART1::vTokenize() {
    m_vPostfix.clear();
    if (m_sExpanded.size() > 4) {
        char* p = m_sExpanded.data();
        const size_t n = m_sExpanded.size();
        size_t i = 4;
        while (i < n) {
            if (p[i] == '(') ++m_iSyntax;
            if (p[i] == ')') --m_iSyntax;
            size_t e = i;
            while (e < n && p[e] != ' ') ++e;
            p[e < n ? e : n] = '\0';
            m_vInfix.push_back(p + i);
            i = e + 1;
        }
    }
    // Unbalanced parentheses leave the postfix list empty, with the depth itself as the error
    // code.
    if (m_iSyntax != 0) return;
    size_t i = 0;
    vToPostfix(i, true);
}

// Operator-stack conversion with one stack per parenthesis level. The index is shared by
// reference: a nested call stops on its closing parenthesis and the caller steps over it.
void C_UCHART1::vToPostfix(size_t& i, bool bTop) {
    std::vector<const char*> vStack;
    m_bOperatorLast = false;
    while (i < m_vInfix.size()) {
        const char* t = m_vInfix[i];
        if (!std::strcmp(t, ")")) {
            if (bTop) i = m_vInfix.size();
            break;
        }
        if (!std::strcmp(t, "(")) {
            ++i;
            m_bOperatorLast = false;
            vToPostfix(i, false);
            if (i < m_vInfix.size()) ++i;
            continue;
        }
        if (bIsOperatorText(t)) {
            // Two operators in a row are an error, so a signed operand such as C * - 1 is refused.
            if (m_bOperatorLast) m_iSyntax = 2;
            m_bOperatorLast = true;
            const int p = iFormulaPrecedence(t);
            if (!vStack.empty() && p <= iFormulaPrecedence(vStack.back())) {
                // Equal precedence is popped too, which makes operators group from the left: 8 - 3
                // - 2 becomes 8 3 - 2 - and gives 3.
                while (!vStack.empty() && iFormulaPrecedence(vStack.back()) >= p) {
                    m_vPostfix.push_back(vStack.back());
                    vStack.pop_back();
                }
            }
            vStack.push_back(t);
        } else {
            m_bOperatorLast = false;
            m_vPostfix.push_back(t);
        }
        ++i;
    }
    if (m_bOperatorLast) {
        m_iSyntax = 2;
        return;
    }
    for (auto it = vStack.rbegin(); it != vStack.rend(); ++it) m_vPostfix.push_back(*it);
}

void C_UCHART1::vCompute(int iFirst) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    // A chart built over an empty document has no evaluator: nothing is
    // computed until the chart is built again.
    if (n <= 0 || m_iInvalid || !m_pExpression || m_iSeriesCount < 2) return;
    if (iFirst < 0) iFirst = 0;
    m_pExpression->iCalculate(iFirst);
    const std::vector<float>& v0 = m_pSeries[0];
    std::vector<float>& v1 = m_pSeries[1];
    // Cutting back to iFirst leaves the average of the bar before it at the end, which is all the
    // running average needs to resume.
    if (v1.size() > static_cast<size_t>(iFirst)) v1.resize(static_cast<size_t>(iFirst));
    float x = v1.empty() ? 0.0f : v1.back();
    const int m = m_iAveragePeriod;
    const float fm = static_cast<float>(m);
    for (int i = static_cast<int>(v1.size()); i < n && i < static_cast<int>(v0.size()); ++i) {
        const float f = v0[static_cast<size_t>(i)];
        float v;
        // Until the period is filled this is the mean of the bars so far. With period 3, the
        // values 3, 6, 9 give 3, 4.5, 6.
        if (i < m) {
            v = (f - x) / static_cast<float>(i + 1) + x;
        } else {
            // From then on the oldest value leaves as the new one enters: a following 12 gives (3
            // * 6 + 12 - 3) / 3 = 9.
            const float fOld = v0[static_cast<size_t>(i - m)];
            v = (fm * x + f - fOld) / fm;
        }
        v1.push_back(v);
        x = v;
    }
}

void C_UCHART1::vDrawLines() {
    const T_FormulaChartSettings t = T_FormulaChartSettings::tRead(sSettingsValue());
    if (bInvalid()) {
        vChartText(0, 0, "公式不合法", 15, m_iCharHeight);
        return;
    }
    if (iReadNumber(t.sKind) != 0) {
        vDrawSeriesBars(0);
    } else {
        vDrawSeries(0, t.iColour0);
    }
    vDrawSeries(1, t.iColour1);
}

int C_UCHART1::iGetLineColour(int n) {
    const T_FormulaChartSettings t = T_FormulaChartSettings::tRead(sSettingsValue());
    return n == 0 ? t.iColour0 : t.iColour1;
}

void vRegisterFormulaChart() {
    vRegisterChartClass(65, [](const T_ChartBuild& b) -> C_TEKCHART* {
        // This chart takes no argument object, so the one passed with the build is freed here.
        delete b.pArgs;
        return new C_UCHART1(b.pDoc, *b.pSection, b.pManager ? b.pManager->pTekIni() : nullptr);
    });
}
