/*
 * Turns the tokens of first-generation screening formulas into Chinese display text and lays whole
 * formula lines out as coloured, wrapped text runs. bTokenToDisplayText translates one token; for
 * the chip indicators it hands the collected numbers to a text function that replaces them with
 * item names. iLayoutFormulaText calls it token by token and computes positions without drawing.
 * Drawing and line counting both go through that layout, and counting swaps in a silent error sink
 * for its duration.
 */
#include "screening/FsDisplay.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsStore.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The same type numbers that pFSCreateChipIndicator switches on. These types show their parameters
// as item names; the others show the keyword's display text after the numbers.
constexpr int kFsTypeMargin = 25;
constexpr int kFsTypeShortSale = 26;
constexpr int kFsTypeForeign = 29;
constexpr int kFsTypeDepository = 30;
constexpr int kFsTypeBroker = 31;

// In these tables a name's position is the typed parameter less one, so reordering entries changes
// what a stored formula appears to say.
const char* const g_apFsMarginItems[6] = {"融資量", "融資率", "資增量", "資增率", "資餘量", "資餘率"};
const char* const g_apFsShortItems[6] = {"融券量", "融券率", "券增量", "券增率", "券餘量", "券餘率"};
const char* const g_apFsMarginSides[2] = {"買進", "賣出"};
const char* const g_apFsForeignItems[4] = {"尚可投資率", "尚可投資張數", "持有張數", "持股率"};
const char* const g_apFsDepositoryItems[2] = {"庫存", "比率"};
const char* const g_apFsBrokerSides[3] = {"進出", "買賣超", "庫存量"};
const char* const g_apFsBrokerMeasures[3] = {"比例", "張數", "名次"};
const char* const g_apFsBrokerBuySell[2] = {"買", "賣"};

// An index outside the table gives an empty string, so callers may pass a parameter less one
// without checking it first.
std::string sFsPick(const char* const* ap, int iCount, int iIndex) {
    if (iIndex < 0 || iIndex >= iCount) return {};
    return ap[iIndex];
}

// One byte of the buffer is kept for the terminator, and uFsBig5Cut sets how much of the text fits
// in the rest. A null or zero-sized buffer is left alone.
void vFsCopyOut(const std::string& s, char* pOut, size_t uSize) {
    if (!pOut || uSize == 0) return;
    size_t n = uFsBig5Cut(s, uSize - 1);
    std::memcpy(pOut, s.data(), n);
    pOut[n] = '\0';
}

// Splits a display text into its bars-ago part (up to and including the
// last "日前") and the parameters after it.
void vFsSplitParams(const std::string& sText, std::string& sPrefix, std::vector<long>& vParams,
                    std::vector<int>& vFirstDigits) {
    // The last match is used, and without one the prefix is empty. "3日前1,2" gives the prefix "3日前"
    // and the parameters 1 and 2.
    static const std::string s_sAgo = "日前";
    size_t uAt = sText.rfind(s_sAgo);
    size_t uStart = uAt == std::string::npos ? 0 : uAt + s_sAgo.size();
    sPrefix = sText.substr(0, uStart);
    vParams.clear();
    vFirstDigits.clear();
    size_t i = uStart;
    // An empty place between commas counts as 0, so "1,,2" gives 1, 0, 2, while a trailing comma
    // adds nothing. The first character that is neither digit nor comma ends the list.
    while (i < sText.size()) {
        long l = 0;
        int iFirst = -1;
        while (i < sText.size() && std::isdigit(static_cast<unsigned char>(sText[i]))) {
            if (iFirst < 0) iFirst = sText[i] - '0';
            // Further digits are dropped once the value has nine, which keeps it within a 32-bit
            // long: 123456789012 is kept as 123456789.
            if (l < 100000000) l = l * 10 + (sText[i] - '0');
            ++i;
        }
        vParams.push_back(l);
        // Kept beside the full value because item choices go by the first digit alone: "12"
        // selects item 1.
        vFirstDigits.push_back(iFirst < 0 ? 0 : iFirst);
        if (i < sText.size() && sText[i] == ',') ++i;
        else break;
    }
}

