/*
 * Builds test inputs as byte strings and data sets. The record builders fill structs that
 * sMarginFile and sTwfRecord copy out byte for byte, so the result matches the file layout only
 * while those structs stay unpadded and the host is little-endian. The table builders add columns
 * and rows to a C_DataSet, which sBlockStream then turns into compressed bytes. vWriteBytes puts
 * such a string on disk and sReadBytes brings a file back for comparison. Nothing here keeps state
 * between calls.
 */
#pragma once
// Fixtures of the day's margin, lending and foreign-investor files, written
// from their byte layouts (little-endian): the ".OOY"/".OOT" margin file
// (4-byte header, n 62-byte stock records, one 124-byte market record), the
// ".OOW" data set as a zlib block stream and the ".TWF" 20-byte records.
#include "download/MarginConvert.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <map>
#include <string>
#include <vector>

namespace N_MarginFixture {

// A stock record: its number and figure k = base + k at offsets 2 + 4k; the
// status characters at 56 and 57.
inline T_MarginRecord tStock(uint16_t wStock, uint32_t uBase, char c1 = ' ', char c2 = ' ') {
    // Value initialisation zeroes the record first, so bytes not set below are the same on every
    // run.
    T_MarginRecord r{};
    r.wStock = wStock;
    for (int k = 0; k < 13; ++k) r.auFigure[k] = uBase + static_cast<uint32_t>(k);
    std::memset(r.abyMark, ' ', sizeof r.abyMark);
    // The 2-byte number and thirteen 4-byte figures end at offset 54, where abyMark starts; index
    // 2 is therefore offset 56 and index 3 offset 57.
    r.abyMark[2] = static_cast<uint8_t>(c1);
    r.abyMark[3] = static_cast<uint8_t>(c2);
    return r;
}

// The market record embeds a stock record with number 0. With uBase 5 its figures run 5 to 17 and
// its amounts 5000 to 5006. Keep uBase at 2147483 or below, since the amounts are computed in
// signed 32 bits.
inline T_MarketMarginRecord tMarket(uint32_t uBase) {
    T_MarketMarginRecord m{};
    m.tStock = tStock(0, uBase);
    for (int k = 0; k < 7; ++k) m.alAmount[k] = static_cast<int32_t>(uBase) * 1000 + k;
    // Two different non-zero fills make these areas recognisable in a byte comparison and distinct
    // from each other.
    std::memset(m.abyKept1, 0xA1, sizeof m.abyKept1);
    std::memset(m.abyKept2, 0xB2, sizeof m.abyKept2);
    return m;
}

// The whole file; iCountField overrides the header's n when not -1.
inline std::string sMarginFile(int32_t lDay, const std::vector<T_MarginRecord>& v, const T_MarketMarginRecord& m,
                               int iCountField = -1) {
    // The day takes bytes 0 and 1 and the count bytes 2 and 3, both as 16-bit values; a day such
    // as 19727 fits.
    std::string s(4, '\0');
    // Every negative iCountField selects v.size(). An override changes the header alone: the
    // records of v are still all written, which is how a test gets a count that disagrees with the
    // body.
    const int16_t sDay = static_cast<int16_t>(lDay), sCount = static_cast<int16_t>(iCountField < 0 ? v.size() : iCountField);
    std::memcpy(s.data(), &sDay, 2);
    std::memcpy(s.data() + 2, &sCount, 2);
    for (const T_MarginRecord& r : v) s.append(reinterpret_cast<const char*>(&r), sizeof r);
    s.append(reinterpret_cast<const char*>(&m), sizeof m);
    return s;
}

// One lending row of "stCrdBorrStkD".
struct T_LendRow {
    // The rows are plain aggregates filled by position. Seven doubles stand side by side, so
    // reordering them would still compile and silently shift the values of every initialiser.
    std::string sId, sMark;
    double dPrev, dSold, dReturned, dAdjusted, dBalance, dLimit, dTrade;
    int32_t lVolume;
};
// One market-id row of "OOW".
struct T_OowRow {
    std::string sId;
    double dSFMV, dMoneyRemain;
    int32_t lIFMR;
    double dLastSFMV, dLastMoneyRemain;
    int32_t lLastIFMR;
    double dBalShareMoney, dBalShare, dTradeShares, dTotalTxnVolume, dShareRate;
};

// Declares the columns first, then fills one row per element; an empty v leaves a table with
// columns and no rows. The names in the tGetCell calls must match the declared ones letter for
// letter.
inline void vAddLendTable(C_DataSet& ds, const std::string& sName, const std::vector<T_LendRow>& v) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddStringColumn("Mark", "");
    for (const char* psz : {"BalSharePrev", "SoldShare", "RtnShare", "AdjShare", "BalShare", "LimitShare", "TradeShares"})
        ref.bAddDoubleColumn(psz, 0);
    ref.bAddInt32Column("txnVolume");
    C_DataSetRow row(t);
    for (const T_LendRow& r : v) {
        row.vAppendRow();
        row.tGetCell("ID").vSetString(r.sId);
        row.tGetCell("Mark").vSetString(r.sMark);
        row.tGetCell("BalSharePrev").vSetDouble(r.dPrev);
        row.tGetCell("SoldShare").vSetDouble(r.dSold);
        row.tGetCell("RtnShare").vSetDouble(r.dReturned);
        row.tGetCell("AdjShare").vSetDouble(r.dAdjusted);
        row.tGetCell("BalShare").vSetDouble(r.dBalance);
        row.tGetCell("LimitShare").vSetDouble(r.dLimit);
        row.tGetCell("TradeShares").vSetDouble(r.dTrade);
        row.tGetCell("txnVolume").vSetInt32(r.lVolume);
    }
}

