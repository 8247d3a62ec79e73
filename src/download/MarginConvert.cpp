/*
 * Converts the daily margin, securities-lending and foreign-holding files into history files and
 * the database behind C_OIBroDB. The fixed-record files go record by record into ring files, under
 * the code that market and stock number resolve to. The .OOW file is a compressed data set whose
 * table names choose between the borrow and the market import. In multi-day mode the market import
 * only gathers its remainder records in the caller's map, so bWriteCollectedRemainders has to
 * follow the last day.
 */
#include "download/MarginConvert.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/OIBroDB.h"
#include "download/TeleDayRecord.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "gui/TextSearch.h"
#include "history/HisFileSys.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "kernel/CommodityLocator.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <limits>
#include <mutex>
#include <sstream>

namespace {

// Guards g_fnOIRowDisplay, which may be replaced while an import on another thread shows its rows.
std::mutex g_tOIRowDisplayLock;
std::function<void(const std::string&)> g_fnOIRowDisplay;

// Shows an id through the installed function, or as a stock message when none is set. The function
// is copied under the lock and called outside it, so a slow callback blocks nobody and one that
// calls vSetOIRowDisplay does not deadlock.
void vOIShowRow(const std::string& sId) {
    std::function<void(const std::string&)> fn;
    {
        std::lock_guard<std::mutex> l(g_tOIRowDisplayLock);
        fn = g_fnOIRowDisplay;
    }
    if (fn) fn(sId);
    else vTeleStockMsg(sId);
}

std::string sOIDayFile(int32_t lDay, const char* pszExt, const std::string& sFolder) {
    return sFolder + sTeleDayText(lDay) + pszExt;
}

// pszFormat must hold exactly one %s and no other conversion. Text beyond 511 bytes is cut off.
std::string sOIFormat(const char* pszFormat, const std::string& s) {
    char sz[512];
    std::snprintf(sz, sizeof sz, pszFormat, s.c_str());
    return sz;
}

// Leaves the position at the start of the file, which bConvertTwfDay relies on for its first
// record. A failed seek or ftell gives -1.
long long llOIFileSize(FILE* f) {
    if (std::fseek(f, 0, SEEK_END) != 0) return -1;
    const long l = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    return l;
}

const char* pszOIMode(uint8_t byMode) { return byMode == kOIMultiDayMode ? "多" : "單"; }

// The 34-byte remainder record of a market-id row.
T_MarginRemainRecord tOIRemainOf(C_DataSetRow& row, int32_t lDay) {
    // The values are stored as float, which has 24 significant bits: 16777217 becomes 16777216.
    T_MarginRemainRecord r;
    r.m_Key = static_cast<int16_t>(lDay);
    r.m_aValue[0] = static_cast<float>(row.tGetCell("SFMV").dGetDouble());
    r.m_aValue[1] = static_cast<float>(row.tGetCell("money_remain").dGetDouble());
    // The cast to uint32_t reads the cell as unsigned, so a stored -1 counts as 4294967295 and not
    // as a negative number.
    r.m_aValue[2] = static_cast<float>(static_cast<uint32_t>(row.tGetCell("IFMR").lGetInt32()));
    r.m_aValue[3] = static_cast<float>(row.tGetCell("last_SFMV").dGetDouble());
    r.m_aValue[4] = static_cast<float>(row.tGetCell("last_money_remain").dGetDouble());
    r.m_aValue[5] = static_cast<float>(static_cast<uint32_t>(row.tGetCell("last_IFMR").lGetInt32()));
    r.m_aValue[6] = static_cast<float>(row.tGetCell("BalShareMoney").dGetDouble());
    r.m_aValue[7] = static_cast<float>(row.tGetCell("BalShare").dGetDouble());
    return r;
}

// Search, replace or insert, then trim, in the id's remainder file. Ids
// that may not name a file are refused (traced).
bool bOIWriteRemainders(const std::string& sId, const T_MarginRemainRecord* p, size_t n) {
    if (!bIsHistoryFileId(sId)) {
        iBugOut(0, "[融資融券][大盤融資維持率] ID[%s]不能當檔名，略過", sId.c_str());
        return false;
    }
    KIV::OIRemainDayHisFile f(false);
    // A file that opens read-only counts as a failure before anything is written.
    if (!f.bOpen(sId.c_str()) || f.m_bReadOnly) return false;
    for (size_t i = 0; i < n; ++i) {
        uint32_t uIndex = 0;
        // uIndex serves both outcomes: the place of the day's record when found, otherwise the
        // place to insert at. Converting a day again therefore replaces its record instead of
        // adding a second one.
        if (f.bFindDate(p[i].m_Key, uIndex)) f.bWriteAt(uIndex, p[i]);
        else f.bInsertAt(uIndex, p[i]);
        f.bKeepLast(f.m_iKeepLimit);
    }
    f.vClose();
    return true;
}

// The two markets are known under two ids each, and the mapping works both ways. Null means the id
// is not one of these four, which bImportMarketMarginTable also uses to decide whether day-trade
// rows are written at all.
const char* pszOIAlias(const std::string& sId) {
    if (sId == "M_010300") return "1000";
    if (sId == "M_020300") return "4000";
    if (sId == "1000") return "M_010300";
    if (sId == "4000") return "M_020300";
    return nullptr;
}

}  // namespace

