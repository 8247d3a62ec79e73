/*
 * Builds the depository and block-trade files of one day, and fills the shareholding distribution
 * store from weekly holdings. eChipDayFiles passes over the universe once; depending on iCode it
 * either collects the holdings records of the day or appends volume rows to one table per market,
 * and it encodes the files after the pass. The distribution is derived, not stored:
 * vAppendDistributionRows spreads a single holdings record over fixed brackets. The store writer
 * and the download share that function, so equal records give equal rows in both.
 */
#include "quoteserver/ChipDayFiles.h"

#include "quoteserver/BrokerStores.h"

#include "download/GHRTransManger.h"
#include "download/GhxFileFormat.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "history/RingFileFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

namespace N_QuoteServer {

namespace {

std::vector<uint8_t> vChipStream(const C_DataSet& ds) {
    std::string s;
    bSaveDataSetZlib(s, ds);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The holding brackets of the distribution, in shares, as the depository
// publishes them (the odd lots first, then fourteen brackets up to over a
// million shares), and the share of the depository holding each takes.
struct T_ChipBracket {
    const char* pszRating;
    // The parts of the table add up to 1, with 0.435 in the brackets below the top one. The
    // scaling of the rows relies on this sum.
    double dPart;
    // The assumed average holding, by which a bracket's shares are divided to get its number of
    // holders.
    double dSharesPerHolder;
};
// The bracket of the largest holders must stay last, because the row builder finds it by position.
constexpr T_ChipBracket kChipBrackets[15] = {
    {"1-999", 0.02, 300},
    {"1000-5000", 0.06, 2500},
    {"5001-10000", 0.04, 7500},
    {"10001-15000", 0.025, 12500},
    {"15001-20000", 0.02, 17500},
    {"20001-30000", 0.025, 25000},
    {"30001-40000", 0.02, 35000},
    {"40001-50000", 0.015, 45000},
    {"50001-100000", 0.04, 75000},
    {"100001-200000", 0.04, 150000},
    {"200001-400000", 0.05, 300000},
    {"400001-600000", 0.035, 500000},
    {"600001-800000", 0.025, 700000},
    {"800001-1000000", 0.02, 900000},
    {"1000001以上", 0.565, 8000000},
};
// The rows of a stock and day: the brackets, then their total.
constexpr size_t kChipRowsPerDay = std::size(kChipBrackets) + 1;

// The stocks' weekly holdings records of the day.
struct T_ChipHolding {
    std::string sCode;
    T_GHRRecord tRecord;
};

// The "GHR" table of a distribution set, with its columns; its first row.
C_DataSetRow tDistributionRows(C_DataSet& ds) {
    C_DataSetTable* t = ds.pTable("GHR");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("ID", "");
    ref.bAddStringColumn("Unitrating", "");
    ref.bAddStringColumn("Share", "");
    ref.bAddInt32Column("headCount");
    ref.bAddInt32Column("SzYmwOn");
    ref.bAddDoubleColumn("holdRate", 0);
    return t->tBegin();
}

// A stock's holding in lots spread over the brackets, in shares. The
// largest holders' share differs by stock (up to a tenth either way, by its
// code) and moves a little with the week's depository ratio; the other
// brackets share the rest in their proportions.
void vAppendDistributionRows(C_DataSetRow& row, const std::string& sCode, const T_GHRRecord& g, int32_t lYmd) {
    const double dShares = static_cast<double>(g.alValue[0]) * 1000;
    uint32_t uHash = 2166136261u;
    // The hash depends on nothing but the code, so a stock keeps its leaning towards large or
    // small holders from week to week.
    for (unsigned char c : sCode) uHash = (uHash ^ c) * 16777619u;
    const T_ChipBracket& tTop = kChipBrackets[std::size(kChipBrackets) - 1];
    // The first remainder shifts the top part by up to 0.1, the second by up to 0.005, so it stays
    // between 0.46 and 0.67. A hash remainder of 150 and a ratio of 6234 (remainder 18) give 0.565
    // + 0.05 + 0.004 = 0.619. The cast to int is needed because the unsigned remainder would wrap
    // below 100.
    const double dTop = tTop.dPart + (static_cast<int>(uHash % 201) - 100) / 1000.0 +
                        (static_cast<int>(g.alValue[1] % 21) - 10) / 2000.0;
    // Scales the lower brackets to fill what the top leaves: for 0.619 the factor is 0.381 /
    // 0.435, about 0.876, and the rates again add up to 1.
    const double dOthers = (1.0 - dTop) / (1.0 - tTop.dPart);
    long long llShares = 0, llHolders = 0;
    for (const T_ChipBracket& b : kChipBrackets) {
        // The top bracket is recognised by its address, which works because the loop takes the
        // brackets by reference; a copy would not match.
        const double dRate = &b == &tTop ? dTop : b.dPart * dOthers;
        const double dPart = dShares * dRate;
        row.vAppendRow();
        row.tGetCell("ID").vSetString(sCode);
        row.tGetCell("Unitrating").vSetString(b.pszRating);
        row.tGetCell("Share").vSetString(std::to_string(std::llround(dPart)));
        // At least one holder, even where a small stock's bracket rounds to none. With 623400 lots
        // and a top rate of 0.619, the top bracket has 385884600 shares and 48 holders.
        row.tGetCell("headCount").vSetInt32(static_cast<int32_t>(std::max(1.0, std::round(dPart / b.dSharesPerHolder))));
        row.tGetCell("SzYmwOn").vSetInt32(lYmd);
        row.tGetCell("holdRate").vSetDouble(dRate * 100);
        // Sums the rounded values as written, so the total row matches the rows above it, though
        // it may be a few shares off the holding itself.
        llShares += std::llround(dPart);
        llHolders += std::max(1.0, std::round(dPart / b.dSharesPerHolder));
    }
    row.vAppendRow();
    row.tGetCell("ID").vSetString(sCode);
    row.tGetCell("Unitrating").vSetString("合計");
    row.tGetCell("Share").vSetString(std::to_string(llShares));
    row.tGetCell("headCount").vSetInt32(static_cast<int32_t>(llHolders));
    row.tGetCell("SzYmwOn").vSetInt32(lYmd);
    row.tGetCell("holdRate").vSetDouble(100);
}

}  // namespace

bool bWriteShareholdingStore(const T_WeeklyHoldings& mapHoldings, int iWeeks, int& iRows,
                             const std::function<void(const std::string&)>& fnError) {
    iRows = 0;
    GHRTransManger store;
    if (!store.bIsOpen()) {
        fnError("the shareholding distribution store (GHR\\GHR.db) cannot be opened");
        return false;
    }
    auto it = mapHoldings.end();
    // Steps back from the end, where the newest days are, and stops at the beginning if there are
    // fewer than iWeeks. Zero weeks import nothing and still succeed.
    for (int i = 0; i < iWeeks && it != mapHoldings.begin(); ++i) --it;
    for (; it != mapHoldings.end(); ++it) {
        // A new set for each day, so one import carries the rows of a single day.
        C_DataSet ds;
        C_DataSetRow row = tDistributionRows(ds);
        const int32_t lYmd = std::stoi(C_TeleDownload::sDayText(it->first));
        for (const auto& [sCode, g] : it->second) vAppendDistributionRows(row, sCode, g, lYmd);
        if (!store.bImportDataSet(ds)) {
            fnError("the shareholding distribution of " + std::to_string(lYmd) + " was not stored");
            return false;
        }
        // Counted after the import succeeded, so on a failure iRows covers just the days before
        // it. Each stock adds 16 rows.
        iRows += static_cast<int>(it->second.size() * kChipRowsPerDay);
    }
    return true;
}

C_TeleDownload::E_Day eChipDayFiles(const C_Universe& rUniverse, const C_HistoryMaker& rMaker, uint32_t dwSeed,
                                    int iCode, int iDay, std::vector<T_TeleFile>& vOut, const T_TodayBars* pToday) {
    vOut.clear();
    const std::string sDay = C_TeleDownload::sDayText(iDay);
    std::vector<T_ChipHolding> vHoldings;
    C_DataSet dsBlock;
    // These get a table for kTeleCodeBigVol alone; a kTeleCodeGhr request leaves each loop pass
    // before touching them.
    C_DataSetRow aRows[2] = {C_DataSetRow(nullptr), C_DataSetRow(nullptr)};
    if (iCode == kTeleCodeBigVol)
        for (int m = 0; m < 2; ++m) {
            C_DataSetTable* t = dsBlock.pTable("DD4;" + sDay + (m ? ";013" : ";003"));
            C_DataSetTableRef ref(t);
            ref.bAddStringColumn("ID", "");
            ref.bAddDoubleColumn("VOL", 0);
            ref.bAddDoubleColumn("MONEY", 0);
            ref.bAddUInt32Column("COUNT");
            ref.bAddUInt32Column("PER");
            aRows[m] = t->tBegin();
        }
    double adMarket[2] = {0, 0}, adMarketBlock[2] = {0, 0};
    bool bAny = false;
    for (size_t i = 0; i < rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = rUniverse.vStocks()[i];
        if (s.byMarket != kMarketListed && s.byMarket != kMarketOtc) continue;
        const T_StockHistory h = rMaker.tStock(static_cast<int>(i));
        std::vector<KIV::DayRecord46> vToday;
        if (pToday) {
            const auto itToday = pToday->find(static_cast<int>(i));
            if (itToday == pToday->end()) continue;
            vToday.push_back(itToday->second);
        }
        // For the trade date the search sees today's bar alone. h.vDays stays without it, as
        // vGhrRecords adds that day through its own parameter.
        const std::vector<KIV::DayRecord46>& vDays = pToday ? vToday : h.vDays;
        const auto it = std::find_if(vDays.begin(), vDays.end(),
                                     [iDay](const KIV::DayRecord46& d) { return d.m_Key == iDay; });
        if (it == vDays.end()) continue;
        if (iCode == kTeleCodeGhr) {
            // The whole walk is repeated to reach one day, since each rate builds on the one
            // before. Another window than 250 could start at a different bar and give other
            // records.
            const std::vector<uint8_t> v = vGhrRecords(dwSeed, s, h.vDays, 250, pToday ? iDay : -1);
            for (size_t k = 0; k + sizeof(T_GHRRecord) <= v.size(); k += sizeof(T_GHRRecord)) {
                T_GHRRecord g;
                // Copied out because the byte buffer holds no T_GHRRecord objects that could be
                // read in place.
                std::memcpy(&g, v.data() + k, sizeof g);
                if (g.sDay == iDay) vHoldings.push_back({s.sCode, g});
            }
            continue;
        }
        // As mkhistory's block-trade days: a tenth of the volume every fifth day.
        const double dVolume = it->m_aValue[4];
        // Goes by the day key and not by a count of trading days. A volume of 12345 on such a day
        // gives a block of 1234, so VOL is 13579 and COUNT 1234.
        const double dBlock = it->m_Key % 5 == 0 ? std::floor(dVolume / 10) : 0;
        // The market value itself is the index, here and in the sums below, in the same order as
        // the tables were made.
        C_DataSetRow& row = aRows[s.byMarket];
        row.vAppendRow();
        row.tGetCell("ID").vSetString(s.sCode);
        row.tGetCell("VOL").vSetDouble(dVolume + dBlock);
        row.tGetCell("MONEY").vSetDouble((dVolume + dBlock) * 1000);
        row.tGetCell("COUNT").vSetInt32(static_cast<int32_t>(dBlock));
        row.tGetCell("PER").vSetInt32(0);
        adMarket[s.byMarket] += dVolume + dBlock;
        adMarketBlock[s.byMarket] += dBlock;
        bAny = true;
    }
    if (iCode == kTeleCodeBigVol) {
        if (!bAny) return C_TeleDownload::NO_TRADING;
        // The two markets' totals under their index codes.
        for (int m = 0; m < 2; ++m) {
            // Appended after the pass, since the sums are complete only then; the totals therefore
            // follow the stocks' rows.
            aRows[m].vAppendRow();
            aRows[m].tGetCell("ID").vSetString(m ? "4000" : "1000");
            aRows[m].tGetCell("VOL").vSetDouble(adMarket[m]);
            aRows[m].tGetCell("MONEY").vSetDouble(adMarket[m] * 1000);
            aRows[m].tGetCell("COUNT").vSetInt32(static_cast<int32_t>(adMarketBlock[m]));
            aRows[m].tGetCell("PER").vSetInt32(0);
        }
        vOut.emplace_back(sDay + ".DD4", vChipStream(dsBlock));
        return C_TeleDownload::SERVED;
    }
    // A trading day without a weekly record: the session ends well, with no files.
    if (vHoldings.empty()) return C_TeleDownload::SERVED;
    // ".GHX": the 48-byte head with one directory entry, then the records.
    std::vector<uint8_t> vGhx(N_GhxFormat::kGhxHeadBytes, 0);
    // The entry states how many records follow the head, so it has to agree with the loop below,
    // which appends one for each holding.
    N_GhxFormat::T_GhxDirEntry e{N_GhxFormat::kGhxHoldingType, static_cast<int16_t>(vHoldings.size()),
                                 N_GhxFormat::kGhxHoldingSize};
    std::memcpy(vGhx.data() + N_GhxFormat::kGhxDirOffset, &e, sizeof e);
    C_DataSet ds;
    C_DataSetRow row = tDistributionRows(ds);
    const int32_t lYmd = std::stoi(sDay);
    for (const T_ChipHolding& x : vHoldings) {
        N_GhxFormat::T_GhxRecord r{};
        // The length is capped at the size of the id field. A shorter code is padded by the zeros
        // r starts with; one that fills the field has no terminator.
        std::memcpy(r.id, x.sCode.data(), std::min(x.sCode.size(), sizeof r.id));
        r.lHolding = x.tRecord.alValue[0];
        r.lHoldRatio = x.tRecord.alValue[1];
        const auto* p = reinterpret_cast<const uint8_t*>(&r);
        vGhx.insert(vGhx.end(), p, p + sizeof r);
        vAppendDistributionRows(row, x.sCode, x.tRecord, lYmd);
    }
    // Both files come from the same loop, so they list the same stocks in the same order.
    vOut.emplace_back(sDay + ".GHX", std::move(vGhx));
    vOut.emplace_back(sDay + ".GHR", vChipStream(ds));
    return C_TeleDownload::SERVED;
}

}  // namespace N_QuoteServer
