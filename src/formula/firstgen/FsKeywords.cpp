/*
 * Maps the words of the formula language to what the parser needs: indicator type, output line and
 * required parameter count. Two stores share one row index: a constant source array holding type
 * and line, and a table of T_FSKeyword rows filled from it on first use. Text lookups search the
 * filled table, while type and line lookups read the constant array. The row found by
 * iFindFSKeyword goes to iFSIndicatorType and iFSKeywordLine, and the type then goes to
 * iFSRequiredParams.
 */
#include "formula/firstgen/FsKeywords.h"

#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct T_FsKeywordSource {
    const char* pszKeyword;
    const char* pszDisplay;
    const char* pszKeyLabel;
    uint16_t wKeyCode;
    int16_t iType; // indicator type; the row itself for rows 52 and above
    int16_t iLine;
};

// The position in the array is the row number, so inserting or moving a row also means changing
// the FS_ROW constants in the header. No row carries type 28.
const T_FsKeywordSource g_aFsKeywordSource[FS_KEYWORD_COUNT] = {
    {"C", "收", "C", 67, 0, 0},
    {"O", "開", "O", 79, 0, 1},
    {"H", "高", "H", 72, 0, 2},
    {"L", "低", "L", 76, 0, 3},
    {"V", "量", "V", 86, 0, 4},
    {"MA", "均價", "E", 69, 1, 0},
    {"MV", "均量", "F", 70, 2, 0},
    {"LC_H", "日最高", "T", 84, 3, 0},
    {"LC_L", "日最低", "U", 85, 4, 0},
    {"LC_M", "日最大", "A_X", 1112, 5, 0},
    {"LC_N", "日最小", "A_N", 1102, 6, 0},
    {"RSI", "RSI", "R", 82, 7, 0},
    {"RSV", "RSV", "S", 83, 8, 2},
    {"K", "K值", "K", 75, 8, 0},
    {"D", "D值", "D", 68, 8, 1},
    {"J", "J值", "J", 74, 9, 2},
    {"J2", "J2值", "A_J", 1098, 10, 2},
    {"DIFF", "DIFF", "I", 73, 11, 0},
    {"MACD", "MACD", "M", 77, 11, 1},
    {"MTM", "MTM", "A_M", 1101, 12, 0},
    {"DI+", "DI+", "G", 71, 13, 0},
    {"DI-", "DI-", "Q", 81, 13, 1},
    {"ADX", "ADX", "A", 65, 13, 2},
    {"ADXR", "ADXR", "X", 88, 13, 3},
    {"PSY", "PSY", "P", 80, 14, 0},
    {"OBV", "OBV", "N", 78, 15, 0},
    {"OSC", "OSC", "A_S", 1107, 16, 0},
    {"SAR+", "SAR+", "W", 87, 17, 0},
    {"SAR-", "SAR-", "Z", 90, 17, 1},
    {"TAPI", "TAPI", "A_T", 1108, 18, 0},
    {"VR", "VR", "A_V", 1110, 19, 0},
    {"WMS", "威廉指標", "A_W", 1111, 20, 0},
    {"BIAS", "乖離率", "B", 66, 21, 0},
    {"TWOBIAS", "雙線乖離", "Y", 89, 22, 0},
    {"TWOMAV", "雙線背離", "A_O", 1103, 23, 0},
    {"FOURMAV", "多空值", "A_F", 1094, 24, 0},
    {"OI_C", "融資", "A_A", 1089, 25, 0},
    {"OI_S", "融券", "A_B", 1090, 26, 0},
    {"OI_CS", "券資比", "A_C", 1091, 27, 0},
    {"TWF", "外資", "A_D", 1092, 29, 0},
    {"GHR", "集保庫存", "A_G", 1095, 30, 0},
    {"BRK", "券商", "A_K", 1099, 31, 0},
    {"PE", "本益比", "A_P", 1104, 32, 0},
    {"LC_O_H", "日開最高", "A_L", 1100, 33, 0},
    {"LC_C_H", "日收最高", "A_Q", 1105, 34, 0},
    {"LC_L_H", "日低最高", "A_R", 1106, 35, 0},
    // Types 36-38 are the lowest open, lowest close and lowest high over n
    // bars, as their display names say.
    {"LC_O_L", "日開最低", "A_U", 1109, 36, 0},
    {"LC_C_L", "日收最低", "A_Y", 1113, 37, 0},
    {"LC_H_L", "日高最低", "A_Z", 1114, 38, 0},
    {"OPEN_MA", "開均價", "C_B", 578, 39, 0},
    {"HIGH_MA", "高均價", "C_C", 579, 40, 0},
    {"LOW_MA", "低均價", "C_D", 580, 41, 0},
    {"FORM", "公式", "[", 91, 52, 0},
    {"COND", "條件", "]", 93, 53, 0},
    {"#", "日前", "#", 35, 54, 0},
    {",", ",", ",", 44, 55, 0},
    {"(", "(", "(", 40, 56, 0},
    {")", ")", ")", 41, 57, 0},
    {"+", "+", "+", 43, 58, 0},
    {"-", "-", "-", 45, 59, 0},
    {"*", "*", "*", 42, 60, 0},
    {"/", "/", "/", 47, 61, 0},
    {">", ">", ">", 62, 62, 0},
    {"<", "<", "<", 60, 63, 0},
    {"=", "=", "=", 61, 64, 0},
    {">=", ">=", "$", 36, 65, 0},
    {"<=", "<=", "%", 37, 66, 0},
    {"&", "且", "&", 38, 67, 0},
    {"|", "或", "|", 124, 68, 0},
    {"?", "成立, 取", "?", 63, 69, 0},
    {":", "否則, 取", ":", 58, 70, 0},
    {"", "設定完成", "", 255, 71, 0},
};

