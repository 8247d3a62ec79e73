#pragma once
// The first-generation text parser: an expression text ("C > 5MA") into a
// singly linked list of nodes in written order, one per token. Every
// lexical and parameter error is reported through vShowFsError.
#include <cstdint>
#include <memory>

constexpr int16_t FS_NODE_COND_REF = 245;
constexpr int16_t FS_NODE_FORM_REF = 247;
constexpr int16_t FS_NODE_INDICATOR = 249;
constexpr int16_t FS_NODE_OPERATOR = 251;
constexpr int16_t FS_NODE_NUMBER = 253;

constexpr int16_t FS_OP_GREATER_EQUAL = 36; // ">="
constexpr int16_t FS_OP_LESS_EQUAL = 64;    // "<="

constexpr int FS_TOKEN_BUFFER = 31; // 30 characters and the NUL

struct T_FSNode {
    int16_t iKind = 0;
    // Indicator type, operator code, or the 0-based referenced number.
    int16_t iType = 0;
    // The first four numbers written before the keyword. Held as 32-bit
    // values in memory (the text allows five digits: 40000MA stays 40000).
    int32_t alParam[4] = {0, 0, 0, 0};
    int16_t iLine = 0;
    // Bars before the latest one; 32-bit for the same reason as the
    // parameters (several five-digit prefixes add up).
    int32_t lDaysAgo = 0;
    int16_t bHasValue = 0;
    float fValue = 0.0f;
    std::unique_ptr<T_FSNode> pNext;
};

// A compiled formula or condition: its node list (written order after
// vTokenize, evaluation order after vToPostfix) and what the compiler and
// the evaluator keep with it.
struct T_FSExpr {
    std::unique_ptr<T_FSNode> pHead;
    int iNodeCount = 0;
    float fValue = 0.0f;  // the last result for the current stock
    int iValueKind = 0;   // 1 numeric, 0 logical
    int iMinute = 0;      // 1 for a line beginning with "M"
    int iPeriodCode = 0;  // the digit in column 2
    int iShift = 0;       // bars the whole item is moved back

    // Compiles line iNumber of FORMULA.TXT (iIsFormula 1) or CONDITIO.TXT
    // (0) of the loaded store at a shift; every error is shown.
    bool bCompile(int iNumber, int iIsFormula, int iShift);
    // Reorders the node list into evaluation order (FsCompiler.cpp).
    void vToPostfix();
    // Frees the nodes and sets every field to 0.
    void vClear();

    // Builds the node list from a text; nothing when the list exists. A
    // failed token leaves the expression without nodes.
    void vTokenize(const char* pszText, int iCurrentItem);
    void vFreeNodes();
    ~T_FSExpr();
};

// The first character that is no space; null at the end of the text (NUL,
// LF, CR or character 26).
const char* pFSSkipSpaces(const char* pszText);
// One token into szToken (at most 30 characters; "(" and ")" at a token's
// start stand alone); the position after it, or null without a token.
const char* pFSNextToken(const char* pszText, char szToken[FS_TOKEN_BUFFER]);
// Not empty, digits and points only.
bool bFSIsNumberText(const char* pszText);
// Digits with one decimal point; a second point or another character ends
// the number; empty or null gives 0.
float fFSParseNumber(const char* pszText);
// A formula or condition reference token into the node; only numbers not
// above the current item's 0-based number are allowed.
bool bFSParseReference(T_FSNode& rNode, const char* pszToken, int iCurrentItem);
// One token into the node; false after the error was shown.
bool bFSParseToken(T_FSNode& rNode, const char* pszToken, int iCurrentItem);
