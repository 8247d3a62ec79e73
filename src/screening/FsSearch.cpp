/*
 * Runs the first-generation smart search: compiles the current group's conditions and formulas,
 * computes them stock by stock and stores the results in today's and yesterday's caches. For each
 * stock iCalcAllDispItem clears the node values, fills references from the caches, fills indicator
 * nodes through the day and minute requirement lists, and then evaluates the expressions in slot
 * order. The expression slots are shared by these steps and reused for the next stock, so they
 * must be compiled before and cleared after the run. Key polling, bars, the trading check and the
 * name display go through a service object that can be exchanged.
 */
#include "screening/FsSearch.h"

#include "alarm/AlarmFlags.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsHistoryBars.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsResultCache.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "frame/StockPageHelpers.h"
#include "screening/FsChipIndicators.h"
#include "screening/FsIndicators.h"
#include "screening/ScreeningFlags.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>

// While this is set, a search uses the robot's trading check, shows no stock names and polls no
// keys.
std::atomic<bool> g_bRobotRunning{false};
std::atomic<bool> g_bScreeningScreenOpen{false};

namespace {

// Ends a search in the same way as ESC.
constexpr int kFsCloseCode = 0xFC19;
constexpr int kFsBrokerType = 31;

// Not owned; null means the program's own services.
I_FSSearchServices* s_pSearchServices = nullptr;

// Answers from the global flag, not from the identity of the calling thread.
bool bFsRobotThread() { return g_bRobotRunning.load(); }

T_FSExpr& rFsItem(int i) { return *pFSExprSlot(i)->pExpr; }

// Visits the nodes in slot order and, within an expression, from head to tail. The callback may
// change values but must not relink the list it is being walked through.
template <class F>
void vFsEachNode(F f) {
    for (int i = 0; i < iFSExprCount(); ++i)
        for (T_FSNode* p = rFsItem(i).pHead.get(); p; p = p->pNext.get()) f(rFsItem(i), *p);
}

bool bFsIsReference(const T_FSNode& r) { return r.iKind == FS_NODE_COND_REF || r.iKind == FS_NODE_FORM_REF; }

} // namespace

bool I_FSSearchServices::bTradingRefuses(bool bRobot) { 
    return bRobot ? N_Frame::bTradingGuardRefuses() : N_Frame::bNotDuringTrading();
}
int I_FSSearchServices::iPollKey() { return ::iPollKeyPaced(); }
void I_FSSearchServices::vShowStockName(const T_CommodityLocator& t) { vShowCommodityBox(t); }
I_FSBarServices& I_FSSearchServices::rBarServices() { return rFSProgramBarServices(); }

void vSetFSSearchServices(I_FSSearchServices* p) { s_pSearchServices = p; }

// The default object is built on the first call. Setting null brings it back into use.
I_FSSearchServices& rFSSearchServices() {
    static I_FSSearchServices s_tProgram;
    return s_pSearchServices ? *s_pSearchServices : s_tProgram;
}

// --- The value stack ---