// An empty function brings back the stock message display.
void vSetOIRowDisplay(std::function<void(const std::string&)> fn) {
    std::lock_guard<std::mutex> l(g_tOIRowDisplayLock);
    g_fnOIRowDisplay = std::move(fn);
}

// Derives the total volume from TotalTxnVolume, or from the day-trade figure and its percentage
// share when that gives 0. A total of 5432100 gives 5432. With a total of 0, 250 traded and a rate
// of 25 the result is 250 / 0.25 = 1000.
int32_t lMarginTotalLots(double dTotalTxnVolume, double dTradeShares, double dShareRate) {
    // Converting a double outside the int32_t range is undefined in C++, so the range is tested
    // first; NaN and infinity fail at isfinite. The fraction is dropped toward zero.
    auto lFit = [](double d, const char* pszWhat) -> int32_t {
        const double t = std::trunc(d);
        if (std::isfinite(t) && t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())
            return static_cast<int32_t>(t);
        iBugOut(0, "[融資融券][大盤融資維持率] %s 超出範圍，記為 0", pszWhat);
        return 0;
    };
    int32_t lV = lFit(dTotalTxnVolume / 1000, "TotalTxnVolume");
    // This also applies when the first value was below 1000 or out of range, as both leave lV at
    // 0. The rate test avoids a division by zero.
    if (lV == 0 && dShareRate != 0) lV = lFit(dTradeShares / (dShareRate / 100), "TradeShares/shareRate");
    return lV;
}

// Tests name, head and length without converting anything. A file that fails the head or length
// test is deleted; one that is missing or cannot be opened is only traced.
bool bCheckMarginFile(int32_t lDay, int iMarket, const std::string& sFolder) {
    if (iMarket != 0 && iMarket != 1) {
        iBugOut(0, "[融資融券][驗證檔案]中檔檔案[%s]傳進來的盤別參數有誤, Type[%d]", "", iMarket);
        return false;
    }
    const std::string sName = sOIDayFile(lDay, iMarket == 0 ? ".OOY" : ".OOT", sFolder);
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[融資融券][驗證檔案]中間檔案[%s]不存在", sName.c_str());
        return false;
    }
    FILE* f = N_Platform::pOpenFile(sName, "rb");
    if (!f) {
        iBugOut(0, "[融資融券][驗證檔案]開啟檔案時發生錯誤");
        return false;
    }
    // Zeroed, so that after a short read the two fields below are still defined.
    uint8_t ab[4] = {};
    const size_t nHeader = std::fread(ab, 1, 4, f);
    const long long llSize = llOIFileSize(f);
    // Closed before the deletion below, since Windows normally refuses to delete a file that is
    // open.
    std::fclose(f);
    int16_t sDay = 0, sCount = 0;
    std::memcpy(&sDay, ab, 2);
    std::memcpy(&sCount, ab + 2, 2);
    // The length must fit the count exactly: 1000 records need 62 x 1000 + 128 = 62128 bytes. The
    // file holds its day in 16 bits, so lDay is narrowed the same way before comparing.
    if (nHeader == 4 && sCount >= 1 && llSize == 62LL * sCount + 128 && sDay == static_cast<int16_t>(lDay)) return true;
    bDeleteFileRetry(sName, 0);
    iBugOut(0, "[融資融券][驗證檔案]中間檔案[%s]檔頭有誤", sName.c_str());
    return false;
}

