/*
 * Converts the first-generation formula and condition files of each screen into second-generation
 * sets. bConvertKind drives it: it finds the folders, loads the marker of sources already
 * converted, flags those whose time or size differs, then reads each flagged source, translates
 * its formulas token by token into m_mConverted and has a set built and moved into place.
 * m_iWindow, the name maps and m_mConverted are shared between these steps and belong to one
 * source at a time, so they are renewed before the next. The records written at the end let a
 * later run skip unchanged sources.
 */
#include "formula/FmaConverter.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <unistd.h>

#include "display/MessageBoxes.h"
#include "formula/FmaSetFile.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsKeywords.h"
#include "formula/firstgen/FsParser.h"
#include "formula/firstgen/FsStore.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/Find.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

namespace {

// Limits of the first-generation text: lines read from a user source, arguments of one function,
// and digits of one argument. Five digits keep a value at 99999 or less, so it fits an int32_t.
constexpr int kFcMaxLines = 100;
constexpr int kFcMaxArgs = 5;
constexpr int kFcMaxDigits = 5;

bool bFcDigit(char c) { return c >= '0' && c <= '9'; }

// The item's bars-ago field holds 16 signed bits: a larger offset counts as
// none, as an offset above 65535 does in the written form.
int16_t nFcBarsAgo(int64_t ll) { return ll < 0 || ll > 32767 ? 0 : static_cast<int16_t>(ll); }

void vFcSetText(char* p, size_t n, const std::string& s) {
    // Clearing the whole field first leaves no bytes of an earlier name behind and guarantees the
    // terminating zero, since at most n - 1 bytes are copied.
    std::memset(p, 0, n);
    const size_t u = N_Platform::uBig5CutPos(s, n - 1);
    std::memcpy(p, s.data(), u);
}

void vFcSetName(T_FmaItem& t, const std::string& sName, const char* pszNamespace) {
    vFcSetText(t.szName, sizeof t.szName, sName);
    vFcSetText(t.szNamespace, sizeof t.szNamespace, pszNamespace);
}

// strnlen keeps the read inside the fixed field even when it holds no terminating zero.
std::string sFcText(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The text of a line without its line end, for the traces.
std::string sFcLineText(const std::string& s) {
    // Strips the whole run of line end characters. bReadUserSource also uses the result to decide
    // whether a line is blank.
    size_t n = s.size();
    while (n > 0 && (s[n - 1] == '\n' || s[n - 1] == '\r')) --n;
    return s.substr(0, n);
}

bool bFcReadWhole(const std::string& sPath, std::string& sBytes) {
    return eReadWholeFile(sPath, sBytes) == E_FileRead::kRead;
}

struct T_FcNames {
    const char* pszUserSource;
    const char* pszPublishedSource;
    const char* pszNameMap;
    const char* pszMarker;
    const char* pszLabel;
};

// Any kind other than kFmaConditions gets the formula names. Most methods carry iFlag instead,
// where 1 means formulas and 0 conditions, and translate it before calling this.
const T_FcNames& tFcNames(int iKind) {
    static const T_FcNames kFormulas{"FORMULA.TXT", "FORMMAP.TXT", "formula.map", "O2NForm.dat", "公式"};
    static const T_FcNames kConditions{"CONDITIO.TXT", "CONMAP.TXT", "condit.map", "O2NCond.dat", "條件"};
    return iKind == kFmaConditions ? kConditions : kFormulas;
}

// The argument-selected names: a1 (and a2 or a4) pick the function.
void vFcMapByArguments(T_FmaItem& t, int iIndex) {
    double a[8];
    // Copying the bytes by offset works whatever the alignment of the field inside T_FmaItem.
    std::memcpy(a, reinterpret_cast<const char*>(&t) + offsetof(T_FmaItem, adArgs), sizeof a);
    // A value with a fraction becomes 0, which matches none of the cases below and so selects no
    // name.
    const int a1 = static_cast<int>(a[0]) == a[0] ? static_cast<int>(a[0]) : 0;
    const int a2 = static_cast<int>(a[1]) == a[1] ? static_cast<int>(a[1]) : 0;
    const int a4 = static_cast<int>(a[3]) == a[3] ? static_cast<int>(a[3]) : 0;
    const char* pszName = nullptr;
    const char* pszSpace = "DEFAULT";
    auto pick3 = [&](const char* x, const char* y, const char* z) {
        return a2 == 1 ? x : a2 == 2 ? y : a2 == 3 ? z : nullptr;
    };
    // Most functions chosen here take no arguments, because the old ones only selected the name.
    // Only case 41 has a real argument left.
    int16_t nArgs = 0;
    switch (iIndex) {
        case 36:
        case 37: {
            // Both rows use the same selectors and differ only in the names. Row 36 with arguments
            // 1,2 becomes stk oi_money_s without arguments; a1 from 3 to 6 does not look at a2.
            const bool bCredit = iIndex == 36;
            if (a1 == 1) {
                pszSpace = "stk";
                pszName = a2 == 1   ? (bCredit ? "oi_money_b" : "oi_stock_b")
                          : a2 == 2 ? (bCredit ? "oi_money_s" : "oi_stock_s")
                                    : nullptr;
            } else if (a1 == 2) {
                pszName = a2 == 1   ? (bCredit ? "OI_CR_BUY" : "OI_SR_BUY")
                          : a2 == 2 ? (bCredit ? "OI_CR_SELL" : "OI_SR_SELL")
                                    : nullptr;
            } else if (a1 == 3) {
                pszName = bCredit ? "OI_MADD" : "OI_SADD";
            } else if (a1 == 4) {
                pszName = bCredit ? "OI_MADDR" : "OI_SADDR";
            } else if (a1 == 6) {
                pszName = bCredit ? "OI_MREMR" : "OI_SREMR";
            } else if (a1 == 5) {
                pszSpace = "stk";
                pszName = bCredit ? "oi_money_r" : "oi_stock_r";
            }
            a[0] = a[1] = 0;
            break;
        }
        case 39:
            if (a1 == 1) pszName = "TWF_Invest_R";
            else if (a1 == 4) pszName = "TWF_Hold_R";
            else {
                // Arguments 2 and 3 lead to the stk namespace, 1 and 4 to DEFAULT.
                pszSpace = "stk";
                if (a1 == 2) pszName = "twf_invest_stockno";
                else if (a1 == 3) pszName = "twf_hold_stockno";
            }
            a[0] = 0;
            break;
        case 40:
            pszSpace = "stk";
            pszName = a1 == 1 ? "ghr_vol" : a1 == 2 ? "ghr_rate" : nullptr;
            a[0] = 0;
            break;
        case 41:
            pszSpace = "stk";
            if (a1 == 1 && a4 == 1) pszName = pick3("TOP_BUY_PERCENT", "TOP_BUY_PAPER", "TOP_BUY_RANK");
            else if (a1 == 1 && a4 == 2) pszName = pick3("TOP_SELL_PERCENT", "TOP_SELL_PAPER", "TOP_SELL_RANK");
            else if (a1 == 2) pszName = pick3("TOP_BUY_SELL_PERCENT", "TOP_BUY_SELL_PAPER", "TOP_BUY_SELL_RANK");
            else if (a1 == 3) pszName = pick3("TOP_RESERVE_PERCENT", "TOP_RESERVE_PAPER", "TOP_RESERVE_RANK");
            // The third argument is the one the new function takes; the others were selectors.
            // Arguments 2,3,10,1 become TOP_BUY_SELL_RANK with the single argument 10. a4 matters
            // only when a1 is 1.
            a[0] = a[2];
            a[1] = a[2] = a[3] = 0;
            nArgs = 1;
            break;
        default:
            return;
    }
    // TWF and GHR keep "stk" without a name, as the other rows keep none.
    if (pszName) vFcSetName(t, pszName, pszSpace);
    else if (iIndex == 39 || iIndex == 40) vFcSetName(t, "", "stk");
    else vFcSetName(t, "", "");
    // Written back for unmatched selectors as well. Those items have an empty name by now, which
    // makes bTranslateToken refuse the formula.
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, adArgs), a, sizeof a);
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, nArgs), &nArgs, sizeof nArgs);
}

