// Any bytes as the two stores the download's converters fill and the
// screens and charts read: the lending and day-trade store HIS\OOW\OIBro.DB
// and the shareholding store GHR\GHR.db. The first byte picks the store and
// whether its tables (made by the program) get the input's rows (codes of
// the market and others, dates, any value in any column) or the input is
// the file itself. Then every reader runs: the date range, one stock's
// lending and day-trade tables, the per-code sums over a range, the newest
// periods of the shareholding with their days, one code's rows and all rows
// of a range (with and without a code list). No crash; the two newest
// periods in order. The stores are in memory (FuzzMemDb.h), each one's
// tables made once.
#include "download/GHRTransManger.h"
#include "download/OIBroDB.h"

#include "chart/datasource/ShareholdingData.h"
#include "foundation/DataSetTable.h"
#include "platform/WinPath.h"

#include "FuzzBytes.h"
#include "FuzzMemDb.h"
#include "FuzzSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kStoreCodes = {"2330", "1101", "2330 ", "", "12345678901234567890123"};
const std::vector<int64_t> kDays = {19723, 19727, 19728, 0, -1, 2147483647, 20240105, 202401, 202312, 11301};

void vLending(C_FuzzMemDbs& dbs, C_FuzzBytes& in, bool bRaw) {
    const std::string sProgram = std::string(kOIBroFolder) + "OIBro.DB";
    static const std::string s_sTables = C_FuzzMemDbs::sImageOf(sProgram, [](sqlite3*) {
        C_OIBroDB db;
        vFuzzRequire(db.bOpen() && db.m_bOpen, "OIBro.DB's tables");
        db.vCommitAndClose();
    });
    sqlite3* pKeep = dbs.pKeep(sProgram);
    if (bRaw) {
        const std::string s = in.sRest();
        C_FuzzMemDbs::vSetBytes(pKeep, s.data(), s.size());
    } else {
        C_FuzzMemDbs::vSetBytes(pKeep, s_sTables.data(), s_sTables.size());
        vFuzzFillTables(N_Platform::sNativePath(sProgram), in, kStoreCodes, kDays);
    }
    vFuzzReached();
    C_OIBroDB db;
    db.bOpen();
    int32_t lMin = 0, lMax = 0;
    db.bReadDateRange(lMin, lMax);
    db.bReadMinDate(lMin);
    db.bReadMaxDate(lMax);
    for (const std::string& sCode : kStoreCodes) {
        int32_t lDay = 0;
        db.bReadStockMaxDate(sCode, lDay);
        C_DataSetTable t1, t2;
        db.bReadStockBorrow(sCode, &t1);
        db.bReadStockDayTrade(sCode, &t2);
    }
    std::map<std::string, T_BorrowSum> mBorrow;
    std::map<std::string, T_DayTradeSum> mDayTrade;
    db.iReadBorrowRange(19723, 19728, mBorrow);
    db.iReadDayTradeRange(19723, 19728, mDayTrade);
    db.iReadBorrowRange(-2147483647 - 1, 2147483647, mBorrow);
    db.iReadDayTradeRange(-2147483647 - 1, 2147483647, mDayTrade);
    db.vCommitAndClose();
}

void vShareholding(C_FuzzMemDbs& dbs, C_FuzzBytes& in, bool bRaw) {
    static const std::string s_sTables = C_FuzzMemDbs::sImageOf(kGhrStoreFile, [](sqlite3*) { GHRTransManger m; });
    sqlite3* pKeep = dbs.pKeep(kGhrStoreFile);
    if (bRaw) {
        const std::string s = in.sRest();
        C_FuzzMemDbs::vSetBytes(pKeep, s.data(), s.size());
    } else {
        C_FuzzMemDbs::vSetBytes(pKeep, s_sTables.data(), s_sTables.size());
        vFuzzFillTables(N_Platform::sNativePath(kGhrStoreFile), in, kStoreCodes, kDays,
                        {{"UnitRating", {"1-999", "1000-5000", "", "1-999 "}}});
    }
    vFuzzReached();
    GHRTransManger m;
    int32_t lPrev = 0, lLast = 0;
    std::vector<int32_t> vDays;
    if (m.bHasData(lPrev, lLast, vDays) && lPrev > lLast) std::abort();
    std::vector<T_EquityData> v;
    for (const std::string& sCode : kStoreCodes) m.bGetData(sCode, v);
    m.bGetAllData(v, 0, 2147483647);
    m.bGetAllData(v, {"2330", "1101"}, 202301, 202412);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize) {
    if (uSize < 1 || uSize > 1 << 17) return 0;
    sFuzzRoot();
    vClearFuzzRoot();
    C_FuzzBytes in(pData, uSize);
    const uint8_t byMode = in.u8();
    C_FuzzMemDbs dbs;
    if (byMode & 1) vShareholding(dbs, in, (byMode & 2) != 0);
    else vLending(dbs, in, (byMode & 2) != 0);
    return 0;
}
