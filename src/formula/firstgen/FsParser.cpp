/*
 * Turns an expression text into a list of T_FSNode entries, one token at a time. vTokenize drives
 * the work: pFSNextToken cuts off a token, bFSParseToken classifies it and fills a node, and the
 * node is hung on the end of the list. A token is tried as an operator, then as a formula or
 * condition reference, then as a number or an indicator word with its prefixes. The first token
 * that fails shows its message and drops the whole list.
 */
#include "formula/firstgen/FsParser.h"

#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsKeywords.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <new>

namespace {

bool bFsTextEnd(char c) { return c == '\0' || c == '\n' || c == '\r' || c == 26; }
bool bFsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kFsMaxParams = 5;
constexpr int kFsMaxDigits = 5;

} // namespace

const char* pFSSkipSpaces(const char* pszText) {
    if (!pszText) return nullptr;
    while (*pszText == ' ') ++pszText;
    return bFsTextEnd(*pszText) ? nullptr : pszText;
}

// A parenthesis splits off only at the start of a token: "(C" gives "(" and "C", while "C)" stays
// one token. A word of more than 30 characters is cut there and its rest is read as the next
// token.
const char* pFSNextToken(const char* pszText, char szToken[FS_TOKEN_BUFFER]) {
    szToken[0] = '\0';
    const char* p = pFSSkipSpaces(pszText);
    if (!p) return nullptr;
    if (*p == '(' || *p == ')') {
        szToken[0] = *p;
        szToken[1] = '\0';
        return p + 1;
    }
    int n = 0;
    while (n < FS_TOKEN_BUFFER - 1 && !bFsTextEnd(*p) && *p != ' ') szToken[n++] = *p++;
    szToken[n] = '\0';
    return p;
}

// "1.2.3" passes this test; fFSParseNumber then reads it as 1.2.
bool bFSIsNumberText(const char* pszText) {
    if (!pszText || !*pszText) return false;
    for (const char* p = pszText; *p; ++p) {
        if (!bFsDigit(*p) && *p != '.') return false;
    }
    return true;
}

float fFSParseNumber(const char* pszText) {
    if (!pszText) return 0.0f;
    // The digits are gathered in a double: a 30-digit token cannot overflow it.
    double dValue = 0.0;
    int iDecimals = 0;
    bool bPoint = false;
    for (const char* p = pszText; *p; ++p) {
        if (bFsDigit(*p)) {
            dValue = dValue * 10.0 + (*p - '0');
            if (bPoint) ++iDecimals;
        } else if (*p == '.' && !bPoint) {
            bPoint = true;
        } else {
            break;
        }
    }
    // "12.5" was gathered as 125 with one decimal, so one division restores the point.
    for (int i = 0; i < iDecimals; ++i) dValue /= 10.0;
    return static_cast<float>(dValue);
}

// The token must have passed bIsFSFormulaRef, because the steps over the "#" and the four letters
// are unchecked. "3#COND12" gives 3 days, number 12 and iType 11.
bool bFSParseReference(T_FSNode& rNode, const char* pszToken, int iCurrentItem) {
    const char* p = pszToken;
    int32_t lDays = 0;
    if (bFsDigit(*p)) {
        while (bFsDigit(*p)) {
            int iDigit = *p++ - '0';
            // Stays at INT32_MAX instead of overflowing, as the digits before this "#" are not
            // limited to five.
            lDays = lDays > (INT32_MAX - iDigit) / 10 ? INT32_MAX : lDays * 10 + iDigit;
        }
        ++p; // the "#"
    }
    bool bFormula = std::toupper(static_cast<unsigned char>(*p)) == 'F';
    p += 4;
    int iNumber = 0;
    while (bFsDigit(*p)) iNumber = iNumber * 10 + (*p++ - '0');
    // The written number is 1-based and the current item 0-based, so equality still names an
    // earlier item: with iCurrentItem 4, numbers 1 to 4 pass and 5 is refused.
    if (iNumber > iCurrentItem) {
        vShowFsError("只能使用已定義公式");
        return false;
    }
    rNode.iKind = bFormula ? FS_NODE_FORM_REF : FS_NODE_COND_REF;
    rNode.lDaysAgo = lDays;
    rNode.iType = static_cast<int16_t>(iNumber - 1);
    return true;
}