bool C_FSCalcStack::bInit() {
    try {
        // The whole stack is allocated here, so a later push never has to allocate.
        m_aEntries.assign(FS_CALC_STACK_ENTRIES, T_FSStackEntry{});
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_iCount = 0;
    return true;
}

void C_FSCalcStack::vPush(const T_FSStackEntry& t) {
    // The second test covers a stack that was never initialised or has been freed, whose vector is
    // empty although the count is below the limit.
    if (m_iCount >= FS_CALC_STACK_ENTRIES || static_cast<size_t>(m_iCount) >= m_aEntries.size()) {
        vShowFsError("堆疊過深");
        return;
    }
    m_aEntries[static_cast<size_t>(m_iCount++)] = t;
}

bool C_FSCalcStack::bPop(T_FSStackEntry& t) {
    if (m_iCount <= 0) {
        vShowFsError("堆疊已空");
        // The output is cleared, so a caller never goes on with the entry of an earlier pop.
        t = T_FSStackEntry{};
        return false;
    }
    t = m_aEntries[static_cast<size_t>(--m_iCount)];
    return true;
}

void C_FSCalcStack::vFree() {
    m_aEntries.clear();
    // clear alone keeps the capacity; this asks for the memory to be given back. The stack then
    // needs bInit before it takes a push.
    m_aEntries.shrink_to_fit();
    m_iCount = 0;
}

// --- Operators ---

bool bApplyOperator(const T_FSStackEntry& rLeft, const T_FSStackEntry& rRight, T_FSStackEntry& rResult, char cOperator) {
    // Type 1 is a number and type 0 a logical value. A mixed pair is refused before anything is
    // computed.
    if (rLeft.iType != rRight.iType) {
        vShowFsError("型態不同");
        return false;
    }
    const float l = rLeft.fValue, r = rRight.fValue;
    auto fLogical = [](bool b) { return b ? 1.0f : 0.0f; };
    bool bNumbers = true;
    switch (cOperator) {
    case '+': rResult.fValue = l + r; break;
    case '-': rResult.fValue = l - r; break;
    case '*': rResult.fValue = l * r; break;
    // Division by (almost) 0 keeps the left operand.
    case '/': rResult.fValue = r >= -1e-20f && r <= 1e-20f ? l : l / r; break;
    case '>': rResult.fValue = fLogical(l > r); break;
    case '<': rResult.fValue = fLogical(l < r); break;
    // The tolerance is far below the spacing of floats of ordinary size, so 12.50 and 12.51 differ
    // and a match takes practically the same float.
    case '=': rResult.fValue = fLogical(std::fabs(l - r) < 1e-20f); break;
    // The operator arrives as a char, so the code is cast the same way and matches whether char is
    // signed or not.
    case static_cast<char>(FS_OP_GREATER_EQUAL): rResult.fValue = fLogical(l >= r); break;
    case static_cast<char>(FS_OP_LESS_EQUAL): rResult.fValue = fLogical(l <= r); break;
    case '&': bNumbers = false; rResult.fValue = fLogical(l != 0.0f && r != 0.0f); break;
    case '|': bNumbers = false; rResult.fValue = fLogical(l != 0.0f || r != 0.0f); break;
    default:
        vShowFsError(sFsMessage("不合理運算子 ", std::string(1, cOperator)));
        return false;
    }
    // The switch has decided what the operator needs: numbers for arithmetic and comparisons,
    // logical values for '&' and '|'. fValue has already been written here, so rResult counts only
    // when true is returned.
    const int16_t iNeeds = bNumbers ? 1 : 0;
    if (rLeft.iType != iNeeds) {
        vShowFsError("運算元型態不合");
        return false;
    }
    // A comparison turns two numbers into a logical value, so its result can go into '&' or '|'
    // but no longer into '+'.
    const bool bArithmetic = cOperator == '+' || cOperator == '-' || cOperator == '*' || cOperator == '/';
    rResult.iType = bArithmetic ? 1 : 0;
    return true;
}

// The two choices must be of one type and the condition a logical value.
bool bApplyConditional(const T_FSStackEntry& rCondition, const T_FSStackEntry& rLeft, const T_FSStackEntry& rRight,
                       T_FSStackEntry& rResult) {
    if (rLeft.iType != rRight.iType) {
        vShowFsError("型態不同");
        return false;
    }
    if (rCondition.iType != 0) {
        vShowFsError("運算元型態不合");
        return false;
    }
    // The chosen entry is copied with its type, so the result can be a number or a logical value.
    rResult = rCondition.fValue != 0.0f ? rLeft : rRight;
    return true;
}

// --- Evaluation ---

namespace {

T_FSStackEntry tFsOperand(const T_FSNode& r, bool bRound) {
    T_FSStackEntry t;
    t.iType = r.iKind == FS_NODE_COND_REF ? 0 : 1;
    t.fValue = r.fValue;
    // + 0.005 and truncation toward zero: a negative value rounds up.
    if (bRound) t.fValue = static_cast<float>(std::trunc((static_cast<double>(r.fValue) + 0.005) * 100.0) / 100.0);
    return t;
}

bool bFsFail(const char* psz) {
    vShowFsError(psz);
    return false;
}

} // namespace

// The nodes are in postfix order: operands are pushed, and an operator takes its operands from the
// stack and pushes the result. The nodes 10, 4, '-', 3, '>' give 6 and then the logical value 1.
// The first two operands are rounded to two decimals, later ones are taken as they are.
bool bEvaluateExpression(const T_FSNode* pFirst, T_FSStackEntry& rResult) {
    C_FSCalcStack tStack;
    if (!tStack.bInit()) return bFsFail("記憶體不足");
    const T_FSNode* p = pFirst;
    if (!p || p->iKind == FS_NODE_OPERATOR) return bFsFail("語法有誤");
    if (!p->bHasValue) return bFsFail("運算不全 1");
    tStack.vPush(tFsOperand(*p, true));
    p = p->pNext.get();
    // A single operand is a complete expression.
    if (!p) return tStack.bPop(rResult);
    if (p->iKind == FS_NODE_OPERATOR) return bFsFail("語法有誤");
    if (!p->bHasValue) return bFsFail("運算不全 2");
    tStack.vPush(tFsOperand(*p, true));
    for (p = p->pNext.get(); p; p = p->pNext.get()) {
        if (p->iKind != FS_NODE_OPERATOR) {
            if (!p->bHasValue) return bFsFail("運算不全 3");
            tStack.vPush(tFsOperand(*p, false));
            continue;
        }
        T_FSStackEntry tRight, tLeft, tOut;
        // The right operand was pushed last and comes off first; swapping the two would turn 10 -
        // 4 into -6.
        if (!tStack.bPop(tRight) || !tStack.bPop(tLeft)) return bFsFail("堆疊錯誤");
        bool bOk;
        // A conditional is stored as condition, first choice, second choice, ':' and '?'. The two
        // choices are already popped here, so the condition is next on the stack.
        if (p->iType == ':') {
            const T_FSNode* pNext = p->pNext.get();
            if (!pNext || pNext->iKind != FS_NODE_OPERATOR || pNext->iType != '?') return bFsFail("條件計算格式錯誤");
            T_FSStackEntry tCondition;
            if (!tStack.bPop(tCondition)) return bFsFail("堆疊錯誤");
            // Steps onto the '?', so that the loop moves past it and does not apply it as an
            // operator of its own.
            p = pNext;
            bOk = bApplyConditional(tCondition, tLeft, tRight, tOut);
        } else {
            bOk = bApplyOperator(tLeft, tRight, tOut, static_cast<char>(p->iType));
        }
        if (!bOk) return false;
        tStack.vPush(tOut);
    }
    // More than one value left means operands that no operator used up.
    if (tStack.iCount() != 1) return bFsFail("運算有誤");
    return tStack.bPop(rResult);
}

// --- Indicators into the nodes ---

std::unique_ptr<C_FS_TekChart> pCreateIndicator(const T_FSRequirement& r, const T_FSHistoryContext& c) {
    std::unique_ptr<C_FS_TekChart> p;
    // Set for the types that work on adjusted bars. The switch to those bars is made once, after
    // construction, and has to come before vCompute.
    bool bAdjusted = false;
    try {
        switch (r.iType) {
        case 0: p = std::make_unique<C_FS_BASE>(r, c); break;
        case 1: p = std::make_unique<C_FS_MA>(r, c); break;
        case 2: p = std::make_unique<C_FS_MV>(r, c); break;
        case 3: p = std::make_unique<C_FS_LC_H>(r, c); break;
        case 4: p = std::make_unique<C_FS_LC_L>(r, c); break;
        case 5: p = std::make_unique<C_FS_LC_M>(r, c); break;
        case 6: p = std::make_unique<C_FS_LC_N>(r, c); break;
        case 7: p = std::make_unique<C_FS_RSI>(r, c); bAdjusted = true; break;
        case 8: p = std::make_unique<C_FS_KD>(r, c); bAdjusted = true; break;
        case 9: p = std::make_unique<C_FS_KDJ>(r, c); bAdjusted = true; break;
        case 10: p = std::make_unique<C_FS_KDJ2>(r, c); bAdjusted = true; break;
        case 11: p = std::make_unique<C_FS_MACD>(r, c); bAdjusted = true; break;
        case 12: p = std::make_unique<C_FS_MTM>(r, c); bAdjusted = true; break;
        case 13: p = std::make_unique<C_FS_DMI>(r, c); bAdjusted = true; break;
        case 14: p = std::make_unique<C_FS_PSY>(r, c); break;
        case 15: p = std::make_unique<C_FS_OBV>(r, c); break;
        case 16: p = std::make_unique<C_FS_OSC>(r, c); bAdjusted = true; break;
        case 17: p = std::make_unique<C_FS_SAR>(r, c); break;
        case 18: p = std::make_unique<C_FS_TAPI>(r, c); bAdjusted = true; break;
        case 19: p = std::make_unique<C_FS_VR>(r, c); break;
        case 20: p = std::make_unique<C_FS_WMS>(r, c); bAdjusted = true; break;
        case 21: p = std::make_unique<C_FS_BIAS>(r, c); bAdjusted = true; break;
        case 22: p = std::make_unique<C_FS_TWO_BIAS>(r, c); bAdjusted = true; break;
        case 23: p = std::make_unique<C_FS_TWO_MAV>(r, c); bAdjusted = true; break;
        case 24: p = std::make_unique<C_FS_FOUR_MAV>(r, c); break;
        case 25: case 26: case 27: case 29: case 30: case 31: case 32: p = pFSCreateChipIndicator(r, c); break;
        case 33: p = std::make_unique<C_FS_LC_OPEN_H>(r, c); break;
        case 34: p = std::make_unique<C_FS_LC_CLOSE_H>(r, c); break;
        case 35: p = std::make_unique<C_FS_LC_LOW_H>(r, c); break;
        // The lowest open, close and high of their keywords.
        case 36: p = std::make_unique<C_FS_LC_OPEN_L>(r, c); break;
        case 37: p = std::make_unique<C_FS_LC_CLOSE_L>(r, c); break;
        case 38: p = std::make_unique<C_FS_LC_HIGH_L>(r, c); break;
        case 39: p = std::make_unique<C_FS_OPEN_MA>(r, c); break;
        case 40: p = std::make_unique<C_FS_HIGH_MA>(r, c); break;
        case 41: p = std::make_unique<C_FS_LOW_MA>(r, c); break;
        default: return nullptr;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory looks like an unknown type to the caller: no indicator.
        return nullptr;
    }
    // The chip factory's result is not checked before this point, so p is tested here.
    if (p && bAdjusted) p->vUseAdjustedBars(c);
    return p;
}

// Checks that the node asks for what this requirement computed, picks the line of the indicator
// and reads the value at the node's bar. On false the node is untouched and stays open for another
// requirement.
bool bFillIndicatorNode(T_FSNode& rNode, const T_FSRequirement& r, const C_FS_TekChart& rIndicator) {
    // Compares the first k parameters, at most four.
    auto bSame = [&rNode, &r](int k) {
        for (int i = 0; i < k && i < 4; ++i)
            if (rNode.alParam[i] != r.aiParam[i]) return false;
        return true;
    };
    int iLine = rNode.iLine;
    switch (r.iType) {
    case 0: case 27: break;
    case 8: case 9: case 10: case 11: if (!bSame(3)) return false; break;
    case 13: if (!bSame(1)) return false; break;
    case 17: case 24: if (!bSame(4)) return false; break;
    case 22: case 23: case 25: case 26: if (!bSame(2)) return false; break;
    case 18: case 32: iLine = 0; break;
    case kFsBrokerType: if (!bSame(r.iParamCount)) return false; iLine = 0; break;
    case 28: return false;
    default: {
        iLine = -1;
        for (int k = 0; k < r.iParamCount && k < 5; ++k) {
            if (r.aiParam[k] == rNode.alParam[0]) {
                iLine = k;
                break;
            }
        }
        if (iLine < 0) return false;
    }
    }
    // The last bar is 0 days ago: with 60 bars, 0 reads index 59 and 2 reads 57. A bar before the
    // start of the history counts as 0, and the node still gets its value.
    const long long llIndex = static_cast<long long>(rIndicator.iCount()) - rNode.lDaysAgo - 1;
    rNode.fValue = llIndex < 0 ? 0.0f : rIndicator.fValue(iLine, static_cast<int>(llIndex));
    rNode.bHasValue = 1;
    return true;
}

void vComputeRequirement(const T_FSRequirement& r, const T_FSHistoryContext& c) {
    std::unique_ptr<C_FS_TekChart> p = pCreateIndicator(r, c);
    // Nodes left without a value here make the evaluation fail later.
    if (!p) return;
    p->vCompute();
    // One computation serves the matching nodes of all expressions, so an indicator used in
    // several formulas is computed once for its requirement.
    vFsEachNode([&](const T_FSExpr& rItem, T_FSNode& rNode) {
        // The same indicator type can be wanted on several periods, so the expression's period
        // must match too.
        if (rItem.iMinute != r.iMinute || rItem.iPeriodCode != r.iPeriodCode) return;
        if (rNode.iKind == FS_NODE_INDICATOR && !rNode.bHasValue && rNode.iType == r.iType)
            bFillIndicatorNode(rNode, r, *p);
    });
}

// The day periods use the bar codes 0 to 2, so the minute periods start at 3, which also stands
// for every code not named here.
int iMinutePeriodCode(int iPeriodCode) {
    switch (iPeriodCode) {
    case 2: return 4;
    case 3: return 5;
    case 4: return 6;
    case 6: return 7;
    case 9: return 8;
    case 12: return 9;
    case 18: return 10;
    default: return 3;
    }
}

// Gives a stock without bars the value 0 in place of a missing one. A missing value would fail the
// evaluation, and that ends the whole search, not just this stock.
void vZeroPendingIndicators() {
    vFsEachNode([](const T_FSExpr&, T_FSNode& rNode) {
        if (rNode.iKind == FS_NODE_INDICATOR && !rNode.bHasValue) {
            rNode.fValue = 0.0f;
            rNode.bHasValue = 1;
        }
    });
}

void vResetNodeValues() {
    vFsEachNode([](const T_FSExpr&, T_FSNode& rNode) {
        // Only values that belong to one stock are cleared; the other nodes keep what compiling
        // gave them.
        if (bFsIsReference(rNode) || rNode.iKind == FS_NODE_INDICATOR) {
            rNode.fValue = 0.0f;
            rNode.bHasValue = 0;
        }
    });
}

bool bRunIndicatorPass(const T_CommodityLocator& t, const C_FSRequirementList& rList) {
    if (rList.aItems().empty()) return true;
    T_FSHistoryContext tContext(rFSSearchServices().rBarServices());
    tContext.m_tLocator = t;
    // No real period code is -1, so the first requirement always loads its bars.
    tContext.m_iPeriodCode = -1;
    for (const T_FSRequirement& r : rList.aItems()) {
        // A day-type period code outside 1-3 counts as day.
        int iCode = r.iMinute ? iMinutePeriodCode(r.iPeriodCode)
                              : (r.iPeriodCode >= 1 && r.iPeriodCode <= 3 ? r.iPeriodCode - 1 : 0);
        // Bars are loaded only when the code changes, so neighbouring requirements on the same
        // period share one load.
        if (iCode != tContext.m_iPeriodCode) {
            tContext.m_iPeriodCode = iCode;
            tContext.iLoad();
        }
        if (tContext.m_iCount <= 0) vZeroPendingIndicators();
        else vComputeRequirement(r, tContext);
    }
    tContext.vClear();
    return true;
}

// --- The caches ---

namespace {

bool bFsReadRecords(const T_CommodityLocator& t, T_FSResultRecord aRecords[2], bool bStartEmpty) {
    const int16_t iKind = static_cast<int16_t>(t.iGetKind());
    const uint16_t wCode = t.tKey.wCode();
    bool bBoth = true;
    for (int iDay : {1, 0}) {
        T_FSResultRecord& r = aRecords[iDay];
        if (!rFSResultCache(iDay).bReadRecord(iKind, wCode, r)) {
            bBoth = false;
            // A new record needs its kind and code set before it can be written back.
            if (bStartEmpty) {
                r = T_FSResultRecord{};
                r.iKind = iKind;
                r.wCode = wCode;
            }
        }
    }
    return bBoth;
}

} // namespace

void vFillFromCache(const T_CommodityLocator& t) {
    T_FSResultRecord aRecords[2];
    // Both days' records must be there; otherwise no reference is filled from the cache, not even
    // from the day that was found.
    if (!bFsReadRecords(t, aRecords, false)) return;
    vFsEachNode([&aRecords](const T_FSExpr&, T_FSNode& rNode) {
        // The caches hold today and yesterday only; a reference further back is left open.
        if (!bFsIsReference(rNode) || rNode.bHasValue || (rNode.lDaysAgo != 0 && rNode.lDaysAgo != 1)) return;
        const int iDay = static_cast<int>(rNode.lDaysAgo), n = rNode.iType;
        if (n < 0 || n >= FS_ITEM_NUMBERS) return;
        const bool bFormula = rNode.iKind == FS_NODE_FORM_REF;
        // A record has room for every number, computed or not. The day's register tells whether
        // this one holds a result.
        if (!bFSRegMarked(iDay, n, bFormula ? 1 : 0)) return;
        float fValue;
        int16_t iCondition;
        std::memcpy(&fValue, reinterpret_cast<const char*>(&aRecords[iDay]) + offsetof(T_FSResultRecord, afFormula) +
                                 sizeof(float) * static_cast<size_t>(n), sizeof fValue);
        std::memcpy(&iCondition, reinterpret_cast<const char*>(&aRecords[iDay]) + offsetof(T_FSResultRecord, aiCondition) +
                                     sizeof(int16_t) * static_cast<size_t>(n), sizeof iCondition);
        rNode.fValue = bFormula ? fValue : static_cast<float>(iCondition);
        rNode.bHasValue = 1;
    });
}

void vStoreToCache(const T_CommodityLocator& t) {
    T_FSResultRecord aRecords[2];
    // Starts from the stored records, so items that are not part of this run keep their values
    // when the records are written back.
    bFsReadRecords(t, aRecords, true);
    for (int i = 0; i < iFSExprCount(); ++i) {
        const T_FSExprSlot* p = pFSExprSlot(i);
        const int iShift = p->pExpr->iShift, n = p->iNumber;
        // An expression shifted further back than yesterday has no record to go into.
        if ((iShift != 0 && iShift != 1) || n < 0 || n >= FS_ITEM_NUMBERS) continue;
        char* pRecord = reinterpret_cast<char*>(&aRecords[iShift]);
        if (p->iKind == 1) {
            const float f = p->pExpr->fValue;
            std::memcpy(pRecord + offsetof(T_FSResultRecord, afFormula) + sizeof(float) * static_cast<size_t>(n), &f,
                        sizeof f);
        } else {
            // A condition's value is 1 or 0, so the conversion loses nothing.
            const int16_t i16 = static_cast<int16_t>(p->pExpr->fValue);
            std::memcpy(pRecord + offsetof(T_FSResultRecord, aiCondition) + sizeof(int16_t) * static_cast<size_t>(n),
                        &i16, sizeof i16);
        }
    }
    const int16_t iKind = static_cast<int16_t>(t.iGetKind());
    const uint16_t wCode = t.tKey.wCode();
    rFSResultCache(1).bWriteRecord(iKind, wCode, aRecords[1]);
    rFSResultCache(0).bWriteRecord(iKind, wCode, aRecords[0]);
}

void vResetBrokerFilterFlag() {
    bool bBroker = false;
    vFsEachNode([&bBroker](const T_FSExpr&, T_FSNode& rNode) {
        bBroker = bBroker || (rNode.iKind == FS_NODE_INDICATOR && rNode.iType == kFsBrokerType);
    });
    // The selection is reset once, however many nodes use the broker indicator.
    if (bBroker) vFSResetBrokerSelection();
}

// --- One stock and the whole search ---

int iCalcAllDispItem(const T_CommodityLocator& t, const C_FSRequirementList& rDay, const C_FSRequirementList& rMinute) {
    // Returns 1 when the stock is finished and 0 when it was stopped or failed; bRunSmartSearch
    // ends the whole run on 0.
    try {
        // The nodes still hold the previous stock's values, and the fill steps pass over a node
        // that has one, so the reset must come first.
        vResetNodeValues();
        vFillFromCache(t);
        bRunIndicatorPass(t, rDay);
        bRunIndicatorPass(t, rMinute);
        for (int i = 0; i < iFSExprCount(); ++i) {
            // Asked before each expression, so a stop takes effect in the middle of a stock. A
            // robot run watches the abort flag alone, since it has no keys to poll.
            if (bFsRobotThread()) {
                if (N_Alarm::g_bRobotAbort.load()) return 0;
            } else {
                const int iKey = rFSSearchServices().iPollKey();
                if (iKey == KEY_ESC || iKey == kFsCloseCode || N_Alarm::g_bRobotAbort.load()) return 0;
            }
            const T_FSExprSlot* pSlot = pFSExprSlot(i);
            T_FSExpr& rItem = *pSlot->pExpr;
            T_FSStackEntry tResult;
            if (!bEvaluateExpression(rItem.pHead.get(), tResult)) return 0;
            rItem.fValue = tResult.fValue;
            rItem.iValueKind = tResult.iType;
            const bool bFormula = pSlot->iKind == 1;
            // A formula must end in a number and a condition in a logical value, otherwise the
            // result would not suit its place in the cache.
            if (rItem.iValueKind != (bFormula ? 1 : 0)) {
                vShowFsError(bFormula ? "公式格式不合" : "條件格式不合");
                return 0;
            }
            const int16_t iRefKind = bFormula ? FS_NODE_FORM_REF : FS_NODE_COND_REF;
            // Hands the result on to later expressions that refer to it: when formula number 4
            // with shift 0 gives 12.5, an open reference to formula 4, 0 days ago, takes 12.5.
            // Only later slots are searched, so an item must stand before those that use it.
            for (int j = i + 1; j < iFSExprCount(); ++j) {
                for (T_FSNode* p = rFsItem(j).pHead.get(); p; p = p->pNext.get()) {
                    if (p->iKind == iRefKind && !p->bHasValue && p->lDaysAgo == rItem.iShift && p->iType == pSlot->iNumber) {
                        p->fValue = rItem.fValue;
                        p->bHasValue = 1;
                    }
                }
            }
        }
        // Reached only when all expressions succeeded, so a stopped or failed stock leaves its
        // cached records as they were.
        vStoreToCache(t);
        return 1;
    } catch (const std::exception&) {
        iBugOut(0, "iCalcAllDispItem Error :[%s][%d]", __FILE__, __LINE__);
        return 0;
    }
}

// The search and the first-generation stock list both use this rule, so a row left uncomputed here
// is left out of that list too.
bool bFSSearchSkipsRow(const T_CommodityLocator& t) {
    if (t.bIsFuture()) return true;
    const uint8_t* k = t.tKey.abyKey;
    if (t.tKey.wKind() == 2 && !(k[3] != 0 && k[4] == 0 && k[5] == 0 && k[6] == 0 && k[7] == 0)) return true;
    if (t.bIsIndexKind()) return true;
    const std::string sCode = t.sGetCode();
    // Category 6 alone: the other codes bIsCategory06Stock adds with flag 0 are not named here.
    if (bIsCategoryStock(sCode) || bIsCategory06Stock(sCode, 1)) return true;
    // What remains must be a listed (0) or an OTC (1) stock.
    const int iKind = t.iGetKind();
    return iKind != 0 && iKind != 1;
}

namespace {

// Releases the registry and both lists on every way out of a run. Once the
// lists are built the run has started: however it ends, stopped on the way
// too, the broker selection of its items is cleared; a run refused before
// that leaves the selection it found (a broker screen's) as it was.
struct T_FsRunEnd {
    C_FSRequirementList& rDay;
    C_FSRequirementList& rMinute;
    bool bStarted = false;
    ~T_FsRunEnd() {
        // This looks through the expressions for a broker indicator, so it has to run before they
        // are cleared below.
        if (bStarted) vResetBrokerFilterFlag();
        rDay.vClear();
        rMinute.vClear();
        vFSClearExprs();
    }
};

} // namespace

bool bRunSmartSearch() {
    C_FSRequirementList tDay(0), tMinute(1);
    // Declared after the two lists and therefore destroyed before them, while its references are
    // still valid.
    T_FsRunEnd tEnd{tDay, tMinute};
    const bool bRobot = bFsRobotThread();
    vPrepareRegFiles();
    if (!bFSCompileSelection(rFSCurrentGroup())) return false;
    // Nothing to compute counts as success, and the trading check is not asked in that case.
    if (iFSExprCount() == 0) return true;
    if (rFSSearchServices().bTradingRefuses(bRobot)) return false;
    if (!tDay.bBuild()) {
        iBugOut(0, "\nprepare tekdaylist fail!");
        return false;
    }
    if (!tMinute.bBuild()) {
        iBugOut(0, "\nprepare tek5minlist fail!");
        return false;
    }
    tEnd.bStarted = true;
    if (!bOpenResultCaches()) {
        iBugOut(0, "\nprepare resultfile fail!");
        vCloseResultCaches();
        return false;
    }
    const C_StockNameTable* pTable = pGetStockNameTable();
    int32_t iListedFirst = 0, iOtcFirst = 0, iListed = 0, iOtc = 0;
    // Without a name table both counts stay 0, so the loop below never reaches the pointer.
    if (pTable) {
        pTable->pGetKindRange(0, &iListedFirst, &iListed);
        pTable->pGetKindRange(1, &iOtcFirst, &iOtc);
    }
    for (int32_t iRow = 0; iRow < iListed + iOtc; ++iRow) {
        int iResult = 1;
        try {
            const T_StockNameRecord* pRecord = pTable->pGetRecord(iRow);
            if (!pRecord) break;
            const uint8_t byKind = pRecord->byKind;
            T_CommodityLocator t;
            // The locator wants a row within the kind: with the first OTC stock at 900, row 905 is
            // OTC row 5.
            t.vSetKindRow(byKind, byKind == 0 ? iRow - iListedFirst : iRow - iOtcFirst);
            if (bFSSearchSkipsRow(t)) continue;
            if (!bRobot) rFSSearchServices().vShowStockName(t);
            iResult = iCalcAllDispItem(t, tDay, tMinute);
        } catch (...) {
            iBugOut(0, "[智慧選股一代]計算時發生錯誤");
            // An exception costs only this stock; the run goes on with the next row.
            continue;
        }
        // A stop or a failed expression ends the run before the registers are marked. Records
        // already written for earlier stocks stay.
        if (iResult == 0) {
            vCloseResultCaches();
            return false;
        }
    }
    // Marking waits until the walk is over, because vFillFromCache and the result list take a
    // marked item as computed.
    vMarkRegFromItems();
    vCloseResultCaches();
    return true;
}