// Writes one ring record per stock and then the market total. Day and length are not tested here;
// bCheckMarginFile does that. When the file ends early the result is false, but the stocks written
// up to then stay written.
bool bConvertMarginDay(int32_t lDay, int iMarket, const std::string& sFolder) {
    if (iMarket != 0 && iMarket != 1) {
        iBugOut(0, "[融資融券][單日轉檔]中檔檔案[%s]傳進來的盤別參數有誤, Type[%d]", "", iMarket);
        return false;
    }
    const std::string sName = sOIDayFile(lDay, iMarket == 0 ? ".OOY" : ".OOT", sFolder);
    FILE* f = N_Platform::pOpenFile(sName, "rb");
    if (!f) {
        iBugOut(0, "[融資融券][單日轉檔]開啟檔案時發生錯誤");
        return false;
    }
    uint8_t ab[4] = {};
    if (std::fread(ab, 1, 4, f) != 4) {
        std::fclose(f);
        bDeleteFileRetry(sName, 0);
        iBugOut(0, "[融資融券][驗證檔案]中間檔案[%s]檔頭有誤", sName.c_str());
        return false;
    }
    int16_t sCount = 0;
    // Bytes 2 and 3 hold the record count; the day in bytes 0 and 1 is not used here, as the
    // records are filed under lDay.
    std::memcpy(&sCount, ab + 2, 2);
    const std::string sText = sOIFormat(iMarket == 0 ? "%s上市融資券轉檔" : "%s上櫃融資券轉檔", sTeleDayText(lDay));
    vTeleMessage(sText);
    iBugOut(0, "%s", sText.c_str());
    bool bResult = false;
    {
        C_FILE_OI ring;
        bool bRead = true;
        for (int i = 0; i < sCount; ++i) {
            T_MarginRecord r;
            if (std::fread(&r, 1, sizeof r, f) != sizeof r) {
                N_Frame::vBeepTimes(3);
                // Without this flag the total would be read from the wrong place after a short
                // record.
                bRead = false;
                break;
            }
            T_CommodityLocator t;
            t.vSetKindCode(static_cast<uint16_t>(iMarket), r.wStock);
            const std::string sCode = N_ApKernel::sGetStockCode(t);
            if (sCode.empty()) continue;  // neither a row nor a code text
            vTeleStockMsg(sCode);
            ring.bWriteRecord(sCode.c_str(), &r, lDay);
        }
        if (bRead) {
            // The total follows the last stock record directly, so the position is right only
            // because the loop has read all sCount records, including those without a code.
            T_MarketMarginRecord m;
            if (std::fread(&m, 1, sizeof m, f) != sizeof m) {
                N_Frame::vBeepTimes(4);
            } else {
                // The market total of the file: "1000" listed, "4000" OTC.
                ring.bWriteRecord(iMarket == 0 ? "1000" : "4000", &m, lDay);
                vTeleMessage("融資融券轉檔完畢");
                vTeleStockMsgClear();
                bResult = true;
            }
        }
    }
    std::fclose(f);
    return bResult;
}

