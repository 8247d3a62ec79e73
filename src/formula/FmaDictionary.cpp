/*
 * Finds the display words for a converted formula's tokens and lays the formula out as one row of
 * coloured cells. A C_FmaDictionary starts with the built-in words and the Default group, and
 * reads the other group files when a name is first missing from that vocabulary.
 * bTranslateForDisplay must run first: it turns the tokens into records and has the dictionary
 * fill in their texts. bBuildDisplayRow then takes the same formula and records, with
 * bDescribeCall composing the text of calls that carry periods, bars ago or arguments. Texts are
 * limited in bytes, not characters, so long ones lose their end.
 */
#include "formula/FmaDictionary.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "formula/ConvertedFormula.h"
#include "formula/FmaFolders.h"
#include "formula/FmaGroup.h"
#include "foundation/AppFolders.h"
#include "foundation/FolderUtil.h"
#include "platform/Big5.h"

namespace {

std::string sDictCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

// Appends while the whole stays within uMax bytes, never splitting a character.
void vDictAppend(std::string& sOut, const std::string& s, size_t uMax) {
    // This guard keeps the unsigned subtraction below from wrapping to a huge limit once the text
    // is full.
    if (sOut.size() >= uMax) return;
    sOut += sDictCut(s, uMax - sOut.size());
}

bool bDictStarts(const std::string& s, const char* p) { return s.compare(0, std::strlen(p), p) == 0; }

struct T_DictBuiltIn {
    const char* pszName;
    const char* pszText;
};
constexpr T_DictBuiltIn kDictStk[] = {
    {"C", "收"}, {"O", "開"}, {"H", "高"}, {"L", "低"}, {"V", "量"},
    {"basic_pe", "本益比"}, {"ghr_vol", "集保庫存"}, {"ghr_rate", "庫存比率"},
    {"oi_money_b", "融資量買"}, {"oi_money_s", "融資量賣"}, {"oi_money_r", "資餘量"},
    {"oi_stock_b", "融券量買"}, {"oi_stock_s", "融券量賣"}, {"oi_stock_r", "券餘量"},
    {"TOP_BUY_PERCENT", "券商買進比例"}, {"TOP_BUY_PAPER", "券商買進張數"}, {"TOP_BUY_RANK", "券商買進名次"},
    {"TOP_SELL_PERCENT", "券商賣出比例"}, {"TOP_SELL_PAPER", "券商賣出張數"}, {"TOP_SELL_RANK", "券商賣出名次"},
    {"TOP_BUY_SELL_PERCENT", "券商買賣超比例"}, {"TOP_BUY_SELL_PAPER", "券商買賣超張數"},
    {"TOP_BUY_SELL_RANK", "券商買賣超名次"}, {"TOP_RESERVE_PERCENT", "券商庫存量比例"},
    {"TOP_RESERVE_PAPER", "券商庫存量張數"}, {"TOP_RESERVE_RANK", "券商庫存量名次"},
    {"twf_invest_stockno", "外資上可投資張數"}, {"twf_hold_stockno", "外資持有張數"},
};
// Operators and punctuation. These words get no group name, unlike the series above, which the
// constructor files under "stk".
constexpr T_DictBuiltIn kDictWords[] = {
    {"[", "公式"}, {"]", "條件"}, {"==", "等於"}, {"#", "日前"}, {"&&", "且"}, {"||", "或"},
    {"?", "成立，取"}, {":", "否則，取"}, {";", "結束設定"},
    {">=", ">="}, {"<=", "<="}, {">", ">"}, {"<", "<"}, {"+", "+"}, {"-", "-"},
    {"*", "*"}, {"/", "/"}, {"(", "("}, {")", ")"}, {",", ","},
};
// A row added to or removed from either table needs kBuiltInWords changed with it, or the build
// stops here.
static_assert(std::size(kDictStk) + std::size(kDictWords) == C_FmaDictionary::kBuiltInWords);

// The name has an extension "FMA" after its first point (ASCII case ignored)
// and is not a user set's group.
bool bDictIsGroupFileName(const std::string& sName) {
    // The extension runs from the first point, so "a.FMA" passes but "a.b.FMA" does not: its
    // extension reads as "b.FMA".
    const size_t p = sName.find('.');
    if (p == std::string::npos) return false;
    if (strncasecmp(sName.c_str(), "_KIVFo", 6) == 0 || strncasecmp(sName.c_str(), "_KIVCo", 6) == 0) return false;
    return strcasecmp(sName.c_str() + p + 1, "FMA") == 0;
}

}  // namespace

