/*
 * Draws the quote strip of one underlying and keeps its cells current. bInit derives the
 * underlying's key from the navigator's current stock and binds its data source; until it has
 * succeeded, iRefresh draws no cells. vDraw paints frame, labels and names, then hands over to
 * iRefresh. A refresh pass reads the values from the value reader or the fixed current record,
 * tests each shown slot for a change, and redraws changed slots and those whose blink timer is
 * due. It ends by marking the values as seen, which the next pass's change test relies on.
 */
#include "screens/derivatives/ShowOneCurStock.h"

#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/UpdateCounters.h"
#include "lists/RepeatTimer.h"
#include "lists/Shuttle.h"
#include "screens/derivatives/OptionQuoteTable.h"
#include "shell/AppAccessors.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Offsets of the fixed current record (the old kinds' status row).
constexpr int kRefOff = 4, kOpenOff = 16, kHighOff = 20, kLowOff = 24, kBidOff = 28, kAskOff = 32, kTradeOff = 36,
              kTotalOff = 40, kLastOff = 44;
// Update-group bits of the fixed record per cell kind (0: none).
constexpr int kGroupMask[14] = {1, 2, 4, 4, 4, 8, 4096, 64, 128, 256, 512, 128, 0, 0};
// Value-reader fields of a cell kind's change test.
constexpr int kReaderField[14] = {11, 21, 9, 9, 9, 35, 10, 2, 3, 4, 7, 3, 0, 42};
// The cell width in half-width characters.
constexpr int kCellChars = 6;
// Six characters, exactly kCellChars, so the mark fills a cell as a padded price does.
constexpr char kMarketMark[] = "   M  ";

// memcpy reads the field whatever its alignment, in the machine's own byte order; the caller must
// ensure that four bytes exist at iOff.
int32_t lAt(const uint8_t* p, int iOff) {
    int32_t v = 0;
    std::memcpy(&v, p + iOff, 4);
    return v;
}

// The digits of v with its last d digits drawn small, in at most n
// characters: small digits are dropped from the right while it is longer.
std::string sCompactNumber(int32_t v, int d, size_t n) {
    // Keeps d within what the zero-padded format and the split below can handle.
    d = std::clamp(d, 0, 9);
    char a[32];
    const long lv = std::labs(static_cast<long>(v));
    // The width d + 1 guarantees one integer digit: 5 with d = 2 becomes "005", shown as 0 and a
    // small 05. The sign is dropped here.
    int len = d > 0 ? std::snprintf(a, sizeof a, "%0*ld", d + 1, lv) : std::snprintf(a, sizeof a, "%ld", lv);
    len = std::clamp(len, 0, static_cast<int>(sizeof a) - 1);
    std::string s(a, static_cast<size_t>(len));
    const size_t uInt = s.size() - static_cast<size_t>(d);
    // Small digits are the character codes 0x20 below the normal ones, so '0' (0x30) becomes 0x10.
    // Integer digits are never dropped below, so a long integer part can still exceed n.
    for (size_t i = uInt; i < s.size(); ++i) s[i] = static_cast<char>(s[i] - 0x20);
    while (s.size() > n && s.size() > uInt) s.pop_back();
    return s;
}

// Pads on the left only; text already n or longer comes back uncut.
std::string sRight(const std::string& s, size_t n) { return s.size() >= n ? s : std::string(n - s.size(), ' ') + s; }

// Colour of a price against its reference: 12 above, 11 below, 15 when equal.
int iAgainst(int32_t v, int32_t r) { return v > r ? 12 : v < r ? 11 : 15; }

}  // namespace

// A new-form key gives 2 or 1, depending on its second value; an old-form key gives 4 for kind 0
// and otherwise 0, the result bIsOldOtherKind looks for.
int32_t iUnderlyingSourceType(const T_StockInfoKeys& k) {
    if (k.bIsNewForm()) return k.dwValue4() != 0 ? 2 : 1;
    return k.wKind() == 0 ? 4 : 0;
}