// Works like vAddLendTable, with a 32-bit integer column inside each of the two groups of money
// columns. The last_ columns take the dLast and lLast fields.
inline void vAddOowTable(C_DataSet& ds, const std::string& sName, const std::vector<T_OowRow>& v) {
    C_DataSetTable* t = ds.pTable(sName);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddDoubleColumn("SFMV", 0);
    ref.bAddDoubleColumn("money_remain", 0);
    ref.bAddInt32Column("IFMR");
    ref.bAddDoubleColumn("last_SFMV", 0);
    ref.bAddDoubleColumn("last_money_remain", 0);
    ref.bAddInt32Column("last_IFMR");
    for (const char* psz : {"BalShareMoney", "BalShare", "TradeShares", "TotalTxnVolume", "shareRate"})
        ref.bAddDoubleColumn(psz, 0);
    C_DataSetRow row(t);
    for (const T_OowRow& r : v) {
        row.vAppendRow();
        row.tGetCell("ID").vSetString(r.sId);
        row.tGetCell("SFMV").vSetDouble(r.dSFMV);
        row.tGetCell("money_remain").vSetDouble(r.dMoneyRemain);
        row.tGetCell("IFMR").vSetInt32(r.lIFMR);
        row.tGetCell("last_SFMV").vSetDouble(r.dLastSFMV);
        row.tGetCell("last_money_remain").vSetDouble(r.dLastMoneyRemain);
        row.tGetCell("last_IFMR").vSetInt32(r.lLastIFMR);
        row.tGetCell("BalShareMoney").vSetDouble(r.dBalShareMoney);
        row.tGetCell("BalShare").vSetDouble(r.dBalShare);
        row.tGetCell("TradeShares").vSetDouble(r.dTradeShares);
        row.tGetCell("TotalTxnVolume").vSetDouble(r.dTotalTxnVolume);
        row.tGetCell("shareRate").vSetDouble(r.dShareRate);
    }
}

// The set as a zlib block stream.
inline std::string sBlockStream(const C_DataSet& ds) {
    std::ostringstream out;
    {
        // The inner scope ends the compressor before out.str() is taken, so whatever it writes on
        // flush or destruction is already in the buffer.
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return out.str();
}

inline std::string sTwfRecord(uint16_t wStock, int32_t lCapital, int32_t lInvestable, int32_t lThird, int32_t lHeld,
                              int16_t sReason) {
    // Filled by position: 2 + 4 * 4 + 2 gives the 20 bytes of a record, provided the struct has no
    // padding.
    T_TwfRecord r{wStock, lCapital, lInvestable, lThird, lHeld, sReason};
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

inline void vWriteBytes(const std::string& sNative, const std::string& s) {
    // The temporary stream closes at the end of the statement, so the file is complete on return.
    // Binary mode keeps a 0x0A byte from being expanded on Windows.
    std::ofstream(sNative, std::ios::binary | std::ios::trunc) << s;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string sReadBytes(const std::string& sNative) {
    std::ifstream in(sNative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace N_MarginFixture