// Writes each row twice over: the borrow balances, and the day-trade figures with the volume under
// the same id and day. An exception ends the loop and gives false, yet the rows written before it
// are still committed, because the closing calls run on both paths.
bool bImportBorrowTable(uint8_t byMode, C_DataSetTable* pTable, int32_t lDay) {
    C_OIBroDB db;
    db.bOpen();
    if (db.m_bOpen) db.bBeginTransaction();
    bool bResult = true;
    try {
        for (C_DataSetRow row(pTable); row.bIsValid(); ++row) {
            const std::string sId = row.tGetCell("ID").sGetString();
            // Cut to five bytes because the memcpy below copies the whole of sMark into szNote and
            // tests no size.
            const std::string sMark = row.tGetCell("Mark").sGetString().substr(0, 5);
            vOIShowRow(sId);
            T_BorrowSum r;
            r.lDate = lDay;
            r.dPrevBalance = row.tGetCell("BalSharePrev").dGetDouble();
            r.dSold = row.tGetCell("SoldShare").dGetDouble();
            r.dReturned = row.tGetCell("RtnShare").dGetDouble();
            r.dAdjusted = row.tGetCell("AdjShare").dGetDouble();
            r.dBalance = row.tGetCell("BalShare").dGetDouble();
            r.dLimit = row.tGetCell("LimitShare").dGetDouble();
            std::memcpy(r.szNote, sMark.data(), sMark.size());
            db.bWriteBorrow(r, sId);
            db.bWriteDayTrade(sId, lDay, row.tGetCell("TradeShares").dGetDouble(), row.tGetCell("txnVolume").lGetInt32());
        }
    } catch (const std::exception&) {
        iBugOut(0, "[融資融券][借券資料][%s日轉檔模式]轉檔時發生例外，[%s][%d]", pszOIMode(byMode),
                "..\\..\\..\\Function\\TRANSOI.CPP", 722);
        bResult = false;
    }
    db.bWriteDBInfo();
    db.vCommitAndClose();
    return bResult;
}

// Handles the market rows: a remainder record for each id, and day-trade figures for ids with an
// alias. As in the borrow import, an exception gives false but keeps what was written before it.
bool bImportMarketMarginTable(uint8_t byMode, C_DataSetTable* pTable, int32_t lDay, T_MarginRemainMap& mRemainders) {
    C_OIBroDB db;
    db.bOpen();
    if (db.m_bOpen) db.bBeginTransaction();
    bool bResult = true;
    try {
        for (C_DataSetRow row(pTable); row.bIsValid(); ++row) {
            const std::string sId = row.tGetCell("ID").sGetString();
            const T_MarginRemainRecord r = tOIRemainOf(row, lDay);
            const double dDayTrade = row.tGetCell("TradeShares").dGetDouble();
            const int32_t lVolume = lMarginTotalLots(row.tGetCell("TotalTxnVolume").dGetDouble(), dDayTrade,
                                                     row.tGetCell("shareRate").dGetDouble());
            vOIShowRow(sId);
            if (const char* pszAlias = pszOIAlias(sId)) {
                // The figures go in under both ids, so a lookup by either one finds the day.
                db.bWriteDayTrade(sId, lDay, dDayTrade, lVolume);
                db.bWriteDayTrade(pszAlias, lDay, dDayTrade, lVolume);
            }
            // Single-day mode writes at once. Otherwise the record waits in the map, so that each
            // id's file is opened once for all days and not once per day.
            if (byMode == kOISingleDayMode) bOIWriteRemainders(sId, &r, 1);
            else mRemainders[sId].push_back(r);
        }
    } catch (const std::exception&) {
        iBugOut(0, "[融資融券][大盤融資維持率][%s日轉檔模式]轉檔時發生例外，[%s][%d]", pszOIMode(byMode),
                "..\\..\\..\\Function\\TRANSOI.CPP", 801);
        bResult = false;
    }
    db.bWriteDBInfo();
    db.vCommitAndClose();
    return bResult;
}

// Ends a multi-day run. False also means that there was nothing to write, as in single-day mode or
// with an empty map. The map is emptied on every path, so the next run cannot write these records
// again.
bool bWriteCollectedRemainders(uint8_t byMode, T_MarginRemainMap& mRemainders) {
    if (byMode == kOISingleDayMode || mRemainders.empty()) {
        mRemainders.clear();
        return false;
    }
    vTeleMessage("資料寫入中...");
    bool bResult = true;
    try {
        for (const auto& [sId, v] : mRemainders) {
            vOIShowRow(sId);
            if (!v.empty()) bOIWriteRemainders(sId, v.data(), v.size());
        }
    } catch (const std::exception&) {
        iBugOut(0, "[融資融券][大盤融資維持率]寫入歷史檔案失敗");
        bResult = false;
    }
    mRemainders.clear();
    return bResult;
}