bool bIsOldOtherKind(const T_CommodityLocator& t) { return iUnderlyingSourceType(t.tKey) == 0; }

// Reduces a key to its first four bytes. With byte 3 at 148, the words 12, 13, 15 and 16 all map
// to one shared key, 255 in byte 0 and 148 in byte 3.
T_StockInfoKeys tUnderlyingKey(const T_StockInfoKeys& n) {
    T_StockInfoKeys k;
    const uint16_t w = n.wWord(1);
    if (n.abyKey[3] == 148 && (w == 12 || w == 13 || w == 15 || w == 16)) {
        k.abyKey[0] = 255;
        k.abyKey[3] = 148;
        return k;
    }
    std::memcpy(k.abyKey, n.abyKey, 4);
    return k;
}

// The index is the cell kind, in the same order as kGroupMask, kReaderField and the switch in
// bFormatUnderlyingCell, so a new kind must be added to all of them at the same position.
const std::array<const char*, 14>& rUnderlyingLabels() {
    static const std::array<const char*, 14> a = {"買進", "賣出", "成交", "漲跌", "漲幅", "總量", "現量",
                                                  "開盤", "最高", "最低", "昨收", "振幅", "代碼", "未平倉"};
    return a;
}

// Returns false with s empty when there is nothing to show. vDrawCell ignores the result and
// relies on the empty text, so s must stay clear on each false path.
bool bFormatUnderlyingCell(int iCell, const T_UnderlyingValues& v, bool bReader, std::string& s, int& iColour) {
    s.clear();
    iColour = 15;
    auto price = [&](int32_t p, int iMarkColour) {
        // Only reader values use 1 to 100 as the market mark; the same number from the fixed
        // record is formatted as an ordinary price.
        if (bReader && p >= 1 && p <= 100) {
            s = kMarketMark;
            iColour = iMarkColour;
            return true;
        }
        if (p <= 0) return false;
        s = sRight(sCompactNumber(p, v.iDecimals, kCellChars), kCellChars);
        iColour = iAgainst(p, v.lReference);
        return true;
    };
    // p is in hundredths of a percent: a trade of 105 against 100 gives 500, drawn as "  5", small
    // 00 and "%", six characters in all.
    auto percent = [&](int64_t p, int iC) {
        char a[24];
        std::snprintf(a, sizeof a, "%3lld", static_cast<long long>(p / 100));
        std::string t = a;
        char b[4];
        std::snprintf(b, sizeof b, "%02lld", static_cast<long long>(p % 100));
        t += static_cast<char>(b[0] - 0x20);
        t += static_cast<char>(b[1] - 0x20);
        s = sRight(t + "%", kCellChars);
        iColour = iC;
        return true;
    };
    switch (iCell) {
        case 0: return price(v.lBid, 12);
        case 1: return price(v.lAsk, 11);
        case 2: return price(v.lTrade, 15);
        case 7: return price(v.lOpen, 15);
        case 8: return price(v.lHigh, 15);
        case 9: return price(v.lLow, 15);
        case 3: {
            if (v.lTrade <= 0 || v.lReference <= 0) return false;
            const int32_t c = v.lTrade - v.lReference;
            // An unchanged price leaves the cell blank rather than showing a zero.
            if (c == 0) return false;
            // The change cell's own text, left in its cell: the slot's last
            // columns stay clear before the next label.
            char a[32];
            N_GUI::vFormatSignedChange(a, c, v.iDecimals);
            s = a;
            iColour = c > 0 ? 12 : 11;
            return true;
        }
        case 4: {
            if (v.lTrade <= 0 || v.lReference <= 0 || v.lTrade == v.lReference) return false;
            // Widened to 64 bits before multiplying, since a difference of 300000 times 10000 no
            // longer fits in 32 bits. The result carries no sign; the colour alone tells rise from
            // fall.
            const int64_t p = std::llabs(static_cast<int64_t>(v.lTrade) - v.lReference) * 10000 / v.lReference;
            return percent(p, v.lTrade > v.lReference ? 12 : 11);
        }
        case 11: {
            if (v.lHigh <= 0 || v.lLow <= 0 || v.lReference <= 0) return false;
            return percent((static_cast<int64_t>(v.lHigh) - v.lLow) * 10000 / v.lReference, 15);
        }
        case 5:
        case 13: {
            const int32_t n = iCell == 5 ? v.lTotalVolume : v.lOpenInterest;
            if (n <= 0) return false;
            char a[24];
            std::snprintf(a, sizeof a, "%6ld", static_cast<long>(n));
            s = a;
            return true;
        }
        case 6: {
            if (v.lLastVolume <= 0) return false;
            char a[24];
            // The cell keeps five characters: 99999 is still printed, 100000 becomes asterisks.
            if (v.lLastVolume > 99999)
                std::snprintf(a, sizeof a, "*****");
            else
                std::snprintf(a, sizeof a, "%5ld", static_cast<long>(v.lLastVolume));
            s = a;
            // vReadValues chose this colour from the trade, bid and ask; it is not derived from
            // the volume.
            iColour = v.iLastVolumeColour;
            return true;
        }
        case 10:
            if (v.lReference <= 0) return false;
            s = sRight(sCompactNumber(v.lReference, v.iDecimals, kCellChars), kCellChars);
            return true;
        case 12:
            if (v.sCode.empty()) return false;
            s = v.sCode;
            iColour = 7;
            return true;
        default: return false;
    }
}