// "3#5,10MA" runs the loop three times: 3 becomes the days ago, 5 and 10 become parameters, and
// "MA" is left for the keyword lookup.
bool bFSParseToken(T_FSNode& rNode, const char* pszToken, int iCurrentItem) {
    if (bIsFSOperator(pszToken)) {
        rNode.iKind = FS_NODE_OPERATOR;
        rNode.bHasValue = 1;
        // Two-character operators need codes of their own, since the first character alone would
        // read as ">" or "<".
        if (std::strcmp(pszToken, ">=") == 0) rNode.iType = FS_OP_GREATER_EQUAL;
        else if (std::strcmp(pszToken, "<=") == 0) rNode.iType = FS_OP_LESS_EQUAL;
        else rNode.iType = static_cast<unsigned char>(pszToken[0]);
        return true;
    }
    if (bIsFSFormulaRef(pszToken)) return bFSParseReference(rNode, pszToken, iCurrentItem);

    const char* p = pszToken;
    int32_t alParams[kFsMaxParams] = {0, 0, 0, 0, 0};
    int iParams = 0;
    bool bNumberMayFollow = true; // at the start and right after a "#"
    while (true) {
        // "3#5" is the number 5 with 3 days ago. In "5,10" the 10 follows a comma, so it counts as
        // a parameter and the token fails for want of a keyword.
        if (bNumberMayFollow && bFsDigit(*p) && bFSIsNumberText(p)) {
            rNode.iKind = FS_NODE_NUMBER;
            rNode.fValue = fFSParseNumber(p);
            rNode.bHasValue = 1;
            return true;
        }
        if (!bFsDigit(*p)) break;
        bNumberMayFollow = false;
        int32_t lValue = 0;
        // "123456MA" reads 12345 and leaves "6MA", which is no keyword and is refused.
        for (int i = 0; i < kFsMaxDigits && bFsDigit(*p); ++i) lValue = lValue * 10 + (*p++ - '0');
        if (lValue == 0) {
            vShowFsError("參數必須大於零");
            return false;
        }
        if (*p == '#') {
            // Day prefixes must come before the parameters: "5,3#MA" is refused.
            if (iParams > 0) {
                vShowFsError("語意不明");
                return false;
            }
            // Repeated prefixes add up: "2#3#C" lies 5 days back.
            rNode.lDaysAgo += lValue;
            ++p;
            bNumberMayFollow = true;
            continue;
        }
        if (*p == '.') {
            vShowFsError("參數不能有小數點");
            return false;
        }
        alParams[iParams++] = lValue;
        if (iParams == kFsMaxParams || *p != ',') break;
        ++p;
    }

    int iRow = iFindFSKeyword(p);
    if (iRow < 0) {
        vShowFsError(sFsMessage("無法解釋 ", p));
        return false;
    }
    int iType = iFSIndicatorType(iRow);
    int iRequired = iFSRequiredParams(iType);
    if (iRequired < 0) iRequired = 1;
    // Extra parameters are accepted, missing ones are not: "9,3,3K" passes and "9K" fails, as type
    // 8 requires three.
    if (iParams < iRequired) {
        vShowFsError(sFsMessage(p, " 參數個數不對"));
        return false;
    }
    rNode.iKind = FS_NODE_INDICATOR;
    rNode.iType = static_cast<int16_t>(iType);
    // A fifth parameter is read but not stored, as the node holds four.
    for (int i = 0; i < 4; ++i) rNode.alParam[i] = alParams[i];
    rNode.iLine = static_cast<int16_t>(iFSKeywordLine(iRow));
    return true;
}

// Each move empties pNext before the old head is destroyed, so that head's destructor finds no
// successor to follow.
void T_FSExpr::vFreeNodes() {
    // Unlinked one by one: a long list would otherwise be freed recursively.
    while (pHead) pHead = std::move(pHead->pNext);
    iNodeCount = 0;
}

T_FSExpr::~T_FSExpr() { vFreeNodes(); }

// "C > 5MA" gives an indicator of type 0, an operator with code 62 and an indicator of type 1 with
// parameter 5. An empty text gives no nodes and no message.
void T_FSExpr::vTokenize(const char* pszText, int iCurrentItem) {
    if (pHead) return;
    char szToken[FS_TOKEN_BUFFER];
    T_FSNode* pTail = nullptr;
    const char* p = pszText;
    while ((p = pFSNextToken(p, szToken)) != nullptr) {
        std::unique_ptr<T_FSNode> pNode(new (std::nothrow) T_FSNode());
        if (!pNode) {
            vShowFsError("記憶體不足");
            vFreeNodes();
            return;
        }
        if (!bFSParseToken(*pNode, szToken, iCurrentItem)) {
            vFreeNodes();
            return;
        }
        T_FSNode* pRaw = pNode.get();
        if (pTail) pTail->pNext = std::move(pNode);
        else pHead = std::move(pNode);
        pTail = pRaw;
        ++iNodeCount;
    }
}