// A set is built in a folder of its own beside the user's, and its files
// are moved over the user's only when the save and the compile succeeded:
// a failed conversion leaves the user's set, names and group as they were.
// The group goes first: when it cannot take its place, nothing has moved.
constexpr const char* kaszFcSetExtensions[] = {"fma", "dat", "nam"};

std::string sFcBuildPath(const std::string& sPath) {
    // Searched as Big5 because the second byte of a Big5 character can equal a backslash.
    // "C:\U\X.dat" becomes "C:\U\~CONVERT\X.dat", a folder next to the target, so the later move
    // is a plain rename.
    const size_t uSlash = N_Platform::uBig5FindLast(sPath, '\\');
    if (uSlash == std::string::npos) return "~CONVERT\\" + sPath;
    return sPath.substr(0, uSlash) + "\\~CONVERT" + sPath.substr(uSlash);
}

// Runs before a build to remove leftovers and after it to tidy up. Files that are not there are
// ignored, and rmdir removes the folder only when it is empty.
void vFcClearBuild(const std::string& sBuilt) {
    for (const char* pszExt : {"dat", "nam", "txt", "fma"}) {
        std::string s;
        if (bFmaChangeExtension(sBuilt, pszExt, s)) std::remove(N_Platform::sNativePath(s).c_str());
    }
    const size_t uSlash = N_Platform::uBig5FindLast(sBuilt, '\\');
    if (uSlash != std::string::npos) ::rmdir(N_Platform::sNativePath(sBuilt.substr(0, uSlash)).c_str());
}

