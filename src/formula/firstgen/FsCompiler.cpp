/*
 * Compiles numbered formula and condition lines into postfix node lists and keeps them in one
 * process-wide registry, told apart by number, kind and day shift. A line is read, tokenized,
 * shifted, reordered through two priority tables and stripped of its parentheses. The result is
 * registered first, and only then are the items it refers to ensured the same way, recursively. An
 * item already compiled at another shift is cloned with its days moved instead of being compiled
 * again. Compiling a selection empties the registry at the start, and again if any part fails.
 */
#include "formula/firstgen/FsCompiler.h"

#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsStore.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace {

using T_FsNodePtr = std::unique_ptr<T_FSNode>;

// Slots own their expressions through pointers: an insertion moves the slots, but a T_FSExpr keeps
// its address until the registry is cleared.
struct T_FsRegistry {
    std::vector<T_FSExprSlot> aSlots;
};

T_FsRegistry& rFsRegistry() {
    static T_FsRegistry s_tRegistry;
    return s_tRegistry;
}

bool bFsOperatorIs(const T_FSNode& r, char c) { return r.iKind == FS_NODE_OPERATOR && r.iType == c; }

// Detaches a list into its nodes, in order.
std::vector<T_FsNodePtr> aFsDetach(T_FsNodePtr pList) {
    std::vector<T_FsNodePtr> a;
    while (pList) {
        // The tail is taken off before the node moves into the vector, so each stored node owns
        // only itself.
        T_FsNodePtr pNext = std::move(pList->pNext);
        a.push_back(std::move(pList));
        pList = std::move(pNext);
    }
    return a;
}

T_FsNodePtr pFsRelink(std::vector<T_FsNodePtr>& a, int* piCount) {
    T_FsNodePtr pHead;
    // Runs from the back, so each node takes the finished tail as its next. The count is written
    // before the vector is emptied.
    for (size_t i = a.size(); i-- > 0;) {
        a[i]->pNext = std::move(pHead);
        pHead = std::move(a[i]);
    }
    if (piCount) *piCount = static_cast<int>(a.size());
    a.clear();
    return pHead;
}

// Adds in 64 bits and clamps to 0..INT32_MAX. A negative iAdd occurs when a clone has a smaller
// shift than its source: 3 days with -1 gives 2, 0 days with -1 stays 0.
int32_t lFsAddDays(int32_t lDays, int iAdd) {
    int64_t ll = static_cast<int64_t>(lDays) + iAdd;
    if (ll > INT32_MAX) ll = INT32_MAX;
    if (ll < 0) ll = 0;
    return static_cast<int32_t>(ll);
}

} // namespace

// Priority of a node already on the stack. Binary operators stand one above their incoming value,
// so equal ones leave first and group from the left: in A-B-C the stacked '-' (17) beats the
// incoming '-' (16). '&' and '|' share one level.
int iFSInStackPriority(const T_FSNode& r) {
    if (r.iKind != FS_NODE_OPERATOR) return 27;
    switch (r.iType) {
    case '>': case '<': case '=': case FS_OP_GREATER_EQUAL: case FS_OP_LESS_EQUAL: return 13;
    case '&': case '|': return 11;
    case '*': case '/': return 19;
    case '+': case '-': return 17;
    case '(': return 1;
    case ')': return 29;
    case '?': return 2;
    case ':': return 3;
    default: return 0;
    }
}

// Priority of a node about to be stacked. '(' enters at 28 but weighs 1 once stacked, so it holds
// back what lies below it until ')' arrives with 1.
int iFSIncomingPriority(const T_FSNode& r) {
    if (r.iKind != FS_NODE_OPERATOR) return 26;
    switch (r.iType) {
    case '>': case '<': case '=': case FS_OP_GREATER_EQUAL: case FS_OP_LESS_EQUAL: return 12;
    case '&': case '|': return 10;
    case '*': case '/': return 18;
    case '+': case '-': return 16;
    case '(': return 28;
    case ')': return 1;
    case '?': return 26;
    case ':': return 3;
    default: return 0;
    }
}

