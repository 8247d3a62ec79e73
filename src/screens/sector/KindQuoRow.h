#pragma once
// A row of the sector screen's stock grids: the stock's locator and key, its
// market index's key, the cells its columns produced last, its ticks of the
// day, and the base quote values kept current from its current-status
// handle. The quote part (field indexes, change flags, base values, handle)
// is the one the HNT board's rows keep: the same fields, read the same way.
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "quotefields/QuoteRow.h"
#include "screens/quote/HNTQuoData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_ClassQuo {

using N_GUI::N_Controls::T_CellInfo;

struct T_KindQuoRow : N_HNT_QUO::T_HNTQuoRow {
    T_CommodityLocator tLocator;
    int32_t iReserved = 0;
    uint8_t byReserved = 0;
    std::vector<N_Quote::T_QuoteTick> vecTicks;
    // Set at every binding; the source's filters clear it for a row that fails.
    uint8_t byFilter = 0;
    // 試撮合狀態, the fifteenth base value (the shared part keeps only its flag).
    int32_t iTrialValue = 0;

    // An empty row: iMarket -1, every field index -1.
    T_KindQuoRow();
    ~T_KindQuoRow();
    T_KindQuoRow(const T_KindQuoRow&) = default;
    T_KindQuoRow& operator=(const T_KindQuoRow&) = default;

    bool bEmpty() const { return iMarket == -1; }
    // A stock list's entry: its locator (at most 10 code characters), then
    // the commodity of its code and kind words.
    bool bSetFromListEntry(const T_CommodityLocator& tEntry);
    // True when the commodity has a current-status record. An empty key
    // returns false and leaves iMarket as it was.
    bool bSetCommodity(const T_StockInfoKeys& tKey);
    // The base values whose fields changed since the last call, with one
    // flag each (a change is reported once).
    void vRefreshBaseValues();
    // The code as shown (warrants in their display form); empty for an empty row.
    void sGetCode(std::string& sOut) const;
    // User note 1-6 (fields 140-145; any other type is note 1).
    void sGetNote(std::string& sOut, int32_t iType) const;
    void vSetNote(const std::string& sText, int32_t iType);
    // The stock's ticks of the day through the calling screen's tick list,
    // copied again only when the list reports new ones.
    std::vector<N_Quote::T_QuoteTick> vGetDayTicks();

    std::string sFormatPrice(int32_t iValue, int32_t iReference, int32_t& iColour) const {
        return sPriceText(iValue, iReference, iColour);
    }
    void vFormatPriceCell(int32_t iValue, T_CellInfo& cell) const { vPriceCell(iValue, cell); }
};

// A volume by "TotalVolFilter" and "TotalVolWidth": below the filter's
// minimum or below 10^w empty, else value / 10^w (w < 0: the value) in colour 15.
void vFormatVolumeCell(int32_t iValue, T_CellInfo& cell);
// |rate| with two compact decimals and "%"; colour 12 above 0, 15 at 0, 11 below.
std::string sFormatRatePercent(float fRate, int32_t& iColour);

// Where a note is written: the update hub's user-note store in the
// program; tests install their own (null restores the hub).
using PFN_SetUserNote = void (*)(int32_t iBoard, const T_StockInfoKeys& tKey, const std::string& sNote, int32_t iNote);
void vSetUserNoteWriter(PFN_SetUserNote pfn);

}  // namespace N_ClassQuo