// Required parameters per indicator type (-1 one or more).
const int8_t g_aFsRequiredParams[FS_INDICATOR_TYPES] = {
    0, -1, -1, 1, 1, 1, 1, -1, 3, 3, 3, 3, 1, 1, -1, -1, 1, 4, 0, -1, -1,
    -1, 2, 2, 4, 2, 2, 0, 0, 1, 1, 4, 0, 1, 1, 1, 1, 1, 1, -1, -1, -1,
};

// Filled once and not resized afterwards, so the pointers handed out by pGetFSKeyword stay valid.
std::vector<T_FSKeyword> g_vFsKeywords;
std::once_flag g_tFsKeywordsOnce;

// Cuts the text to uSize - 1 bytes. strncpy writes no NUL when the source fills the count, hence
// the explicit one; uSize must be at least 1.
void vCopyFsField(char* pszTo, size_t uSize, const char* pszFrom) {
    std::strncpy(pszTo, pszFrom, uSize - 1);
    pszTo[uSize - 1] = '\0';
}

// Type and line stay behind in the source array, since T_FSKeyword has no fields for them.
void vFillFsKeywords() {
    T_FSKeyword aRows[FS_KEYWORD_COUNT];
    for (int i = 0; i < FS_KEYWORD_COUNT; ++i) {
        T_FSKeyword& r = aRows[i];
        std::memset(&r, 0, sizeof r);
        const T_FsKeywordSource& s = g_aFsKeywordSource[i];
        vCopyFsField(r.szKeyword, sizeof r.szKeyword, s.pszKeyword);
        vCopyFsField(r.szDisplay, sizeof r.szDisplay, s.pszDisplay);
        vCopyFsField(r.szKeyLabel, sizeof r.szKeyLabel, s.pszKeyLabel);
        r.wKeyCode = s.wKeyCode;
    }
    g_vFsKeywords.assign(aRows, aRows + FS_KEYWORD_COUNT);
}