// A+B*C becomes A B C * +: '*' comes in with 18 against the stacked '+' at 17 and is pushed above
// it. A?B:C becomes A B C : ?, since ':' (3) settles on top of '?' (2). A list of one node is left
// as it is, iNodeCount included.
void T_FSExpr::vToPostfix() {
    if (!pHead || !pHead->pNext) return;
    std::vector<T_FsNodePtr> aIn = aFsDetach(std::move(pHead));
    std::vector<T_FsNodePtr> aStack, aOut;
    auto vPush = [&aStack](T_FsNodePtr p) {
        if (aStack.size() >= static_cast<size_t>(FS_STACK_DEPTH)) {
            vShowFsError("堆疊過深");
            return; // the node is dropped
        }
        aStack.push_back(std::move(p));
    };
    auto vMoveTop = [&aStack, &aOut]() {
        if (aStack.empty()) {
            vShowFsError("堆疊已空");
            return;
        }
        aOut.push_back(std::move(aStack.back()));
        aStack.pop_back();
    };
    for (T_FsNodePtr& p : aIn) {
        if (aStack.empty()) {
            vPush(std::move(p));
            continue;
        }
        int iIncoming = iFSIncomingPriority(*p);
        int iTop = iFSInStackPriority(*aStack.back());
        if (iTop < iIncoming) {
            vPush(std::move(p));
        } else if (iTop > iIncoming) {
            vMoveTop();
            while (!aStack.empty() && iFSInStackPriority(*aStack.back()) > iIncoming) vMoveTop();
            // For ')' this sends out the matching '('. The ')' is then pushed, and with 29 in the
            // stack it leaves at the next node, so the pair ends up side by side: (A) gives A ( ).
            if (!aStack.empty() && iFSInStackPriority(*aStack.back()) == iIncoming) vMoveTop();
            vPush(std::move(p));
        } else {
            // Equal: the top goes out and the node is dropped (a ")" meeting
            // its "(" directly, a repeated ":", a lone "#" or ",").
            vMoveTop();
            p.reset();
        }
    }
    while (!aStack.empty()) vMoveTop();
    pHead = pFsRelink(aOut, &iNodeCount);
}

// Relies on vToPostfix putting each matched '(' directly before its ')'. A parenthesis without
// that neighbour refuses the whole list with a message; an empty list returns null without one.
std::unique_ptr<T_FSNode> pFSRemoveParenPairs(std::unique_ptr<T_FSNode> pList) {
    std::vector<T_FsNodePtr> a = aFsDetach(std::move(pList));
    std::vector<T_FsNodePtr> aKept;
    for (size_t i = 0; i < a.size(); ++i) {
        if (bFsOperatorIs(*a[i], '(')) {
            if (i + 1 < a.size() && bFsOperatorIs(*a[i + 1], ')')) {
                ++i;
                continue;
            }
            vShowFsError("括弧對應有誤");
            return nullptr;
        }
        if (bFsOperatorIs(*a[i], ')')) {
            vShowFsError("括弧對應有誤");
            return nullptr;
        }
        aKept.push_back(std::move(a[i]));
    }
    return pFsRelink(aKept, nullptr);
}

// Copies the list in order, moving each node's days by iAddShift. Null means either no memory or
// an empty source.
std::unique_ptr<T_FSNode> pFSCloneNodes(const T_FSNode* pList, int iAddShift) {
    std::vector<T_FsNodePtr> a;
    for (const T_FSNode* p = pList; p; p = p->pNext.get()) {
        T_FsNodePtr pCopy(new (std::nothrow) T_FSNode());
        if (!pCopy) {
            vShowFsError("記憶體不足");
            return nullptr;
        }
        pCopy->iKind = p->iKind;
        pCopy->iType = p->iType;
        for (int i = 0; i < 4; ++i) pCopy->alParam[i] = p->alParam[i];
        pCopy->iLine = p->iLine;
        pCopy->lDaysAgo = lFsAddDays(p->lDaysAgo, iAddShift);
        pCopy->bHasValue = p->bHasValue;
        pCopy->fValue = p->fValue;
        a.push_back(std::move(pCopy));
    }
    return pFsRelink(a, nullptr);
}

void T_FSExpr::vClear() {
    vFreeNodes();
    fValue = 0.0f;
    iValueKind = 0;
    iMinute = 0;
    iPeriodCode = 0;
    iShift = 0;
}