std::string sFmaChangedPath(const std::string& sPath, const char* pszExt) {
    std::string s;
    return bFmaChangeExtension(sPath, pszExt, s) ? s : std::string();
}

bool bFcMoveBuilt(const std::string& sBuilt, const std::string& sPath) {
    for (const char* pszExt : kaszFcSetExtensions) {
        std::string sFrom, sTo;
        if (!bFmaChangeExtension(sBuilt, pszExt, sFrom) || !bFmaChangeExtension(sPath, pszExt, sTo)) return false;
        // A file the build did not produce is passed over, so the user's file with that extension
        // stays.
        if (!N_Platform::bPathExists(sFrom)) continue;
        if (std::rename(N_Platform::sNativePath(sFrom).c_str(), N_Platform::sNativePath(sTo).c_str()) != 0) return false;
    }
    return true;
}

// A formula of more items than a reference can point at fails alone.
bool bAddItemOrFail(T_ConvertedFormula& rFormula, const T_FmaItem& t) {
    if (rFormula.bAddItem(t)) return true;
    vShowFsError("公式太長");
    return false;
}

}  // namespace

// Reads digits with at most one point and stops at anything else, so a sign or a second point ends
// the number and null gives 0. "12.5" collects 125 with one decimal and is then divided by 10
// once.
float fParseNumber(const char* pszText) {
    if (!pszText) return 0.0f;
    float f = 0.0f;
    int iDecimals = 0;
    bool bPoint = false;
    for (const char* p = pszText; *p; ++p) {
        if (bFcDigit(*p)) {
            f = f * 10.0f + static_cast<float>(*p - '0');
            if (bPoint) ++iDecimals;
        } else if (*p == '.' && !bPoint) {
            bPoint = true;
        } else {
            break;
        }
    }
    for (int i = 0; i < iDecimals; ++i) f /= 10.0f;
    return f;
}

// Rows 0 to 4 keep their name in namespace stk and rows 5 to 48 in DEFAULT, apart from the special
// rows. Those lie inside 5 to 48, so they have to be tested before the general range. Any other
// index leaves the item untouched.
void vMapKeyword(T_FmaItem& rItem, const char* pszKeyword, int iIndex) {
    const std::string sAsWritten = pszKeyword ? pszKeyword : "";
    if (iIndex >= 0 && iIndex <= 4) {
        vFcSetName(rItem, sAsWritten, "stk");
    } else if (iIndex == 12) {
        vFcSetName(rItem, sAsWritten, "DEFAULT");
        double a[8];
        std::memcpy(a, reinterpret_cast<const char*>(&rItem) + offsetof(T_FmaItem, adArgs), sizeof a);
        // Row 12 keeps only its first argument, whatever else was written.
        a[1] = a[2] = 0;
        const int16_t n = 1;
        std::memcpy(reinterpret_cast<char*>(&rItem) + offsetof(T_FmaItem, adArgs), a, sizeof a);
        std::memcpy(reinterpret_cast<char*>(&rItem) + offsetof(T_FmaItem, nArgs), &n, sizeof n);
    } else if (iIndex == 20) {
        vFcSetName(rItem, "DI_plus", "DEFAULT");
    } else if (iIndex == 21) {
        vFcSetName(rItem, "DI_minus", "DEFAULT");
    } else if (iIndex == 27) {
        vFcSetName(rItem, "SAR_plus", "DEFAULT");
    } else if (iIndex == 28) {
        vFcSetName(rItem, "SAR_minus", "DEFAULT");
    } else if (iIndex == 42) {
        vFcSetName(rItem, "basic_pe", "stk");
    } else if (iIndex == 36 || iIndex == 37 || (iIndex >= 39 && iIndex <= 41)) {
        vFcMapByArguments(rItem, iIndex);
    } else if (iIndex >= 5 && iIndex <= 48) {
        vFcSetName(rItem, sAsWritten, "DEFAULT");
    }
}

C_FmaConverter::C_FmaConverter()
    : m_fErrorBox([](const std::string& s) { vShowErrorMessage(0, s, 2.0f); }),
      m_fTrace([](const std::string& s) { iBugOut(0, "%s", s.c_str()); }) {
    // The keyword table has to exist before bTranslateToken looks up its first word.
    vBuildFSKeywordTable();
}

C_FmaConverter::~C_FmaConverter() = default;

void C_FmaConverter::vTrace(const char* pszFormat, ...) {
    char sz[1024];
    va_list args;
    va_start(args, pszFormat);
    // Longer text is cut to 1023 bytes, which can happen because whole source lines are traced.
    std::vsnprintf(sz, sizeof sz, pszFormat, args);
    va_end(args);
    if (m_fTrace) m_fTrace(sz);
}