C_ShowOneCurStock::C_ShowOneCurStock() = default;

C_ShowOneCurStock::~C_ShowOneCurStock() {
    vRelease();
    m_pBlinks.reset();
}

// Also run at the start of bInit, so a second start does not keep the former stock's objects. The
// blink table is left alone here; iRefresh tests the commodity as well, so a leftover table draws
// nothing.
void C_ShowOneCurStock::vRelease() {
    m_vLabels.clear();
    m_pReader.reset();
    m_pCommodity.reset();
    m_pNameCommodity.reset();
}

// Can be called again for another stock. It clears the name commodity too, so vSetNameCommodity
// has to come after it. False means no navigator or an unresolvable key.
bool C_ShowOneCurStock::bInit(C_SHUTTLE* pNavigator, int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom,
                              int32_t iFontSize, int32_t iFontHeight, int32_t iLineHeight, int32_t iBorder) {
    m_pNavigator = pNavigator;
    if (!pNavigator) return false;
    vRelease();
    m_tKey = tUnderlyingKey(pNavigator->m_CurStock.tKey);
    // An option product and month (a contract list on an option series) has
    // no quote of its own: its underlying stands for it, as the strike table
    // prices it (a stock option's stock, an index option's futures near
    // month).
    if (m_tKey.bIsNewForm() && pKernelRecordLink()) {
        std::vector<T_StockInfoKeys> v;
        // If this answers false, the key stays as tUnderlyingKey made it.
        if (pKernelRecordLink()->bGetOptionKeys(v, m_tKey.abyKey[0], m_tKey.wIndex(), m_tKey.abyKey[3])) {
            const T_StockInfoKeys k = tOptionProductUnderlying(m_tKey).tKey;
            // Cleared first because only four bytes are copied; otherwise the rest of the option's
            // key would remain and could sway the source type worked out next.
            m_tKey.vClear();
            std::memcpy(m_tKey.abyKey, k.abyKey, 4);
        }
    }
    m_iSourceType = iUnderlyingSourceType(m_tKey);
    m_pCommodity = std::make_unique<C_Commodity>(m_tKey);
    if (!m_pCommodity->bIsValid()) {
        iBugOut(0, "[選擇權報價]標的商品[%s]無法解析", T_StockInfoKeys::sKeyText(m_tKey).c_str());
        // Dropped so that the other methods find null and skip their work.
        m_pCommodity.reset();
        return false;
    }
    m_iLeft = iLeft;
    m_iTop = iTop;
    m_iRight = iRight;
    m_iBottom = iBottom;
    m_iFontSize = iFontSize > 0 ? iFontSize : 16;
    m_iFontHeight = iFontHeight > 0 ? iFontHeight : m_iFontSize;
    m_iLineHeight = iLineHeight;
    m_iBorder = iBorder;
    const int32_t t = pNavigator->rActive().m_iListType;
    m_bContractList = t == 4 || t == 46 || t == 11 || t == 17;
    rOptionTableLinks().bRegisterContractPush(m_tKey);
    m_pReader = std::make_unique<C_CurValueReader>();
    // A failed bind is only logged and the start still succeeds, because vReadValues tries to load
    // the record again on each pass.
    if (bUsesReader() && !m_pReader->bBind(&m_tKey, pKernelRecordLink()))
        iBugOut(0, "[選擇權報價]標的商品[%s]沒有即時資料", T_StockInfoKeys::sKeyText(m_tKey).c_str());
    m_pLastSeen = std::make_unique<T_UpdateCounterRow>();
    std::memset(m_pLastSeen.get(), 0, sizeof(T_UpdateCounterRow));
    m_pNowSeen = std::make_unique<T_UpdateCounterRow>();
    m_pAreas = std::make_unique<N_Frame::T_LogoBox>();
    m_vLabels.assign(rUnderlyingLabels().begin(), rUnderlyingLabels().end());
    // One timer per shown slot, indexed by the slot's position and not by its cell kind.
    m_pBlinks = std::make_unique<T_RepeatTimerTable>(static_cast<int16_t>(kShownCells), m_dwBlinkMs);
    m_bFirstDraw = true;
    return true;
}