namespace {

// A pure ASCII name in lower case, any other byte for byte: ordering the
// folded names is a strict order whatever the names hold.
std::string sDictFold(const std::string& s) {
    // In Big5 the second byte of a character can have the value of an ASCII letter, so folding
    // byte by byte would change the character. One high byte therefore leaves the whole name as it
    // is, and its ASCII letters stay case-sensitive.
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return s;
    std::string t = s;
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

}  // namespace

// Names that differ just in ASCII case, such as "MA" and "ma", are equivalent under this order, so
// a map using it holds one entry for both.
bool T_FmaNameLess::operator()(const std::string& a, const std::string& b) const {
    return sDictFold(a) < sDictFold(b);
}

C_FmaDictionary::C_FmaDictionary() : m_pGroup(std::make_unique<CFmaGroup>()) {
    for (const T_DictBuiltIn& w : kDictStk) {
        T_FmaWord t;
        t.sText = w.pszText;
        t.sGroup = "stk";
        m_mVocabulary[w.pszName] = t;
    }
    for (const T_DictBuiltIn& w : kDictWords) {
        T_FmaWord t;
        t.sText = w.pszText;
        m_mVocabulary[w.pszName] = t;
    }
    char sz[64];
    std::snprintf(sz, sizeof sz, "%s\\%s.FMA", "FORMULA", "Default");
    // Registering with 0 puts these formulas into the vocabulary itself, after the built-in words,
    // so a formula of the same name replaces the built-in one. The result is ignored: if the file
    // does not load, the built-in words remain.
    bLoadGroup(sz, 0, "Default");
    m_sUserFolder = sDictCut(sUserFmaFolder(), 49);
}

C_FmaDictionary::~C_FmaDictionary() = default;

// Loads one group file. With iRegister 0 its words join the vocabulary; with 1 they are collected
// in m_mCurrent and then stored as a group under sName up to its first point, replacing an earlier
// group of that key. A failed load returns false and leaves the vocabulary and the stored groups
// untouched, but m_mCurrent is already empty.
bool C_FmaDictionary::bLoadGroup(const std::string& sPath, int iRegister, const std::string& sName) {
    m_mCurrent.clear();
    if (!m_pGroup->bLoadFile(sPath)) return false;
    const std::string sKey = sName.substr(0, sName.find('.'));
    if (!sName.empty()) {
        TFmaGroupHeader h;
        if (m_pGroup->bGetHeader(h)) m_mHeaderNames[sKey] = std::string(h.szName, strnlen(h.szName, sizeof h.szName));
    }
    std::vector<CFmaGroup::TListed> v;
    m_pGroup->bListPublicFormulas(v);
    for (const CFmaGroup::TListed& f : v) {
        // The header fields have a fixed width, and strnlen stops at their end when a name fills
        // the field without a terminator.
        const std::string sFormula(f.tHeader.szName, strnlen(f.tHeader.szName, sizeof f.tHeader.szName));
        const std::string sPet(f.tHeader.szPetName, strnlen(f.tHeader.szPetName, sizeof f.tHeader.szPetName));
        T_FmaWord w;
        // The pet name is shown when there is one, otherwise the formula's own name.
        w.sText = sDictCut(sPet.empty() ? sFormula : sPet, 32);
        w.sGroup = sKey;
        // T_FmaWord has room for eight arguments, so a larger count is held at 8. All eight
        // defaults are copied whatever the count.
        w.nArgs = static_cast<int16_t>(f.tHeader.cMaxParam > 8 ? 8 : f.tHeader.cMaxParam);
        for (int i = 0; i < 8; ++i) w.adArgs[i] = f.tHeader.adDefaults[i];
        w.sComment = sDictCut(f.sComment, 128);
        (iRegister == 0 ? m_mVocabulary : m_mCurrent)[sFormula] = w;
    }
    if (iRegister == 1) m_mGroups[sKey] = m_mCurrent;
    return true;
}

void C_FmaDictionary::vScanFolder(const std::string& sFolder) {
    C_FindFile f;
    std::vector<std::string> vNames;
    for (bool b = f.bFindFirst(sFolder + "\\*"); b; b = f.bFindNext()) {
        const std::string& s = f.sFileName();
        if (s == "." || s == ".." || f.bIsFolder() || !bDictIsGroupFileName(s)) continue;
        vNames.push_back(s);
    }
    // Loading starts after the folder walk has ended. The lower-cased file name becomes the group
    // key, so "Abc.FMA" is stored as "abc".
    for (const std::string& s : vNames) bLoadGroup(sFolder + "\\" + s, 1, N_Platform::sBig5Lower(s));
}

// Load order decides which group wins, since a later load replaces an earlier one of the same key:
// the published sets of each screen, then the user folder, then "FORMULA". Load failures are
// ignored, so an absent set is simply skipped.
void C_FmaDictionary::vLoadAllGroups() {
    const int n = rFolderEnvironment().iScreenCount();
    for (int d = 1; d <= n; ++d)
        for (int k : {kFmaFormulas, kFmaConditions}) {
            const std::string sBase = sFmaPublishedSetName(k, d);
            bLoadGroup(m_sUserFolder + "\\" + sBase + ".FMA", 1, sBase);
        }
    vScanFolder(m_sUserFolder);
    vScanFolder("FORMULA");
}

// Looks for each name in the vocabulary first, whatever its namespace, then in the group named by
// the namespace. A name found in neither still gets a text, so the result is true even for unknown
// names.
bool C_FmaDictionary::bDescribeTokens(T_FmaTokenRecords& records) {
    for (T_FmaTokenRecord& r : records) {
        const auto v = m_mVocabulary.find(r.sName);
        if (v != m_mVocabulary.end()) {
            r.sText = v->second.sText;
            continue;
        }
        // The group files are read at the first name the vocabulary lacks. Plain numbers count as
        // such names, so a formula with a constant is enough to trigger the load.
        if (m_mGroups.empty()) vLoadAllGroups();
        const auto g = m_mGroups.find(r.sNamespace);
        if (g != m_mGroups.end()) {
            const auto w = g->second.find(r.sName);
            if (w != g->second.end()) {
                r.sText = w->second.sText;
                continue;
            }
        }
        // Unnamed user formulas are called "_" plus a number: "_12" becomes "公式12" in a "_KIVF"
        // namespace and "條件12" in a "_KIVC" one. The test for an empty name is needed because
        // substr(1) would throw on it.
        const std::string sAfter = r.sName.empty() ? std::string() : r.sName.substr(1);
        if (bDictStarts(r.sNamespace, "_KIVC") && bDictStarts(r.sName, "_"))
            r.sText = sDictCut("條件" + sAfter, 32);
        else if (bDictStarts(r.sNamespace, "_KIVF") && bDictStarts(r.sName, "_"))
            r.sText = sDictCut("公式" + sAfter, 32);
        else
            r.sText = sDictCut(r.sName, 32);
    }
    return true;
}

bool bTranslateForDisplay(const T_ConvertedFormula& f, C_FmaDictionary& dict, T_FmaTokenRecords& records) {
    records.clear();
    if (f.vTokens.empty()) return false;
    for (const T_FmaToken& t : f.vTokens) {
        T_FmaTokenRecord r;
        if (t.cKind == T_FmaToken::kNumber) {
            char sz[64];
            // "%g" keeps six significant digits, so 0.5 gives "0.5" and 1234567 gives
            // "1.23457e+06".
            std::snprintf(sz, sizeof sz, "%g", t.dNumber());
            r.sName = sz;
        } else if (t.cKind == T_FmaToken::kOperator) {
            r.sName = t.sOperator();
        } else if (t.cKind == T_FmaToken::kReference) {
            const T_FmaItem it = f.tItem(t.wItem());
            r.sName = std::string(it.szName, strnlen(it.szName, sizeof it.szName));
            r.sNamespace = std::string(it.szNamespace, strnlen(it.szNamespace, sizeof it.szNamespace));
            int16_t nArgs = 0;
            // The item's fields are copied bytewise, so nothing here depends on how they are
            // aligned.
            std::memcpy(&nArgs, &it.nArgs, sizeof nArgs);
            r.nArgs = nArgs < 0 ? 0 : nArgs > 8 ? 8 : nArgs;
            std::memcpy(r.adArgs, it.adArgs, sizeof r.adArgs);
            std::memcpy(&r.nBarsAgo, &it.nBarsAgo, sizeof r.nBarsAgo);
            std::memcpy(&r.nPeriodKind, &it.nPeriodKind, sizeof r.nPeriodKind);
            std::memcpy(&r.nPeriodCount, &it.nPeriodCount, sizeof r.nPeriodCount);
        } else {
            continue;  // a token of no known kind has no record
        }
        records.push_back(r);
    }
    // A skipped token leaves fewer records than tokens. The formula is then refused instead of
    // being shown with a gap, and the records already gathered stay without texts.
    if (records.size() != f.vTokens.size()) return false;
    return dict.bDescribeTokens(records);
}

namespace {

// Kind 2 with count 5 gives "< 5日線>", padded to two digits; a count below 2 gives the fixed "< 日線
// >". A kind outside 0 to 4 gives an empty cell.
std::string sDictPeriodCell(int iKind, int iCount) {
    static const char* const kUnits[] = {"", "分線", "日線", "週線", "月線"};
    static const char* const kOne[] = {"<不指定>", "< 分線 >", "< 日線 >", "< 週線 >", "< 月線 >"};
    if (iKind < 0 || iKind > 4) return std::string();
    if (iKind == 0 || iCount < 2) return kOne[iKind];
    char sz[32];
    std::snprintf(sz, sizeof sz, "<%2d%s>", iCount, kUnits[iKind]);
    return sz;
}

// Names shown by their display text alone: operators, brackets, period words
// and numbers.
bool bDictIsPlainToken(const std::string& s) {
    // These are prefixes, not whole names: "-" also covers negative numbers such as "-5", and a
    // function whose name begins with "min" or "day" counts as plain too.
    static const char* const kStarts[] = {"-", "*", "/", ">=", "<=", "==", "&", "?", ":", "|", "(", ")",
                                          ">", "<", ",", "[", "]", "day", "min", "week", "month"};
    if (s == "+") return true;
    if (!s.empty() && s[0] >= '0' && s[0] <= '9') return true;
    for (const char* p : kStarts)
        if (bDictStarts(s, p)) return true;
    return false;
}

bool bDictIsBasicSeries(const std::string& s) {
    return bDictStarts(s, "h") || bDictStarts(s, "c") || bDictStarts(s, "l") || bDictStarts(s, "v") ||
           bDictStarts(s, "TOP_");
}

}  // namespace

int iFmaDepthColor(int iDepth) {
    static const int kColors[] = {14, 11, 10, 9, 7};
    // The double remainder keeps the index within 0 to 4 for negative depths as well: -1 becomes
    // 4, colour 7, and 5 returns to 0, colour 14.
    return kColors[((iDepth % 5) + 5) % 5];
}

// Builds four leading cells (number, period, name, "=") and then one cell per record. With no
// records it returns false, yet the row already holds the leading cells.
bool bBuildDisplayRow(const T_ConvertedFormula& f, const T_FmaTokenRecords& records, T_FmaDisplayRow& row) {
    row.clear();
    char sz[32];
    std::snprintf(sz, sizeof sz, "_%d", f.iNumber);
    row.push_back(T_GroupedListItem::tMake(sz, 0));
    row.push_back(T_GroupedListItem::tMake(sDictPeriodCell(f.iPeriodKind, f.iPeriodCount), 12));
    const std::string sName = f.sName();
    // A formula without a name shows its number label, for example "_7", a second time.
    row.push_back(T_GroupedListItem::tMake(sDictCut(sName.empty() ? row[0].sText() : sName, 128), 15));
    row.push_back(T_GroupedListItem::tMake("=", 15));
    const size_t uHeader = row.size();
    if (records.empty()) return false;
    int iDepth = 0;
    for (const T_FmaTokenRecord& r : records) {
        std::string sText;
        if (bDictIsPlainToken(r.sName))
            sText = r.sText;
        else if (r.sName == "#" && r.nArgs == 0 && !bDictStarts(r.sName, "o") && !bDictIsBasicSeries(r.sName))
            sText = r.sText;
        else
            bDescribeCall(r, sText);
        int iColor;
        if (r.sName == "(") {
            // An opening bracket takes the current colour before the depth grows, and a closing
            // one steps back before taking it, so a pair matches. In "((a))" the colours run 14,
            // 11, 10, 11, 14. A closing bracket at depth 0 wraps to 4 and gets colour 7.
            iColor = iFmaDepthColor(iDepth);
            iDepth = (iDepth + 1) % 5;
        } else if (r.sName == ")") {
            iDepth = iDepth == 0 ? 4 : iDepth - 1;
            iColor = iFmaDepthColor(iDepth);
        } else {
            iColor = iFmaDepthColor(iDepth);
        }
        row.push_back(T_GroupedListItem::tMake(sDictCut(sText, 40), iColor));
    }
    return row.size() == uHeader + records.size();
}

// Composes the period prefix, the arguments and the word's text, in that order, within 32 bytes;
// "TOP_" names put their text first. Needs r.sText already filled in by bDescribeTokens.
bool bDescribeCall(const T_FmaTokenRecord& r, std::string& sOut) {
    static const char* const kUnits[] = {"", "分", "日", "週", "月"};
    constexpr size_t kMax = 32;
    sOut.clear();
    const int b = r.nBarsAgo;
    const bool bPeriod = r.nPeriodKind >= 1 && r.nPeriodKind <= 4;
    const char* pszUnit = bPeriod ? kUnits[r.nPeriodKind] : "";
    char sz[32];
    // Without a period kind the distance counts days: 3 bars ago reads "3日前".
    if (b != 0 && r.nPeriodKind == 0) {
        std::snprintf(sz, sizeof sz, "%d", b);
        vDictAppend(sOut, sz, kMax);
        vDictAppend(sOut, "日前", kMax);
    } else if (b != 0 && bPeriod) {
        std::snprintf(sz, sizeof sz, "%d", r.nPeriodCount);
        vDictAppend(sOut, sz, kMax);
        vDictAppend(sOut, pszUnit, kMax);
        vDictAppend(sOut, "線取", kMax);
        // The distance is converted into the period's base unit: 3 bars ago on a 5-day line reads
        // "5日線取15日前".
        std::snprintf(sz, sizeof sz, "%d", r.nPeriodCount * b);
        vDictAppend(sOut, sz, kMax);
        vDictAppend(sOut, pszUnit, kMax);
        vDictAppend(sOut, "前", kMax);
    } else if (b == 0 && bPeriod) {
        std::snprintf(sz, sizeof sz, "%d", r.nPeriodCount);
        vDictAppend(sOut, sz, kMax);
        vDictAppend(sOut, pszUnit, kMax);
        vDictAppend(sOut, "線", kMax);
    }
    // Returning here means a "TOP_" name without arguments or bars ago gets no unit after its
    // text.
    if (r.nArgs <= 0 && b <= 0) {
        vDictAppend(sOut, r.sText, kMax);
        return true;
    }
    for (int i = 0; i < r.nArgs && i < 8; ++i) {
        std::snprintf(sz, sizeof sz, "%g", r.adArgs[i]);
        if (i > 0) vDictAppend(sOut, ",", kMax);
        vDictAppend(sOut, sz, kMax);
    }
    // For "#" the text ends with the arguments; its word "日前" is not added.
    if (r.sName == "#") return true;
    // The name's ending selects the unit: TOP_BUY_PERCENT with the single argument 5 and no period
    // reads "券商買進比例5%".
    if (bDictStarts(r.sName, "TOP_")) {
        std::string s;
        vDictAppend(s, r.sText, kMax);
        vDictAppend(s, sOut, kMax);
        const auto ends = [&](const char* p) {
            const size_t n = std::strlen(p);
            return r.sName.size() >= n && r.sName.compare(r.sName.size() - n, n, p) == 0;
        };
        if (ends("_PERCENT")) vDictAppend(s, "%", kMax);
        else if (ends("_PAPER")) vDictAppend(s, "張", kMax);
        else if (ends("_RANK")) vDictAppend(s, "名", kMax);
        sOut = s;
        return true;
    }
    vDictAppend(sOut, r.sText, kMax);
    return true;
}
