/*
 * Builds the fixed-column text of both tables without touching a database or the screen: the
 * callers pass a reader function that fills in one record at a time. The large-trader body prints
 * four lines per product and the institutional body six, each block closed by a rule and the whole
 * by a note. Product names run down the left edge in cells of six bytes, so much of the code keeps
 * double-byte characters from being split between cells. Widths are counted in bytes, a
 * double-byte character taking two.
 */
#include "screens/statistics/TableTJPText.h"

#include "convert/FuOpJPDB.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace N_TableTJP {

// The figures start at column 14 in the futures lines of sTjpBody, so a 7-wide number ends at
// column 21, under the end of its heading. A width changed here or in bFormatTjpLine has to change
// in both.
const char* const kTjpHeaderLines[4] = {
    "                         買      方                    賣    方                \n",
    " 契約名稱 月份  前五大法人    前十大法人     前五大法人     前十大法人   全市場\n",
    "                (特定法人)    (特定法人)     (特定法人)     (特定法人)   未沖銷\n",
    "               部位數 百分比 部位數 百分比  部位數 百分比  部位數 百分比       \n"};

const char* const kTjpNote =
    "說明:\n   特定法人是依據臺灣期貨交易所「法人機構申請避險帳戶從事期貨交易應行注意事項」\n"
    "   申請避險帳戶之法人機構,其交易人身分碼為:證券自營商、證券投資信託事業、\n"
    "   外國機構投資人、期貨自營商及其他經核准之法人機構。\n"
    "   百分比為部位數占全市場未沖銷部位數之比率。\n";

// Figures start at column 16 in both block functions: a name cell of 6, two blanks, an identity of
// 6 and two more blanks.
const char* const kFuJpHeaderLines[4] = {
    "                  多方      空方      多  方      空  方        多空方淨額      \n",
    "商品名  身份別  交易口數  交易口數  未平倉口數  未平倉口數  交易口數  未平倉口數\n",
    "                交易金額  交易金額  未平倉金額  未平倉金額  交易金額  未平倉金額\n",
    "                 (千元)    (千元)     (千元)      (千元)     (千元)     (千元)  \n"};

const char* const kFuJpNote =
    "備註：\n1. 本表僅包含本公司指數類期貨契約、選擇權契約及股票選擇權契約\n"
    "2. 多方：買進契約；空方：賣出契約；多空方淨額為多方減空方。\n"
    "3. 交易口數與契約金額為當日交易之合計；未平倉口數與契約金額為當日收盤後\n"
    "   尚未了結之部位，契約金額以千元為單位。\n"
    "4. 身份別：自營商為期貨自營商及證券自營商；投信為證券投資信託事業；\n"
    "   外資為外國機構投資人及大陸地區投資人。\n";

namespace {

const std::string kTjpRule = [] {
    std::string s;
    for (int i = 0; i < 42; ++i) s += "─";
    return s + "\n";
}();

bool bBig5Lead(uint8_t b) { return b >= 0x81 && b <= 0xFE; }
// The lower range overlaps ASCII letters, so a single byte does not tell whether it is a character
// or the second half of one; scans have to begin at the start of the text.
bool bBig5Trail(uint8_t b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE); }

// The byte position of a Big5 text inside another, counted on character
// boundaries; npos when absent.
size_t uFindBig5(const std::string& s, const std::string& sWhat) {
    for (size_t i = 0; i + sWhat.size() <= s.size();) {
        if (s.compare(i, sWhat.size(), sWhat) == 0) return i;
        // Steps over whole characters so that the end of one and the start of the next cannot
        // match together. In the bytes A1 B2 C3 D4 a search for B2 C3 tries offsets 0 and 2 and
        // finds nothing, where a plain find would give 1.
        i += bBig5Lead(static_cast<uint8_t>(s[i])) && i + 1 < s.size() ? 2 : 1;
    }
    return std::string::npos;
}

std::string sTjpPrintf(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));
std::string sTjpPrintf(const char* pszFormat, ...) {
    // Output beyond 255 bytes is cut by vsnprintf, so this suits single table lines and not whole
    // bodies.
    char sz[256];
    va_list ap;
    va_start(ap, pszFormat);
    std::vsnprintf(sz, sizeof sz, pszFormat, ap);
    va_end(ap);
    return sz;
}

