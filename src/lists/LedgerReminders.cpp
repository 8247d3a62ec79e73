// Trade price reminders: a row's profit-target and stop-loss prices marked
// against the commodity's last trade, the reminder box with its beeps on
// the first screen, the trailing stop and the reminder page's entries.
//
// The legacy handler's thread only queues the commodities it changed
// (iMarkCommodity); the first screen's reminder step looks their rows up
// and marks them, so the rows are read and written by one thread alone.
#include "lists/StockLedger.h"

#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "frame/ScreenHelpers.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "lists/KindCounts.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "foundation/BugOut.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
// With this many keys waiting, iMarkCommodity drops further ones until vTakeQueuedMarks empties
// the queue.
constexpr size_t kQueueLimit = 4096;
// The kinds a queued key's bit covers (the legacy handler's are 0 to 6).
constexpr int32_t kQueuedKinds = 8;
constexpr int kF = 16;
constexpr int kReminderX[3] = {170, 210, 306};   // the page's target, stop and highest price
int iRowY(int32_t iY) { return (4 + iY) * kF + 6; }
void vText(int x, int y, const std::string& s, int iColor) { vTextOutSize(x, y, s, iColor, kF); }
std::string sPrice(int32_t v, int iCut = 0) {
    char buf[32];
    N_GUI::sFormatScaledCompact(buf, sizeof buf, v, iCut, 2);
    return buf;
}
}  // namespace

// An installed function replaces the table read. iPrice is written only on success in the table
// read, so callers set it to 0 first and test the result.
bool C_StockLedger::bLastTradeOf(const T_CommodityLocator& t, int32_t& iPrice) const {
    if (m_fnLastTradeOf) return m_fnLastTradeOf(t, iPrice);
    if (!t.bHasRow()) return false;
    const uint8_t* p = pGetOldCurRecord(t.iGetKind(), t.iRow);
    if (!p) return false;
    // Copied bytewise, so the record needs no int32_t alignment at this offset.
    std::memcpy(&iPrice, p + 36, 4);
    return true;
}

// Recomputes one row's mark: 2 for the stop price, 1 for the target, 0 for neither. With stop 5000
// and target 6000 (hundredths), a last trade of 4950 gives 2, 6100 gives 1 and 5500 gives 0, which
// also withdraws an earlier mark. The stop is tested first and wins when both hold. A price of 0
// marks nothing.
void C_StockLedger::vMarkRow(int32_t iRow) {
    if (iRow < 0 || iRow >= kRows || !m_pLedger) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    int32_t p = 0;
    if (!t.bIsValid() || !bLastTradeOf(t.tLoc, p)) return;
    uint8_t by = 0;
    if (t.r.iStopPrice > 0 && p != 0 && t.r.iStopPrice >= p) by = 2;
    else if (t.r.iTargetPrice > 0 && p != 0 && p >= t.r.iTargetPrice) by = 1;
    t.byMark = by;
    if (by != 0) m_byMarksPending = 1;
}

void C_StockLedger::vMarkAllRows() {
    if (!m_pLedger) return;
    for (int32_t i = 0; i < kRows; ++i)
        if (m_pLedger[static_cast<size_t>(i)].bIsValid()) vMarkRow(i);
}

// The marks are zeroed first because vMarkRow returns early for an invalid row or one without a
// price and would leave its old mark standing.
void C_StockLedger::vClearAndMarkAll() {
    if (!m_pLedger) return;
    for (int32_t i = 0; i < kRows; ++i) m_pLedger[static_cast<size_t>(i)].byMark = 0;
    m_byMarksPending = 0;
    vMarkAllRows();
}

// Maps a plain key to one bit number, kind * 65536 + code: kind 2, code 330 gives 131402, which is
// bit 10 of word 2053. A key with a nonzero byte from index 4 on, or a kind of 8 or more, has no
// bit and yields -1.
int32_t C_StockLedger::iQueuedBitOf(const T_StockInfoKeys& k) {
    for (size_t i = 4; i < sizeof k.abyKey; ++i)
        if (k.abyKey[i] != 0) return -1;
    if (k.wKind() >= kQueuedKinds) return -1;
    return static_cast<int32_t>(k.wKind()) << 16 | k.wCode();
}

