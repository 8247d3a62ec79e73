/*
 * Builds a table of calls and puts around a shared strike column and computes each cell on demand
 * from option records. C_OPTData first settles the underlying, then derives a four-byte filter by
 * product name or by contract; that filter selects both the live push and the keys the rows are
 * built from. Each C_OPTInfo binds one call and one put, and points back at the underlying held by
 * its C_OPTData for the volatility cells. Cell ids tie the parts together: the title table hands
 * them out, and wGetItem, iGetDecimals and bIsChanged decode them in the same way. The destructor
 * gives back just what the constructor registered.
 */
#include "screens/derivatives/OptionQuoteTable.h"

#include "decode/SecondsCount.h"
#include "feed/LanLink.h"
#include "feed/TSEventBuffer.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/StockNameDirectory.h"
#include "lists/OptionProductCode.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/derivatives/OptionPricing.h"
#include "screens/derivatives/SpecialStockList.h"
#include "display/TextOut.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The yearly interest rate, 1.75 percent, handed to the pricing model for the implied volatility.
constexpr double kOptionQuoteTableRate = 0.0175;
// A best bid or ask equal to this is no price: wGetItem draws the text below in its place.
constexpr int32_t kMarketQuote = 9999999;
constexpr char kOptionQuoteTableMarketText[] = "   M   ";

class C_ProgramLinks : public I_OptionTableLinks {
public:
    bool bLanEdition() override { return g_tLan.bNetware; }
    bool bLanClient() override { return bIsNetClient(); }
    bool bHasEventBuffer() override { return pTSEventBuffer() != nullptr; }
    void vRegisterSlotKey(uint16_t wKind, uint16_t wCode, bool bAdd) override {
        // The buffer is fetched anew for each call and may be null; the registration is then
        // silently skipped.
        if (C_TSEventBuffer* p = pTSEventBuffer()) p->bRegisterSlotKey(0, wKind, wCode, bAdd ? 1 : 0);
    }
    void vRegisterFilterKey(const std::array<uint8_t, 4>& a, bool bAdd) override {
        if (C_TSEventBuffer* p = pTSEventBuffer()) p->bRegisterCommodity(a, bAdd ? 1 : 0);
    }
    bool bRegisterContractPush(const T_StockInfoKeys& k) override { return bRegisterCommodityPush(k); }
    void vSendLanRecord(const uint8_t* p, int n) override { vLAN_SendPacket(n, p); }
};

C_ProgramLinks g_tProgramLinks;
// Null means the program's own links, so nothing has to be installed at start-up.
std::atomic<I_OptionTableLinks*> g_pLinks{nullptr};

int32_t iClampDecimals(int32_t d) { return std::clamp<int32_t>(d, 0, 9); }

// The last d digits drawn as small digits (the code of the digit less 32).
void vMarkDecimals(char* p, size_t n, int32_t d) {
    // No more digits are marked than the text has. With d = 2, "18050" keeps "180" and its last
    // two bytes become 0x15 and 0x10. A marked digit is never a zero byte, so the result is still
    // a C string.
    const size_t u = std::min<size_t>(static_cast<size_t>(iClampDecimals(d)), n);
    for (size_t i = n - u; i < n; ++i)
        if (p[i] >= '0' && p[i] <= '9') p[i] = static_cast<char>(p[i] - 0x20);
}

bool bKernelReady(I_KernelRecordLink* p) { return p && p->bIsReady(RT_OPTIONS, 0); }

}  // namespace

I_OptionTableLinks& rOptionTableLinks() {
    I_OptionTableLinks* p = g_pLinks.load();
    return p ? *p : g_tProgramLinks;
}

void vSetOptionTableLinks(I_OptionTableLinks* p) { g_pLinks.store(p); }

uint16_t wCompareColor(int32_t lValue, int32_t lReference) {
    if (lValue == 0) return 0;
    if (lValue > lReference) return kColourRise;
    return lValue == lReference ? kColourWhite : kColourFall;
}

int32_t lGetPriceDecimals(C_Commodity& c) { return iClampDecimals(c.lGetValue(47)); }
int32_t lGetStrikeDecimals(C_Commodity& c) { return iClampDecimals(c.iGetStrikeDecimals()); }
int32_t lGetPriceDecimals(C_CurValueReader& r) { return iClampDecimals(r.lGetValue(47)); }
int32_t lGetStrikeDecimals(C_CurValueReader& r) { return iClampDecimals(r.lGetValue(49)); }