void C_FmaConverter::vReleaseMaps() {
    // The converter only reads the name files: they stay as the user keeps them.
    m_pNames.reset();
    // bConvertFormula names a formula from whichever map is held, preferring m_pNames, so both are
    // dropped before another source is read.
    m_pPublished.reset();
}

// m_sBase holds the first-generation sources and m_sUser the sets and the marker. Every path below
// is built from these two, so this has to run first.
void C_FmaConverter::vFindFolders() {
    const T_FmaFolders t = tFmaFindFolders(sTaskFile(""));
    m_sBase = t.sBase;
    m_sUser = t.sUser;
}

std::string C_FmaConverter::sMarkerPath(int iFlag) const {
    return m_sUser + "\\" + tFcNames(iFlag == 1 ? kFmaFormulas : kFmaConditions).pszMarker;
}

bool C_FmaConverter::bLoadMarker(int iFlag) {
    std::string s;
    // With no marker the record maps stay empty, and vCheckSources then flags every source it
    // finds.
    if (!bFcReadWhole(sMarkerPath(iFlag), s)) return false;
    if (!bFmaParseMarker(s, m_mUserRecords, m_mPublishedRecords)) {
        vTrace("舊轉新: %s 無法讀取, 全部視為已變動", sMarkerPath(iFlag).c_str());
        return false;
    }
    return true;
}

bool C_FmaConverter::bSaveMarker(int iFlag) {
    const std::string sPath = sMarkerPath(iFlag);
    // Through a temporary file: a failed write leaves the old marker whole.
    if (!bMakeFolderPath(sPath) ||
        !bWriteFileAtomic(N_Platform::sNativePath(sPath), sFmaMarkerBytes(m_mUserRecords, m_mPublishedRecords))) {
        vTrace("舊轉新: %s 無法寫入", sPath.c_str());
        return false;
    }
    return true;
}

// Flags a source by replacing its record with one whose iChanged is 1. It has to run after the
// marker is loaded, because it compares against those records.
void C_FmaConverter::vCheckSources(int iFlag) {
    const T_FcNames& n = tFcNames(iFlag == 1 ? kFmaFormulas : kFmaConditions);
    const int iWindows = rFolderEnvironment().iScreenCount();
    // Screen 1 is checked even when the count is 0.
    const int iLast = iWindows < 2 ? 1 : iWindows;
    for (int d = 1; d <= iLast; ++d) {
        const std::pair<const char*, T_FmaRecordMap*> aSources[2] = {{n.pszUserSource, &m_mUserRecords},
                                                                     {n.pszPublishedSource, &m_mPublishedRecords}};
        for (const auto& [pszFile, pMap] : aSources) {
            int32_t iTime = 0, iSize = 0;
            // A source that is not there keeps whatever record the marker gave it, or none.
            if (!bFmaSourceStat(sFmaWindowFile(m_sBase, d, pszFile), iTime, iSize)) continue;
            auto it = pMap->find(d);
            // A record that still matches the file is kept as it is, including its iChanged.
            if (it != pMap->end() && bFmaRecordCurrent(it->second, iTime, iSize)) continue;
            (*pMap)[d] = T_FmaSourceRecord{d, 1, iTime, iSize};
        }
    }
}

bool C_FmaConverter::bReadUserSource(int iFlag) {
    const T_FcNames& n = tFcNames(iFlag == 1 ? kFmaFormulas : kFmaConditions);
    vReleaseMaps();
    std::memset(m_acHeader, 0, sizeof m_acHeader);
    std::string s;
    // Leaves before the name map is made; bConvertKind reports the unread source and keeps the
    // existing set.
    if (!bFcReadWhole(sFmaWindowFile(m_sBase, m_iWindow, n.pszUserSource), s)) return false;
    m_pNames = std::make_unique<C_FS_NameMap>(sFmaWindowFile(m_sBase, m_iWindow, n.pszNameMap), iFlag);
    m_pNames->vLoad();
    // Lines are read whole, however long: a long line is one formula.
    size_t p = 0;
    for (int iLine = 1; iLine <= kFcMaxLines && p < s.size(); ++iLine) {
        size_t e = s.find('\n', p);
        // A last line without a line break ends at the end of the text; the others keep their
        // break.
        e = e == std::string::npos ? s.size() : e + 1;
        std::string sLine = s.substr(p, e - p);
        p = e;
        const std::string sText = sFcLineText(sLine);
        if (!sText.empty()) m_mUserLines[iLine] = std::move(sLine);
    }
    return true;
}

