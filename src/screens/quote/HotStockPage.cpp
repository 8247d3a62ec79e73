/*
 * Finds hot stocks as those ranking high under two conditions at once, shows them in a panel, and
 * holds the settings behind it with the form that edits them. Settings live in a small binary
 * file; reading repairs out-of-range values and writes the result back. A page copies the settings
 * when built and collects its candidates once. Each bCheck that is due then ranks them by both
 * kinds, keeps those in both top lists and blocks while the panel is up. The next-check time is
 * process-wide, so a newly built page carries on the running schedule until the clock is reset.
 */
#include "screens/quote/HotStockPage.h"

#include "decode/CurStatus.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyScript.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "gui/DisplayItem.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "kernel/CurValueReader.h"
#include "kernel/KernelLookup.h"
#include "lists/KindCode.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr const char* kFile = "rt_sort.dat";

// The index is the kind number stored in the file and switched on by the value functions, so this
// order is part of the file's meaning. kKindHeaders has to stay parallel to it.
const char* const kKindNames[7] = {"成  交  量", "漲      幅", "跌      幅", "振      幅",
                                   "量  增  率", "買      氣", "賣      氣"};
const char* const kKindHeaders[7] = {"總  量", "漲  幅", "跌  幅", "振  幅", "量增率", "買賣氣", "賣  氣"};
// Shifted by one against the stored universe: entry 0 is universe -1 and entry 6 is universe 5.
// The form shows the same array and subtracts 1 from its cursor when it stores.
const char* const kUniverseNames[7] = {"全部股", "上市股", "上櫃股", "權  證", "台  指", "期交所", "憑證"};
const char* const kSwitchNames[2] = {"熱門股功能關閉", "熱門股功能開啟"};