void vNotifyLanProduct(const char* pszKeyText) {
    // Seven bytes are copied whatever the text's length, so the caller's buffer must hold at least
    // seven. C_OPTData passes its zeroed 8-byte key text.
    uint8_t a[11] = {0xD1, 0x2A, 0x41, 0x01};
    std::memcpy(a + 4, pszKeyText, 7);
    rOptionTableLinks().vSendLanRecord(a, sizeof a);
}

// The number of digits picks the scale, so 25, 250 and 2500 all come out as 0.25. A value of 0 or
// less goes back unchanged, and dImpliedVolatility takes 0 as missing.
double dScaleVolatility(int32_t v) {
    if (v <= 0) return v;
    if (v >= 1000) return v / 10000.0;
    if (v >= 100) return v / 1000.0;
    if (v >= 10) return v / 100.0;
    return v / 10.0;
}

// ---- titles -----------------------------------------------------------------------

namespace {

N_Frame::T_TitleItem tTitle(const char* pszName, int iWidth, int iFormat, int iId) {
    N_Frame::T_TitleItem t;
    std::snprintf(t.sTitle, sizeof t.sTitle, "%s", pszName);
    t.iWidth = iWidth;
    t.iType = iFormat;
    t.iAlign = 2;
    t.iId = iId;
    return t;
}

// One column for both sides. iCallId is the cell id that C_OPTInfo::wGetItem decodes; the put's id
// is derived from it and is not stored.
struct T_TitleRow {
    const char* pszCall;
    const char* pszPut;
    int iWidth;
    int iFormat;
    int iCallId;
};
// Titles 1-28 and, 28 further on, their put titles (item id + 45).
constexpr T_TitleRow kSides[] = {
    {"買權", "賣權", 6, 1, 8},        {"最高C", "最高P", 7, 1, 2},     {"最低C", "最低P", 7, 1, 3},
    {"買進1C", "買進1P", 7, 0, 10},   {"買量1C", "買量1P", 7, 1, 15},  {"賣出1C", "賣出1P", 7, 0, 20},
    {"賣量1C", "賣量1P", 7, 1, 25},   {"到期日C", "到期日P", 7, 0, 0}, {"開盤C", "開盤P", 5, 1, 1},
    {"漲停C", "漲停P", 5, 1, 4},      {"跌停C", "跌停P", 5, 1, 5},     {"參考C", "參考P", 5, 1, 6},
    {"現量C", "現量P", 5, 1, 9},      {"委買筆C", "委買筆P", 7, 1, 30}, {"委買量C", "委買量P", 7, 1, 31},
    {"委賣筆C", "委賣筆P", 7, 1, 32}, {"委賣量C", "委賣量P", 7, 1, 33}, {"總量C", "總量P", 6, 1, 34},
    {"總買筆C", "總買筆P", 7, 1, 35}, {"總賣筆C", "總賣筆P", 7, 1, 36}, {"當月高C", "當月高P", 7, 1, 37},
    {"當月低C", "當月低P", 7, 1, 38}, {"合約數C", "合約數P", 7, 1, 39}, {"結算價C", "結算價P", 7, 1, 40},
    {"未平倉C", "未平倉P", 7, 1, 41}, {"漲跌C", "漲跌P", 7, 4, 42},    {"漲幅C", "漲幅P", 7, 5, 43},
    {"隱含C", "隱含P", 7, 1, 44}};
// rOptionTitles places the puts from index 29 on, which fits only while there are exactly 28
// sides: 1 + 28 + 28 = 57.
static_assert(std::size(kSides) == 28);

// The default column pairs: call title, put title, width.
constexpr int kPairs[][3] = {{1, 29, 6}, {4, 32, 7}, {6, 34, 7}, {26, 54, 7}, {18, 46, 6},
                             {25, 53, 7}, {28, 56, 7}, {2, 30, 7}, {3, 31, 7}};

}  // namespace

