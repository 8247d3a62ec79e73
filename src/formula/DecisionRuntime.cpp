/*
 * Loads one condition from a decision file, computes the arguments of its function calls and
 * registers those calls in a formula template, whose handles later designate the result series.
 * The order is bLoadCondition, then bBuild, which runs bComputeArguments itself; a
 * C_DecisionStockData then attaches to the runtime's template and executes it for one stock.
 * Templates and execution states come from one installed maker, read when an object is
 * constructed, so it must be installed before. Both classes write tagged archives whose readers
 * check the same tags in the same order.
 */
#include "formula/DecisionRuntime.h"

#include "formula/FmaGroup.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetStream.h"
#include "foundation/FolderUtil.h"

#include <atomic>
#include <cmath>
#include <istream>
#include <ostream>

namespace {

std::atomic<I_DecisionEngineMaker*> g_pDecisionMaker{nullptr};

std::unique_ptr<I_DecisionTemplate> pMakeDecisionTemplate() {
    // Loaded once into a local, so that the test and the call see the same pointer even if another
    // thread installs a different maker in between.
    I_DecisionEngineMaker* p = g_pDecisionMaker.load();
    return p ? p->pMakeTemplate() : nullptr;
}

// Drops one leading double quote and, when there was one, one trailing.
std::string sUnquoteDecisionName(const std::string& s) {
    // Without a leading quote the name is returned unchanged, even if it ends in one.
    if (s.empty() || s[0] != '"') return s;
    std::string r = s.substr(1);
    if (!r.empty() && r.back() == '"') r.pop_back();
    return r;
}

// Remainder of the integer parts, with the sign of the dividend: 7.9 and 3.2 give 7 % 3 = 1, and
// -7.5 and 2 give -1. A divisor such as 0.5 truncates to 0 and yields 0, as do infinite or NaN
// operands.
double dDecisionRemainder(double a, double b) {
    const double ta = std::trunc(a), tb = std::trunc(b);
    if (tb == 0 || !std::isfinite(ta) || !std::isfinite(tb)) return 0;
    // Integer parts beyond 64 bits have no remainder of their own: the
    // floating remainder of the truncated parts serves.
    return std::fmod(ta, tb);
}

bool bReadDecisionTag(std::istream& s, const char* pszTag) {
    std::string t;
    vReadPackedString(s, t);
    return s.good() && t == pszTag;
}

void vWriteDecisionTag(std::ostream& s, const char* pszTag) {
    if (s.good()) vWritePackedString(s, pszTag);
}

}  // namespace

void vSetDecisionEngineMaker(I_DecisionEngineMaker* pMaker) { g_pDecisionMaker.store(pMaker); }

C_DecisionRuntime::C_DecisionRuntime() : m_pTemplate(pMakeDecisionTemplate()) {
    bMakeDirectoryTree(sDataRootFolder() + "Decision");
}

C_DecisionRuntime::~C_DecisionRuntime() = default;

// Empties the lists that bLoadCondition and bBuild append to, so it belongs before loading another
// condition into the same object. The template object is kept and merely cleared; m_sError keeps
// its last text.
void C_DecisionRuntime::vReset() {
    m_bIntraday = false;
    m_vLoaded.clear();
    m_vLogical.clear();
    m_vVariables.clear();
    m_vFunctions.clear();
    m_vHandles.clear();
    if (m_pTemplate) m_pTemplate->vClear();
}