bool T_FSExpr::bCompile(int iNumber, int iIsFormula, int iShiftBy) {
    char szLabel[80];
    // Numbers count from 0 inside and from 1 in messages: item 0 is shown as 公式1 or 條件1.
    std::snprintf(szLabel, sizeof szLabel, iIsFormula ? "公式%d" : "條件%d", iNumber + 1);
    std::string sLine;
    if (iNumber < 0 || iNumber >= FS_ITEM_NUMBERS || !bReadFormulaLine(iNumber, sLine, iIsFormula)) {
        vShowFsError(std::string(szLabel) + "未定義");
        return false;
    }
    vFreeNodes();
    // The first four characters are the line's head, so the line must be at least that long; the
    // expression starts at the fifth.
    vTokenize(sLine.c_str() + 4, iNumber);
    if (!pHead) {
        vShowFsError("定義有誤");
        return false;
    }
    if (iShiftBy > 0) {
        // References are shifted too, so a reference 2 days back in an item compiled at shift 1
        // asks for its target at shift 3.
        for (T_FSNode* p = pHead.get(); p; p = p->pNext.get()) p->lDaysAgo = lFsAddDays(p->lDaysAgo, iShiftBy);
    }
    vToPostfix();
    pHead = pFSRemoveParenPairs(std::move(pHead));
    // Counted again because the parentheses are gone and a single node never got a count from
    // vToPostfix.
    int iCount = 0;
    for (const T_FSNode* p = pHead.get(); p; p = p->pNext.get()) ++iCount;
    iNodeCount = iCount;
    if (!pHead) {
        vShowFsError("語法有誤");
        return false;
    }
    iShift = iShiftBy;
    // From the head: 'M' in front marks minutes, and a '5' as third character gives period code 5.
    iMinute = sLine[0] == 'M' ? 1 : 0;
    iPeriodCode = sLine[2] - '0';
    return true;
}

int iFSExprCount() { return static_cast<int>(rFsRegistry().aSlots.size()); }

// The slot pointer holds only until the next registration or clearing, as both change the vector.
const T_FSExprSlot* pFSExprSlot(int iIndex) {
    auto& a = rFsRegistry().aSlots;
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= a.size()) return nullptr;
    return &a[static_cast<size_t>(iIndex)];
}

// Without an exact shift it returns the first instance of that number and kind, as a source for
// cloning. Callers must therefore compare iShift themselves; null means the item has no instance
// at all.
T_FSExpr* pFSFindExpr(int iNumber, int iIsFormula, int iShift) {
    T_FSExpr* pFirst = nullptr;
    for (T_FSExprSlot& r : rFsRegistry().aSlots) {
        if (r.iNumber != iNumber || r.iKind != (iIsFormula ? 1 : 0)) continue;
        if (r.pExpr->iShift == iShift) return r.pExpr.get();
        if (!pFirst) pFirst = r.pExpr.get();
    }
    return pFirst;
}

// Takes ownership even on refusal, so after a false the expression is gone.
bool bFSRegisterExpr(std::unique_ptr<T_FSExpr> pExpr, int iIsFormula, int iNumber) {
    if (!pExpr) return false;
    auto& a = rFsRegistry().aSlots;
    if (a.size() >= static_cast<size_t>(FS_MAX_EXPRS)) {
        vShowFsError("公式太多,無法計算");
        pExpr->vFreeNodes();
        return false;
    }
    T_FSExprSlot tSlot;
    tSlot.iKind = static_cast<int16_t>(iIsFormula ? 1 : 0);
    tSlot.iNumber = static_cast<int16_t>(iNumber);
    tSlot.pExpr = std::move(pExpr);
    // Ordered by number; a new slot goes before those of the same number.
    size_t i = 0;
    while (i < a.size() && a[i].iNumber < iNumber) ++i;
    // With numbers 2, 5, 5 a new 5 goes in at index 1. Formulas and conditions share this order,
    // so lookups also test the kind.
    a.insert(a.begin() + static_cast<std::ptrdiff_t>(i), std::move(tSlot));
    return true;
}

namespace {

bool bFsEnsureReferences(const T_FSExpr& rExpr) {
    // The node list is walked by values first: ensuring may add slots.
    std::vector<std::pair<int, std::pair<int, int>>> aRefs;
    for (const T_FSNode* p = rExpr.pHead.get(); p; p = p->pNext.get()) {
        if (p->iKind == FS_NODE_FORM_REF) aRefs.push_back({1, {p->iType, static_cast<int>(p->lDaysAgo)}});
        else if (p->iKind == FS_NODE_COND_REF) aRefs.push_back({0, {p->iType, static_cast<int>(p->lDaysAgo)}});
    }
    for (const auto& r : aRefs) {
        if (!bFSEnsureExpr(r.second.first, r.first, r.second.second)) return false;
    }
    return true;
}

} // namespace