// Saturates rather than wraps: a wrapped ratio would turn negative and sort to the wrong end of
// the ranking.
int32_t iClamp32(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The file is little-endian whatever the host is. The cast back to int16_t restores the sign, so
// bytes FF FF read as -1, the value for "whole market".
int16_t nGet(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }
void vPut(uint8_t* p, int16_t v) {
    p[0] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
    p[1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// One time base for the check and the clear time: the stored value is in
// 1/99 s, as the form counts it.
uint32_t dwStoredToMs(int32_t v) { return v <= 0 ? 0u : static_cast<uint32_t>(static_cast<int64_t>(v) * 1000 / 99); }

// The process-wide next-check time; 0 in s_bStarted means not set yet.
std::atomic<uint32_t> s_dwNextCheck{0};
// A flag of its own, because 0 is also a valid tick count.
std::atomic<bool> s_bStarted{false};

// Small digits: the font's glyphs 0x10-0x19 stand for decimals.
void vSmall(std::string& s, size_t i) {
    if (i < s.size() && s[i] >= '0' && s[i] <= '9') s[i] = static_cast<char>(s[i] - 0x20);
}

// The format has to take exactly one long; the text is cut at 31 characters.
std::string sFormat(const char* pszFormat, long v) {
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, v);
    return sz;
}

// Cuts a Big5 text to at most n bytes without splitting a character.
std::string sCut(const std::string& s, size_t n) {
    // A byte of 0x81 or more with another byte behind it counts as one two-byte character. With n
    // = 7 and four such characters the cut falls after 6 bytes, since the fourth would end at 8.
    size_t i = 0;
    while (i < s.size()) {
        const size_t w = (static_cast<unsigned char>(s[i]) >= 0x81 && i + 1 < s.size()) ? 2 : 1;
        if (i + w > n) break;
        i += w;
    }
    return s.substr(0, i);
}

// Takes a fixed-width field that may fill all n bytes without a terminator; p must not be null.
std::string sField(const char* p, size_t n) { return std::string(p, ::strnlen(p, n)); }

}  // namespace

// An index outside the table gives an empty text rather than null, so the result can go straight
// to the drawing calls.
const char* pszHotKindName(int32_t k) { return k >= 0 && k < 7 ? kKindNames[k] : ""; }
const char* pszHotKindHeader(int32_t k) { return k >= 0 && k < 7 ? kKindHeaders[k] : ""; }
const char* pszHotUniverseName(int32_t u) { return u >= -1 && u <= 5 ? kUniverseNames[u + 1] : ""; }

// ---------------------------------------------------------------- settings

void T_HotStockSettings::vToBytes(uint8_t* p) const {
    // The array order is the file layout, 2 bytes a field and 18 in all. vFromBytes lists the
    // fields in the same order, and the two have to change together.
    const int16_t a[9] = {nUniverse, nCategory, nKind1, nKind2, nTop1, nTop2, nInterval, nClear, nFunction};
    for (int i = 0; i < 9; ++i) vPut(p + 2 * i, a[i]);
}

// Takes the bytes as they come, with no range check; bRead runs bCorrect afterwards.
void T_HotStockSettings::vFromBytes(const uint8_t* p) {
    int16_t* a[9] = {&nUniverse, &nCategory, &nKind1, &nKind2, &nTop1, &nTop2, &nInterval, &nClear, &nFunction};
    for (int i = 0; i < 9; ++i) *a[i] = nGet(p + 2 * i);
}

// Puts each field that is out of range back to its default and tells whether any was changed. The
// universe is repaired first because the category's upper limit is derived from it.
bool T_HotStockSettings::bCorrect(int32_t iListed, int32_t iOtc) {
    bool bChanged = false;
    auto fix = [&bChanged](int16_t& v, int32_t lo, int32_t hi, int16_t def) {
        if (v < lo || v > hi) {
            v = def;
            bChanged = true;
        }
    };
    // Universe 5 (certificates) is offered by the form and handled by the
    // page, so it is kept.
    fix(nUniverse, -1, 5, 0);
    // A category is an index of the market's category list; the list's own
    // "所有股票" entry is stored as -1.
    const int32_t iMax = nUniverse == 0 ? iListed - 1 : nUniverse == 1 ? iOtc - 1 : -1;
    // With 30 listed categories, universe 0 accepts -1 to 29. An empty category list, or a
    // universe without categories, gives a limit of -1, so only "whole market" remains.
    fix(nCategory, -1, iMax, -1);
    fix(nKind1, 0, 6, 0);
    fix(nKind2, 0, 6, 1);
    fix(nTop1, 0, 99, 99);
    fix(nTop2, 0, 99, 99);
    // The form takes at most kMaxSeconds, so the int16 fields never wrap.
    fix(nInterval, 0, kMaxSeconds * 99, 990);
    // Both times are stored as seconds * 99. The form's text gives 330 s as the top, and 330 * 99
    // = 32670 still fits an int16 (32767).
    fix(nClear, 0, kMaxSeconds * 99, 0);
    fix(nFunction, 0, 1, 0);
    return bChanged;
}

// Replaces the whole file. The result of fclose counts too, because buffered bytes may reach the
// disk only then and a full disk would show up there.
bool T_HotStockSettings::bWrite() const {
    uint8_t ab[kBytes];
    vToBytes(ab);
    const std::string sPath = sTaskFile(kFile);
    FILE* f = N_Platform::pOpenFile(sPath, "wb");
    bool bOk = f && std::fwrite(ab, 1, sizeof ab, f) == sizeof ab;
    if (f && std::fclose(f) != 0) bOk = false;
    if (!bOk) iBugOut(0, "[T_HotStockSettings] %s 寫入失敗", sPath.c_str());
    return bOk;
}

// Starts from the defaults, so the object is usable whatever the file holds. A missing or short
// file leaves the defaults, and these or any repaired values are written back at once. True means
// the file was complete and needed no repair; false does not mean the settings are unusable.
bool T_HotStockSettings::bRead() {
    *this = T_HotStockSettings();
    bool bDefaults = true;
    if (FILE* f = N_Platform::pOpenFile(sTaskFile(kFile), "rb")) {
        uint8_t ab[kBytes];
        if (std::fread(ab, 1, sizeof ab, f) == sizeof ab) {
            vFromBytes(ab);
            bDefaults = false;
        } else {
            iBugOut(0, "[T_HotStockSettings] %s 長度不足, 使用預設值", kFile);
        }
        std::fclose(f);
    }
    // Needs the category counts of both markets to be available: with a count of 0 a stored
    // category is reset to -1 and the file is rewritten that way.
    const bool bChanged = bCorrect(iGetKindCount(0), iGetKindCount(1));
    if (bChanged) iBugOut(0, "[T_HotStockSettings] %s 設定值修正", kFile);
    if (bDefaults || bChanged) bWrite();
    return !bDefaults && !bChanged;
}

// ---------------------------------------------------------------- values

int32_t lHotRankValue(int32_t iKind, const T_CUR_STATUS* p) {
    // Kinds 1 to 4 are in 1/100 percent: a price of 105 against a reference of 100 gives 5 * 10000
    // / 100 = 500, that is 5.00%. A null record or missing prices give 0, which ranks like any
    // other value.
    if (!p) return 0;
    const int64_t ref = p->lRefPrice, last = p->lPrice, hi = p->lHigh, lo = p->lLow;
    const int64_t buy = p->lOuterVolume, sell = p->lInnerVolume;
    switch (iKind) {
    case 0: return p->lTotalVolume;
    case 1:
    case 2:
        if (last <= 0 || ref <= 0 || last == ref) return 0;
        // The fall has its sign turned, so one descending sort serves both kinds: the largest rise
        // or the largest fall comes first.
        return iClamp32((iKind == 1 ? last - ref : ref - last) * 10000 / ref);
    case 3:
        if (hi <= 0 || lo <= 0 || hi - lo <= 0 || ref <= 0) return 0;
        return iClamp32((hi - lo) * 10000 / ref);
    case 4: {
        if (p->lYestVolume <= 0) return 0;
        const float q = static_cast<float>(p->lTotalVolume) / static_cast<float>(p->lYestVolume) * 10000.0f;
        return iClamp32(static_cast<int64_t>(q));
    }
    // The ratios are worked out in 64 bits: a large count times 100000
    // does not fit 32.
    case 5: return sell == 0 ? 0 : iClamp32(buy * 100 / sell);
    // The inverse ratio at a finer scale, so heavy selling sorts first. sHotRankValueText turns it
    // back with 10000000 / v: outer 100 and inner 200 give 200000 here and 50 there, shown as
    // 0.50.
    case 6: return buy == 0 ? 0 : iClamp32(sell * 100000 / buy);
    default: return 0;
    }
}

// The futures counterpart of lHotRankValue, with the same scale for kinds 1 to 3. Kinds 4 to 6
// give 0 for every contract, so they do not order the list.
int32_t lHotFuturesValue(int32_t iKind, int32_t lLow, int32_t lHigh, int32_t lRef, int32_t lLast, int32_t lVolume) {
    const int64_t ref = lRef, last = lLast, hi = lHigh, lo = lLow;
    switch (iKind) {
    case 0: return lVolume;
    case 1:
    case 2:
        if (last <= 0 || ref <= 0 || last == ref) return 0;
        return iClamp32((last - ref) * (iKind == 1 ? 10000 : -10000) / ref);
    case 3:
        if (hi <= 0 || lo <= 0 || hi - lo <= 0 || ref <= 0) return 0;
        return iClamp32((hi - lo) * 10000 / ref);
    default: return 0;
    }
}

// Formats a value on the scale of the two functions above. There is no decimal point: the decimals
// are the small digits made by vSmall, whose positions depend on the exact width of each format.
// Zero gives an empty text for all kinds but 0, which also keeps the division in kind 6 from a
// zero divisor.
std::string sHotRankValueText(int32_t iKind, int32_t v, int32_t& iColor) {
    iColor = 15;
    std::string s;
    if (iKind == 0) return sFormat("%6ld", v);
    if (v == 0) {
        if (iKind == 1) iColor = 11;
        if (iKind == 2) iColor = 12;
        return s;
    }
    switch (iKind) {
    case 1:
    case 2: {
        const long a = v < 0 ? -static_cast<long>(v) : v;
        // From 10% up one decimal is dropped to stay at three digits: 1234 becomes "123%" with the
        // 3 small, read as 12.3%. Below that two decimals stay: 345 reads 3.45% and 45 is padded
        // to "045%", read as 0.45%.
        if (a >= 1000) {
            s = sFormat("%3ld%%", a / 10);
            vSmall(s, 2);
        } else {
            s = sFormat(a >= 100 ? "%3ld%%" : "%03ld%%", a);
            vSmall(s, 1);
            vSmall(s, 2);
        }
        // 12 marks a rising price and 11 a falling one for both kinds. Kind 2 carries the turned
        // sign, so its test is turned as well.
        iColor = iKind == 1 ? (v > 0 ? 12 : 11) : (v <= 0 ? 12 : 11);
        return s;
    }
    case 3:
        s = sFormat("%4ld%%", v);
        // Under 1% the units and the first decimal read "0"; the first
        // decimal is a space in "%4ld" when v is under 10.
        if (v < 100) {
            // Positions in "%4ld%%": 5 gives three spaces and "5%", which becomes " 005%", read as
            // 0.05%.
            s[1] = '0';
            if (s[2] == ' ') s[2] = '0';
        }
        vSmall(s, 2);
        vSmall(s, 3);
        return s;
    case 4:
        if (v < 99901) {
            s = v >= 100 ? sFormat("%5ld%%", v) : sFormat("  %03ld%%", v);
            vSmall(s, 3);
            vSmall(s, 4);
        } else {
            // Six digits no longer fit in front of the percent sign, so the last one is cut off:
            // 123456 becomes "12345%" with the 5 small, read as 1234.5%. The switch at 99901 keeps
            // the text six characters wide.
            const std::string w = sFormat("%6ld", v).substr(0, 5);
            char sz[16];
            std::snprintf(sz, sizeof sz, "%5s%%", w.c_str());
            s = sz;
            vSmall(s, 4);
        }
        return s;
    case 5:
    case 6: {
        // Both kinds show outer volume over inner volume, 100 meaning equal. From 100 up the
        // colour is 12, below it 11.
        const long w = iKind == 5 ? v : 10000000L / v;
        s = w >= 100 ? sFormat("%6ld", w) : sFormat("   0%02ld", w);
        vSmall(s, 4);
        vSmall(s, 5);
        iColor = w >= 100 ? 12 : 11;
        return s;
    }
    default: return s;
    }
}

// ---------------------------------------------------------------- clock

void vResetHotStockCheckClock() {
    // Clearing the flag makes the next bCheck take its own time as the due time, so that call runs
    // a check at once.
    s_bStarted = false;
    s_dwNextCheck = 0;
}

bool bHotCheckDue(uint32_t dwNow, uint32_t dwNext) {
    // The tick count is 32 bits of milliseconds and wraps after about 49.7 days. The second test
    // catches a due time just before the wrap: dwNext 0xFFFFFF00 and dwNow 0x20 is due although
    // the number is smaller.
    return dwNow >= dwNext || (dwNext > 0xEFFFFFFFu && dwNow < 0x10000000u);
}

// ---------------------------------------------------------------- page

C_HotStockPage::C_HotStockPage(const T_HotStockSettings& t)
    : m_nUniverse(t.nUniverse), m_nCategory(t.nCategory), m_nKind1(t.nKind1), m_nKind2(t.nKind2),
      m_nTop1(t.nTop1), m_nTop2(t.nTop2), m_nInterval(t.nInterval), m_nClear(t.nClear), m_nTop1Configured(t.nTop1) {
    // Collecting has to come first: vAllocate sizes the work lists by the number of candidates.
    vCollect();
    vAllocate();
}

C_HotStockPage::~C_HotStockPage() = default;

// Universes 3 and 4 keep their candidates as live commodities and the others as table rows; only
// one of the two lists is in use. m_vRanking must have this length, since vComputeValues writes
// one entry per candidate.
int32_t C_HotStockPage::iCandidateCount() const {
    return m_nUniverse == 3 || m_nUniverse == 4 ? static_cast<int32_t>(m_vCommodities.size())
                                                : static_cast<int32_t>(m_vCandidates.size());
}

void C_HotStockPage::vAllocate() {
    const int32_t n = iCandidateCount();
    // Clamped from the configured count rather than from the last clamped one, so a list that
    // grows again gets its full top count back: 99 configured with 40 candidates gives 40, and
    // later with 120 gives 99.
    m_nTop1 = static_cast<int16_t>(std::max<int32_t>(0, std::min<int32_t>(m_nTop1Configured, n)));
    m_vRanking.assign(static_cast<size_t>(n), T_RankEntry{});
    m_vTop.assign(static_cast<size_t>(m_nTop1), T_RankEntry{});
    m_vSecond.assign(static_cast<size_t>(m_nTop1), 0);
}

namespace {
// The futures kernel's near/far value: it changes when the near and far
// months roll, and the contracts then stand for other months.
int32_t iFuturesNearFar() {
    I_KernelRecordLink* p = pKernelRecordLink();
    return p ? p->iGetFuturesValue() : 0;
}
}  // namespace

// The futures universes come from the kernels the look-ups search (the
// program's kernel manager unless a list of its own was set).
void C_HotStockPage::vCollectCommodities() {
    m_vCommodities.clear();
    // Read before the list is collected, so a month roll that happens in between shows up as a
    // difference at the next vComputeValues.
    m_iFuturesValue = iFuturesNearFar();
    C_CommoditySet set(N_ApKernel::pGetLookupManager());
    if (!set.bCollect(m_vCommodities, m_nUniverse)) m_vCommodities.clear();
}

// Builds the candidate list for the chosen universe and category. With the name table loaded, rows
// bring code and name; without it they come from the current tables by kind and row, with the code
// only and an empty name.
void C_HotStockPage::vCollect() {
    m_vCandidates.clear();
    if (m_nUniverse == 3 || m_nUniverse == 4) {
        vCollectCommodities();
        if (m_vCommodities.empty()) iBugOut(0, "[C_HotStockPage] 期貨商品未連結, 無候選商品");
        return;
    }
    const C_StockNameTable* pTable = pGetStockNameTable();
    const bool bNames = pTable && pTable->bLoaded();
    // A name-table row: its kind, its row within the kind (the row of the
    // old current tables), code and name.
    auto addRow = [this, pTable](int32_t iRow) {
        const T_StockNameRecord* r = pTable->pGetRecord(iRow);
        if (!r) return;
        int32_t iFirst = 0;
        pTable->pGetKindRange(r->byKind, &iFirst, nullptr);
        T_Candidate c;
        c.iKind = r->byKind;
        // The current tables count rows from 0 within each kind. If a kind starts at name row
        // 1000, name row 1003 is its row 3.
        c.iOldRow = iRow - iFirst;
        c.sCode = sField(r->szCode, sizeof r->szCode);
        c.sName = sField(r->szName, sizeof r->szName);
        m_vCandidates.push_back(std::move(c));
    };
    auto addKind = [&](int32_t iKind) {
        if (bNames) {
            int32_t iFirst = 0, iCount = 0;
            pTable->pGetKindRange(iKind, &iFirst, &iCount);
            for (int32_t i = 0; i < iCount; ++i) addRow(iFirst + i);
            return;
        }
        const int32_t n = iGetOldKindCount(iKind);
        for (int32_t i = 0; i < n; ++i) {
            T_Candidate c;
            c.iKind = iKind;
            c.iOldRow = i;
            // A row without a code still becomes a candidate with an empty code, so that the row
            // numbers stay complete.
            if (const char* p = pGetStockCodeByKindRow(iKind, i)) c.sCode = sField(p, 7);
            m_vCandidates.push_back(std::move(c));
        }
    };
    if (m_nUniverse == -1) {
        for (int32_t k = 0; k <= 2; ++k) addKind(k);
        return;
    }
    // No category, or a universe that has none, takes the whole kind; here the universe number is
    // used directly as the kind.
    if (m_nCategory < 0 || (m_nUniverse != 0 && m_nUniverse != 1)) {
        addKind(m_nUniverse);
        return;
    }
    I_SectorSource& src = rSectorSource();
    if (bNames && src.bHasNameTable()) {
        std::vector<int32_t> vCats, vRows;
        src.iCollectCategories(m_nUniverse, vCats);
        // The stored category is a position in the market's category list, not the category
        // itself. A position past the end leaves vRows empty, and the page then has no candidates.
        if (m_nCategory < static_cast<int32_t>(vCats.size()))
            src.iCollectByCategoryBit(vCats[static_cast<size_t>(m_nCategory)], vRows);
        for (int32_t r : vRows) addRow(r);
        return;
    }
    T_KindCode kc;
    int32_t iCount = 0;
    // Without names a category is one unbroken run of rows in the kind. A negative first row means
    // there is no such run and adds nothing.
    const int32_t iFirst = kc.iGetFirstRow(m_nUniverse, m_nCategory, &iCount);
    for (int32_t i = 0; iFirst >= 0 && i < iCount; ++i) {
        T_Candidate c;
        c.iKind = m_nUniverse;
        c.iOldRow = iFirst + i;
        if (const char* p = pGetStockCodeByKindRow(m_nUniverse, iFirst + i)) c.sCode = sField(p, 7);
        m_vCandidates.push_back(std::move(c));
    }
}

// Fills m_vRanking afresh in candidate order. The previous sort has shuffled it, so the candidate
// index is written again along with the value.
void C_HotStockPage::vComputeValues(int32_t iKind) {
    if (m_nUniverse == 3 || m_nUniverse == 4) {
        // The commodity list is collected again when it changed size or
        // the near/far months rolled.
        const int32_t iNearFar = iFuturesNearFar();
        std::vector<C_Commodity> vFresh;
        C_CommoditySet set(N_ApKernel::pGetLookupManager());
        if (!set.bCollect(vFresh, m_nUniverse)) vFresh.clear();
        if (vFresh.size() != m_vCommodities.size() || iNearFar != m_iFuturesValue) {
            m_iFuturesValue = iNearFar;
            m_vCommodities = std::move(vFresh);
            vAllocate();
        }
        for (size_t i = 0; i < m_vCommodities.size(); ++i) {
            C_Commodity& c = m_vCommodities[i];
            m_vRanking[i].iCandidate = static_cast<int32_t>(i);
            // The value numbers follow the parameters of lHotFuturesValue: 3 low, 4 high, 7
            // reference, 9 last, 35 volume.
            m_vRanking[i].lValue =
                lHotFuturesValue(iKind, c.lGetValue(3), c.lGetValue(4), c.lGetValue(7), c.lGetValue(9), c.lGetValue(35));
        }
        return;
    }
    for (size_t i = 0; i < m_vCandidates.size(); ++i) {
        const T_Candidate& c = m_vCandidates[i];
        const T_CUR_STATUS* p = nullptr;
        // The row was collected when the page was built and the table's count may differ by now. A
        // row beyond it keeps the null record and ranks with 0.
        if (c.iOldRow >= 0 && c.iOldRow < iGetOldKindCount(c.iKind))
            p = reinterpret_cast<const T_CUR_STATUS*>(pGetOldCurRecord(c.iKind, c.iOldRow));
        m_vRanking[i].iCandidate = static_cast<int32_t>(i);
        m_vRanking[i].lValue = lHotRankValue(iKind, p);
    }
}

// Ranks by the first kind, keeps the top entries, ranks again by the second kind and keeps the
// entries that are in both tops. The result stays in the order of the first ranking: first top A,
// B, C and second top C, A give A, C. Equal values have no fixed order among themselves, because
// std::sort is not stable.
std::vector<C_HotStockPage::T_Found> C_HotStockPage::vRankAndIntersect() {
    std::vector<T_Found> vFound;
    auto byValue = [](const T_RankEntry& a, const T_RankEntry& b) { return a.lValue > b.lValue; };
    vComputeValues(m_nKind1);
    std::sort(m_vRanking.begin(), m_vRanking.end(), byValue);
    const size_t n1 = std::min(m_vTop.size(), m_vRanking.size());
    // Copied out before the second pass, which reuses m_vRanking for the other kind's values.
    std::copy_n(m_vRanking.begin(), n1, m_vTop.begin());
    vComputeValues(m_nKind2);
    std::sort(m_vRanking.begin(), m_vRanking.end(), byValue);
    // A second count of 0 leaves nothing to match, so nothing is found.
    const size_t n2 = std::min<size_t>(m_nTop2 < 0 ? 0 : static_cast<size_t>(m_nTop2), m_vRanking.size());
    for (size_t i = n1; i-- > 0;) {
        bool bFound = false;
        for (size_t j = 0; j < n2; ++j)
            if (m_vRanking[j].iCandidate == m_vTop[i].iCandidate) {
                m_vSecond[i] = m_vRanking[j].lValue;
                bFound = true;
                break;
            }
        // Marks an entry missing from the second top. The loop below skips it, so its slot in
        // m_vSecond is not read.
        if (!bFound) m_vTop[i].iCandidate = -1;
    }
    for (size_t i = 0; i < n1; ++i) {
        const int32_t c = m_vTop[i].iCandidate;
        if (c < 0) continue;
        T_Found f;
        if (m_nUniverse == 3 || m_nUniverse == 4) {
            if (static_cast<size_t>(c) >= m_vCommodities.size()) continue;
            f.sCode = m_vCommodities[static_cast<size_t>(c)].sGetCode();
            f.sName = m_vCommodities[static_cast<size_t>(c)].sGetName();
        } else {
            if (static_cast<size_t>(c) >= m_vCandidates.size()) continue;
            f.sCode = m_vCandidates[static_cast<size_t>(c)].sCode;
            f.sName = m_vCandidates[static_cast<size_t>(c)].sName;
        }
        f.lValue1 = m_vTop[i].lValue;
        f.lValue2 = m_vSecond[i];
        vFound.push_back(std::move(f));
    }
    return vFound;
}

// A category name is cut to 6 bytes, three Chinese characters, and an OTC one gets a fourth to
// tell it from the listed category of the same name.
std::string C_HotStockPage::sUniverseTitle() const {
    if ((m_nUniverse == 0 || m_nUniverse == 1) && m_nCategory >= 0) {
        T_KindCode kc;
        std::string s = sCut(kc.szGetName(m_nUniverse, m_nCategory), 6);
        if (m_nUniverse != 0) s += "櫃";
        return s;
    }
    return pszHotUniverseName(m_nUniverse);
}

int32_t C_HotStockPage::iNameColour() const {
    if (m_nCategory < 0 && m_nUniverse == 0) return 14;
    if (m_nCategory < 0 && m_nUniverse == 1) return 10;
    return 15;
}

// Draws the panel against the right edge of the screen, one text line per stock under a title and
// a heading line. What it covers is not saved here.
void C_HotStockPage::vShowFound(const std::vector<T_Found>& v) {
    const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
    const int h = F / 2;
    // Columns in half-width cells: code 7, name 12, two values of 8.
    constexpr int kCode = 1, kName = 9, kValue1 = 22, kValue2 = 31, kWidth = 40;
    const int W = kWidth * h;
    // The two extra lines are title and heading, the 6 pixels the frame of 3 above and below. With
    // a 16-pixel font and three stocks this is 5 * 16 + 6 = 86.
    const int H = (static_cast<int>(v.size()) + 2) * F + 6;
    const int x2 = iGetScreenWidth() - 1, x1 = x2 - W + 1;
    const int y1 = F - 3, y2 = y1 + H - 1;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 15);
    vDrawRectangleColor(x1 + 1, y1 + 1, x2 - 1, y2 - 1, 15);
    vDrawRectangleColor(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 7);
    const int xText = x1 + 3, yTitle = y1 + 3;
    vSetFillStyle(1, 1);
    vDrawBar(x1 + 3, yTitle, x2 - 3, yTitle + F - 1);
    const std::string sTitle = "找  到  熱  門  股  ...";
    vTextOut(x1 + (W - static_cast<int>(sTitle.size()) * h) / 2, yTitle, sTitle, 15);
    const int yHead = yTitle + F;
    vTextOut(xText + kCode * h, yHead, "代 碼", 15);
    vTextOut(xText + kName * h, yHead, sUniverseTitle(), 15);
    vTextOut(xText + kValue1 * h + 2 * h, yHead, pszHotKindHeader(m_nKind1), 15);
    vTextOut(xText + kValue2 * h + 2 * h, yHead, pszHotKindHeader(m_nKind2), 15);
    int y = yHead + F;
    for (const T_Found& f : v) {
        vTextOut(xText + kCode * h, y, sCut(f.sCode, 7), 15);
        vTextOut(xText + kName * h, y, sCut(f.sName, 12), iNameColour());
        int32_t c = 15;
        std::string s = sHotRankValueText(m_nKind1, f.lValue1, c);
        // Right-aligned in 8 cells: a text of 6 characters starts 2 cells in.
        vTextOut(xText + kValue1 * h + (8 - static_cast<int>(s.size())) * h, y, s, static_cast<uint32_t>(c));
        s = sHotRankValueText(m_nKind2, f.lValue2, c);
        vTextOut(xText + kValue2 * h + (8 - static_cast<int>(s.size())) * h, y, s, static_cast<uint32_t>(c));
        y += F;
    }
    vFlushScreen();
}