const std::array<N_Frame::T_TitleItem, C_OPTQuoTitle::kTitleCount>& rOptionTitles() {
    // Built once, on first use, and shared; each C_OPTQuoTitle copies it into its own vector.
    static const auto a = [] {
        std::array<N_Frame::T_TitleItem, C_OPTQuoTitle::kTitleCount> t{};
        t[0] = tTitle("履約價", 6, 1, 90);
        for (size_t i = 0; i < std::size(kSides); ++i) {
            const T_TitleRow& r = kSides[i];
            t[1 + i] = tTitle(r.pszCall, r.iWidth, r.iFormat, r.iCallId);
            t[29 + i] = tTitle(r.pszPut, r.iWidth, r.iFormat, r.iCallId + C_OPTQuoTitle::kPutOffset);
        }
        return t;
    }();
    return a;
}

C_OPTQuoTitle::C_OPTQuoTitle() : N_Frame::C_QuoTitle("OPT") {}

// Fills piIds with n call titles, the strike title, then n put titles in the same order as the
// calls, and returns 2n + 1, or 0 when there is no room for even the strike.
int C_OPTQuoTitle::iDefaultItems(int32_t* piIds, int iMax) {
    if (iMax < 1) return 0;
    const int iFont = iGetThirdFontSize();
    // Sizes the table was laid out for; any other size by half its pixels.
    const int iChar = iFont == 16 ? 8 : iFont == 20 ? 10 : iFont == 24 ? 13 : std::max(8, iFont / 2);
    // The budget is in characters, less 6 for the strike column. An area of 804 pixels at font 16
    // gives 800 / 8 - 6 = 94.
    int iBudget = (m_iAreaWidth - 4) / iChar - 6;
    // One entry is kept for the strike, so 2n + 1 never exceeds iMax.
    const int iMaxPairs = std::min(9, (iMax - 1) / 2);
    int n = 0;
    while (n < iMaxPairs && kPairs[n][2] < iBudget) {
        // Each pair costs both its columns and 2 characters more. From 94 the budget runs 80, 64,
        // 48, 32, 18, 2; the seventh pair, 7 wide, no longer fits, so n is 6 and 13 ids are
        // returned.
        iBudget -= 2 * kPairs[n][2] + 2;
        ++n;
    }
    for (int i = 0; i < n; ++i) {
        piIds[i] = kPairs[i][0];
        piIds[n + 1 + i] = kPairs[i][1];
    }
    piIds[n] = 0;
    return 2 * n + 1;
}

void C_OPTQuoTitle::vInitTitles() {
    // m_pItems doubles as the mark that the table is built, so a second call changes nothing.
    if (m_pItems) return;
    m_sIniFile = sTaskFile("QUOTITLE.INI");
    m_sSection = "OPT";
    m_vTitles.assign(rOptionTitles().begin(), rOptionTitles().end());
    // Points into m_vTitles, which must not be resized afterwards or the pointer would dangle.
    m_pItems = m_vTitles.data();
    m_iItems = kTitleCount;
    iLoadUsingItem();
}

// ---- underlying -------------------------------------------------------------------

double T_OptionUnderlying::dPrice() {
    const T_StockInfoKeys& k = tLocator.tKey;
    if (k.bIsNewForm()) {
        // A failed bind is tried again at the next call, so a record that turns up later is still
        // found. Once bound, the reader stays on that record.
        if (!m_bBound) m_bBound = m_oReader.bBind(&k, pKernelRecordLink());
        // A near or next pseudo key (255, 254) the store does not hold
        // reads the contract the futures kernel maps it to.
        if (!m_bBound && (k.abyKey[0] == 255 || k.abyKey[0] == 254) && pKernelRecordLink()) {
            T_StockInfoKeys t;
            if (pKernelRecordLink()->bMapNearFarKey(RT_FUTURES, k, t)) m_bBound = m_oReader.bBind(&t, pKernelRecordLink());
        }
        if (!m_bBound) return 0;
        // With 2 decimals a field of 1234567 becomes 12345.67.
        return m_oReader.lGetValue(9) / std::pow(10.0, lGetPriceDecimals(m_oReader));
    }
    if (k.wCode() == 0 || tLocator.iRow < 0) return 0;
    const uint8_t* p = pGetOldCurRecord(static_cast<int>(k.wKind()), tLocator.iRow);
    if (!p) return 0;
    int32_t iPrice = 0;
    // The price lies at byte 36 of the fixed record; memcpy reads it without asking for alignment.
    std::memcpy(&iPrice, p + 36, 4);
    return iPrice / 100.0;
}

