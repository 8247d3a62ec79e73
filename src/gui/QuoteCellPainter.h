// Painters of one quote cell at a pixel position for the older tick and
// analysis screens: the background by price limits, the text colour by the
// reference price, and the update mark of a changed cell.
//
// Flash types: -1 no mark, 0 the plain background, 1 and 2 the two last
// phases of the update highlight, any higher value the first phase.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct T_CommodityLocator;

namespace N_GUI {

// The reference, limit-up and limit-down prices of a commodity's current
// record (scaled integers).
struct T_PriceLimits {
    int32_t iReference = 0;
    int32_t iLimitUp = 0;
    int32_t iLimitDown = 0;
};

// What the painters read about a commodity; the kernels install theirs.
class I_CellQuoteSource {
public:
    virtual ~I_CellQuoteSource() = default;
    // False when the commodity has no current record.
    virtual bool bGetLimits(const T_CommodityLocator& tLocator, T_PriceLimits& tOut) = 0;
    // The price decimals of its name-table entry (2 by default).
    virtual int iGetDecimals(const T_CommodityLocator& tLocator) = 0;
    virtual bool bIsFuture(const T_CommodityLocator& tLocator) = 0;
};
// Null restores the built-in source: the old current-record tables of the
// shell, 2 decimals, futures by the old kinds 3 and 4.
void vSetCellQuoteSource(I_CellQuoteSource* p);
I_CellQuoteSource& rCellQuoteSource();

// The quote-field reader of a screen's commodity: field 5 limit-up, 6
// limit-down (the reader takes it from the futures or options record when
// the screen shows one), 7 reference, 47 decimals.
class I_QuoteFieldReader {
public:
    virtual ~I_QuoteFieldReader() = default;
    virtual int32_t lGetValue(int iField) = 0;
};

// The normal background of quote cells (palette 0 at start).
void vSetQuoteBackground(int iColor);
int iGetQuoteBackground();

// Rules shared by the price painters; a limit of 0 means "no limit".
int iLimitBackground(int32_t iPrice, const T_PriceLimits& t, bool bZeroLimitRule);
int iColorByReference(int32_t iPrice, const T_PriceLimits& t);

// Update marks over n half-width characters of a font kind or a size.
void vDrawFlashMark(int x, int y, int n, int iType, int iFontKind, int iColor);
void vDrawFlashMarkSized(int x, int y, int n, int iType, int iFontSize, int iHeight, int iColor);

// Texts.
void vDrawText4Cell(int x, int y, std::string_view sText, int iColor);
// A background of -1 is the quote background; bRightAnchored ends the cell at x.
void vDrawTextCell(int x, int y, std::string_view sText, int n, int iColor, int iBkColor, bool bRightAnchored);
void vDrawMarketPriceMark(int x, int y, int iFontSize, int iColor, int iFlash);

// Prices.
void vDrawCompactValueCell(int x, int y, int32_t v, int32_t iReference, int iDecimals, int iFontKind = 1);
void vDrawPriceCell(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iFontKind = 0);
// iColor -1: the colour by reference.
void vDrawPriceCellAt(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iColor = -1);
// The price with the decimals of the commodity's kind, centred on x, in
// iColor on the quote background (nothing for a price of 0 or less).
void vDrawPriceCentered(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iColor);
void vDrawReaderPriceCell(int x, int y, int32_t iPrice, I_QuoteFieldReader& tReader, int iFlash);
void vDrawPriceCellSized(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iSize);
void vDrawVolumePriceCell(int x, int y, int32_t iPrice, const T_CommodityLocator& tLocator, int iFlash, int iSize);
void vDrawReaderPriceCellSized(int x, int y, int32_t iPrice, I_QuoteFieldReader& tReader, bool bShowsPrice,
                               int iFlash, int iSize);
void vDrawPrice2Cell(int x, int y, int32_t v, int32_t iReference);
void vDrawPriceChangeCell(int x, int y, int32_t v, int32_t iReference);
void vDrawPriceChangeCompact(int x, int y, int32_t v, int32_t iReference);
void vDrawPrice3Cell(int x, int y, int32_t v, int iColor, int iBkColor);
void vDrawThousandthsCell(int x, int y, int32_t v);
// "%9ld" in a cell 4F + F/2 wide.
void vDrawIntCell(int x, int y, int64_t v, int iColor, int iBkColor);
// An index value with its change against the reference, 17 half-characters
// wide; "(-----)" for a reference of 0 on the title row (y = F or F + 2).
void vDrawIndexChangeCell(int x, int y, int32_t v, int32_t iReference);
// Thousandths: "%4ld.%03d" when not negative; "-%3ld", " -%2ld" or "  -%ld"
// before the decimals for a negative value by its size.
void sFormatThousandths(char* pBuf, size_t uSize, int64_t v);

// Changes and percentages.
void vDrawChangeCell(int x, int y, int32_t v, int iDecimals);
void vDrawChangeCellWide(int x, int y, int32_t v, int iDecimals);
void vDrawChangeCell2(int x, int y, int32_t v, int iFlash, int iSize);
void vDrawChangeCell3(int x, int y, int32_t v, int iDecimals, int iFlash, int iSize);
void vDrawPercentCell(int x, int y, int32_t v, int32_t iReference, int iSize);
void vDrawPercentCell2(int x, int y, int32_t v, int32_t iReference, int iFlash, int iSize);
void vDrawPercentCell3(int x, int y, int32_t v, int32_t iReference, int iFlash, int iSize);

// Volumes, counts and ratios.
void vDrawVolumeCell(int x, int y, int32_t v, int iColor);
void vDrawVolumeCell6(int x, int y, int32_t v, int iFlash, int iSize);
void vDrawCountCell(int x, int y, int32_t v, int iColor, int iBkColor);
void vDrawCountCell5(int x, int y, int32_t v, int iColor, int iFlash, int iSize);
void vDrawRatioCell(int x, int y, int32_t a, int32_t b, int32_t c, int iFlash, int iSize);
void vDrawRatioCellWide(int x, int y, int32_t a, int32_t b, int32_t c, int iFlash, int iSize);

// The cell texts of the percentage and ratio painters (empty: nothing shown).
void vFormatPercentText(char* pBuf, int32_t v, int32_t iReference, int iForm);
void vFormatRatioText(char* pBuf, int32_t a, int32_t b, int32_t c, bool bWide);

}  // namespace N_GUI
