#pragma once
// The first-generation compiler: one stored formula or condition into a node
// list in evaluation order, and the registry of every item a screening run
// has compiled, each at the bar shifts at which it is used. One registry per
// process, used by one screening run at a time (no lock).
#include <cstdint>
#include <memory>

struct T_FSNode;
struct T_FSExpr;

constexpr int FS_MAX_EXPRS = 100;
constexpr int FS_ITEM_NUMBERS = 100; // own items 0-99; published and scope codes are refused
constexpr int FS_STACK_DEPTH = 100;

// One first-generation screening group: a search code (a condition 0-99, or
// a scope: -1 all, -2 the self-selected list, -3 OTC, -4 listed, -5 the
// listed sector indexes) and six display formula numbers (-1 empty).
struct T_FSDispGroup {
    int16_t iSearchCode = -1;
    int16_t aiDisplay[6] = {-1, -1, -1, -1, -1, -1};
};

struct T_FSExprSlot {
    int16_t iKind = 0;   // 1 formula, 0 condition
    int16_t iNumber = 0; // 0-based item number
    std::unique_ptr<T_FSExpr> pExpr;
};

int iFSInStackPriority(const T_FSNode& rNode);
int iFSIncomingPriority(const T_FSNode& rNode);

// Removes each "(" directly followed by ")" from a postfix list; any other
// parenthesis shows "括弧對應有誤" and frees the list (null returned).
std::unique_ptr<T_FSNode> pFSRemoveParenPairs(std::unique_ptr<T_FSNode> pList);
// A copy of a node list with iAddShift added to every days-ago; null after
// "記憶體不足" (an empty list also gives null).
std::unique_ptr<T_FSNode> pFSCloneNodes(const T_FSNode* pList, int iAddShift);

// The registry.
int iFSExprCount();
const T_FSExprSlot* pFSExprSlot(int iIndex);
// The item of that number and kind compiled at the shift, otherwise the
// first one found; null when it is not compiled.
T_FSExpr* pFSFindExpr(int iNumber, int iIsFormula, int iShift);
// Takes the expression; with 100 slots in use shows "公式太多,無法計算",
// frees it and returns false.
bool bFSRegisterExpr(std::unique_ptr<T_FSExpr> pExpr, int iIsFormula, int iNumber);
bool bFSEnsureShifted(int iNumber, int iIsFormula, int iShift);
// The item and everything it references compiled (or answered by the
// day's REG table) at the shift.
bool bFSEnsureExpr(int iNumber, int iIsFormula, int iShift);
// The six display formulas at shifts 0 and 1, then the condition at shift
// 0; the first failure clears the registry. The group is the run's
// selection record.
bool bFSCompileSelection(const T_FSDispGroup& rGroup);
void vFSClearExprs();

// Whether the day's REG table (0 today, 1 yesterday) marks item n of the
// kind as computed; set by the result caches (FsResultCache.cpp).
bool bFSRegMarked(int iDay, int iNumber, int iIsFormula);