// ---- one strike -------------------------------------------------------------------

struct C_OPTInfo::T_Contract {
    explicit T_Contract(const T_StockInfoKeys& k) : tKey(k), oCommodity(k) {}
    T_StockInfoKeys tKey;
    C_Commodity oCommodity;
    C_CurValueReader oReader;
};

C_OPTInfo::~C_OPTInfo() = default;

// Builds the key from the product and month of tFrom, this row's strike and the given letter, asks
// for its push and binds its record. A null result leaves that side of the row empty, and the
// other side still works.
std::shared_ptr<C_OPTInfo::T_Contract> C_OPTInfo::pMakeContract(const T_StockInfoKeys& tFrom, uint8_t byLetter) {
    T_StockInfoKeys k;
    k.vSet(tFrom.abyKey[3], tFrom.wIndex(), tFrom.abyKey[0], m_dwStrike, byLetter);
    rOptionTableLinks().bRegisterContractPush(k);
    auto p = std::make_shared<T_Contract>(k);
    if (!p->oCommodity.bIsValid() || !p->oReader.bBind(&p->tKey, pKernelRecordLink())) {
        iBugOut(0, byLetter == 'C' ? "Call Strike[%ld] Initial False" : "Put Strike[%ld] Initial False",
                static_cast<long>(m_dwStrike));
        return nullptr;
    }
    return p;
}

// The letter in tKey does not matter: both contracts are derived from its product and month, and
// m_dwStrike must be set first because pMakeContract reads it.
void C_OPTInfo::vInitStrike(uint32_t dwStrike, const T_StockInfoKeys& tKey) {
    m_dwStrike = dwStrike;
    m_pCall = pMakeContract(tKey, 'C');
    m_pPut = pMakeContract(tKey, 'P');
}

void C_OPTInfo::vInitFromKey(const T_StockInfoKeys& tKey) { vInitStrike(tKey.dwValue4(), tKey); }

C_Commodity* C_OPTInfo::pCommodity(bool bCall) const {
    const std::shared_ptr<T_Contract>& p = bCall ? m_pCall : m_pPut;
    return p ? &p->oCommodity : nullptr;
}

std::unique_ptr<C_OPTInfo> C_OPTInfo::pClone() const { return std::make_unique<C_OPTInfo>(*this); }

void C_OPTInfo::vRefreshCaption() {
    // Without a call the decimals last known are kept, 0 at first.
    if (m_pCall) m_iDecimals = lGetStrikeDecimals(m_pCall->oReader);
    char a[24];
    const int n = std::snprintf(a, sizeof a, "%ld", static_cast<long>(m_dwStrike));
    // Ten characters at most, which leaves the closing zero in the 11-byte caption.
    const size_t u = std::min<size_t>(static_cast<size_t>(std::max(n, 0)), sizeof m_szCaption - 1);
    std::memset(m_szCaption, 0, sizeof m_szCaption);
    std::memcpy(m_szCaption, a, u);
    vMarkDecimals(m_szCaption, u, m_iDecimals);
}

// Both sides take their decimals from the call, so a row without a call answers 0 for every id.
int C_OPTInfo::iGetDecimals(int iId) {
    if (!m_pCall) return 0;
    m_iDecimals = lGetStrikeDecimals(m_pCall->oReader);
    if (iId == 90) return m_iDecimals;
    // Percent change and implied volatility, call and put, are delivered in hundredths.
    if (iId == 43 || iId == 44 || iId == 88 || iId == 89) return 2;
    // Folds put ids onto call ids, so 55 is tested as 10, the best bid. The ids not listed as
    // prices are counts, volumes or times and have no decimals.
    const int r = iId >= 45 && iId < 90 ? iId - 45 : iId;
    const bool bPrice = (r >= 1 && r <= 6) || r == 8 || (r >= 10 && r <= 14) || (r >= 20 && r <= 24) || r == 37 ||
                        r == 38 || r == 40 || r == 42;
    return bPrice && iId < 90 ? lGetPriceDecimals(m_pCall->oReader) : 0;
}