bool C_DecisionRuntime::bLoadCondition(const std::string& sPath, const std::string& sID,
                                       const std::vector<double>& vValues) {
    C_Decision d;
    if (!d.bLoad(sPath)) return false;
    // An empty ID just asks whether the file loads; nothing is taken from it.
    if (sID.empty()) return true;
    const int iPos = d.iFindCondition(sID);
    if (iPos < 0) return false;
    const T_DecisionCondition& c = d.vConditions[static_cast<size_t>(iPos)];
    T_LoadedCondition tLoaded;
    tLoaded.Text = c.Text;
    tLoaded.Explain = c.Explain;
    // emplace keeps the first action of a Position; later ones with the same Position are dropped.
    for (const T_DecisionAction& a : c.vActions)
        tLoaded.mActions.emplace(a.Position, T_LoadedAction{a.Position, a.Action_Type, a.Amount});
    m_vLoaded.push_back(std::move(tLoaded));
    const size_t uBase = m_vVariables.size();
    m_vVariables.insert(m_vVariables.end(), d.vVariables.begin(), d.vVariables.end());
    m_vFunctions = c.vFunctions;
    if (!m_vFunctions.empty()) {
        // The caller's values go in order to the variable codes of the first function, passing
        // over numbers, operators and separators. With codes for variables 0 and 1 and values 5
        // and 20, variable 0 becomes 5 and variable 1 becomes 20. Variables left without a value
        // keep the one from the file, and surplus values are ignored.
        size_t uNext = 0;
        for (const T_DecisionCode& code : m_vFunctions[0].vParamCode) {
            if (code.cKind != kDecCodeVariable || uNext >= vValues.size()) continue;
            const size_t uVar = uBase + code.wPosition();
            if (uVar >= m_vVariables.size()) continue;  // outside the list: the computation refuses it
            m_vVariables[uVar].dValue = vValues[uNext];
            // Holds the raw values until bComputeArguments clears this list and fills it with the
            // computed arguments.
            m_vFunctions[0].vectCalculateData.push_back(vValues[uNext]);
            ++uNext;
        }
    }
    m_vLogical = c.vLogical;
    return true;
}

// Evaluates the parameter code of each function as postfix on a stack, with separators between
// arguments. The codes 10, 2, *, separator, 5 give the arguments 20 and 5; the last one has no
// separator after it and is taken after the loop. A call without codes gets an empty list and does
// not fail.
bool C_DecisionRuntime::bComputeArguments() {
    for (T_DecisionFunction& f : m_vFunctions) {
        f.vectCalculateData.clear();
        std::vector<double> st;
        auto vFail = [&]() {
            iBugOut(0, "FunctionParam 計算錯誤!! vectCalculateData[%d]", static_cast<int>(st.size()));
            return false;
        };
        for (const T_DecisionCode& c : f.vParamCode) {
            switch (c.cKind) {
            case kDecCodeSeparator:
                // An argument must have come down to exactly one value; an empty one or leftover
                // operands make the whole computation fail.
                if (st.size() != 1) return vFail();
                f.vectCalculateData.push_back(st[0]);
                st.clear();
                break;
            case kDecCodeOperator: {
                if (st.size() < 2) {
                    iBugOut(0, "計算錯誤!!");
                    break;
                }
                // The right operand lies on top, so 8, 3, - gives 5. The left one is a reference
                // into the stack, and the result replaces it in place.
                const double r = st.back();
                st.pop_back();
                double& l = st.back();
                switch (c.cOperator()) {
                case '+': l = l + r; break;
                case '-': l = l - r; break;
                case '*': l = l * r; break;
                // Division by zero yields 0, which keeps infinities and NaN from this case out of
                // the arguments.
                case '/': l = r == 0 ? 0 : l / r; break;
                case '%': l = dDecisionRemainder(l, r); break;
                default: st.push_back(r); iBugOut(0, "計算錯誤!!"); break;
                }
                break;
            }
            case kDecCodeNumber: st.push_back(c.dNumber()); break;
            case kDecCodeVariable:
                // A position outside the list (a damaged file) is never read.
                if (c.wPosition() >= m_vVariables.size()) return vFail();
                st.push_back(m_vVariables[c.wPosition()].dValue);
                break;
            // Pushes a value so that the operand count stays right for the operators that follow.
            case kDecCodeBuiltin: st.push_back(0); break;
            default: break;
            }
        }
        // A leftover stack would shift the later arguments: refused.
        if (st.size() == 1) f.vectCalculateData.push_back(st[0]);
        else if (!st.empty()) return vFail();
    }
    return true;
}