// lDay only selects the file. The rows are filed under the date in each table's name, and a set
// may hold several tables of either kind.
bool bConvertOowDay(int32_t lDay, uint8_t byMode, T_MarginRemainMap& mRemainders, const std::string& sFolder) {
    const std::string sName = sOIDayFile(lDay, ".OOW", sFolder);
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[融資融券][中間檔案] %s 不存在", sName.c_str());
        return false;
    }
    C_DataSet ds;
    {
        std::istringstream in;
        bOpenWholeNative(N_Platform::sNativePath(sName), in);
        if (!in) return false;
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        // A set cut short keeps the tables read completely.
        ds.vRead(z);
    }
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    // Stays false when no table has a usable name and date.
    bool bResult = false;
    for (const std::string& sTable : vNames) {
        std::vector<std::string> vParts;
        N_GUI::vSplitString(sTable, ";", vParts);
        // A name has three parts separated by semicolons: the kind, the date as digits and a third
        // part that is not looked at. "OOW;20240105;1" passes, "OOW;20240105" does not.
        if (vParts.size() != 3 || (vParts[0] != "OOW" && vParts[0] != "stCrdBorrStkD")) continue;
        vTeleMessage("[" + vParts[1] + "]");
        // The date part as a decimal number; anything else is no date.
        if (vParts[1].empty() || vParts[1].size() > 18 || vParts[1].find_first_not_of("0123456789") != std::string::npos)
            continue;
        int32_t lTableDay = 0;
        // At most 18 digits get here, which a 64-bit number always holds, so stoll cannot throw. A
        // number that bSplitDateNumber rejects skips the table.
        if (!N_Frame::bSplitDateNumber(std::stoll(vParts[1]), lTableDay)) continue;
        C_DataSetTable* pTable = ds.pFindTable(sTable);
        bResult = vParts[0] == "OOW" ? bImportMarketMarginTable(byMode, pTable, lTableDay, mRemainders)
                                     : bImportBorrowTable(byMode, pTable, lTableDay);
    }
    return bResult;
}

// Despite its prefix it returns a count: the number of records by the file's size, including those
// skipped for want of a code. 0 stands for each failure and also for an empty file.
int bConvertTwfDay(int32_t lDay, int iMarket, const std::string& sFolder) {
    static const char* const kExt[3] = {".TWF", ".TWO", ".TWT"};
    if (iMarket < 0 || iMarket > 2) return 0;
    const std::string sName = sOIDayFile(lDay, kExt[iMarket], sFolder);
    if (!N_Platform::bPathExists(sName)) {
        iBugOut(0, "[外資分析] 中間檔案 %s 不存在", sName.c_str());
        return 0;
    }
    FILE* f = N_Platform::pOpenFile(sName, "rb");
    if (!f) {
        iBugOut(0, "[外資分析] 中間檔案 %s開檔失敗", sName.c_str());
        return 0;
    }
    const long long llSize = llOIFileSize(f);
    // Records are 20 bytes, so 1010 bytes leave a remainder of 10 and the file is deleted. A
    // length of 0 passes and ends with 0 records.
    if (llSize < 0 || llSize % 20 != 0) {
        std::fclose(f);
        bDeleteFileRetry(sName, 0);
        iBugOut(0, "[外資分析] 中間檔案%s 大小錯誤", sName.c_str());
        return 0;
    }
    vTeleMessage(sOIFormat("%s外資轉檔", sTeleDayText(lDay)));
    const int n = static_cast<int>(llSize / 20);
    C_FILE_TWF ring;
    for (int i = 0; i < n; ++i) {
        T_TwfRecord r;
        if (std::fread(&r, 1, sizeof r, f) != sizeof r) {
            iBugOut(0, "[外資分析] 中間檔案%s 讀取錯誤", sName.c_str());
            N_Frame::vBeepTimes(3);
            continue;
        }
        T_CommodityLocator t;
        // The market index serves as the kind here, so 0, 1 and 2 follow the order of kExt.
        t.vSetKindCode(static_cast<uint16_t>(iMarket), r.wStock);
        const std::string sCode = N_ApKernel::sGetStockCode(t);
        if (sCode.empty()) continue;
        vTeleStockMsg(sCode);
        ring.bWriteRecord(sCode.c_str(), &r, lDay);
    }
    std::fclose(f);
    vTeleMessage("外資資料轉檔完畢");
    vTeleStockMsgClear();
    return n;
}
