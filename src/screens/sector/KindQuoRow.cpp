/*
 * Binds a grid row to one stock and serves what the sector screen shows of it: base values, code
 * text, notes, day ticks and two cell formats. A list entry is turned into a key and passed to
 * bSetCommodity, which has the shared HNT part look up the record; the refresh and text calls then
 * work from the iMarket and tKey left there. The code and note calls return early while iMarket is
 * -1, so binding comes first.
 */
#include "screens/sector/KindQuoRow.h"

#include "foundation/BugOut.h"
#include "gui/QuoteCellFormat.h"
#include "kernel/DIRode.h"
#include "kernel/DIRodeReader.h"
#include "lists/KindCode.h"
#include "quotefields/QuoteFieldSettings.h"
#include "shell/AppAccessors.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>

namespace N_ClassQuo {

using N_GUI::N_Controls::vEmptyCell;
using N_GUI::N_Controls::vPaletteTextCell;

namespace {

// Null makes vSetNote fall back to vHubNote. It is atomic so that a writer can be installed while
// another thread stores a note.
std::atomic<PFN_SetUserNote> g_pfnNote{nullptr};
std::atomic<bool> g_bNoTicksTraced{false};

void vHubNote(int32_t iBoard, const T_StockInfoKeys& k, const std::string& s, int32_t n) {
    C_DIRode::rInstance().vSetUserNoteToDataBase(iBoard, k, s, n);
}

void vClearIndexes(T_KindQuoRow& r) {
    std::fill(std::begin(r.aiFirst), std::end(r.aiFirst), -1);
    std::fill(std::begin(r.aiSecond), std::end(r.aiSecond), -1);
}

// Type 3 gives 140 + 3 - 1 = 142.
int32_t iNoteField(int32_t iType) { return iType >= 2 && iType <= 6 ? 140 + iType - 1 : 140; }

}  // namespace

void vSetUserNoteWriter(PFN_SetUserNote pfn) { g_pfnNote = pfn; }

T_KindQuoRow::T_KindQuoRow() { vClearIndexes(*this); }

T_KindQuoRow::~T_KindQuoRow() {
    pRecord.reset();
    vecTicks.clear();
    mCells.clear();
    tLocator.vClear();
}

bool T_KindQuoRow::bSetFromListEntry(const T_CommodityLocator& e) {
    tLocator.tKey = e.tKey;
    tLocator.iRow = e.iRow;
    tLocator.iCurrentRow = e.iCurrentRow;
    // Clears the previous stock's code, since the copy below brings no terminator of its own. The
    // entry must not be this row's own locator, whose code would be wiped before it is copied.
    std::memset(tLocator.szCode, 0, sizeof tLocator.szCode);
    std::memcpy(tLocator.szCode, e.szCode, strnlen(e.szCode, 10));
    T_StockInfoKeys k;
    vSetCommodityKey(k, e.tKey.wKind(), e.tKey.wCode());
    return bSetCommodity(k);
}

bool T_KindQuoRow::bSetCommodity(const T_StockInfoKeys& key) {
    iReserved = 0;
    byReserved = 0;
    mCells.clear();
    byFilter = 1;
    tKey = key;
    if (key.abyKey[3] == 0 && key.wCode() == 0) return false;
    // The shared part's binding clears iMarket when no record answers; the
    // row keeps the board the hub gave, its indexes -1.
    const bool bBound = bInitial(key);
    iTrialValue = 0;
    if (!bBound) {
        iMarket = rDIRodeReader().eGetRegistMode(key);
        // Drops what an earlier binding may have left, so a row without a record shows zeros and
        // not the previous stock's values.
        pRecord.reset();
        vClearIndexes(*this);
        std::fill(std::begin(aiValues), std::end(aiValues), 0);
        return false;
    }
    return true;
}

void T_KindQuoRow::vRefreshBaseValues() {
    vRefresh();
    if (abyFlags[fTrial]) iTrialValue = iSecond(kTrialState);
}

void T_KindQuoRow::sGetCode(std::string& sOut) const {
    sOut.clear();
    if (bEmpty()) return;
    std::map<int32_t, std::string> m{{1, std::string()}};
    if (!rDIRodeReader().bGetCurString(iMarket, tKey, m)) return;
    sOut = m[1];
    // Only board 4 goes on to the display form; elsewhere the stored code is the result.
    if (iMarket != 4) return;
    // Room for the "." and the terminator behind the first 10 bytes.
    char ac[24] = {};
    std::memcpy(ac, sOut.data(), std::min<size_t>(sOut.size(), 10));
    bMakeDisplayCode(ac, 11);
    sOut = ac;
}

void T_KindQuoRow::sGetNote(std::string& sOut, int32_t iType) const {
    sOut.clear();
    if (bEmpty()) return;
    const int32_t f = iNoteField(iType);
    std::map<int32_t, std::string> m{{f, std::string()}};
    if (rDIRodeReader().bGetCurString(iMarket, tKey, m)) sOut = m[f];
}

void T_KindQuoRow::vSetNote(const std::string& sText, int32_t iType) {
    if (bEmpty()) return;
    // A single load serves both the test and the call, so a reset to null in between cannot lead
    // to a call through null.
    PFN_SetUserNote pfn = g_pfnNote.load();
    (pfn ? pfn : &vHubNote)(iMarket, tKey, sText, iType);
}

std::vector<N_Quote::T_QuoteTick> T_KindQuoRow::vGetDayTicks() {
    N_Quote::I_ScreenTickList* pList = N_Quote::pScreenTickList(iGetCurrentScreenIndex());
    if (!pList) {
        // exchange returns the old value, so the message is written once however many rows find no
        // list.
        if (!g_bNoTicksTraced.exchange(true)) iBugOut(0, "[T_KindQuoRow] 無畫面成交明細表, 分鐘指標無今日資料");
    } else {
        // Binding the list to the stock it already shows only polls it.
        pList->vSetCommodity(tKey);
        // With nothing new, vecTicks still holds the last copy and is returned. Clearing the count
        // after copying keeps the next call from copying again.
        if (pList->iNewTickCount() > 0) {
            pList->vCopyTo(vecTicks);
            pList->vClearNewTicks();
        }
    }
    return vecTicks;
}

void vFormatVolumeCell(int32_t v, T_CellInfo& cell) {
    const N_Quote::T_QuoteFieldSettings& f = N_Quote::rQuoteFieldSettings();
    if (f.bTotalVolFilter && static_cast<float>(v) < f.fTotalVolThreshold) {
        cell.strData.clear();
        cell.iTextColorKind = N_GUI::N_Controls::GRID_NO_COLOR;
        return;
    }
    if (f.iTotalVolWidth < 0) return vPaletteTextCell(cell, std::to_string(v), 15);
    // No int32 volume reaches 10^10.
    if (f.iTotalVolWidth > 9) return vEmptyCell(cell);
    // The width is 0 to 9 here, so the power is at most 1000000000 and fits int32. With width 3,
    // 12345 shows 12 and 999 leaves the cell empty.
    const int32_t d = static_cast<int32_t>(std::pow(10.0, f.iTotalVolWidth));
    if (v < d) return vEmptyCell(cell);
    vPaletteTextCell(cell, std::to_string(v / d), 15);
}

std::string sFormatRatePercent(float fRate, int32_t& iColour) { return N_HNT_QUO::sFormatPercentText(fRate, iColour); }

}  // namespace N_ClassQuo