// Queues a key once. Keys with a bit are tested in constant time, the others by a search through
// the queue. The result is 0 in each case, so the caller cannot tell a queued key from a dropped
// one.
int32_t C_StockLedger::iMarkCommodity(const T_CommodityLocator& t) {
    std::lock_guard<std::mutex> lock(m_mxQueued);
    if (m_vQueued.size() >= kQueueLimit) return 0;
    const int32_t iBit = iQueuedBitOf(t.tKey);
    if (iBit < 0) {
        if (std::find(m_vQueued.begin(), m_vQueued.end(), t.tKey) != m_vQueued.end()) return 0;
    } else {
        // Allocated on first use: 8 kinds of 65536 codes make 8192 words.
        if (m_vQueuedBits.empty()) m_vQueuedBits.resize((size_t(kQueuedKinds) << 16) / 64);
        uint64_t& w = m_vQueuedBits[static_cast<size_t>(iBit) / 64];
        const uint64_t uBit = uint64_t(1) << (iBit % 64);
        if (w & uBit) return 0;
        w |= uBit;
    }
    m_vQueued.push_back(t.tKey);
    return 0;
}

// The queue is swapped out and its bits cleared under one lock, so a commodity that changes again
// right afterwards can be queued anew. The row search then runs without holding up the queueing
// thread.
void C_StockLedger::vTakeQueuedMarks() {
    std::vector<T_StockInfoKeys> s;
    {
        std::lock_guard<std::mutex> lock(m_mxQueued);
        s.swap(m_vQueued);
        for (const T_StockInfoKeys& k : s)
            if (const int32_t iBit = iQueuedBitOf(k); iBit >= 0)
                m_vQueuedBits[static_cast<size_t>(iBit) / 64] &= ~(uint64_t(1) << (iBit % 64));
    }
    if (s.empty() || !m_pLedger) return;
    for (const T_StockInfoKeys& k : s)
        for (int32_t i = 0; i < kRows; ++i) {
            const T_TradeRow& t = m_pLedger[static_cast<size_t>(i)];
            if (!t.bIsValid() || !(t.tLoc.tKey == k)) continue;
            if (bIsHeldStock(t.tLoc)) vMarkRow(i);
            break;   // the commodity's first row carries its reminder
        }
}

// The queue is emptied even while the sound is off, so the marks stay current and the pending flag
// waits for the sound to come back. m_bInReminder turns away a nested call while a box is up.
bool C_StockLedger::bLedgerReminderStep() {
    if (m_bInReminder) return false;
    vTakeQueuedMarks();
    if (m_bySoundOff || !m_byMarksPending) return false;
    m_bInReminder = true;
    bool bShown = false;
    for (int32_t i = 0; i < kRows; ++i)
        if (m_pLedger[static_cast<size_t>(i)].byMark != 0) {
            // vShowReminder clears the mark only when it really shows the box, so a changed mark
            // tells that something was shown.
            const uint8_t byBefore = m_pLedger[static_cast<size_t>(i)].byMark;
            vShowReminder(i);
            bShown = bShown || m_pLedger[static_cast<size_t>(i)].byMark != byBefore;
        }
    m_byMarksPending = 0;
    m_bInReminder = false;
    return bShown;
}

void C_StockLedger::vShowReminder(int32_t iRow) {
    if (iRow < 0 || iRow >= kRows) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    int32_t p = 0;
    if (!t.bIsValid() || !bLastTradeOf(t.tLoc, p) || p == 0) return;
    char buf[128];
    std::snprintf(buf, sizeof buf, "【帳戶 %ld 】 %s %s", static_cast<long>(t.r.iAccount + 1), t.tLoc.sGetCode().c_str(),
                  t.tLoc.sGetName().c_str());
    std::string s = buf;
    if (t.byMark == 1 || t.byMark == 2) s += "  成交價 " + sPrice(p, 10) + "  提醒您進場 ";
    // At most 127 bytes, never half a character.
    s.resize(N_Platform::uBig5CutPos(s, 127));
    t.byMark = 0;
    iBugOut(0, "[C_StockLedger] 買賣提示 %s", s.c_str());

    int F = iGetFontSize();
    if (F <= 0) F = kF;
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    // Each byte takes half a font width, so a two-byte character takes a full one: 20 bytes in a
    // 16-pixel font make 20 * 8 + 16 = 176 pixels.
    const int w = static_cast<int>(s.size()) * (F / 2) + F, h = 2 * F;
    const int x1 = std::max(0, (W - w) / 2), y1 = std::max(0, (H - 5 * F - 3 * (F / 8) - 4) / 2);
    const int x2 = std::min(W - 1, x1 + w), y2 = std::min(H - 1, y1 + h);
    std::vector<uint8_t> vSaved;
    const int32_t lSize = lImageSize(x1, y1, x2, y2);
    if (lSize > 0) vSaved.resize(static_cast<size_t>(lSize));
    if (!vSaved.empty()) vGetImage(x1, y1, x2, y2, vSaved.data());
    const int iBytesPerPixel = iGetBytesPerPixel();
    N_Frame::vFillBox(x1, y1, x2, y2, 5);
    vDrawRectangleColor(x1, y1, x2, y2, 2);
    vDrawRectangleColor(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 2);
    vTextOut(x1 + F / 2, y1 + F / 2, s, 14);
    bBeepUntilKey();
    // The saved pixels are put back only if the pixel size is still the one they were read with;
    // otherwise the buffer would not fit the screen's format.
    if (!vSaved.empty() && iGetBytesPerPixel() == iBytesPerPixel) vPutImage(x1, y1, vSaved.data());
}