void C_ShowOneCurStock::vSetNameCommodity(const T_StockInfoKeys& tKey) {
    m_pNameCommodity = std::make_unique<C_Commodity>(tKey);
}

// -100 is the search's answer for no area. The option button becomes area 1 only in vDraw, so it
// cannot be hit before the first draw.
bool C_ShowOneCurStock::bHit(int32_t x, int32_t y) const {
    return m_pAreas && N_Frame::iFindHotArea(m_pAreas->mAreas, x, y) != -100;
}

void C_ShowOneCurStock::vDraw() {
    const int32_t b = m_iBorder, hw = m_iFontSize / 2;
    N_Frame::vFillBox(m_iLeft, m_iTop, m_iRight, m_iBottom, 0);
    // Draws b nested rectangles for a border b thick. The bottom edge is also raised by b: with b
    // = 2 the lines lie 2 and 3 above m_iBottom.
    for (int k = 0; k < b; ++k) vDrawRectangleColor(m_iLeft + k, m_iTop + k, m_iRight - k, m_iBottom - b - k, 4);
    if (m_pAreas) {
        N_Frame::vDrawLogoBox(*m_pAreas, 0, 0, FONT_KIND_MAIN);
        // Ten half-widths wide, just enough for the caption's three full-width characters and four
        // blanks.
        const N_Frame::T_HotRect r{m_iLeft + b + 7 * hw, m_iTop + b, m_iLeft + b + 17 * hw, m_iTop + b + m_iFontHeight};
        N_Frame::vFillBox(r.left, r.top, r.right, r.bottom, 6);
        vTextOut(r.left, r.top, "選  擇  權", 15);
        m_pAreas->mAreas[1] = r;
    }
    const int32_t y2 = m_iTop + b + m_iLineHeight;
    // A slot spans 11 half-widths: the label starts at 7 + 11k, the value at 12 + 11k, and its six
    // columns end where the next label begins, at 18 + 11k.
    for (int k = 0; k < kShownCells && !m_vLabels.empty(); ++k)
        vTextOut(m_iLeft + b + hw * (7 + 11 * k), y2, m_vLabels[static_cast<size_t>(kShownOrder[static_cast<size_t>(k)])],
                 14);
    if (m_pNameCommodity && m_pNameCommodity->bIsValid())
        vTextOut((m_iLeft + m_iRight) / 2 - 3 * hw, m_iTop + b, m_pNameCommodity->sGetName(), 2);
    std::string sSeries = m_sSeriesText.substr(0, 20);
    const std::string sProduct = m_sProductKey.substr(0, 4);
    const int32_t f = m_iFontSize;
    vTextOut(m_iRight - static_cast<int32_t>(sSeries.size()) * f, 0, sSeries, 14);
    vTextOut(m_iRight - static_cast<int32_t>(sSeries.size() + sProduct.size()) * f, 0, sProduct, 14);
    iRefresh();
}