// Appends one handle per function in the order of m_vFunctions, then those of the close and open
// series: two calls give four handles. Handles of an earlier build are not removed here, so a
// rebuild needs vReset and a new bLoadCondition first.
bool C_DecisionRuntime::bBuild(uint8_t cPeriodKind, uint16_t wPeriodCount) {
    if (!bComputeArguments()) return false;
    if (!m_pTemplate) {
        m_sError = kTemplateMissing;
        iBugOut(0, "C_DecisionRuntime: %s", kTemplateMissing);
        return false;
    }
    // Nothing is put between the node folder and "userfma", so any separator must come from
    // sNodeFolder() itself.
    if (rFolderEnvironment().bNetworkMode())
        m_pTemplate->vSetSearchPath(".\\" + rFolderEnvironment().sNodeFolder() + "userfma");
    else
        m_pTemplate->vSetSearchPath(".\\userfma");
    m_pTemplate->vAddSearchPath(".\\formula");
    for (const T_DecisionFunction& f : m_vFunctions) {
        if (f.vectCalculateData.size() > static_cast<size_t>(kArgumentSlots)) {
            m_sError = "[" + f.GroupName + "." + f.Function + "] 參數超過8個";
            iBugOut(0, "C_DecisionRuntime: %s", m_sError.c_str());
            return false;
        }
        // Slots beyond the computed arguments are set to 0: arguments 12 and 26 fill two slots and
        // leave six zeros.
        TNode aSlots[kArgumentSlots];
        for (int i = 0; i < kArgumentSlots; ++i)
            aSlots[i] = TNode::tNumber(static_cast<size_t>(i) < f.vectCalculateData.size() ? f.vectCalculateData[static_cast<size_t>(i)] : 0.0);
        T_FunctionHandle h{0, 0};
        if (!m_pTemplate->bAddFunction(sUnquoteDecisionName(f.GroupName), sUnquoteDecisionName(f.Function),
                                       cPeriodKind, wPeriodCount, aSlots, h)) {
            m_sError = m_pTemplate->szGetErrorText();
            iBugOut(0, "%s", m_sError.c_str());
            return false;
        }
        m_vHandles.push_back(h);
    }
    // These two come last so that the handle of function i stays at index i.
    TNode aZero[kArgumentSlots];
    for (TNode& n : aZero) n = TNode::tNumber(0);
    for (const char* psz : {"Stk_C", "Stk_O"}) {
        T_FunctionHandle h{0, 0};
        if (!m_pTemplate->bAddFunction("Default", psz, cPeriodKind, wPeriodCount, aZero, h)) return false;
        m_vHandles.push_back(h);
    }
    return true;
}

// Stores the handles and the template, but not the loaded conditions, variables or functions.
// Without a template nothing stands between Template_B and Template_E, so the reading runtime must
// have a template exactly when the writing one had.
void C_DecisionRuntime::vWriteArchive(std::ostream& s) const {
    vWriteDecisionTag(s, "Dec_B");
    vWriteDecisionTag(s, "FuncHandle_B");
    vWriteDecisionTag(s, "FH_Size");
    if (s.good()) WriteCompactInt(s, static_cast<int32_t>(m_vHandles.size()));
    for (const T_FunctionHandle& h : m_vHandles) {
        vWriteDecisionTag(s, "OneFH_B");
        if (s.good()) WriteCompactUInt(s, h.first);
        if (s.good()) WriteCompactUInt(s, h.second);
        vWriteDecisionTag(s, "OneFH_E");
    }
    vWriteDecisionTag(s, "FuncHandle_E");
    vWriteDecisionTag(s, "Template_B");
    if (s.good() && m_pTemplate) m_pTemplate->vWriteArchive(s);
    vWriteDecisionTag(s, "Template_E");
    vWriteDecisionTag(s, "Dec_E");
}