// Up to 200 rounds of a beep and a 165 ms pause in which keys are polled. Mouse codes and
// character events do not end it. False means that it ran out with no key pressed.
bool C_StockLedger::bBeepUntilKey() {
    for (int i = 0; i < 200; ++i) {
        N_Frame::vBeep(1000, 200);
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        // The pause is measured from the end of the beep; unsigned
        // differences stay right across the counter's wrap.
        while (N_Platform::dwGetTickCount() - dwStart < 165) {
            if (rKeyFilterHooks().bCheckExitRequest()) return true;
            uint32_t k = static_cast<uint32_t>(iPollKeyRaw());
            if (k != 0) vFilterGlobalKey(k);
            if (k != 0 && k != KEY_CHAR_EVENT && !bIsMouseCode(k)) return true;
        }
    }
    return false;
}

// Records the live price even with the stop switched off. Otherwise the stop follows the highest
// price, not the live one: high 10000 and rate 0.25 give 7500, and a later fall to 8000 leaves it
// there. A stop typed by hand is replaced on the next call.
void C_StockLedger::vApplyTrailingStop(T_TradeRow& t, int32_t iLive) {
    t.r.iLastPrice = iLive;
    if (m_byStopOff) return;
    if (iLive > t.r.iHighPrice) t.r.iHighPrice = iLive;
    const int32_t iStop = static_cast<int32_t>((1.0f - m_afRates[kRateStopPoint]) * static_cast<float>(t.r.iHighPrice));
    if (t.r.iHighPrice > 0 && iStop != t.r.iStopPrice) t.r.iStopPrice = iStop;
}

int32_t C_StockLedger::iDrawReminderRow(int32_t iY) {
    const int32_t iRow = iRowAt(iY);
    if (iRow < 0) return 0;
    const int y = iRowY(iY);
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    if (!t.bIsValid()) {
        vText(10, y, "未  定", 7);
        return 1;
    }
    const int32_t iLive = iCurrentPrice(t);
    // Drawing also updates the row's highest and stop prices, so this must come before they are
    // printed below.
    if (iLive > 0) vApplyTrailingStop(t, iLive);
    vText(10, y, t.tLoc.sGetName().substr(0, 8), 14);
    char buf[32] = {};
    N_Frame::sFormatTradeDate(t.r.nTradeDate, buf, sizeof buf, 1);
    vText(82, y, buf, 10);
    if (t.r.iTargetPrice >= 0) vText(170, y, sPrice(t.r.iTargetPrice), 7);
    if (t.r.iStopPrice >= 0) vText(210, y, sPrice(t.r.iStopPrice), 10);
    N_GUI::vDrawPriceCellSized(258, y, iLive, t.tLoc, -1, kF);
    if (t.r.iHighPrice > 0) vText(306, y, sPrice(t.r.iHighPrice), 10);
    return 1;
}

// Column 0 sets the target and column 1 the stop. Column 2 can only raise the highest price; a
// lower entry is ignored. A cancelled entry (-1) changes nothing.
void C_StockLedger::vEditReminderCell(int32_t k) {
    const int32_t iRow = iCursorRow();
    if (iRow < 0) return;
    T_TradeRow& t = m_pLedger[static_cast<size_t>(iRow)];
    if (!t.bIsValid() || t.r.iKind < 0) return;
    const int32_t iZ = std::clamp(m_iZ, 0, 2);
    const int32_t v = iKeyInPrice(kReminderX[iZ], iRowY(m_iY), 6, k);
    if (v < 0) return;
    if (iZ == 0) t.r.iTargetPrice = v;
    else if (iZ == 1) t.r.iStopPrice = v;
    else if (v > t.r.iHighPrice) t.r.iHighPrice = v;
}