bool C_FmaConverter::bReadPublishedSource(int iFlag) {
    const T_FcNames& n = tFcNames(iFlag == 1 ? kFmaFormulas : kFmaConditions);
    std::memset(m_acHeader, 0, sizeof m_acHeader);
    // The header names the screen and is handed to bSavePublished later, so it has to be set
    // before bSavePublishedSet runs. Size 33 leaves 32 bytes of text and the terminating zero.
    std::snprintf(m_acHeader, 33, "發行%d", m_iWindow);
    const std::string sPath = sFmaWindowFile(m_sBase, m_iWindow, n.pszPublishedSource);
    // Opened only to learn whether the source can be read; the map loads it by path.
    FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    std::fclose(f);
    vReleaseMaps();
    m_pPublished = std::make_unique<C_FS_PublishedMap>(sPath, iFlag);
    m_pPublished->bLoad();
    // Published entries are numbered 101-200 as the store writes them (1-100
    // from older files); other numbers are ignored.
    for (const T_FSPublishedEntry& e : m_pPublished->vEntries()) {
        if (e.iNumber < 1 || e.iNumber > 200 || !e.bHasText) continue;
        std::string sText;
        m_pPublished->bGetText(e.iNumber, sText);
        // emplace keeps the first text when a number occurs twice.
        m_mPublishedEntries.emplace(e.iNumber, sText);
    }
    return true;
}

bool C_FmaConverter::bTranslateFormulaRef(T_FmaItem& rItem, const char* pszToken) {
    // False here means only that the token is no reference; bTranslateToken then goes on to the
    // other forms.
    if (!pszToken || !bIsFSFormulaRef(pszToken)) return false;
    const char* p = pszToken;
    int64_t llBars = 0;
    bool bHasPrefix = false;
    while (bFcDigit(*p)) {
        // Adding stops once the value is past 65535, so a long row of digits cannot overflow, yet
        // all of them are still consumed.
        if (llBars <= 65535) llBars = llBars * 10 + (*p - '0');
        ++p;
        bHasPrefix = true;
    }
    if (bHasPrefix) ++p;  // the "#"
    // "3#COND12" points to _12 in this screen's condition set with an offset of 3. The word is
    // compared in any letter case, and everything other than COND counts as a formula.
    const bool bCondition = strncasecmp(p, "COND", 4) == 0;
    p += 4;
    const int iNumber = std::atoi(p);
    rItem = T_FmaItem{};
    const std::string sGroup = sFmaUserSetName(bCondition ? kFmaConditions : kFmaFormulas, m_iWindow);
    vFcSetName(rItem, "_" + std::to_string(iNumber), sGroup.c_str());
    const int16_t nBars = llBars > 65535 ? 0 : nFcBarsAgo(llBars);
    std::memcpy(reinterpret_cast<char*>(&rItem) + offsetof(T_FmaItem, nBarsAgo), &nBars, sizeof nBars);
    return true;
}

// Tries the forms in a fixed order: operator, formula reference, number, then a keyword with its
// offset and arguments. References have to come before the keyword part, which would take their
// "3#" as an offset and then look up the rest as a keyword.
bool C_FmaConverter::bTranslateToken(T_ConvertedFormula& rFormula, const char* pszToken) {
    if (!pszToken || !*pszToken) return false;
    if (bIsFSOperator(pszToken)) {
        const std::string s = pszToken;
        // The one-character "&", "|" and "=" become "&&", "||" and "=="; other operators keep up
        // to three characters.
        rFormula.vAddOperator(s == "&" ? "&&" : s == "|" ? "||" : s == "=" ? "==" : s.substr(0, 3));
        return true;
    }
    T_FmaItem t;
    if (bTranslateFormulaRef(t, pszToken)) return bAddItemOrFail(rFormula, t);
    if (bFSIsNumberText(pszToken)) {
        rFormula.vAddNumber(static_cast<double>(fParseNumber(pszToken)));
        return true;
    }
    const char* p = pszToken;
    int64_t llBars = 0;
    int32_t alArgs[kFcMaxArgs] = {};
    int iArgs = 0;
    // One pass reads a list of values and a "#" starts another. For "3#5,20NAME" the first pass
    // sets the offset to 3, the second collects the arguments 5 and 20, and p is left at NAME.
    while (bFcDigit(*p)) {
        iArgs = 0;
        bool bRestart = false;
        while (bFcDigit(*p)) {
            int32_t lValue = 0;
            for (int i = 0; i < kFcMaxDigits && bFcDigit(*p); ++i) lValue = lValue * 10 + (*p++ - '0');
            // Zero is refused as an argument and also as an offset, so "0#" fails.
            if (lValue <= 0) {
                vShowFsError("參數必須大於零");
                return false;
            }
            alArgs[iArgs++] = lValue;
            // The comma after the fifth argument is not consumed, so it stays in front of the
            // keyword and becomes part of the lookup.
            if (*p == ',' && iArgs < kFcMaxArgs) {
                ++p;
                continue;
            }
            if (*p == '.') {
                vShowFsError("參數不能有小數點");
                return false;
            }
            if (*p == '#') {
                // Only a single value can be an offset: "5,3#" does not say what the 5 belongs to.
                if (iArgs > 1) {
                    vShowFsError("語意不明");
                    return false;
                }
                // Offsets add up, so "2#3#" counts 5 bars.
                llBars += lValue;
                iArgs = 0;
                ++p;
                bRestart = true;
            }
            break;
        }
        if (!bRestart) break;
        // A plain number after the offset is stored without it. Tested before the next pass, which
        // would refuse "12.5" as an argument with a decimal point.
        if (bFSIsNumberText(p)) {
            rFormula.vAddNumber(static_cast<double>(fParseNumber(p)));
            return true;
        }
    }
    const int iRow = iFindFSKeyword(p);
    if (iRow < 0 || iRow >= FS_INDICATOR_ROWS) {
        vShowFsError(sFsMessage("無法解釋 ", p));
        return false;
    }
    int iRequired = iFSRequiredParams(iFsKeywordArgGroup(iRow));
    // A negative requirement is read as at least one argument. Only too few arguments fail; extra
    // ones pass this test.
    if (iRequired < 0) iRequired = 1;
    if (iRequired > iArgs) {
        vShowFsError(sFsMessage(p, " 參數個數不對"));
        return false;
    }
    t = T_FmaItem{};
    double ad[8] = {};
    for (int i = 0; i < iArgs; ++i) ad[i] = alArgs[i];
    const int16_t nArgs = static_cast<int16_t>(iArgs);
    // Arguments and their count must be in the item before vMapKeyword runs, because some rows
    // choose the function by them and then rewrite both.
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, adArgs), ad, sizeof ad);
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, nArgs), &nArgs, sizeof nArgs);
    const int16_t nBars = nFcBarsAgo(llBars);
    std::memcpy(reinterpret_cast<char*>(&t) + offsetof(T_FmaItem, nBarsAgo), &nBars, sizeof nBars);
    if (iRow <= 48) vMapKeyword(t, p, iRow);
    // An item without a function name (rows 49-51 have no second-generation
    // name yet, argument values outside the tables select none) would fail
    // the whole set when it is compiled: it fails this formula alone.
    if (sFcText(t.szName, sizeof t.szName).empty()) {
        vShowFsError(sFsMessage("無法解釋 ", p));
        return false;
    }
    return bAddItemOrFail(rFormula, t);
}