int iFsKeywordType(int iKeywordRow) { return iFSIndicatorType(iKeywordRow); }

// Swallows the error texts while iFormulaLineCount measures a line.
class C_FsSilentErrors : public I_FsErrorSink {
public:
    void vReport(const std::string&) override {}
};

} // namespace

// Parameter row 1 names the buy or sell side, any other row the item itself, from the short-sale
// or the margin table according to the keyword's type. iIndex counts from 0.
std::string sMarginItemName(int iKeywordRow, int iParamRow, int iIndex) {
    if (iParamRow == 1) return sFsPick(g_apFsMarginSides, 2, iIndex);
    bool bShort = iFsKeywordType(iKeywordRow) == kFsTypeShortSale;
    return sFsPick(bShort ? g_apFsShortItems : g_apFsMarginItems, 6, iIndex);
}
std::string sForeignItemName(int iIndex) { return sFsPick(g_apFsForeignItems, 4, iIndex); }
std::string sDepositoryItemName(int iIndex) { return sFsPick(g_apFsDepositoryItems, 2, iIndex); }
// Row 2 is the typed quantity and has no names, so it gives an empty string like unknown rows.
std::string sBrokerItemName(int iParamRow, int iIndex) {
    switch (iParamRow) {
    case 0: return sFsPick(g_apFsBrokerSides, 3, iIndex);
    case 1: return sFsPick(g_apFsBrokerMeasures, 3, iIndex);
    case 3: return sFsPick(g_apFsBrokerBuySell, 2, iIndex);
    default: return {};
    }
}

void vMarginItemName(int iKeywordRow, int iParamRow, int iIndex, char* pOut, size_t uSize) {
    std::string s = sMarginItemName(iKeywordRow, iParamRow, iIndex);
    // Without a name the caller's buffer keeps its contents, whereas the three functions below
    // write an empty string.
    if (!s.empty()) vFsCopyOut(s, pOut, uSize);
}
void vForeignItemName(int iIndex, char* pOut, size_t uSize) { vFsCopyOut(sForeignItemName(iIndex), pOut, uSize); }
void vDepositoryItemName(int iIndex, char* pOut, size_t uSize) {
    vFsCopyOut(sDepositoryItemName(iIndex), pOut, uSize);
}
void vBrokerItemName(int iParamRow, int iIndex, char* pOut, size_t uSize) {
    vFsCopyOut(sBrokerItemName(iParamRow, iIndex), pOut, uSize);
}

// Rewrites the text in place: for margin purchases "1,2" becomes "融資量賣". If either parameter is
// out of range, the numbers stay as typed.
void vMarginItemText(int iKeywordRow, std::string& sText) {
    std::string sPrefix;
    std::vector<long> vParams;
    std::vector<int> vFirst;
    vFsSplitParams(sText, sPrefix, vParams, vFirst);
    int p1 = vFirst.size() > 0 ? vFirst[0] : 0;
    int p2 = vFirst.size() > 1 ? vFirst[1] : 0;
    if (p1 < 1 || p1 > 6 || p2 < 1 || p2 > 2) return;
    std::string s = sPrefix + sMarginItemName(iKeywordRow, 0, p1 - 1);
    // Items 3 to 6 show no side, so "3,1" becomes just "資增量"; their second parameter must still be
    // 1 or 2 to get this far.
    if (p1 <= 2) s += sFsPick(g_apFsBrokerBuySell, 2, p2 - 1);
    sText = s;
}

// "3日前4" becomes "3日前外資持股率". Unlike the margin items, an unknown item loses its number and shows
// just the prefix and "外資".
void vForeignItemText(std::string& sText) {
    std::string sPrefix;
    std::vector<long> vParams;
    std::vector<int> vFirst;
    vFsSplitParams(sText, sPrefix, vParams, vFirst);
    int p1 = vFirst.empty() ? 0 : vFirst[0];
    sText = sPrefix + "外資" + sForeignItemName(p1 - 1);
}