// Gathers the model's inputs from the contract's record: field 1 as days over 365, field 48 as the
// starting volatility, field 9 as the option price, and the strike from the key. The underlying's
// price comes from the table.
double C_OPTInfo::dImpliedVolatility(bool bCall) {
    const std::shared_ptr<T_Contract>& p = bCall ? m_pCall : m_pPut;
    if (!p) return 0;
    C_CurValueReader& r = p->oReader;
    const double T = r.lGetValue(1) / 365.0;
    const double dSigma = dScaleVolatility(r.lGetValue(48));
    const double dPrice = r.lGetValue(9) / std::pow(10.0, lGetPriceDecimals(r));
    const bool bOption = p->tKey.dwValue4() != 0;
    const double K = bOption ? p->tKey.dwValue4() / std::pow(10.0, lGetStrikeDecimals(r)) : 0.0;
    const double S = m_pUnderlying ? m_pUnderlying->dPrice() : 0.0;
    // Must come before the model call: a zero time, price, strike or volatility has no meaningful
    // answer there.
    if (T == 0 || dSigma == 0 || dPrice == 0 || S == 0 || K == 0) return 0;
    N_OptionPricing::T_OptionTheoreticals t;
    N_OptionPricing::vOptionTheoreticals(S, K, T, bCall ? 'C' : 'P', kOptionQuoteTableRate, dSigma, dPrice, t);
    // A price above what any volatility gives ends the search off the finite
    // range: that is no volatility either.
    return std::isfinite(t.dImpliedVol) ? t.dImpliedVol : 0.0;
}

// An id yields either text or a number: text cells leave lValue alone and number cells leave sText
// alone. Most ids map to record field r + 1, where r is the id with the put offset taken off.
// Colour 0 stands for a cell with nothing to show.
uint16_t C_OPTInfo::wGetItem(int iId, std::string& sText, int32_t& lValue) {
    if (iId == 90) {
        lValue = static_cast<int32_t>(m_dwStrike);
        return kColourCaption;
    }
    if (iId == 91) {
        vRefreshCaption();
        sText.assign(m_szCaption, sizeof m_szCaption);
        sText.resize(std::strlen(m_szCaption));
        return kColourCaption;
    }
    if (iId < 0 || iId > 89) return 0;
    const bool bCall = iId < 45;
    const std::shared_ptr<T_Contract>& p = bCall ? m_pCall : m_pPut;
    // The contract could not be set up, so its whole side stays blank.
    if (!p) return 0;
    C_CurValueReader& rd = p->oReader;
    const int r = bCall ? iId : iId - 45;
    auto field = [&](int f) { return rd.lGetValue(f); };
    // Field 7 is the reference price that the price cells are coloured against.
    const int32_t lReference = field(7);
    auto vsRef = [&](int32_t v) {
        lValue = v;
        return wCompareColor(v, lReference);
    };
    auto white = [&](int32_t v) {
        lValue = v;
        return kColourWhite;
    };
    switch (r) {
    case 0: sText = std::to_string(field(1)); return kColourWhite;
    case 1: case 2: case 3: case 8: return vsRef(field(r + 1));
    case 4: case 5: case 6: case 9: return white(field(r + 1));
    case 7: {
        const int32_t v = field(8);
        if (v <= 0) {
            sText.clear();
            return 0;
        }
        // The time is kept to the minute: 49530 seconds show as "13:45".
        const int32_t s = iTickTimeSeconds(static_cast<uint16_t>(v));
        char a[16];
        std::snprintf(a, sizeof a, "%02d:%02d", static_cast<int>(s / 3600 % 24), static_cast<int>(s / 60 % 60));
        sText = a;
        return kColourWhite;
    }
    case 10:
    case 20: {
        const int32_t v = field(r + 1);
        if (v == kMarketQuote) {
            sText = kOptionQuoteTableMarketText;
            return r == 10 ? kColourRise : kColourFall;
        }
        const int32_t d = iClampDecimals(iGetDecimals(iId));
        char a[32];
        // Padding to d + 1 digits keeps one digit ahead of the decimals: 5 with 2 decimals becomes
        // "005", drawn as 0 and two small digits.
        const int n = d > 0 ? std::snprintf(a, sizeof a, "%0*ld", d + 1, static_cast<long>(v))
                            : std::snprintf(a, sizeof a, "%ld", static_cast<long>(v));
        vMarkDecimals(a, static_cast<size_t>(std::clamp(n, 0, static_cast<int>(sizeof a) - 1)), d);
        sText = a;
        return wCompareColor(v, lReference);
    }
    case 38: case 40: return vsRef(field(r + 1));
    case 42: {
        const int32_t f9 = field(9);
        // Without a trade there is no change to show; the reference alone would otherwise appear
        // as a full loss.
        if (f9 <= 0) return white(0);
        lValue = f9 - lReference;
        return wCompareColor(lValue, 0);
    }
    case 43: {
        const int32_t f9 = field(9);
        if (f9 <= 0 || lReference <= 0) return white(0);
        // The change in hundredths of a percent: 105 against 100 gives 5 * 10000 / 100 = 500,
        // shown as 5.00. The product needs 64 bits, as a difference above 214748 would overflow
        // 32. The reference was tested above, so there is no division by zero.
        lValue = static_cast<int32_t>((static_cast<int64_t>(f9) - lReference) * 10000 / lReference);
        return wCompareColor(lValue, 0);
    }
    // Percent to hundredths, cut off and not rounded: 21.375 becomes 2137, shown as 21.37.
    case 44: return white(static_cast<int32_t>(dImpliedVolatility(bCall) * 100.0));
    default:
        // The prices of depth levels 2 to 5, bid and ask; the volumes of all five levels follow,
        // with colour 0 where a level is empty.
        if ((r >= 11 && r <= 14) || (r >= 21 && r <= 24)) return vsRef(field(r + 1));
        if ((r >= 15 && r <= 19) || (r >= 25 && r <= 29)) {
            lValue = field(r + 1);
            return lValue == 0 ? 0 : kColourWhite;
        }
        return white(field(r + 1));  // 30-37, 39, 41: the totals
    }
}