// The text with a blank before each double-byte character that would begin
// on the last byte of a 6-byte cell (up to byte uLast), so that it moves
// whole into the next cell. Characters are found from the start of the text,
// never by looking at two bytes out of their place.
std::string sSpacedAtCellEnds(const std::string& s, size_t uLast, bool (*bChar)(uint8_t, uint8_t)) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (i + 1 < s.size() && bChar(static_cast<uint8_t>(s[i]), static_cast<uint8_t>(s[i + 1]))) {
            // Measures the output, not the input, because blanks already added shift what follows.
            // After "ETF" and one double-byte character the output is 5 bytes long; a blank makes
            // it 6 and the next character opens the second cell.
            if (out.size() % 6 == 5 && out.size() <= uLast) out += ' ';
            out.append(s, i, 2);
            i += 2;
        } else {
            out += s[i++];
        }
    }
    return out;
}

// Gives exactly six bytes in each case: a short piece is padded, and a position past the end
// yields blanks.
std::string sCell6(const std::string& s, size_t uAt) {
    std::string c = uAt < s.size() ? s.substr(uAt, 6) : std::string();
    c.resize(6, ' ');
    return c;
}

}  // namespace

// Narrower than the Big5 test above in its lead bytes, but it also takes 0xA0 as a second byte
// after leads 0xB0 to 0xF7.
bool bIsDoubleByte(uint8_t byLead, uint8_t byTrail) {
    if (byLead < 0xA1 || byLead > 0xF9) return false;
    if (bBig5Trail(byTrail)) return true;
    return byTrail == 0xA0 && byLead >= 0xB0 && byLead <= 0xF7;
}

// Sets all four cells to exactly six bytes each, one for each line of a product, so the columns
// after them stay in place whatever the name.
void vFitCells(const std::string& sName, std::string (&asCells)[4]) {
    const std::string s = sSpacedAtCellEnds(sName, 17, bIsDoubleByte);
    // Whole cells of the name's own length only.
    const size_t uWhole = sName.size() / 6;
    for (size_t i = 0; i < 4; ++i) asCells[i] = i < uWhole ? sCell6(s, i * 6) : std::string(6, ' ');
}

std::string sTjpProductName(const std::string& sDisplayName) {
    std::string s = sDisplayName;
    // Everything from "近" on is replaced: "臺指近月" becomes "臺指期". The next test runs second and
    // overrides this with a fixed name.
    if (const size_t u = uFindBig5(s, "近"); u != std::string::npos) s = s.substr(0, u) + "期";
    if (uFindBig5(s, "非金") != std::string::npos) s = "非金電";
    return s;
}

// k picks the line: 0 and 1 are the near month's totals and specific traders, 2 and 3 the same for
// all months. On a failed read it returns false and leaves sOut unchanged.
bool bFormatTjpLine(int k, const T_TopJPRecord& tProduct, const T_TjpReader& fnRead, std::string& sOut) {
    T_TopJPRecord r{};
    // Only the first five bytes of the record are taken over and the rest starts at zero, so this
    // depends on the order of the fields at the head of T_TopJPRecord.
    std::memcpy(static_cast<void*>(&r), &tProduct, 5);
    if (k >= 2) r.byMonth = 0xFF;
    if (!fnRead || !fnRead(r)) return false;
    const int32_t oi = r.oi;
    // An open interest of zero gives 0.0 instead of a division by zero. The 100.0 makes the sum a
    // floating-point one: 1234 of 20000 is 6.17 and prints as 6.2%.
    const auto dPct = [oi](int32_t l) { return oi == 0 ? 0.0 : l * 100.0 / oi; };
    const int32_t g5b = r.g5b, g10b = r.g10b, g5s = r.g5s, g10s = r.g10s;
    const int32_t s5b = r.s5b, s10b = r.s10b, s5s = r.s5s, s10s = r.s10s;
    switch (k) {
    case 0:
    case 2:
        sOut = sTjpPrintf(k == 0 ? " 近月%7d %5.1f%%%7d %5.1f%% %7d %5.1f%% %7d %5.1f%% \n"
                                 : "   全部%7d %5.1f%%%7d %5.1f%% %7d %5.1f%% %7d %5.1f%% \n",
                          g5b, dPct(g5b), g10b, dPct(g10b), g5s, dPct(g5s), g10s, dPct(g10s));
        break;
    default:
        sOut = sTjpPrintf(k == 1 ? " (特定)%7d %5.1f%%%7d %5.1f%% %7d %5.1f%% %7d %5.1f%%%8d\n"
                                 : " (特定)%7d %5.1f%%%7d %5.1f%% %7d %5.1f%% %7d %5.1f%%%8d\n\n",
                          s5b, dPct(s5b), s10b, dPct(s10b), s5s, dPct(s5s), s10s, dPct(s10s), oi);
        if (k == 3) sOut += kTjpRule;
        break;
    }
    return true;
}