void vDepositoryItemText(std::string& sText) {
    std::string sPrefix;
    std::vector<long> vParams;
    std::vector<int> vFirst;
    vFsSplitParams(sText, sPrefix, vParams, vFirst);
    int p1 = vFirst.empty() ? 0 : vFirst[0];
    // An item outside the list leaves the numbers as typed, as the margin
    // items do.
    if (p1 == 1) sText = sPrefix + "集保" + sDepositoryItemName(0);
    else if (p1 == 2) sText = sPrefix + "庫存" + sDepositoryItemName(1);
}

// Reads side, measure, value and buy/sell in that order, with missing ones counting as 0.
// "1,1,250,1" becomes "券商買進比例25.00%". For side 1, a fourth parameter other than 1 shows selling,
// the same rule C_FS_BRK computes by.
void vBrokerItemText(std::string& sText) {
    std::string sPrefix;
    std::vector<long> vParams;
    std::vector<int> vFirst;
    vFsSplitParams(sText, sPrefix, vParams, vFirst);
    int iSide = vFirst.size() > 0 ? vFirst[0] : 0;
    int iMeasure = vFirst.size() > 1 ? vFirst[1] : 0;
    long lValue = vParams.size() > 2 ? vParams[2] : 0;
    int iBuySell = vFirst.size() > 3 ? vFirst[3] : 0;
    std::string s = sPrefix + "券商";
    if (iSide == 1) s += iBuySell == 1 ? "買進" : "賣出";
    else if (iSide == 2 || iSide == 3) s += g_apFsBrokerSides[iSide - 1];
    s += sBrokerItemName(1, iMeasure - 1);
    char sz[40];
    if (iMeasure == 1) {
        // Follows the scaling in C_FS_BRK, so the text shows the share that is searched: 5 gives
        // "5%", 250 gives "25.00%" and 1234 gives "12.34%".
        if (lValue < 100) std::snprintf(sz, sizeof sz, "%ld%%", lValue);
        else std::snprintf(sz, sizeof sz, "%.2f%%", static_cast<double>(lValue) / (lValue < 1000 ? 10.0 : 100.0));
    } else if (iMeasure == 2) {
        std::snprintf(sz, sizeof sz, "%ld張", lValue);
    } else if (iMeasure == 3) {
        std::snprintf(sz, sizeof sz, "%ld名", lValue);
    } else {
        // A measure outside the list shows the value without a unit.
        std::snprintf(sz, sizeof sz, "%ld", lValue);
    }
    sText = s + sz;
}

// Tries operator, formula reference, plain number and finally indicator with leading parameters.
// On false sOut is empty.
bool bTokenToDisplayText(const char* pszToken, std::string& sOut) {
    sOut.clear();
    if (!pszToken) return false;
    // Comes before the tests because the lookups below read the keyword table.
    vBuildFSKeywordTable();
    const char* p = pszToken;
    if (bIsFSOperator(p)) {
        for (int i = FS_ROW_FIRST_OPERATOR; i <= FS_ROW_LAST_OPERATOR; ++i)
            if (std::strcmp(pGetFSKeyword(i)->szKeyword, p) == 0) sOut = pGetFSKeyword(i)->szDisplay;
        return true;
    }
    if (bIsFSFormulaRef(p)) {
        // An optional bars-ago count stands before the reference; row 54's display text takes the
        // place of its "#".
        if (std::isdigit(static_cast<unsigned char>(*p))) {
            while (std::isdigit(static_cast<unsigned char>(*p))) sOut += *p++;
            ++p; // the "#"
            sOut += pGetFSKeyword(54)->szDisplay;
        }
        bool bForm = std::toupper(static_cast<unsigned char>(*p)) == 'F';
        sOut += pGetFSKeyword(bForm ? FS_ROW_FORM : FS_ROW_COND)->szDisplay;
        // Skips the four-letter word to reach the reference's number.
        sOut += std::to_string(std::atoi(p + 4));
        return true;
    }
    if (bFSIsNumberText(p)) {
        sOut = p;
        return true;
    }
    int iNumbers = 0;
    // Collects the numbers before the keyword, at most five. A "#" after the first one marks it as
    // bars ago and restarts the count, so "3#1,2OI_C" leaves iNumbers at 2 and p at "OI_C".
    while (iNumbers < 5 && std::isdigit(static_cast<unsigned char>(*p))) {
        while (std::isdigit(static_cast<unsigned char>(*p))) sOut += *p++;
        ++iNumbers;
        // A decimal parameter fails without an error text, unlike an unknown keyword or too few
        // parameters.
        if (*p == '.') {
            sOut.clear();
            return false;
        }
        if (*p == '#' && iNumbers == 1) {
            sOut += pGetFSKeyword(54)->szDisplay;
            iNumbers = 0;
            ++p;
            continue;
        }
        if (*p == ',') {
            sOut += *p++;
            continue;
        }
        break;
    }
    int iRow = iFindFSKeyword(p);
    if (iRow < 0) {
        std::string sRest(p);
        // Limits the quoted part of the message to 30 bytes.
        sRest.resize(uFsBig5Cut(sRest, 30));
        vShowFsError(sFsMessage("無法解釋 ", sRest));
        sOut.clear();
        return false;
    }
    int iType = iFSIndicatorType(iRow);
    int iRequired = iFSRequiredParams(iType);
    // A negative answer from the lookup is treated as one required parameter.
    if (iRequired < 0) iRequired = 1;
    // Only a shortage is refused; extra numbers pass and stay in the text.
    if (iRequired > iNumbers) {
        vShowFsError(sFsMessage(p, " 參數個數不對"));
        sOut.clear();
        return false;
    }
    // At this point sOut holds the bars-ago part and the numbers. The chip cases replace the
    // numbers with names, while the default appends the keyword's text to them.
    switch (iType) {
    case kFsTypeMargin:
    case kFsTypeShortSale: vMarginItemText(iRow, sOut); break;
    case kFsTypeForeign: vForeignItemText(sOut); break;
    case kFsTypeDepository: vDepositoryItemText(sOut); break;
    case kFsTypeBroker: vBrokerItemText(sOut); break;
    default: sOut += pGetFSKeyword(iRow)->szDisplay; break;
    }
    return true;
}