bool C_OPTInfo::bIsChanged(int iId) {
    if (iId < 0) return false;
    if (iId > 89) return m_pPut && m_pPut->oReader.bHasValue(7);
    const bool bCall = iId < 45;
    const std::shared_ptr<T_Contract>& p = bCall ? m_pCall : m_pPut;
    if (!p) return false;
    const int r = bCall ? iId : iId - 45;
    // Change, percent change and implied volatility have no field of their own here and follow the
    // last price, field 9.
    const int f = r >= 42 ? 9 : r + 1;
    // A new reference price recolours the price cells, so it marks every cell of the side.
    return p->oReader.bHasValue(7) || p->oReader.bHasValue(f);
}

void C_OPTInfo::vRefresh() {
    if (m_pCall) m_pCall->oReader.vRefresh();
    if (m_pPut) m_pPut->oReader.vRefresh();
}

// ---- the rows ---------------------------------------------------------------------

C_OPTData::C_OPTData(C_SHUTTLE& rNavigator, char cMonthLetter, const char* pszCodeText) {
    m_tUnderlying.tLocator = rNavigator.m_CurStock;
    // Due at once, so the first bPollKeys with a kernel link fetches the keys.
    m_dwPollDue = m_dwPollLast = N_Platform::dwGetTickCount();
    m_pKeyText = std::make_unique<char[]>(8);
    std::memset(m_pKeyText.get(), 0, 8);
    const int32_t iListType = rNavigator.rActive().m_iListType;
    if (iListType == 14 || m_tUnderlying.tLocator.bIsReferencedByKind7()) {
        vProductPath(rNavigator, cMonthLetter, pszCodeText);
    } else if (iListType == 4 || iListType == 11 || iListType == 17 || iListType == 46) {
        vContractPath();
    }
    vBuildRows();
}