// Returns true when the panel was shown. The call does not return while the panel is up, so the
// caller stands still until a key arrives or the clear time is over.
bool C_HotStockPage::bCheck() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The first call after start or reset is due at once; exchange lets just one caller set the
    // starting time.
    if (!s_bStarted.exchange(true)) s_dwNextCheck = dwNow;
    if (!bHotCheckDue(dwNow, s_dwNextCheck.load())) return false;
    const std::vector<T_Found> v = vRankAndIntersect();
    bool bShown = false;
    if (!v.empty()) {
        vShowFound(v);
        iBugOut(0, "[C_HotStockPage] 找到熱門股 %d 檔", static_cast<int>(v.size()));
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        const uint32_t dwClear = dwStoredToMs(m_nClear);
        for (;;) {
            const int k = iPollKey();
            if (k != 0 && k != MOUSE_MOVE) break;
            // A clear time of 0 switches this exit off, and the panel then waits for a key.
            if (dwClear > 0 && N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, dwClear)) break;
            // Waits as the key read does: scripted keys offered, the screen shown, 10 ms given away.
            I_InputHost& host = rInputHost();
            bOfferScriptedKey();
            host.vFlushScreenLocked();
            host.vSleep(10);
        }
        bShown = true;
    }
    // Counted from the end of the check, so the time the panel was up does not use up the
    // interval: a stored 990 gives 10000 ms after it was dismissed.
    s_dwNextCheck = N_Platform::dwGetTickCount() + dwStoredToMs(m_nInterval);
    return bShown;
}