// On failure the buffer receives an empty string, so the caller can show it without testing the
// result.
bool bTokenToDisplay(const char* pszToken, char* pOut, size_t uSize) {
    std::string s;
    bool b = bTokenToDisplayText(pszToken, s);
    vFsCopyOut(b ? s : std::string(), pOut, uSize);
    return b;
}

int iFsDepthColor(int iDepth) {
    static const int s_aColors[5] = {14, 11, 10, 9, 7};
    // The double modulo keeps a negative depth inside the table: -1 gives entry 4, colour 7.
    return s_aColors[((iDepth % 5) + 5) % 5];
}

std::string sFsStoreRefName(bool bFormula, int iNumber, bool bPublished) {
    // Published entries are looked up under their number plus 100. When the map is absent, both
    // branches fall through to a plain name such as "公式3".
    if (bPublished) {
        C_FS_PublishedMap* pMap = bFormula ? pPublishedFormulas() : pPublishedConditions();
        if (pMap) return pMap->szName(iNumber + 100);
    } else {
        C_FS_NameMap* pMap = bFormula ? pFormulaNames() : pConditionNames();
        if (pMap) return pMap->szPaddedName(iNumber);
    }
    std::string s = bFormula ? "公式" : "條件";
    return s + std::to_string(iNumber);
}