void C_DecisionRuntime::vReadArchive(std::istream& s) {
    m_vHandles.clear();
    if (!bReadDecisionTag(s, "Dec_B") || !bReadDecisionTag(s, "FuncHandle_B") || !bReadDecisionTag(s, "FH_Size"))
        return;
    int32_t iCount = 0;
    ReadCompactInt(s, iCount);
    // Every handle takes more than one byte: a count beyond what is left is damage.
    const int64_t llLeft = iRemainingInput(s);
    // Stops a damaged count before the loop: 500 handles with 40 bytes left are refused. A
    // negative llLeft skips that comparison.
    if (!s.good() || iCount < 0 || (llLeft >= 0 && iCount > llLeft)) {
        iBugOut(0, "C_DecisionRuntime: 函式代號數目錯誤[%d]", static_cast<int>(iCount));
        return;
    }
    for (int32_t i = 0; i < iCount && s.good(); ++i) {
        if (!bReadDecisionTag(s, "OneFH_B")) continue;
        T_FunctionHandle h{0, 0};
        ReadCompactInt(s, h.first);
        ReadCompactInt(s, h.second);
        if (bReadDecisionTag(s, "OneFH_E")) m_vHandles.push_back(h);
    }
    // The template gets the stream only after both tags matched, so it does not start reading at a
    // wrong position.
    bool bOk = bReadDecisionTag(s, "FuncHandle_E") && bReadDecisionTag(s, "Template_B");
    if (bOk && m_pTemplate) m_pTemplate->vReadArchive(s);
    bOk = bOk && bReadDecisionTag(s, "Template_E");
    // The stream may end right after the last tag.
    if (bOk) {
        // bReadDecisionTag would refuse a stream whose end was reached with this tag, since good()
        // is false then; hence the test of bad() and the text alone.
        std::string t;
        vReadPackedString(s, t);
        bOk = !s.bad() && t == "Dec_E";
    }
    // Handles mean something only together with the template that gave them, so a failure here
    // drops both.
    if (!bOk) {
        m_vHandles.clear();
        if (m_pTemplate) m_pTemplate->vClear();
    }
}

C_DecisionStockData::C_DecisionStockData() {
    if (I_DecisionEngineMaker* p = g_pDecisionMaker.load()) m_pState = p->pMakeExecState();
}

C_DecisionStockData::~C_DecisionStockData() = default;

// The runtime is not owned and must outlive this object, as dRealtimeValue goes back to it for its
// handles. The stock ID is set only once the state has accepted the template.
bool C_DecisionStockData::bAttach(const std::string& sStockID, C_DecisionRuntime* pRuntime) {
    if (!pRuntime) return false;
    m_pRuntime = pRuntime;
    if (!m_pState || !pRuntime->pTemplate() || !m_pState->bAttachTemplate(*pRuntime->pTemplate())) return false;
    m_sStockID = sStockID;
    m_pState->vSetStockID(sStockID);
    return true;
}

bool C_DecisionStockData::bExecute() {
    // The state is saved only after a successful run.
    if (!m_pState || !m_pState->bExecute()) return false;
    m_pState->vSaveState();
    return true;
}

double C_DecisionStockData::dRealtimeValue() {
    if (!m_pState || !m_pRuntime || m_pRuntime->vHandles().empty() || !m_pState->bExecuteRealtime()) return 0;
    // The first handle is that of the condition's first function call, or the close series when
    // the condition has no calls.
    const std::vector<double> v = m_pState->vSeries(m_pRuntime->vHandles().front());
    return v.empty() ? 0 : v.back();
}

void C_DecisionStockData::vWriteArchive(std::ostream& s) const {
    vWriteDecisionTag(s, "CommData_B");
    vWriteDecisionTag(s, "StockID");
    if (s.good()) vWritePackedString(s, m_sStockID);
    vWriteDecisionTag(s, "CData");
    if (s.good() && m_pState) m_pState->vWriteArchive(s);
    vWriteDecisionTag(s, "CommData_E");
}

void C_DecisionStockData::vReadArchive(std::istream& s) {
    if (!bReadDecisionTag(s, "CommData_B") || !bReadDecisionTag(s, "StockID")) return;
    std::string sID;
    vReadPackedString(s, sID);
    if (!s.good()) return;
    m_sStockID = sID;
    if (!bReadDecisionTag(s, "CData")) return;
    if (m_pState) m_pState->vReadArchive(s);
    std::string t;
    vReadPackedString(s, t);
    // An empty stock ID afterwards shows that the closing tag was missing. The stream may end
    // right after that tag, so only bad() counts as a stream error.
    if (s.bad() || t != "CommData_E") m_sStockID.clear();
}