// Starts from default values, so an early return leaves the quote fields unset while the code can
// still be shown.
void C_ShowOneCurStock::vReadValues(T_UnderlyingValues& v) {
    v = T_UnderlyingValues();
    if (m_pCommodity) v.sCode = m_pCommodity->sGetCode();
    if (bUsesReader()) {
        if (!m_pReader) return;
        m_pReader->vLoad();  // a record that came after the start
        if (!m_pReader->bLoaded()) return;
        C_CurValueReader& r = *m_pReader;
        // These field numbers must agree with kReaderField, or a cell would be tested for changes
        // on a different field than it displays.
        v.lBid = r.lGetValue(11);
        v.lAsk = r.lGetValue(21);
        v.lTrade = r.lGetValue(9);
        v.lReference = r.lGetValue(7);
        v.lOpen = r.lGetValue(2);
        v.lHigh = r.lGetValue(3);
        v.lLow = r.lGetValue(4);
        v.lTotalVolume = r.lGetValue(35);
        v.lLastVolume = r.lGetValue(10);
        v.lOpenInterest = r.lGetValue(42);
        v.iDecimals = std::clamp<int32_t>(r.lGetValue(47), 0, 9);
    } else {
        if (!m_pCommodity) return;
        const T_CommodityLocator& t = m_pCommodity->rLocator();
        // The current row takes precedence over the plain row; if both are negative there is no
        // record to read.
        const int32_t iRow = t.iCurrentRow >= 0 ? t.iCurrentRow : t.iRow;
        if (iRow < 0) return;
        const uint8_t* p = pGetOldCurRecord(t.iGetKind(), iRow);
        if (!p) return;
        v.lBid = lAt(p, kBidOff);
        v.lAsk = lAt(p, kAskOff);
        v.lTrade = lAt(p, kTradeOff);
        v.lReference = lAt(p, kRefOff);
        v.lOpen = lAt(p, kOpenOff);
        v.lHigh = lAt(p, kHighOff);
        v.lLow = lAt(p, kLowOff);
        v.lTotalVolume = lAt(p, kTotalOff);
        v.lLastVolume = lAt(p, kLastOff);
        v.iDecimals = std::clamp<int32_t>(t.iGetDecimals(), 0, 9);
    }
    // The last volume's colour: at the ask an outer trade, at the bid an inner one.
    v.iLastVolumeColour = v.lTrade <= 0 ? 15 : v.lAsk > 0 && v.lTrade >= v.lAsk ? 12 : v.lBid > 0 && v.lTrade <= v.lBid ? 11
                                                                                   : iAgainst(v.lTrade, v.lReference);
}

// Must be asked before iRefresh marks the values as seen.
bool C_ShowOneCurStock::bCellChanged(int iCell) {
    if (bUsesReader()) {
        if (!m_pReader || !m_pReader->bLoaded()) return false;
        C_CurValueReader& r = *m_pReader;
        bool b = r.bHasValue(kReaderField[iCell]);
        // Change, percentage, reference and amplitude all depend on the reference price, so they
        // also redraw when only that moves.
        if (iCell == 3 || iCell == 4 || iCell == 10 || iCell == 11) b = b || r.bHasValue(7);
        if (iCell == 11) b = b || r.bHasValue(4);
        return b;
    }
    if (!m_pCommodity) return false;
    const int iMask = kGroupMask[iCell];
    // Kinds 12 and 13 have no update group in the fixed record, so after the first draw they are
    // never reported as changed.
    if (iMask == 0) return false;
    const T_CommodityLocator& t = m_pCommodity->rLocator();
    // Amplitude depends on both high and low, so either group triggers it.
    if (iCell == 11) return bUpdateFieldChanged(t, *m_pLastSeen, 128) || bUpdateFieldChanged(t, *m_pLastSeen, 256);
    return bUpdateFieldChanged(t, *m_pLastSeen, iMask);
}