// The loop stops at the first NUL in either text, so the last comparison holds only if both ended
// there: "MA" against "MACD" compares NUL with 'C' and fails.
bool bFsEqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        // toupper is defined for unsigned char values; a plain char above 127 could arrive as a
        // negative number.
        if (std::toupper(static_cast<unsigned char>(*a)) != std::toupper(static_cast<unsigned char>(*b)))
            return false;
    }
    return *a == *b;
}

} // namespace

// call_once makes a concurrent first caller wait until the rows are complete.
void vBuildFSKeywordTable() { std::call_once(g_tFsKeywordsOnce, vFillFsKeywords); }

const T_FSKeyword* pGetFSKeyword(int iIndex) {
    vBuildFSKeywordTable();
    if (iIndex < 0) iIndex = 0;
    if (iIndex >= FS_KEYWORD_COUNT) iIndex = FS_ROW_FINISH;
    return &g_vFsKeywords[static_cast<size_t>(iIndex)];
}

int iFindFSKeyword(const char* pszText) {
    if (!pszText) return -1;
    vBuildFSKeywordTable();
    // Operators, FORM and COND lie outside this range and give -1, which is why the parser tests
    // for them separately and first.
    for (int i = 0; i < FS_INDICATOR_ROWS; ++i) {
        if (bFsEqualNoCase(g_vFsKeywords[static_cast<size_t>(i)].szKeyword, pszText)) return i;
    }
    return -1;
}

bool bIsFSOperator(const char* pszText) {
    if (!pszText) return false;
    vBuildFSKeywordTable();
    // The finish entry in row 71 is left out, as it is a choice in the editors and not part of an
    // expression.
    for (int i = FS_ROW_FIRST_OPERATOR; i <= FS_ROW_LAST_OPERATOR; ++i) {
        if (std::strcmp(g_vFsKeywords[static_cast<size_t>(i)].szKeyword, pszText) == 0) return true;
    }
    return false;
}

// For "3#FORM12" the digits and the "#" are passed, "FORM12" has length 6, the word matches and
// "12" is numeric. bFSParseReference relies on this shape and does not test it again.
bool bIsFSFormulaRef(const char* pszText) {
    if (!pszText) return false;
    const char* p = pszText;
    if (std::isdigit(static_cast<unsigned char>(*p))) {
        while (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (*p != '#') return false;
        ++p;
    }
    size_t uLen = std::strlen(p);
    // Four letters plus one or two digits. The test must come before the copy below, which reads
    // p[0] to p[3].
    if (uLen != 5 && uLen != 6) return false;
    char szWord[5] = {p[0], p[1], p[2], p[3], '\0'};
    if (!bFsEqualNoCase(szWord, "FORM") && !bFsEqualNoCase(szWord, "COND")) return false;
    const char* pszNumber = p + 4;
    for (const char* q = pszNumber; *q; ++q) {
        if (!std::isdigit(static_cast<unsigned char>(*q))) return false;
    }
    // One digit: 1-9; two digits: 10-99 ("0" and "00" refused; "05" kept as 5).
    if (uLen == 5) return pszNumber[0] != '0';
    return !(pszNumber[0] == '0' && pszNumber[1] == '0');
}

int iFSIndicatorType(int iRow) {
    if (iRow >= 0 && iRow < FS_KEYWORD_COUNT) return g_aFsKeywordSource[iRow].iType;
    return iRow;
}

int iFSKeywordLine(int iRow) {
    if (iRow >= 0 && iRow < FS_KEYWORD_COUNT) return g_aFsKeywordSource[iRow].iLine;
    return 0;
}

int iFSRequiredParams(int iType) {
    if (iType < 0 || iType >= FS_INDICATOR_TYPES) return 0;
    return g_aFsRequiredParams[iType];
}

// Differs from iFSIndicatorType outside the indicator rows: row 13 gives 8 from both, but row 52
// gives 52 there and -1 here.
int iFsKeywordArgGroup(int iRow) {
    if (iRow < 0 || iRow >= FS_INDICATOR_ROWS) return -1;
    return g_aFsKeywordSource[iRow].iType;
}