// The first four characters of the text hold the period and the expression starts at the fifth.
// The formula joins m_mConverted only when all its tokens translate, so a failed one leaves no
// partial entry.
bool C_FmaConverter::bConvertFormula(int iFlag, int iNumber, const std::string& sText) {
    std::string sName;
    if (m_pNames) sName = m_pNames->szPaddedName(iNumber);
    else if (m_pPublished) sName = m_pPublished->szName(iNumber);
    else sName = (iFlag == 1 ? "公式" : "條件") + std::to_string(iNumber);
    T_ConvertedFormula f;
    f.iNumber = f.iKey = iNumber;
    f.vSetName(sName);
    const char c0 = sText.size() > 0 ? sText[0] : '\0';
    const char c2 = sText.size() > 2 ? sText[2] : '\0';
    if (c0 == 'M') {
        f.iPeriodKind = 1;
        // With M first, the third character times 5 is the count: "M 3 " gives kind 1 and count
        // 15. Anything but a digit there gives 0.
        f.iPeriodCount = bFcDigit(c2) ? (c2 - '0') * 5 : 0;
    } else {
        // Without M the third character picks the kind, "2" giving 3, "3" giving 4 and anything
        // else 2, always with count 1.
        f.iPeriodKind = c2 == '2' ? 3 : c2 == '3' ? 4 : 2;
        f.iPeriodCount = 1;
    }
    // A text of four characters or fewer has no expression; it converts to a formula without
    // tokens rather than failing.
    const char* p = sText.size() > 4 ? sText.c_str() + 4 : "";
    char szToken[FS_TOKEN_BUFFER];
    while ((p = pFSNextToken(p, szToken)) != nullptr && szToken[0]) {
        if (!bTranslateToken(f, szToken)) return false;
    }
    m_mConverted.emplace(iNumber, std::move(f));
    return true;
}

// Builds the set in the side folder and moves it over the user's set only after bSave succeeded.
// Every way out clears the side folder and sets iOutcome, which bConvertKind uses when it decides
// about the marker.
bool C_FmaConverter::bSaveUserSet(int iKind, const std::string& sPath, int& iOutcome) {
    // Added before the attempt, so the list also holds paths whose save failed.
    m_vSaved.push_back(sPath);
    const std::string sBuilt = sFcBuildPath(sPath);
    vFcClearBuild(sBuilt);
    C_FmaSetFile set;
    if (!bMakeFolderPath(sBuilt) || !set.bOpen(iKind, sBuilt)) {
        vFcClearBuild(sBuilt);
        iOutcome = 0;
        return false;
    }
    set.vReplaceFormulas(m_mConverted);
    if (set.bSave() && bFcMoveBuilt(sBuilt, sPath)) {
        vFcClearBuild(sBuilt);
        iOutcome = 1;
        return true;
    }
    char sz[128];
    std::snprintf(sz, sizeof sz,
                  iKind == kFmaConditions ? "螢幕%d條件舊轉新失敗, 請檢查條件是否有誤!"
                                          : "螢幕%d公式舊轉新失敗, 請檢查公式是否有誤!",
                  m_iWindow);
    if (m_fErrorBox) m_fErrorBox(sz);
    vFcClearBuild(sBuilt);
    iOutcome = 0;
    return false;
}