std::string sTjpBody(int iType, const std::vector<T_TjpProduct>& vProducts, const T_TjpReader& fnRead) {
    std::string sBody;
    for (const T_TjpProduct& p : vProducts) {
        if (p.abyKey[0] != 0xFF) continue;
        const std::string sName = sTjpProductName(p.sDisplayName);
        T_TopJPRecord r{};
        r.byMonth = 0;
        // The low byte comes first in the key: bytes 0x05 and 0x01 give 0x0105.
        r.wContract = static_cast<uint16_t>(p.abyKey[1] | p.abyKey[2] << 8);
        r.byRoute = p.abyKey[3];
        r.byPutCall = 0;
        // Copies one byte less than the field holds; the record was zeroed, so the text stays
        // terminated.
        std::strncpy(r.szCode, sName.c_str(), sizeof r.szCode - 1);
        std::string asCells[4];
        vFitCells(sName, asCells);
        std::string sProduct, sLine;
        // One failed read drops the whole product. For options the flag is not reset between puts
        // and calls, so a failure in the puts skips the calls as well.
        bool bOk = true;
        if (iType == 0) {
            for (int k = 0; k < 4 && bOk; ++k) {
                bOk = bFormatTjpLine(k, r, fnRead, sLine);
                sProduct += asCells[k] + " " + (k == 0 ? "  " : "") + sLine;
            }
        } else {
            for (char c : {'P', 'C'}) {
                r.byPutCall = static_cast<uint8_t>(c);
                r.byMonth = 170;  // the near month of an option
                for (int k = 0; k < 4 && bOk; ++k) {
                    bOk = bFormatTjpLine(k, r, fnRead, sLine);
                    // The blank and the letter P or C fill the two columns by which the near-month
                    // label is shorter.
                    sProduct += asCells[k] + (k == 0 ? std::string(" ") + c : std::string()) + sLine;
                }
            }
        }
        if (bOk) sBody += sProduct;
    }
    return sBody + kTjpNote;
}

// The 36 bytes are the six cells that sFuJpOtherBlock prints, two for each identity.
std::string sFitNameCells(const std::string& sName) {
    return sSpacedAtCellEnds(sName, 29, [](uint8_t a, uint8_t b) { return bBig5Lead(a) && bBig5Trail(b); }).substr(0, 36);
}