// Needs an instance at some shift; without one it returns false and shows no message.
bool bFSEnsureShifted(int iNumber, int iIsFormula, int iShift) {
    T_FSExpr* pFound = pFSFindExpr(iNumber, iIsFormula, iShift);
    if (!pFound) return false;
    if (pFound->iShift == iShift) return true;
    std::unique_ptr<T_FSExpr> pCopy(new (std::nothrow) T_FSExpr());
    if (!pCopy) {
        vShowFsError("記憶體不足");
        return false;
    }
    // The source's days already contain its own shift, so only the difference is added: from shift
    // 1 to shift 2, a node at 3 days goes to 4.
    pCopy->pHead = pFSCloneNodes(pFound->pHead.get(), iShift - pFound->iShift);
    if (!pCopy->pHead) return false;
    for (const T_FSNode* p = pCopy->pHead.get(); p; p = p->pNext.get()) ++pCopy->iNodeCount;
    pCopy->iMinute = pFound->iMinute;
    pCopy->iPeriodCode = pFound->iPeriodCode;
    pCopy->iShift = iShift;
    // Taken before ownership moves to the registry; it stays valid while the references below add
    // more slots.
    const T_FSExpr* pKept = pCopy.get();
    if (!bFSRegisterExpr(std::move(pCopy), iIsFormula, iNumber)) return false;
    return bFsEnsureReferences(*pKept);
}

bool bFSEnsureExpr(int iNumber, int iIsFormula, int iShift) {
    // The registry and the REG tables know own items 0-99 only.
    if (iNumber < 0 || iNumber >= FS_ITEM_NUMBERS) {
        char szLabel[80];
        std::snprintf(szLabel, sizeof szLabel, iIsFormula ? "公式%d" : "條件%d", iNumber + 1);
        vShowFsError(std::string(szLabel) + "未定義");
        return false;
    }
    // Marks are asked for at shifts 0 and 1 only; a marked item succeeds without entering the
    // registry.
    if ((iShift == 0 || iShift == 1) && bFSRegMarked(iShift, iNumber, iIsFormula)) return true;
    // A compiled instance at another shift is copied; only an item not yet
    // compiled is compiled, so a copy that failed (the registry full) fails
    // once instead of being compiled and refused again.
    if (pFSFindExpr(iNumber, iIsFormula, iShift)) return bFSEnsureShifted(iNumber, iIsFormula, iShift);
    std::unique_ptr<T_FSExpr> pExpr(new (std::nothrow) T_FSExpr());
    if (!pExpr) {
        vShowFsError("記憶體不足");
        return false;
    }
    if (!pExpr->bCompile(iNumber, iIsFormula, iShift)) return false;
    const T_FSExpr* pKept = pExpr.get();
    // Registering before following references ends a circle at the same shift, because the item
    // then finds itself. A circle that adds days creates a new instance each round until
    // FS_MAX_EXPRS refuses it.
    if (!bFSRegisterExpr(std::move(pExpr), iIsFormula, iNumber)) return false;
    return bFsEnsureReferences(*pKept);
}

// Each chosen display formula is needed at shifts 0 and 1, the search condition at 0 only.
// Negative numbers are empty places, and the first failure stops the rest.
bool bFSCompileSelection(const T_FSDispGroup& rGroup) {
    vFSClearExprs();
    bool bOk = true;
    for (int i = 0; i < 6 && bOk; ++i) {
        int iNumber = rGroup.aiDisplay[i];
        if (iNumber < 0) continue;
        bOk = bFSEnsureExpr(iNumber, 1, 0) && bFSEnsureExpr(iNumber, 1, 1);
    }
    if (bOk && rGroup.iSearchCode >= 0) bOk = bFSEnsureExpr(rGroup.iSearchCode, 0, 0);
    if (!bOk) vFSClearExprs();
    return bOk;
}

// Destroys the expressions as well, so pointers from pFSFindExpr and pFSExprSlot must not be kept
// across it.
void vFSClearExprs() { rFsRegistry().aSlots.clear(); }