// Works like bSaveUserSet, but opens the set as a published one and saves it with the header that
// bReadPublishedSource prepared.
bool C_FmaConverter::bSavePublishedSet(int iKind, const std::string& sPath, int& iOutcome) {
    m_vSaved.push_back(sPath);
    const std::string sBuilt = sFcBuildPath(sPath);
    vFcClearBuild(sBuilt);
    C_FmaSetFile set;
    if (!bMakeFolderPath(sBuilt) || !set.bOpen(iKind, sBuilt, sBuilt, true)) {
        vFcClearBuild(sBuilt);
        iOutcome = 0;
        return false;
    }
    set.vReplaceFormulas(m_mConverted);
    if (set.bSavePublished(m_acHeader) && bFcMoveBuilt(sBuilt, sPath)) {
        vFcClearBuild(sBuilt);
        iOutcome = 1;
        return true;
    }
    char sz[128];
    std::snprintf(sz, sizeof sz,
                  iKind == kFmaConditions ? "螢幕%d發行條件舊轉新失敗, 請檢查條件是否有誤!"
                                          : "螢幕%d發行公式舊轉新失敗, 請檢查公式是否有誤!",
                  m_iWindow);
    if (m_fErrorBox) m_fErrorBox(sz);
    vFcClearBuild(sBuilt);
    iOutcome = 0;
    return false;
}

bool C_FmaConverter::bAnyFormulaConverted() const {
    // A line too short for an expression converts to a formula without
    // tokens, which the set does not store.
    for (const auto& [iNumber, f] : m_mConverted)
        if (!f.vTokens.empty()) return true;
    return false;
}

void C_FmaConverter::vRefuseSource(const std::string& sSource, const std::vector<int>& vFailed, const char* pszLabel) {
    const int iFailed = static_cast<int>(vFailed.size());
    // An empty vFailed means that no formula failed but none held an expression either, which gets
    // its own wording.
    const std::string sWhy = iFailed > 0 ? "有" + std::to_string(iFailed) + "條轉換失敗" : std::string("沒有一條可轉換");
    std::string sNames;
    for (int i : vFailed) sNames += (sNames.empty() ? "" : ",") + std::string(pszLabel) + std::to_string(i);
    // An empty result leaves the part about the copy out of the trace.
    const std::string sCopy = sKeepDamagedCopy(sSource, sWhy);
    vTrace("螢幕%d的%s%s, 原有公式不變%s%s", m_iWindow, sSource.c_str(), sWhy.c_str(), sCopy.empty() ? "" : ", 原檔存成",
           sCopy.c_str());
    if (m_fErrorBox)
        m_fErrorBox(sDamagedFileName(sSource) + " 轉換失敗" + (sNames.empty() ? "" : " (" + sNames + ")") +
                    ", 原有公式不變");
}