namespace {

struct T_FuJpList {
    const char* pszName;
    const char* pszShort;
};
// The array order is the print order. The first text must equal the stored product name, and the
// second is a label that fills the six-byte name cell.
constexpr T_FuJpList kFuJpFutures[] = {{"臺股期貨", "臺指期"},     {"電子期貨", "電子期"},   {"金融期貨", "金融期"},
                                       {"小型臺指期貨", "小臺期"}, {"臺灣50期貨", "臺50期"}, {"股票期貨", "股票期"},
                                       {"ETF期貨", "ETF 期"},     {"櫃買指數期貨", "櫃買期"}, {"非金電期貨", "非金電"}};
constexpr T_FuJpList kFuJpOptions[] = {{"臺指選擇權", "臺指選"}, {"電子選擇權", "電子選"},   {"金融選擇權", "金融選"},
                                       {"股票選擇權", "股票選"}, {"ETF選擇權", "ETF 選"},     {"櫃買指數選擇權", "櫃買選"},
                                       {"非金電選擇權", "非金電"}};
// Used both as the key for reading a row and as the printed label, so a changed text here also
// changes what is looked up.
const char* const kFuJpIdentities[3] = {"自營商", "投信", "外資"};

// The three identities' rows of a product (zeros where none is stored).
void vFuJpRows(int32_t iDay, const std::string& sName, const T_FuJpReader& fnRead, T_FuOpJPRow (&at)[3]) {
    for (int i = 0; i < 3; ++i) {
        at[i] = T_FuOpJPRow{};
        at[i].iDay = iDay;
        at[i].sProduct = sName;
        at[i].sIdentity = kFuJpIdentities[i];
        if (!fnRead || !fnRead(at[i])) std::fill(std::begin(at[i].alValue), std::end(at[i].alValue), 0);
    }
}

// The figures of a line: first line traded and open long, short, nets;
// second line their contract values.
void vFuJpFigures(const T_FuOpJPRow& r, long (&a1)[6], long (&a2)[6]) {
    // Even places hold contract counts and the odd place after each its value: 0, 2 and 4 are
    // traded long, short and net, 6, 8 and 10 the same for open positions. The order here is that
    // of the printed columns, with both nets last.
    const int ai1[6] = {0, 2, 6, 8, 4, 10};
    const int ai2[6] = {1, 3, 7, 9, 5, 11};
    for (int k = 0; k < 6; ++k) {
        a1[k] = r.alValue[ai1[k]];
        a2[k] = r.alValue[ai2[k]];
    }
}

std::string sFuJpListedBlock(const char* pszShort, int32_t iDay, const std::string& sName, const T_FuJpReader& fnRead) {
    T_FuOpJPRow at[3];
    vFuJpRows(iDay, sName, fnRead, at);
    // The name stands on the first of the six lines only; the other lines begin with blanks of the
    // same width.
    std::string s = sTjpPrintf("%6s", pszShort);
    for (int i = 0; i < 3; ++i) {
        long a1[6], a2[6];
        vFuJpFigures(at[i], a1, a2);
        s += sTjpPrintf(i == 0 ? "  %6s  %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n"
                               : "        %6s  %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n",
                        kFuJpIdentities[i], a1[0], a1[1], a1[2], a1[3], a1[4], a1[5]);
        s += sTjpPrintf("                %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n", a2[0], a2[1], a2[2], a2[3], a2[4],
                        a2[5]);
    }
    return s;
}

std::string sFuJpOtherBlock(const std::string& sDisplay, int32_t iDay, const std::string& sName,
                            const T_FuJpReader& fnRead) {
    T_FuOpJPRow at[3];
    vFuJpRows(iDay, sName, fnRead, at);
    const std::string sFitted = sFitNameCells(sDisplay);
    // A cell past the end of the name comes back empty and is padded by the format. An 18-byte
    // name fills cells 0 to 2, on the first three lines, and the last three lines start blank.
    auto sPart = [&](size_t c) { return c * 6 < sFitted.size() ? sFitted.substr(c * 6, 6) : std::string(); };
    std::string s;
    for (int i = 0; i < 3; ++i) {
        long a1[6], a2[6];
        vFuJpFigures(at[i], a1, a2);
        s += sTjpPrintf("%-6s  %6s  %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n", sPart(2 * i).c_str(), kFuJpIdentities[i],
                        a1[0], a1[1], a1[2], a1[3], a1[4], a1[5]);
        s += sTjpPrintf("%-6s          %8ld  %8ld  %10ld  %10ld  %8ld  %10ld\n", sPart(2 * i + 1).c_str(), a2[0], a2[1],
                        a2[2], a2[3], a2[4], a2[5]);
    }
    return s;
}

}  // namespace

// Takes the set by value because listed products are erased from it once printed; what remains is
// printed after them in the set's sorted order.
std::string sFuJpBody(int iType, int32_t iDay, std::set<std::string> setNames, const T_FuJpReader& fnRead) {
    std::string sBody;
    const T_FuJpList* pBegin = iType == 0 ? std::begin(kFuJpFutures) : std::begin(kFuJpOptions);
    const T_FuJpList* pEnd = iType == 0 ? std::end(kFuJpFutures) : std::end(kFuJpOptions);
    for (const T_FuJpList* p = pBegin; p != pEnd; ++p) {
        if (!setNames.count(p->pszName)) continue;
        sBody += sFuJpListedBlock(p->pszShort, iDay, p->pszName, fnRead) + kTjpRule;
        setNames.erase(p->pszName);
    }
    const std::string sCut = iType == 0 ? "期貨" : "選擇權";
    for (const std::string& sName : setNames) {
        const size_t u = uFindBig5(sName, sCut);
        // A name without the cut word is kept whole. For futures, "生技期貨" is cut to "生技" and shown
        // as "生技期".
        const std::string sPrefix = u == std::string::npos ? sName : sName.substr(0, u);
        char sz[36];
        std::snprintf(sz, sizeof sz, iType == 0 ? "%s期" : "%s選", sPrefix.c_str());
        // The shortened text is for display only; the rows are read by the full stored name.
        sBody += sFuJpOtherBlock(sz, iDay, sName, fnRead) + kTjpRule;
    }
    return sBody + kFuJpNote;
}

}  // namespace N_TableTJP