void C_OPTData::vProductPath(C_SHUTTLE& rNavigator, char cMonthLetter, const char* pszCodeText) {
    I_OptionTableLinks& l = rOptionTableLinks();
    // The month letter takes the place of the code's last character.
    std::string s = pszCodeText ? pszCodeText : "";
    if (s.find(' ') == std::string::npos) s += ' ';
    // Drops the last character without splitting a two-byte Big5 one. With month letter C, "XYZ"
    // first gets a blank and ends as "XYZC", while "XYZ D" ends as "XYZ C".
    s.resize(N_Platform::uBig5CutPos(s, s.size() - 1));
    s += cMonthLetter;
    bParseOptionProduct(s.c_str(), m_pKeyText.get(), rNavigator.m_iStockOptionIndex, m_szLetters);
    char* pszKey = m_pKeyText.get();
    const bool bLanClient = l.bLanClient();
    // Asked before the product is listed below; afterwards it would always be found and the data
    // server would not be told of a new one.
    const bool bNew = bLanClient && !rSpecialStockList().bIsListed(pszKey);
    N_ApKernel::T_NameEntry e;
    m_tProductKey.abyKey[0] = cMonthCode(pszKey);
    if (m_szLetters[0] && N_ApKernel::rStockNameDirectory().bFindByCode(m_szLetters, e)) {
        m_tProductKey.vSetWord(1, static_cast<uint16_t>(e.wCode >> 8));
        // The low byte of the code is the market byte plus 128: code 0x0594 gives product index 5
        // and market byte 148 - 128 = 20. tOptionProductUnderlying reverses this.
        m_tProductKey.abyKey[3] = static_cast<uint8_t>((e.wCode & 0xFF) - 128);
    }
    std::memcpy(m_aFilter.data(), m_tProductKey.abyKey, 4);
    {
        C_SpecialStockList& sl = rSpecialStockList();
        // Held over search, add and count, so that two tables opening the same product cannot both
        // add it.
        std::lock_guard<std::recursive_mutex> g(sl.rLock());
        C_SpecialStockList::T_Entry* p = sl.pGetNext(pszKey);
        if (!p) p = sl.pAdd(pszKey);
        // Stops at the maximum, since a count wrapped to 0 would look unused.
        if (p->dwUses < UINT32_MAX) ++p->dwUses;
        sl.vAddUser(pszKey);
        m_bListed = true;
    }
    if (l.bHasEventBuffer() && !l.bLanEdition()) {
        const T_StockInfoKeys& u = m_tUnderlying.tLocator.tKey;
        // The destructor works out the same kind and code from the locator, so the locator must
        // not change after this.
        l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), true);
        l.vRegisterFilterKey(m_aFilter, true);
        m_bSlotKey = m_bFilterKey = true;
    }
    if (bNew) vNotifyLanProduct(pszKey);
}

void C_OPTData::vContractPath() {
    I_OptionTableLinks& l = rOptionTableLinks();
    C_Commodity c(m_tUnderlying.tLocator.tKey);
    // Only a futures or option contract leads to a series.
    if (!c.bIsValid() || !(c.bIsTwiFutures() || c.bIsTfeFutures() || c.pGetKey()->bIsNewForm())) return;
    m_tProductKey = *c.pGetKey();
    T_StockInfoKeys k = m_tProductKey;
    if (k.abyKey[0] == 255 || k.abyKey[0] == 254) {
        T_StockInfoKeys t;
        I_KernelRecordLink* p = pKernelRecordLink();
        if (!p || !p->bMapNearFarKey(RT_FUTURES, k, t)) return;
        k = t;
    }
    // The filter takes the mapped month, while m_tProductKey keeps the pseudo key it was given.
    std::memcpy(m_aFilter.data(), k.abyKey, 4);
    if (l.bHasEventBuffer() && !l.bLanEdition()) {
        l.vRegisterFilterKey(m_aFilter, true);
        m_bFilterKey = true;
    }
    // An option series or contract (the options kernel lists its series) is
    // priced on its product's underlying, as the underlying panel maps it:
    // a stock option's stock, an index option's futures near month.
    std::vector<T_StockInfoKeys> vSeries;
    I_KernelRecordLink* pLink = pKernelRecordLink();
    // Only whether a series exists matters; the fetched keys are dropped, and vBuildRows fetches
    // its own. The locator may be replaced here because this path registers no slot key.
    if (pLink && pLink->bGetOptionKeys(vSeries, k.abyKey[0], k.wIndex(), k.abyKey[3]))
        m_tUnderlying.tLocator = tOptionProductUnderlying(k);
}

