/*
 * Shows a market's margin trading totals over a day range in a centred panel and waits for a key.
 * vShow reads the margin records, bSumMarginTotals reduces them to one T_MarginTotals, and the day
 * history supplies the figure that the percentages are taken against. tMarginPanelTexts turns the
 * totals into strings and colours without drawing, and the panel class places them on rows whose
 * positions its constructor derives from the font size. The last margin day found, not the
 * requested end day, bounds the day history sum.
 */
#include "screens/statistics/MarginTotalsPanel.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "frame/ScreenHelpers.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "display/InputQueue.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace N_TableOI {

namespace {

// Bytes from one record to the next. The fields read by tFromRecord lie inside it, the last one
// ending at byte 104.
constexpr int kMarketRecord = 124;

// Copied with memcpy because fields start at offsets such as 10 and 14, which are not multiples of
// 4; reading them through a uint32_t pointer would not be valid.
uint32_t dwMarginAt(const uint8_t* p, int iOffset) {
    uint32_t v = 0;
    std::memcpy(&v, p + iOffset, sizeof v);
    return v;
}

int16_t nMarginDay(const uint8_t* p) {
    int16_t v = 0;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Colour numbers for a rise, a fall and no change.
int iMarginSignColor(long l) { return l > 0 ? 12 : l < 0 ? 11 : 7; }

// "(%5.1f%%)" of value / divisor; a divisor of 0 (no volume, no balance
// before the range) gives "0%" in the same width.
std::string sMarginShare(double dValue, double dDivisor) {
    // The caller scales the operands so that the plain quotient is already a percentage: 10000
    // over 2000 prints as 5.0%.
    char sz[32] = {};
    if (dDivisor == 0) std::snprintf(sz, sizeof sz, "(%5s)", "0%");
    else std::snprintf(sz, sizeof sz, "(%5.1f%%)", dValue / dDivisor);
    return sz;
}

}  // namespace

// Picks the fields from fixed byte offsets and skips the bytes between them, such as 30 to 33. The
// dwPrev fields are not read from the record; bSumMarginTotals fills them from the day before the
// range.
T_MarginTotals T_MarginTotals::tFromRecord(const uint8_t* p) {
    T_MarginTotals t;
    t.nDay = nMarginDay(p);
    t.dwOffset = dwMarginAt(p, 10);
    t.llMoneyBuy = dwMarginAt(p, 14);
    t.llMoneySell = dwMarginAt(p, 18);
    t.llMoneyCash = dwMarginAt(p, 22);
    t.dwMoneyRemain = dwMarginAt(p, 26);
    t.llStockSell = dwMarginAt(p, 34);
    t.llStockBuy = dwMarginAt(p, 38);
    t.llStockCash = dwMarginAt(p, 42);
    t.dwStockRemain = dwMarginAt(p, 46);
    t.llBuyAmount = dwMarginAt(p, 76);
    t.llSellAmount = dwMarginAt(p, 80);
    t.llCashAmount = dwMarginAt(p, 84);
    t.dwRemainAmount = dwMarginAt(p, 88);
    t.llShortAmount = dwMarginAt(p, 96);
    t.llCoverAmount = dwMarginAt(p, 100);
    return t;
}

// Needs records in ascending day order, as the first day past iEndDay ends the sum. Flows are
// added up, while balances are replaced so that the last day's remain. With balances of 100 before
// the range and 110 and 130 in it, the result is 130 with 100 as the previous one, a change of 30.
// On false neither output is written.
bool bSumMarginTotals(const uint8_t* pRecords, int n, int32_t iStartDay, int32_t iEndDay, T_MarginTotals& tOut,
                      int32_t& iLastDay) {
    int j = -1;
    for (int i = 0; i < n && j < 0; ++i)
        if (nMarginDay(pRecords + i * kMarketRecord) >= iStartDay) j = i;
    if (j < 0) return false;
    T_MarginTotals t = T_MarginTotals::tFromRecord(pRecords + j * kMarketRecord);
    // When the range starts at the very first record there is no earlier one, so that record
    // stands in and changes are counted from its own balance.
    const T_MarginTotals prev = T_MarginTotals::tFromRecord(pRecords + (j > 0 ? j - 1 : j) * kMarketRecord);
    t.dwPrevMoneyRemain = prev.dwMoneyRemain;
    t.dwPrevStockRemain = prev.dwStockRemain;
    t.dwPrevRemainAmount = prev.dwRemainAmount;
    iLastDay = t.nDay;
    for (int i = j + 1; i < n; ++i) {
        const T_MarginTotals r = T_MarginTotals::tFromRecord(pRecords + i * kMarketRecord);
        if (r.nDay > iEndDay) break;
        t.llMoneyBuy += r.llMoneyBuy;
        t.llMoneySell += r.llMoneySell;
        t.llMoneyCash += r.llMoneyCash;
        t.llStockSell += r.llStockSell;
        t.llStockBuy += r.llStockBuy;
        t.llStockCash += r.llStockCash;
        t.llBuyAmount += r.llBuyAmount;
        t.llSellAmount += r.llSellAmount;
        t.llCashAmount += r.llCashAmount;
        t.llShortAmount += r.llShortAmount;
        t.llCoverAmount += r.llCoverAmount;
        t.dwMoneyRemain = r.dwMoneyRemain;
        t.dwStockRemain = r.dwStockRemain;
        t.dwRemainAmount = r.dwRemainAmount;
        iLastDay = r.nDay;
    }
    tOut = t;
    return true;
}

T_MarginPanelTexts tMarginPanelTexts(double dS, const T_MarginTotals& t) {
    T_MarginPanelTexts x{};
    static const char* const apsz[11] = {"資買", "資賣", "資償", "資餘", "資增", "券賣",
                                         "券買", "券償", "券餘", "券增", "當沖"};
    // The divisor that makes amount over D a percentage: with dS at 2000, D is 2000000 and an
    // amount of 5000000 shows 2.5%.
    const double D = dS * 1000;
    auto share = [&](char* p, int64_t llLots, int64_t llAmount) {
        std::snprintf(p, 64, "%*lld%*lld%s", 11, static_cast<long long>(llLots), 11, static_cast<long long>(llAmount),
                      sMarginShare(static_cast<double>(llAmount), D).c_str());
    };
    for (int k = 0; k < 11; ++k) {
        x.apszLabel[k] = apsz[k];
        x.aiColor[k] = 15;
    }
    share(x.aszValue[0], t.llMoneyBuy, t.llBuyAmount);
    share(x.aszValue[1], t.llMoneySell, t.llSellAmount);
    share(x.aszValue[2], t.llMoneyCash, t.llCashAmount);
    std::snprintf(x.aszValue[3], 64, "%*lu%*lu", 11, static_cast<unsigned long>(t.dwMoneyRemain), 11,
                  static_cast<unsigned long>(t.dwRemainAmount));
    // The balances are made signed before subtracting; in unsigned arithmetic a fall would come
    // out as a huge number.
    const long lMoney = static_cast<long>(t.dwMoneyRemain) - static_cast<long>(t.dwPrevMoneyRemain);
    const long lAmount = static_cast<long>(t.dwRemainAmount) - static_cast<long>(t.dwPrevRemainAmount);
    std::snprintf(x.aszValue[4], 64, "%+*ld", 11, lMoney);
    x.aiColor[4] = iMarginSignColor(lMoney);
    // Kept apart from the row's lot change because it has its own colour. The factor 100 makes the
    // quotient a percentage: from 2000 to 2100 gives +100 and 5.0%.
    std::snprintf(x.szRemainAmount, 64, "%+*ld%s", 11, lAmount,
                  sMarginShare(static_cast<double>(lAmount) * 100, t.dwPrevRemainAmount).c_str());
    x.iRemainAmountColor = iMarginSignColor(lAmount);
    share(x.aszValue[5], t.llStockSell, t.llShortAmount);
    share(x.aszValue[6], t.llStockBuy, t.llCoverAmount);
    std::snprintf(x.aszValue[7], 64, "%*lld", 11, static_cast<long long>(t.llStockCash));
    std::snprintf(x.aszValue[8], 64, "%*lu", 11, static_cast<unsigned long>(t.dwStockRemain));
    const long lStock = static_cast<long>(t.dwStockRemain) - static_cast<long>(t.dwPrevStockRemain);
    std::snprintf(x.aszValue[9], 64, "%+*ld", 11, lStock);
    x.aiColor[9] = iMarginSignColor(lStock);
    std::snprintf(x.aszValue[10], 64, "%*lu", 11, static_cast<unsigned long>(t.dwOffset));
    return x;
}

// Derives the layout from font and screen size and draws nothing. Font 24 on 1024 by 768 gives
// rows 27 high and a panel 440 wide, from 292 to 732, with its top at 204. The 13 rows are the
// title, the heading and 11 lines of values.
C_MarginTotalsPanel::C_MarginTotalsPanel() {
    m_f = iGetFontSize();
    const int32_t W = iGetScreenWidth(), H = iGetScreenHeight();
    m_r = m_f + 3;
    m_w = 18 * m_f + 8;
    m_iLeft = (W - m_w) / 2;
    m_iRight = W - m_iLeft;
    m_iTop = (H - 13 * m_r - 8) / 2;
    m_iBottom = H - m_iTop;
    m_t = m_iTop + 6;
    m_xLabel = m_f / 2 + m_iLeft + 4;
    m_xValue = m_xLabel + 2 * m_f;
}

void C_MarginTotalsPanel::vDrawFrame() {
    auto fill = [&](int x1, int y1, int x2, int y2, int iColor) {
        vSetFillStyle(g_iBoxPattern, static_cast<uint32_t>(iColor));
        vDrawBar(x1, y1, x2, y2);
        if (g_iBoxPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, iColor);
    };
    fill(m_iLeft, m_iTop, m_iRight, m_iBottom, 1);
    fill(m_iLeft, m_iTop, m_iRight, m_t + m_r - 1, 6);
    // Four nested outlines make the border. They come after both fills, which would otherwise
    // cover them.
    for (int i = 0; i < 4; ++i) vDrawRectangleColor(m_iLeft + i, m_iTop + i, m_iRight - i, m_iBottom - i, 2);
    if (m_f < 16 || m_f > 40) return;  // no bitmap font of this size
    vTextOut(m_iLeft + (m_w - 6 * m_f) / 2, m_t, "融資融券總計", 14);
    vTextOut(m_xValue, m_t + m_r, "    張   數    金額(仟圓)", 2);
    static const char* const apsz[11] = {"資買", "資賣", "資償", "資餘", "資增", "券賣",
                                         "券買", "券償", "券餘", "券增", "當沖"};
    for (int k = 0; k < 11; ++k) vTextOut(m_xLabel, m_t + (k + 2) * m_r, apsz[k], 2);
}

void C_MarginTotalsPanel::vDrawValues(double dS, const T_MarginTotals& t) {
    const T_MarginPanelTexts x = tMarginPanelTexts(dS, t);
    for (int k = 0; k < 11; ++k) vTextOut(m_xValue, m_t + (k + 2) * m_r, x.aszValue[k], static_cast<uint32_t>(x.aiColor[k]));
    // Shares the line of value 4, which is row 6 of the panel, and starts 11 half-width characters
    // further right, past the lot change: 132 pixels at font 24.
    vTextOut(m_xValue + 11 * m_f / 2, m_t + 6 * m_r, x.szRemainAmount, static_cast<uint32_t>(x.iRemainAmountColor));
}

void C_MarginTotalsPanel::vShow(int32_t iStartDay, int32_t iEndDay, int iKind, uint32_t dwDayTradeLots) {
    const char* pszCode = iKind == 1 ? "4000" : "1000";
    // The first pass counts the records to size the buffer, the second reads them into it.
    C_FILE_OI f;
    const int n = f.iCount(pszCode);
    f.vClose();
    if (n <= 0) {
        iBugOut(0, "[融資融券總計] 無 %s 融資融券檔", pszCode);
        return;
    }
    std::vector<uint8_t> v(static_cast<size_t>(n) * kMarketRecord, 0);
    const int iRead = f.iReadFile(pszCode, n, v.data(), static_cast<int>(v.size()));
    f.vClose();
    if (iRead <= 0) {
        iBugOut(0, "[融資融券總計] %s 融資融券檔讀取失敗", pszCode);
        return;
    }
    // The records read lie in the last places.
    const uint8_t* pFirst = v.data() + static_cast<size_t>(n - iRead) * kMarketRecord;
    T_MarginTotals t;
    int32_t L = 0;
    if (!bSumMarginTotals(pFirst, iRead, iStartDay, iEndDay, t, L)) return;
    // The sum holds just the first day's figure here, so the one handed in by the caller takes its
    // place.
    t.dwOffset = dwDayTradeLots;
    KIV::DayHisFile d(true);
    double T = 0;
    int iDays = 0;
    if (d.bOpen(pszCode)) {
        std::vector<KIV::CommonRecord<short, 11>> vDays(d.m_iRecordCount);
        const int m = vDays.empty() ? 0 : d.iReadRecords(vDays.data(), static_cast<uint32_t>(vDays.size()));
        // The sum starts at a record dated exactly iStartDay. If the day history lacks that day,
        // iDays stays 0 and the request for history data appears instead of the panel. It ends at
        // L, so both sources stop at the same day.
        int i = 0;
        while (i < m && vDays[static_cast<size_t>(i)].m_Key != iStartDay) ++i;
        for (; i < m && vDays[static_cast<size_t>(i)].m_Key <= L; ++i, ++iDays)
            T += static_cast<int32_t>(vDays[static_cast<size_t>(i)].m_aValue[4]);
    }
    if (iDays > 0) {
        iBugOut(0, "[融資融券總計] %s 起%d 迄%d 日數%d 當沖%lu", pszCode, int(iStartDay), int(L), iDays,
                static_cast<unsigned long>(dwDayTradeLots));
        vDrawFrame();
        vDrawValues(T / 100, t);
    } else {
        char sz[16] = {};
        N_Frame::sFormatTradeDate(L, sz, sizeof sz, 0);
        std::string s = std::string("請電傳技術分析歷史資料至") + sz;
        if (s.size() > 99) s.resize(99);
        iBugOut(0, "[融資融券總計] %s", s.c_str());
        vShowErrorMessage(0, s, 0);
    }
    // The release of the left mouse button does not end the wait.
    int k = iWaitKey();
    while (k == MOUSE_LBUTTON_UP) k = iWaitKey();
    rInputHost().vSleep(1000);  // the host's pause, a fake one in tests
    d.vClose();
}

}  // namespace N_TableOI