void C_ShowOneCurStock::vDrawCell(int k, int iCell, const T_UnderlyingValues& v, int iBlink) {
    const int32_t hw = m_iFontSize / 2;
    int32_t x = m_iLeft + m_iBorder + hw * (12 + 11 * k);
    int n = kCellChars;
    if (iCell == 3) {
        // The change cell starts one column early and is seven wide, leaving room for its sign; it
        // still ends at the same column as the others.
        x -= hw;
        n = kCellChars + 1;
    }
    const int32_t y = m_iTop + m_iBorder + m_iLineHeight;
    T_DrawnCell c;
    c.iCell = iCell;
    c.iBlink = iBlink;
    bFormatUnderlyingCell(iCell, v, bUsesReader(), c.sText, c.iColour);
    // Background first, then the flash mark, then the text, so that the old value is erased and
    // the new one lies on top.
    N_Frame::vFillBox(x, y, x + n * hw - 1, y + m_iFontHeight - 1, 0);
    if (iBlink >= 0) N_GUI::vDrawFlashMarkSized(x, y, n, iBlink, m_iFontSize, m_iFontHeight, 0);
    if (!c.sText.empty()) vTextOut(x, y, c.sText, static_cast<uint32_t>(c.iColour));
    m_vDrawn.push_back(std::move(c));
}

// Returns the number of cells drawn in this pass, also kept in m_vDrawn; 0 before a successful
// bInit.
int C_ShowOneCurStock::iRefresh() {
    m_vDrawn.clear();
    if (!m_pCommodity || !m_pBlinks) return 0;
    const bool bBlink = g_tConfig.bBlink;
    T_UnderlyingValues v;
    vReadValues(v);
    // The counters are copied before the cells are tested, so an update arriving during the loop
    // still differs from this copy and is found on the next pass.
    if (!bUsesReader()) bCopyUpdateRow(m_pCommodity->rLocator(), *m_pNowSeen);
    T_RepeatTimerTable& tb = *m_pBlinks;
    for (int k = 0; k < kShownCells; ++k) {
        const int iCell = kShownOrder[static_cast<size_t>(k)];
        if (m_bFirstDraw || bCellChanged(iCell)) {
            int iMark = -1;
            // The first draw fills every slot without a mark; later changes arm three repeats and
            // show mark 3 at once.
            if (!m_bFirstDraw && bBlink) {
                tb.vArm(k, 3);
                iMark = 3;
            }
            vDrawCell(k, iCell, v, iMark);
            continue;
        }
        if (!bBlink) continue;
        if (bTimedRepeatDue(tb, k)) {
            // A reference, so the write below reaches the table. The remaining count is itself the
            // mark: 2 draws mark 2, while 0 redraws the cell plain and stores -1.
            int16_t& n = tb.anRemaining[static_cast<size_t>(k)];
            const int iMark = n < 1 ? -1 : n;
            if (n < 1) n = -1;
            vDrawCell(k, iCell, v, iMark);
        }
    }
    // Done only after the whole loop, since cells share fields: the trade price serves trade,
    // change and percentage, and marking it seen earlier would hide it from the later slots.
    if (bUsesReader()) {
        if (m_pReader && m_pReader->bLoaded()) m_pReader->vRefresh();
    } else {
        *m_pLastSeen = *m_pNowSeen;
    }
    m_bFirstDraw = false;
    return static_cast<int>(m_vDrawn.size());
}