bool C_FmaConverter::bConvertKind(int iKind, int iForce) {
    // One converter handles both kinds in turn, so the records of the previous kind have to go
    // first.
    m_mUserRecords.clear();
    m_mPublishedRecords.clear();
    vFindFolders();
    const int iFlag = iKind == kFmaConditions ? 0 : 1;
    const T_FcNames& n = tFcNames(iKind);
    // A forced run skips the marker. The records stay empty, so every source found counts as
    // changed.
    if (!iForce) bLoadMarker(iFlag);
    vCheckSources(iFlag);
    const int iWindows = rFolderEnvironment().iScreenCount();
    const int iLast = iWindows < 2 ? 1 : iWindows;
    int iUserOutcome = 1, iPublishedOutcome = 1;
    for (int d = 1; d <= iLast; ++d) {
        m_iWindow = d;
        m_mUserLines.clear();
        m_mPublishedEntries.clear();
        iUserOutcome = iPublishedOutcome = 1;

        auto itUser = m_mUserRecords.find(d);
        // No record means that no source was found for this screen, which is traced like an
        // unchanged one.
        if (itUser == m_mUserRecords.end() || itUser->second.iChanged != 1) {
            vTrace("螢幕%d的舊%s檔未變動,不轉換!!", d, n.pszLabel);
        } else {
            // A source there that cannot be read converts nothing and replaces nothing.
            const bool bSourceRead = bReadUserSource(iFlag);
            m_mConverted.clear();
            std::vector<int> vFailed;
            for (const auto& [iLine, sLine] : m_mUserLines) {
                vTrace("第[%d]條 = [%s]", iLine, sFcLineText(sLine).c_str());
                if (!bConvertFormula(iFlag, iLine, sLine)) {
                    vTrace("螢幕%d的舊%s檔中%s%d轉換失敗,請檢查是否編輯錯誤!", d, n.pszLabel, n.pszLabel, iLine);
                    vFailed.push_back(iLine);
                }
            }
            const std::string sPath = m_sUser + "\\" + sFmaUserSetName(iKind, d) + ".dat";
            // The user's set is replaced only when every formula converted:
            // a source of which one fails replaces nothing, the set stays,
            // and the source is kept as it was. Without a set yet, what
            // converted is the set (nothing is lost), unless nothing did.
            const bool bOldSet = lFileLength(sPath) > 0;
            // Tested first: an unread source has no lines and no failures, and beside an existing
            // set it would otherwise be refused as holding nothing to convert.
            if (!bSourceRead) {
                vTrace("螢幕%d的%s讀不到, 原有公式不變", d, sFmaWindowFile(m_sBase, d, n.pszUserSource).c_str());
                if (m_fErrorBox)
                    m_fErrorBox(sUnreadFileMessage(n.pszUserSource, E_FileRead::kNotReadable));
                iUserOutcome = 0;
            } else if ((!vFailed.empty() && bOldSet) || (!bAnyFormulaConverted() && (!vFailed.empty() || bOldSet))) {
                vRefuseSource(sFmaWindowFile(m_sBase, d, n.pszUserSource), vFailed, n.pszLabel);
                iUserOutcome = 0;
            } else if (bSaveUserSet(iKind, sPath, iUserOutcome)) {
                // Cleared only after the new files have been moved into place.
                m_mUserRecords[d].iChanged = 0;
            } else {
                vTrace("螢幕%d的%s檔轉換FMA失敗!!", d, n.pszLabel);
                // The set stays as it was; the source that did not build is kept as it is.
                sKeepDamagedCopy(sFmaWindowFile(m_sBase, d, n.pszUserSource), "轉換FMA失敗");
            }
        }

        auto itPublished = m_mPublishedRecords.find(d);
        if (itPublished == m_mPublishedRecords.end() || itPublished->second.iChanged != 1) {
            vTrace("螢幕%d的舊發行%s檔未變動,不轉換!!", d, n.pszLabel);
        } else {
            bReadPublishedSource(iFlag);
            // The converted formulas of the user source must not end up in the published set.
            m_mConverted.clear();
            std::vector<int> vFailed;
            for (const auto& [iEntry, sText] : m_mPublishedEntries) {
                vTrace("第[%d]條 = [%s]", iEntry, sText.c_str());
                if (!bConvertFormula(iFlag, iEntry, sText)) {
                    vTrace("螢幕%d的舊發行%s檔中%s%d轉換失敗,請檢查是否編輯錯誤!", d, n.pszLabel, n.pszLabel,
                           iEntry);
                    vFailed.push_back(iEntry);
                }
            }
            const std::string sPath = m_sUser + "\\" + sFmaPublishedSetName(iKind, d) + ".dat";
            // An existing published set is recognised by its fma file, a user set by its dat file.
            const bool bOldSet = lFileLength(sFmaChangedPath(sPath, "fma")) > 0;
            if ((!vFailed.empty() && bOldSet) || (!bAnyFormulaConverted() && (!vFailed.empty() || bOldSet))) {
                vRefuseSource(sFmaWindowFile(m_sBase, d, n.pszPublishedSource), vFailed, n.pszLabel);
                iPublishedOutcome = 0;
            } else if (bSavePublishedSet(iKind, sPath, iPublishedOutcome)) {
                m_mPublishedRecords[d].iChanged = 0;
            } else {
                vTrace("螢幕%d的發行%s檔轉換FMA失敗", d, n.pszLabel);
            }
        }
    }
    vReleaseMaps();
    // A data root without first-generation sources gets no marker: there is
    // nothing to remember.
    if (iUserOutcome == 1 && iPublishedOutcome == 1 && (!m_mUserRecords.empty() || !m_mPublishedRecords.empty()))
        bSaveMarker(iFlag);
    // True whatever became of the single sources; failures show in the traces, the error boxes and
    // the records.
    return true;
}

bool bConvertAll(int iForce, std::vector<std::string>* pvSaved) {
    // The same converter serves both kinds, so vSaved() collects the paths of both. pvSaved may be
    // null when the caller does not need them.
    C_FmaConverter c;
    c.bConvertKind(kFmaFormulas, iForce);
    c.bConvertKind(kFmaConditions, iForce);
    if (pvSaved) *pvSaved = c.vSaved();
    return true;
}