// ---------------------------------------------------------------- form

namespace {

// One field of the form: a list (a cursor box) or a number of up to n digits.
struct T_FormList {
    C_CURSOR_ITEM box;
    std::vector<const char*> vTexts;
    void vSet(const std::vector<const char*>& v, int x, int y, int w, int iColumns, int iCursor) {
        vTexts = v;
        // The box keeps a pointer into this object's vTexts, and the texts belong to the caller.
        // Both have to outlive the box, and a copied T_FormList would still point at the source's
        // array.
        box.items = vTexts.data();
        box.iCount = static_cast<int16_t>(vTexts.size());
        const int F = iGetFontSize();
        box.left = static_cast<int16_t>(x);
        box.top = static_cast<int16_t>(y);
        box.right = static_cast<int16_t>(x + w - 1);
        // Rounds up to whole rows: 31 entries in 10 columns take 4.
        const int rows = iColumns > 0 ? (box.iCount + iColumns - 1) / iColumns : 1;
        box.bottom = static_cast<int16_t>(y + std::max(1, rows) * F - 1);
        box.flags = ITEM_EQUAL_WIDTH;
        box.iColumnGap = static_cast<int16_t>(F / 2);
        box.iBackColor = 0;
        box.iTextColor = 15;
        box.iCursorColor = 1;
        box.vSetColumns(iColumns);
        box.vSetCursor(std::max(0, std::min(iCursor, box.iCount - 1)));
    }
};

// Edits working copies of the settings and puts them into the caller's object only in vStore.
// Fields are numbered in Tab order: 0 and 2 the two kinds, 1 and 3 their top counts, 4 the
// universe, 5 the category, 6 the check time, 7 the clear time, 8 the switch. pList and pNumber
// map a number to its field, and exactly one of them answers non-null.
class C_HotStockForm {
public:
    explicit C_HotStockForm(T_HotStockSettings& t) : m_t(t) {}