// Expects M or D at position 0, a period digit at position 2 and the formula from position 4. The
// result is the y below the last line used; a line that is malformed or does not fit gives no runs
// but still takes up one line.
int iLayoutFormulaText(int x, int y, int iWidth, int iBottom, int f, const std::string& sLine, int iIndex,
                       const FsRefNamer& fnNamer, std::vector<T_FSTextRun>& vRuns) {
    vRuns.clear();
    if (f <= 0) f = 16;
    if (iBottom - y < f) return y + f;
    if (sLine.empty() || (sLine[0] != 'M' && sLine[0] != 'D')) return y + f;
    int iCode = sLine.size() > 2 ? sLine[2] - '0' : 0;
    char szLabel[32];
    if (sLine[0] == 'M') std::snprintf(szLabel, sizeof szLabel, "<%2d分線>", iCode * 5);
    else std::snprintf(szLabel, sizeof szLabel, "%s", iCode == 2 ? "< 週線 >" : iCode == 3 ? "< 月線 >" : "< 日線 >");
    vRuns.push_back({x, y, 12, szLabel});
    // The first line starts five font sizes in to leave room for the label; wrapped lines start at
    // x.
    int cx = x + 5 * f;
    int iRight = x + iWidth;
    int iDepth = 0;
    const char* p = sLine.size() > 4 ? sLine.c_str() + 4 : "";
    char szToken[FS_TOKEN_BUFFER];
    while ((p = pFSNextToken(p, szToken)) != nullptr) {
        int iColor;
        // An opening bracket takes its colour before the depth rises, and a closing one after it
        // falls, so a pair matches: 14 outside, 11 for what is between. Adding 4 modulo 5 steps
        // back by one without going negative.
        if (std::strcmp(szToken, "(") == 0) {
            iColor = iFsDepthColor(iDepth);
            iDepth = (iDepth + 1) % 5;
        } else if (std::strcmp(szToken, ")") == 0) {
            iDepth = (iDepth + 4) % 5;
            iColor = iFsDepthColor(iDepth);
        } else if (std::strcmp(szToken, "&") == 0 || std::strcmp(szToken, "|") == 0) {
            iColor = 15;
        } else {
            iColor = iFsDepthColor(iDepth);
        }
        std::string sText;
        // Five characters means a four-letter word and a single digit, which the namer resolves;
        // an index of 100 or more asks for published names. Longer references are translated as
        // ordinary tokens, and a token that cannot be translated ends the layout with the runs so
        // far.
        if (std::strlen(szToken) == 5 && bIsFSFormulaRef(szToken)) {
            bool bForm = std::toupper(static_cast<unsigned char>(szToken[0])) == 'F';
            sText = fnNamer ? fnNamer(bForm, szToken[4] - '0', iIndex >= 100) : std::string();
        } else if (!bTokenToDisplayText(szToken, sText)) {
            break;
        }
        // A byte is half a font size wide, so a double-byte character takes a full one: 4 bytes at
        // size 16 are 32 wide.
        int iTextWidth = static_cast<int>(sText.size()) * f / 2;
        // The second test lets a token wider than the whole line stand at the line's start instead
        // of wrapping again. Wrapping needs room for another full line: with y 0, size 16 and
        // bottom 40 there is one wrap to y 16, and the next one ends the layout.
        if (cx + iTextWidth > iRight && cx > x) {
            if (iBottom - (y + f) < f) break;
            y += f;
            cx = x;
        }
        vRuns.push_back({cx, y, iColor, sText});
        cx += iTextWidth + f / 2;
    }
    return y + f;
}

// Draws with the current font size and returns the y for the next formula line.
int iDrawFormulaText(int x, int y, int iWidth, int iBottom, const std::string& sLine, int iIndex) {
    std::vector<T_FSTextRun> vRuns;
    int iNext = iLayoutFormulaText(x, y, iWidth, iBottom, iGetFontSize(), sLine, iIndex, sFsStoreRefName, vRuns);
    for (const T_FSTextRun& t : vRuns) vTextOut(t.x, t.y, t.sText, static_cast<uint32_t>(t.iColor));
    return iNext;
}

int iFormulaLineCount(int iWidth, const std::string& sLine) {
    if (sLine.empty() || (sLine[0] != 'M' && sLine[0] != 'D')) return 1;
    int f = iGetFontSize();
    // The same fallback as in the layout, since the height is divided by f below.
    if (f <= 0) f = 16;
    std::vector<T_FSTextRun> vRuns;
    // Counting shows no error box: the drawing that follows reports the token.
    C_FsSilentErrors tSilent;
    // The sink is a local object, so the old one has to be put back before this function returns.
    I_FsErrorSink* pOld = pSetFsErrorSink(&tSilent);
    // Starting at y 0 makes the result the line count times f: three lines at size 16 end at 48.
    // Half of INT_MAX as the bottom never limits the wrapping in practice and leaves headroom for
    // the additions.
    int iEnd = iLayoutFormulaText(0, 0, iWidth, INT_MAX / 2, f, sLine, 0, sFsStoreRefName, vRuns);
    pSetFsErrorSink(pOld);
    return iEnd / f;
}
