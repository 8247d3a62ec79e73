/*
 * Evaluates a postfix formula bar by bar. The constructor turns each token into an item, either an
 * operator or an indicator object with an offset in bars, and the evaluator owns those objects.
 * iCalculate first brings the operands' own lines up to date and then appends one result per
 * missing bar, found by running the items over a stack of floats. Operator texts and the result
 * line belong to the caller and must outlive the evaluator.
 */
#include "chart/user/FormulaExpression.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "chart/user/FormulaOperands.h"
#include "foundation/BugOut.h"
#include "shell/AppAccessors.h"

#include <cstdlib>
#include <cstring>

namespace {
// Parentheses count as operators here, but the chart's postfix conversion consumes them before it
// asks.
const char* const kFormulaOperators[15] = {"(", "?", ":", ">", "<", "=", ">=", "<=",
                                           "&", "|", "+", "-", "*", "/", ")"};
// The object table's size: more operands than a formula text can name.
constexpr size_t kMaxFormulaOperands = 1024;
}  // namespace

bool bIsOperatorText(const char* psz) {
    if (!psz) return false;
    for (const char* p : kFormulaOperators)
        if (std::strcmp(p, psz) == 0) return true;
    return false;
}

// Comparisons and logic give 1 or 0, so their results can be used in arithmetic or as the
// condition of "?".
float fApplyOperator(float l, const char* op, float r) {
    if (!op) return 0;
    const std::string s = op;
    if (s == "+") return l + r;
    if (s == "-") return l - r;
    if (s == "*") return l * r;
    if (s == "/") return r == 0 ? 0.0f : l / r;
    if (s == "<") return l < r ? 1.0f : 0.0f;
    if (s == ">") return l > r ? 1.0f : 0.0f;
    if (s == "=") return l == r ? 1.0f : 0.0f;
    if (s == "<=") return l <= r ? 1.0f : 0.0f;
    if (s == ">=") return l >= r ? 1.0f : 0.0f;
    if (s == "&") return l != 0 && r != 0 ? 1.0f : 0.0f;
    if (s == "|") return l != 0 || r != 0 ? 1.0f : 0.0f;
    return 0;
}

C_EXPRESSION::C_EXPRESSION(C_TEK_DOC* pDoc, const T_IniSectionRef& rScratch, const std::vector<const char*>& vPostfix,
                           std::vector<float>* pResult, bool& bFailed)
    : m_pDoc(pDoc), m_rScratch(rScratch), m_pResult(pResult) {
    bFailed = false;
    for (const char* pszToken : vPostfix) {
        const std::string sToken = pszToken ? pszToken : "";
        C_EXPRESSION_DATA d;
        std::string sName = sToken;
        // "3#C" splits into offset 3 and name C, the value three bars earlier. Without "#" the
        // offset stays 0.
        const size_t uHash = sToken.find('#');
        if (uHash != std::string::npos) {
            // The offset: the number at the start, read from at most three characters.
            d.iOffset = std::atoi(sToken.substr(0, std::min<size_t>(uHash + 1, 3)).c_str());
            sName = sToken.substr(uHash + 1);
        }
        if (uHash == std::string::npos && bIsOperatorText(pszToken)) {
            d.iOffset = 0;
            // The pointer is kept, not a copy of the text.
            d.pszOperator = pszToken;
            m_vItems.push_back(d);
            continue;
        }
        if (bIsOperatorText(sName.c_str())) {
            // "1#+": an operator after an offset is still the operator.
            d.iOffset = 0;
            d.pszOperator = pszToken + uHash + 1;
            m_vItems.push_back(d);
            continue;
        }
        C_TEKCHART* p = m_vpObjects.size() < kMaxFormulaOperands ? pNewOperand(sName) : nullptr;
        if (!p) {
            // Objects already made stay in m_vpObjects and are freed by the destructor, which
            // still runs because the constructor returns normally.
            m_vItems.clear();
            bFailed = true;
            return;
        }
        m_vpObjects.push_back(p);
        d.pOperand = p;
        m_vItems.push_back(d);
    }
}