    void vRun() {
        vLayout();
        vDrawAll();
        int iField = 0;
        vFocus(iField, true);
        for (;;) {
            const int k = iWaitKey();
            if (k == MOUSE_MOVE || k == 0) continue;
            // Leaving by Esc still reaches vStore below, as does Enter on the last field, so the
            // edits are kept either way.
            if (k == KEY_ESC || k == KEY_CLOSING) {
                vLeave(iField);
                break;
            }
            if (k == KEY_TAB || k == KEY_ENTER) {
                // Brings a typed number into range before the focus moves on; for a list it does
                // nothing.
                vLeave(iField);
                vFocus(iField, false);
                if (k == KEY_ENTER && iField == 8) break;
                iField = iNext(iField);
                vFocus(iField, true);
                continue;
            }
            vOnKey(iField, k);
        }
        vStore();
    }

private:
    bool bIsList(int f) const { return f == 0 || f == 2 || f == 4 || f == 5 || f == 8; }
    // The cursor is the universe plus 1, so 1 and 2 are the listed and the OTC market.
    bool bHasCategories() const { return m_lUniverse.box.iCursor == 1 || m_lUniverse.box.iCursor == 2; }
    int iNext(int f) const {
        int n = (f + 1) % 9;
        // The category field is empty for the other universes and is passed over: from 4 the focus
        // goes to 6.
        if (n == 5 && !bHasCategories()) n = 6;
        return n;
    }
    T_FormList* pList(int f) {
        switch (f) {
        case 0: return &m_lKind1;
        case 2: return &m_lKind2;
        case 4: return &m_lUniverse;
        case 5: return &m_lCategory;
        case 8: return &m_lSwitch;
        default: return nullptr;
        }
    }
    std::string* pNumber(int f) {
        switch (f) {
        case 1: return &m_sTop1;
        case 3: return &m_sTop2;
        case 6: return &m_sInterval;
        case 7: return &m_sClear;
        default: return nullptr;
        }
    }
    size_t uDigits(int f) const { return f == 1 || f == 3 ? 2 : 3; }

