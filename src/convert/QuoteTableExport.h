#pragma once
// The current quote tables as comma-separated files in CurTXT: one table per
// market (TSE, OTC, TFE, TWI), the two markets' summary (INDEX.TXT), ten
// international items (M_INDEX.TXT), the margin rankings and the
// institutional rankings, written in that order up to the first failure.
#include <cstdint>
#include <string>
#include <vector>

namespace N_TextExport {

// One row of a market table: its key's code word, texts and current row.
struct T_QuoteTableRow {
    uint16_t wCodeWord = 0;
    std::string sName, sCode;
    std::vector<uint8_t> vRecord;  // empty: no current record
};

// A market's summary tables as INDEX.TXT reads them (index values x 100).
struct T_MarketSummary {
    int iIndexPosition = -1;  // negative: no current position
    int32_t lPrevClose = 0, lIndex = 0;
    int32_t lTurnover = 0;
    int iOrderSlot = -1;  // negative: no current slot
    int32_t lBidLots = 0, lBidCount = 0, lAskLots = 0, lAskCount = 0, lTradeLots = 0, lTradeCount = 0;
    int iLimitUp = 0, iLimitDown = 0, iUnchanged = 0, iRising = 0, iFalling = 0;
};

// What the summary, world and institutional tables read from parts of the
// program that keep them; each false when it has nothing.
class I_QuoteTableSources {
public:
    virtual ~I_QuoteTableSources() = default;
    // iMarket 0 listed, 1 OTC.
    virtual bool bMarketSummary(int iMarket, T_MarketSummary& t) = 0;
    // The closes of the last two bars of a symbol's daily data file (0 for
    // those it lacks).
    virtual bool bDailyCloses(const std::string& sSymbol, double& dPrev, double& dLast) = 0;
    // Slot i of the international quote table: value 0 and the last positive
    // value at or before the slot's current position.
    virtual bool bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) = 0;
    // The institutional rankings "<folder>\JP.TXT".
    virtual bool bExportJpRanking(const std::string& sFolder) = 0;
};
// Null: the program's own (which has none of them yet: each is traced once
// and fails its table).
void vSetQuoteTableSources(I_QuoteTableSources* p);
// The stand-ins used while none is set, each traced once.
I_QuoteTableSources& rAbsentQuoteTableSources();

// A row whose code word is an index row's (0xFFB0, 0xFFC0-0xFFD2, 0xFFE0-0xFFFE).
bool bIsPseudoQuoteRow(uint16_t wCodeWord);
// The text of a market table (kind 0 TSE, 1 OTC, 4 TFE, 3 TWI), lines ending CR LF.
std::string sQuoteTableText(int iKind, const std::vector<T_QuoteTableRow>& vRows);
// The rows of an old kind from the program's stock table and current records.
std::vector<T_QuoteTableRow> vQuoteTableRows(int iKind);

// 0 written, 1 the file cannot be opened (or its source has nothing).
int iExportQuoteTable(const std::string& sFolder, int iKind);
int iExportIndexTable(const std::string& sFolder);
// iHour and iMinute: the local time that picks daily (07:00-08:45) or live values.
int iExportWorldTable(const std::string& sFolder, int iHour, int iMinute);
// 0, or the number (1-8) of the first table that failed; none after it is written.
int iExportQuoteTables();

}  // namespace N_TextExport