C_EXPRESSION::~C_EXPRESSION() {
    for (auto it = m_vpObjects.rbegin(); it != m_vpObjects.rend(); ++it) delete *it;
}

C_TEKCHART* C_EXPRESSION::pNewOperand(const std::string& sName) {
    return pNewFormulaOperand(sName, m_pDoc, m_rScratch, m_pResult);
}

// The results from iFirst on are dropped and computed again; a line that is shorter than iFirst is
// continued from its own end, so no gap can arise.
int C_EXPRESSION::iCalculate(int iFirst) {
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    if (n <= 0 || !m_pResult) return 0;
    if (iFirst < 0) iFirst = 0;
    std::vector<float>& v = *m_pResult;
    if (v.size() > static_cast<size_t>(iFirst)) v.resize(static_cast<size_t>(iFirst));
    // All operands are computed before the first bar is evaluated, because the evaluation only
    // reads their finished lines.
    for (C_EXPRESSION_DATA& d : m_vItems) {
        if (!d.pOperand) continue;
        try {
            d.pOperand->vCompute(iFirst);
        } catch (const EXP_CHART_ARGS&) {
            // An indicator refusing its parameters keeps its line as it is;
            // values outside it read as 0 with the trace below.
        }
    }
    // Results are appended one at a time, so while bar i is evaluated the result line holds the
    // bars before it.
    for (int i = static_cast<int>(v.size()); i < n; ++i) v.push_back(fEvaluateBar(i));
    return n;
}

float C_EXPRESSION::fEvaluateBar(int i) {
    // The stack never holds more values than there are items.
    std::vector<float> st;
    st.reserve(m_vItems.size());
    for (size_t k = 0; k < m_vItems.size(); ++k) {
        C_EXPRESSION_DATA& d = m_vItems[k];
        d.iCurrentBar = i;
        if (d.pOperand) {
            const std::vector<float>* pLine = d.pOperand->pGetSeries();
            // At bar 10 an offset of 3 reads index 7. At bars 0 to 2 the index is negative, which
            // is traced and read as 0.
            const int iIndex = i - d.iOffset;
            const int iSize = pLine ? static_cast<int>(pLine->size()) : 0;
            if (iIndex >= 0 && iIndex < iSize) {
                st.push_back((*pLine)[static_cast<size_t>(iIndex)]);
            } else {
                int iMonitor = iGetCurrentMonitorNumber();
                if (iMonitor <= 0) iMonitor = 1;
                iBugOut(0, "Monitor[%d]有問題Get[%d]iSize[%d]FILE[%s]LINE[%d]", iMonitor, iIndex, iSize,
                        "Tek\\uchart1", 62);
                st.push_back(0);
            }
            continue;
        }
        const char* op = d.pszOperator;
        // A > B ? C : D arrives as A B > C ? D : in postfix. At "?" the stack holds the condition
        // and C; C moves into the condition's place. If the condition holds, the jump to ":" skips
        // D and C is the result. Otherwise D is pushed above C and, being on top, becomes the
        // result.
        if (std::strcmp(op, "?") == 0) {
            size_t j = k + 1;
            while (j < m_vItems.size() && !(m_vItems[j].pszOperator && m_vItems[j].pszOperator[0] == ':')) ++j;
            // Without two values or without a later ":" the bar's result is 0.
            if (st.size() < 2 || j >= m_vItems.size()) return 0;
            const float x = st[st.size() - 2];
            st[st.size() - 2] = st.back();
            st.pop_back();
            if (x != 0) k = j;
            continue;
        }
        if (std::strcmp(op, ":") == 0) continue;
        // An operator without two values: the bar's result is 0.
        if (st.size() < 2) return 0;
        // The right operand was pushed last, so it comes off first; the order matters for - and /
        // and the comparisons.
        const float r = st.back();
        st.pop_back();
        const float l = st.back();
        st.back() = fApplyOperator(l, op, r);
    }
    return st.empty() ? 0.0f : st.back();
}