T_CommodityLocator tOptionProductUnderlying(const T_StockInfoKeys& tProduct) {
    T_CommodityLocator l;
    N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
    // Product index 5 with market byte 20 gives 5 * 256 + 148, code 0x0594. The mask wraps market
    // bytes of 128 and above.
    const uint16_t wCode = static_cast<uint16_t>(tProduct.wIndex() << 8 | ((tProduct.abyKey[3] + 128) & 0xFF));
    int32_t iFirst = -1;
    const int32_t n = d.bLoaded() ? d.iGetKindRange(7, &iFirst) : 0;
    for (int32_t i = 0; i < n && iFirst >= 0; ++i) {
        N_ApKernel::T_NameEntry e;
        if (!d.bGetRecord(iFirst + i, e) || e.wCode != wCode) continue;
        // Kind 4: the product is linked to the futures (an index option).
        if (e.byLinkKind == 4) break;
        l.vSetKindCode(e.byLinkKind, e.wLinkCode);
        return l;
    }
    l.tKey.abyKey[0] = 255;
    l.tKey.abyKey[3] = 148;
    return l;
}

// The registrations go first, as they need the key text and the locator. The rows go before the
// locator is cleared, since they point at the underlying.
C_OPTData::~C_OPTData() {
    I_OptionTableLinks& l = rOptionTableLinks();
    if (m_bListed) {
        C_SpecialStockList& sl = rSpecialStockList();
        sl.bRelease(m_pKeyText.get());
        sl.vReleaseUser(m_pKeyText.get());
    }
    if (l.bHasEventBuffer() && !l.bLanEdition()) {
        const T_StockInfoKeys& u = m_tUnderlying.tLocator.tKey;
        if (m_bSlotKey) l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), false);
        if (m_bFilterKey) l.vRegisterFilterKey(m_aFilter, false);
    }
    vClearRows();
    m_pKeyText.reset();
    m_tUnderlying.tLocator.vClear();
}

// Always empties m_vKeys first, so a kernel that is not ready leaves no keys rather than old ones.
bool C_OPTData::bFetchKeys() {
    m_vKeys.clear();
    I_KernelRecordLink* p = pKernelRecordLink();
    if (!bKernelReady(p)) return false;
    return p->bGetOptionKeys(m_vKeys, m_aFilter[0], static_cast<uint16_t>(m_aFilter[1] | m_aFilter[2] << 8),
                             m_aFilter[3]);
}

void C_OPTData::vClearRows() {
    m_vRows.clear();
    m_vKeys.clear();
    m_iKeyCount = m_iRowCount = 0;
}

void C_OPTData::vBuildRows() {
    vClearRows();
    bFetchKeys();
    // Counts calls and puts together, because bPollKeys compares it with a full list.
    m_iKeyCount = static_cast<int32_t>(m_vKeys.size());
    m_vRows.reserve(m_vKeys.size());
    for (const T_StockInfoKeys& k : m_vKeys) {
        // One row per call key; vInitStrike derives the put from the same strike, so taking put
        // keys too would double the rows.
        if (k.abyKey[8] != 'C') continue;
        auto p = std::make_unique<C_OPTInfo>();
        // Points at a member of this object, which is why C_OPTData cannot be copied.
        p->m_pUnderlying = &m_tUnderlying;
        p->vInitStrike(k.dwValue4(), k);
        m_vRows.push_back(std::move(p));
    }
    m_vRows.shrink_to_fit();
    m_iRowCount = static_cast<int32_t>(m_vRows.size());
}

C_OPTInfo* C_OPTData::pGetRow(int i) {
    return i >= 0 && i < m_iRowCount ? m_vRows[static_cast<size_t>(i)].get() : nullptr;
}

C_Commodity* C_OPTData::pGetRowCommodity(int i, bool bCall) {
    C_OPTInfo* p = pGetRow(i);
    return p ? p->pCommodity(bCall) : nullptr;
}

bool C_OPTData::bPollKeys() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Due, or the counter wrapped past the due time.
    if (!(dwNow >= m_dwPollDue || (dwNow < 0x10000000u && m_dwPollDue >= 0xF0000000u))) return false;
    if (!pKernelRecordLink()) return false;
    m_vKeys.clear();
    m_dwPollLast = dwNow;
    m_dwPollDue = dwNow + kKeyPollMs;
    bFetchKeys();
    // m_iKeyCount is left as the rows were built, so a difference is reported again at each later
    // poll until the rows are rebuilt.
    return static_cast<int32_t>(m_vKeys.size()) != m_iKeyCount;
}