    void vLayout() {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const int h = F / 2;
        m_iW = 80 * h;
        m_iX = std::max(0, (iGetScreenWidth() - m_iW) / 2);
        m_iY = std::max(0, (iGetScreenHeight() - 18 * F) / 2);
        const int xList = m_iX + 12 * h, wList = m_iW - 13 * h;
        std::vector<const char*> vKinds(kKindNames, kKindNames + 7);
        m_lKind1.vSet(vKinds, xList, m_iY + 2 * F, wList, 7, m_t.nKind1);
        m_lKind2.vSet(vKinds, xList, m_iY + 4 * F, wList, 7, m_t.nKind2);
        m_lUniverse.vSet(std::vector<const char*>(kUniverseNames, kUniverseNames + 7), xList, m_iY + 6 * F, wList, 7,
                         m_t.nUniverse + 1);
        // Has to follow the universe list, whose cursor decides which market's categories are
        // loaded.
        vSetCategories(m_t.nCategory);
        m_lSwitch.vSet(std::vector<const char*>(kSwitchNames, kSwitchNames + 2), xList, m_iY + 15 * F, wList, 2,
                       m_t.nFunction);
        m_sTop1 = std::to_string(m_t.nTop1);
        m_sTop2 = std::to_string(m_t.nTop2);
        // Back from 1/99 s to whole seconds: 990 shows as 10. A remainder is dropped, and vStore
        // then saves the rounded value.
        m_sInterval = std::to_string(m_t.nInterval / 99);
        m_sClear = std::to_string(m_t.nClear / 99);
    }
    // The categories of the selected market, then "所有股票" (-1).
    void vSetCategories(int iCategory) {
        m_vCategoryNames.clear();
        m_lCategory.vTexts.clear();
        // A count of 0 is how the rest of the form knows there is no category list: vDrawList and
        // vFocus then draw nothing.
        m_lCategory.box.iCount = 0;
        if (!bHasCategories()) return;
        const int iType = m_lUniverse.box.iCursor - 1;
        const int n = iGetKindCount(iType);
        T_KindCode kc;
        for (int i = 0; i < n; ++i) m_vCategoryNames.push_back(kc.szGetName(iType, i));
        m_vCategoryNames.push_back("所有股票");
        std::vector<const char*> v;
        // The pointers are taken only once all names are in. A push_back may move the strings, and
        // pointers taken earlier would dangle.
        for (const std::string& s : m_vCategoryNames) v.push_back(s.c_str());
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        // The entry after the last category stands for -1. With 30 categories the cursor runs from
        // 0 to 30, and 30 is the whole market.
        m_lCategory.vSet(v, m_iX + 12 * F / 2, m_iY + 8 * F, m_iW - 13 * F / 2, 10,
                         iCategory < 0 || iCategory >= n ? n : iCategory);
    }
    void vDrawAll() {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const int h = F / 2;
        vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
        vSetFillStyle(1, 0);
        vDrawBar(m_iX, m_iY, m_iX + m_iW - 1, m_iY + 18 * F - 1);
        vDrawRectangleColor(m_iX, m_iY, m_iX + m_iW - 1, m_iY + 18 * F - 1, 15);
        vDrawRectangleColor(m_iX + 2, m_iY + 2, m_iX + m_iW - 3, m_iY + 18 * F - 3, 7);
        const std::string sTitle = "熱  門  股  功  能  設  定";
        vTextOut(m_iX + (m_iW - static_cast<int>(sTitle.size()) * h) / 2, m_iY + 4, sTitle, 14);
        const int xl = m_iX + 2 * h;
        vTextOut(xl, m_iY + 2 * F, "條 件 一", 14);
        vTextOut(xl, m_iY + 3 * F, "選取前", 15);
        vTextOut(xl + 10 * h, m_iY + 3 * F, "名", 15);
        vTextOut(xl, m_iY + 4 * F, "條 件 二", 14);
        vTextOut(xl, m_iY + 5 * F, "選取前", 15);
        vTextOut(xl + 10 * h, m_iY + 5 * F, "名", 15);
        vTextOut(xl, m_iY + 6 * F, "範    圍", 14);
        vTextOut(xl, m_iY + 12 * F, "自動檢查時間：", 15);
        vTextOut(xl + 19 * h, m_iY + 12 * F, "秒", 15);
        vTextOut(xl, m_iY + 13 * F, "自動清除時間：", 15);
        vTextOut(xl + 19 * h, m_iY + 13 * F, "秒", 15);
        vTextOut(xl + 22 * h, m_iY + 13 * F, "1 秒 ～ 330 秒，0：關閉自動清除功能。", 7);
        for (T_FormList* p : {&m_lKind1, &m_lKind2, &m_lUniverse, &m_lSwitch}) vDrawList(*p);
        vDrawCategories();
        for (int f : {1, 3, 6, 7}) vDrawNumber(f, false);
    }
    void vDrawList(T_FormList& l) {
        if (l.box.iCount <= 0) return;
        l.box.vDraw(true, 0);
        l.box.vDrawCursor(4, 15);
    }
    void vDrawCategories() {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        vSetFillStyle(1, 0);
        // Clears text rows 8 to 11 first, or the names of a longer list would stay behind a
        // shorter or empty one. Four rows of 10 columns hold 40 entries.
        vDrawBar(m_iX + 12 * F / 2, m_iY + 8 * F, m_iX + m_iW - 4, m_iY + 12 * F - 1);
        vDrawList(m_lCategory);
    }
    void vNumberPos(int f, int& x, int& y) const {
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const int h = F / 2, xl = m_iX + 2 * h;
        switch (f) {
        case 1: x = xl + 7 * h; y = m_iY + 3 * F; break;
        case 3: x = xl + 7 * h; y = m_iY + 5 * F; break;
        case 6: x = xl + 15 * h; y = m_iY + 12 * F; break;
        default: x = xl + 15 * h; y = m_iY + 13 * F; break;
        }
    }
    void vDrawNumber(int f, bool bFocus) {
        int x = 0, y = 0;
        vNumberPos(f, x, y);
        const int F = iGetFontSize() > 0 ? iGetFontSize() : 16;
        const size_t n = uDigits(f);
        vSetFillStyle(1, bFocus ? 4 : 1);
        vDrawBar(x, y, x + static_cast<int>(n) * F / 2 - 1, y + F - 1);
        const std::string& s = *pNumber(f);
        // Right-aligned: "5" in a three-digit field starts 2 cells in. The min keeps the unsigned
        // subtraction from wrapping if the text is longer than the field.
        vTextOut(x + static_cast<int>(n - std::min(n, s.size())) * F / 2, y, s, 15);
    }
    void vFocus(int f, bool bOn) {
        if (T_FormList* l = pList(f)) {
            l->box.iCursorColor = static_cast<int16_t>(bOn ? 4 : 1);
            if (l->box.iCount > 0) l->box.vDrawCursor(l->box.iCursorColor, 15);
        } else if (pNumber(f)) {
            vDrawNumber(f, bOn);
        }
    }
    // Limits apply here rather than while typing, so a half-typed number is left alone. Empty
    // counts as 0, a top count stops at 99 and the check time is at least 2 s, while the clear
    // time may be 0, which turns clearing off.
    void vLeave(int f) {
        std::string* p = pNumber(f);
        if (!p) return;
        int v = p->empty() ? 0 : std::atoi(p->c_str());
        if (f == 1 || f == 3) v = std::min(v, 99);
        if (f == 6) v = std::max(v, 2);
        if (f == 6 || f == 7) v = std::min(v, T_HotStockSettings::kMaxSeconds);
        *p = std::to_string(v);
        vDrawNumber(f, false);
    }
    void vOnKey(int f, int k) {
        if (T_FormList* l = pList(f)) {
            if (k == KEY_UP) k = KEY_LEFT;
            if (k == KEY_DOWN) k = KEY_RIGHT;
            if (k != KEY_LEFT && k != KEY_RIGHT && k != KEY_END && k != KEY_HOME) return;
            l->box.vOnKey(k);
            if (f == 4) {
                // A category position belongs to one market's list, so a key in the universe field
                // sets the category back to the whole market.
                vSetCategories(-1);
                vDrawCategories();
            }
            return;
        }
        std::string* p = pNumber(f);
        if (!p) return;
        if (k >= '0' && k <= '9') {
            // A digit typed into a full field starts the number again.
            if (p->size() >= uDigits(f) || *p == "0") p->clear();
            p->push_back(static_cast<char>(k));
        } else if (k == KEY_BACKSPACE) {
            if (!p->empty()) p->pop_back();
        } else {
            return;
        }
        vDrawNumber(f, true);
    }
    // Turns cursors and texts back into stored values. The number limits of vLeave are applied
    // again, so what is stored does not depend on the field having been left first.
    void vStore() {
        m_t.nUniverse = static_cast<int16_t>(m_lUniverse.box.iCursor - 1);
        const int n = m_lCategory.box.iCount - 1;   // the last entry is "所有股票"
        // Without categories the count is 0 and n is -1; the cursor then means nothing and -1 is
        // stored.
        m_t.nCategory = static_cast<int16_t>(bHasCategories() && m_lCategory.box.iCursor < n ? m_lCategory.box.iCursor : -1);
        m_t.nKind1 = m_lKind1.box.iCursor;
        m_t.nKind2 = m_lKind2.box.iCursor;
        m_t.nTop1 = static_cast<int16_t>(std::min(99, std::atoi(m_sTop1.c_str())));
        m_t.nTop2 = static_cast<int16_t>(std::min(99, std::atoi(m_sTop2.c_str())));
        const int iCheck = std::min(T_HotStockSettings::kMaxSeconds, std::max(2, std::atoi(m_sInterval.c_str())));
        const int iClear = std::min(T_HotStockSettings::kMaxSeconds, std::max(0, std::atoi(m_sClear.c_str())));
        m_t.nInterval = static_cast<int16_t>(iCheck * 99);
        m_t.nClear = static_cast<int16_t>(iClear * 99);
        m_t.nFunction = m_lSwitch.box.iCursor;
    }

    // The caller's object, which has to outlive the form.
    T_HotStockSettings& m_t;
    T_FormList m_lKind1, m_lKind2, m_lUniverse, m_lCategory, m_lSwitch;
    // Owns the texts that m_lCategory points to; a change here needs a new vSet before the list is
    // drawn again.
    std::vector<std::string> m_vCategoryNames;
    std::string m_sTop1, m_sTop2, m_sInterval, m_sClear;
    int m_iX = 0, m_iY = 0, m_iW = 0;
};

}  // namespace

// Reloads from the file first, so changes made only in memory are dropped. After the form the
// settings are written whether or not anything changed, and a failed write is logged by bWrite
// while the new values stay in this object. Returns this object itself, not a copy.
T_HotStockSettings* T_HotStockSettings::pEdit() {
    bRead();
    iBugOut(0, "[T_HotStockSettings] 熱門股功能設定");
    C_HotStockForm form(*this);
    form.vRun();
    bWrite();
    iBugOut(0, "[T_HotStockSettings] 熱門股設定 功能[%d] 條件[%d,%d] 範圍[%d,%d] 檢查[%d]", nFunction, nKind1, nKind2,
            nUniverse, nCategory, nInterval);
    return this;
}
