/*
 * Turns the tables of a DD4 file into per-stock big-volume history and cuts history that predates
 * a stock's start day. Both loaders share bLoadDd4, which inflates the file, picks the tables by
 * name and passes them to bApplyDd4Table. A null store sends each row straight to the files;
 * otherwise rows gather in the map until bWriteDd4Accumulated writes them. Both routes end in
 * vWriteBigVolStock. The purge runs on its own, over the codes that rBigVolMarkets supplies.
 * g_bTeleSubs must be set beforehand, since it decides whether warrants take part in loading and
 * purging.
 */
#include "download/BigVolConvert.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TeleChannel.h"
#include "download/TeleDayRecord.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "frame/ScreenHelpers.h"
#include "history/HisCheck.h"
#include "history/HisKinds.h"
#include "kernel/ApKernel.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

namespace {

// Reads the codes from the running kernels. They are appended to vCodes, which is not cleared
// first, and a key that yields no code is left out.
class C_ProgramBigVolMarkets : public I_BigVolMarkets {
public:
    bool bMarketCodes(const char* pszKernel, std::vector<std::string>& vCodes) override {
        KIV::I_HisCheckMarket& m = KIV::rHisCheckMarket();
        const N_ApKernel::C_ApKernel* p = m.pKernels();
        if (!p || !p->pFindKernel(pszKernel)) return false;
        std::vector<T_StockInfoKeys> vKeys;
        p->pGetAllKeysOf(pszKernel, vKeys, "", "");
        for (const T_StockInfoKeys& k : vKeys) {
            std::string s;
            if (m.bCodeOfKey(k, s)) vCodes.push_back(s);
        }
        return true;
    }
};

// Not owned: the object set here has to outlive its use. Null selects the built-in source.
std::atomic<I_BigVolMarkets*> g_pBigVolMarkets{nullptr};

// The big-volume start day of a code in the name table; 0 for none.
int32_t lBigVolStartDay(const std::string& sCode) {
    const C_StockNameTable* p = pGetStockNameTable();
    const T_StockNameRecord* r = p && p->bLoaded() ? p->pFindByCode(sCode.c_str()) : nullptr;
    // Seconds to whole days: 1641600000 / 86400 = 19000. An unloaded table or unknown code also
    // gives 0, so callers then neither skip nor cut anything.
    return r && r->iEffective > 0 ? r->iEffective / 86400 : 0;
}

// pszMarket is compared with the last part of a table name. pszShown is a format that takes the
// date text; the other two are log lines for the single-day and multi-day modes.
struct T_Dd4Class {
    const char* pszMarket;
    const char* pszSingle;
    const char* pszMulti;
    const char* pszShown;
};
constexpr T_Dd4Class kDd4Classes[4] = {
    {"003", "[含鉅額量][單日轉檔][C_ZlibInStream] 載入上市類", "[含鉅額量][多日轉檔][C_ZlibInStream] 載入上市類", "[%s][上市]"},
    {"013", "[含鉅額量][單日轉檔][C_ZlibInStream] 載入上櫃類", "[含鉅額量][多日轉檔][C_ZlibInStream] 載入上櫃類", "[%s][上櫃]"},
    {"023", "[含鉅額量][單日轉檔][C_ZlibInStream] 載入權證類", "[含鉅額量][多日轉檔][C_ZlibInStream] 載入權證類", "[%s][權證]"},
    {"5F3", "[含鉅額量][單日轉檔][C_ZlibInStream] 載入新大盤類", "[含鉅額量][多日轉檔][C_ZlibInStream] 載入新大盤類",
     "[%s][新大盤]"},
};

// "DD4;<date>;<market>" split; false for any other name.
bool bSplitDd4Name(const std::string& sName, std::string& sDate, std::string& sMarket) {
    // "DD4;20240105;003" has its separators at 3 and 12, giving "20240105" and "003". A third
    // semicolon rejects the name.
    const size_t a = sName.find(';');
    if (a == std::string::npos) return false;
    const size_t b = sName.find(';', a + 1);
    if (b == std::string::npos || sName.find(';', b + 1) != std::string::npos) return false;
    if (sName.compare(0, a, "DD4") != 0) return false;
    sDate = sName.substr(a + 1, b - a - 1);
    sMarket = sName.substr(b + 1);
    return true;
}

bool bDd4Day(const std::string& sDate, int32_t& lDay) {
    // Checked before the conversion because atoll accepts a sign and stops quietly at a stray
    // character, which would pass on a different number.
    if (sDate.size() != 8) return false;
    for (char c : sDate)
        if (c < '0' || c > '9') return false;
    return N_Frame::bSplitDateNumber(std::atoll(sDate.c_str()), lDay);
}

// One stock's records into its day file (insert or replace, trim), then
// its week and month files.
void vWriteBigVolStock(const std::string& sId, const std::vector<T_BigVolRecord>& v) {
    if (v.empty() || !bIsHistoryFileId(sId)) return;
    {
        // The day file comes first and is closed before the others open. If it cannot be opened or
        // is read-only, the return leaves the week and month files alone too, so they do not run
        // ahead of it.
        KIV::BigVolDayHisFile day(false);
        if (!day.bOpen(sId.c_str()) || day.m_bReadOnly) return;
        for (const T_BigVolRecord& r : v) day.iWrite(r);
        day.vClose();
    }
    // Week first, then month; failing to open one does not hold back the other.
    for (bool bWeek : {true, false}) {
        KIV::WMBigVolHisFile wm(false);
        if (!wm.bOpen(sId.c_str(), bWeek)) continue;
        for (const T_BigVolRecord& r : v) wm.bUpdateFromDays(&r, 1);
        wm.vClose();
    }
}

bool bLoadDd4(const std::string& sFile, T_BigVolStore* pStore) {
    const bool bMulti = pStore != nullptr;
    if (!N_Platform::bPathExists(sFile)) {
        iBugOut(0, bMulti ? "[含鉅額量][多日轉檔] 中間檔案 %s 不存在" : "[含鉅額量][單日轉檔]中間檔案 %s 不存在", sFile.c_str());
        return false;
    }
    // The inflating stream reads from this stream's buffer, so it has to live until ds.vRead is
    // finished.
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sFile), in);
    if (!in) {
        iBugOut(0, bMulti ? "[含鉅額量][多日轉檔] 中間檔案 %s 開啟失敗" : "[含鉅額量][單日轉檔]中間檔案 %s 載入失敗", sFile.c_str());
        return false;
    }
    C_DataSet ds;
    bool bRead = false;
    try {
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        ds.vRead(z);
        // A failure can show as an exception or only in the stream state, so both are tested.
        bRead = !z.bad() && !z.fail();
    } catch (const std::exception&) {
        bRead = false;
    }
    if (!bRead) {
        // A damaged stream applies nothing: a half-read table would store wrong figures.
        iBugOut(0,
                bMulti ? "[含鉅額量][多日轉檔][C_ZlibInStream]元件載入中間檔案 %s 失敗"
                       : "[含鉅額量][單日轉檔][C_ZlibInStream]元件載入中間檔案 %s 失敗",
                sFile.c_str());
        return false;
    }
    std::vector<std::string> vNames;
    ds.vGetTableNames(vNames);
    bool bResult = false;
    for (const std::string& sName : vNames) {
        std::string sDate, sMarket;
        if (!bSplitDd4Name(sName, sDate, sMarket)) continue;
        // Skipped tables leave bResult untouched: a file holding nothing but warrant tables gives
        // false while g_bTeleSubs is off.
        if (sMarket == "023" && !g_bTeleSubs) continue;
        // A market outside the list is still loaded; it merely goes without the class log line and
        // shows the date alone.
        const T_Dd4Class* pClass = nullptr;
        for (const T_Dd4Class& c : kDd4Classes)
            if (sMarket == c.pszMarket) pClass = &c;
        char szShown[64];
        // The date text is not validated until bDd4Day below, so its length is capped here to fit
        // szShown.
        const std::string sShownDate = sDate.substr(0, 39);
        if (pClass) {
            iBugOut(0, "%s", bMulti ? pClass->pszMulti : pClass->pszSingle);
            std::snprintf(szShown, sizeof szShown, pClass->pszShown, sShownDate.c_str());
        } else {
            std::snprintf(szShown, sizeof szShown, "[%s]", sShownDate.c_str());
        }
        vTeleMessage(szShown);
        int32_t lDay = 0;
        if (!bDd4Day(sDate, lDay)) continue;
        if (C_DataSetTable* t = ds.pFindTable(sName)) bResult = bApplyDd4Table(*t, lDay, pStore);
    }
    return bResult;
}

}  // namespace

I_BigVolMarkets& rBigVolMarkets() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static C_ProgramBigVolMarkets s_tProgram;
    I_BigVolMarkets* p = g_pBigVolMarkets.load();
    return p ? *p : s_tProgram;
}
void vSetBigVolMarkets(I_BigVolMarkets* p) { g_pBigVolMarkets = p; }

bool bLoadDd4DayFile(const std::string& sFile) { return bLoadDd4(sFile, nullptr); }
bool bLoadDd4Days(const std::string& sFile, T_BigVolStore& tStore) { return bLoadDd4(sFile, &tStore); }

bool bApplyDd4Table(C_DataSetTable& tTable, int32_t lDay, T_BigVolStore* pStore) {
    try {
        for (C_DataSetRow row = tTable.tBegin(); row.bIsValid(); ++row) {
            const std::string sId = row.tGetCell("ID").sGetString();
            T_BigVolRecord r{};
            // The record key is a short, so the day number must not exceed 32767.
            r.m_Key = static_cast<short>(lDay);
            r.m_aValue[0] = static_cast<float>(row.tGetCell("VOL").dGetDouble());
            // Stored in thousands: an amount of 2500000 becomes 2500.
            r.m_aValue[1] = static_cast<float>(row.tGetCell("MONEY").dGetDouble() / 1000.0);
            // Counts above 2147483647 arrive as negative int32 values; the unsigned cast restores
            // them, so -2147483648 is stored as 2147483648.
            r.m_aValue[2] = static_cast<float>(static_cast<uint32_t>(row.tGetCell("COUNT").lGetInt32()));
            r.m_aValue[3] = static_cast<float>(static_cast<uint32_t>(row.tGetCell("PER").lGetInt32()));
            vTeleStockMsg(sId);
            const int32_t lStart = lBigVolStartDay(sId);
            // With a start day of 19000, a row for day 18999 is dropped and one for 19000 is kept.
            if (lStart != 0 && lStart > lDay) {
                iBugOut(0, "[含鉅量] 不要轉含距額量生效日前的ID[%s]，生效日[%s]，轉檔日[%s]", sId.c_str(),
                        sTeleDayText(lStart).c_str(), sTeleDayText(lDay).c_str());
                continue;
            }
            if (pStore) (*pStore)[sId].push_back(r);
            else vWriteBigVolStock(sId, {r});
        }
        return true;
    } catch (const std::exception&) {
        // Rows handled before the exception stay written or stored; there is no rollback.
        iBugOut(0, "轉DD4時發生問題，[%s][%d]", "..\\..\\..\\Function\\TRANSDM", 2906);
        return false;
    }
}

bool bWriteDd4Accumulated(const T_BigVolStore& tStore) {
    try {
        vTeleMessage("資料寫入中...");
        // Each stock's files are opened once for all its days instead of once per day. The store
        // is only read, so emptying it is left to the caller.
        for (const auto& [sId, v] : tStore) {
            vTeleStockMsg(sId);
            vWriteBigVolStock(sId, v);
        }
        return true;
    } catch (const std::exception&) {
        iBugOut(0, "[含鉅額量][多日轉檔]寫入歷史檔案失敗");
        return false;
    }
}

void vPurgeBigVolBeforeStart() {
    vTeleMessage("歷史資料整理中...");
    // These are kernel names, not the market codes used in the table names. One whose kernel is
    // not running is passed over.
    std::vector<const char*> vMarkets{"上市", "上櫃", "新大盤類股"};
    if (g_bTeleSubs) vMarkets.push_back("權證");
    for (const char* pszMarket : vMarkets) {
        std::vector<std::string> vCodes;
        if (!rBigVolMarkets().bMarketCodes(pszMarket, vCodes)) continue;
        iBugOut(0, "[含鉅額量] 砍檔中.. 盤別[%s]總商品數[%d]", pszMarket, static_cast<int>(vCodes.size()));
        int iCut = 0;
        for (const std::string& sId : vCodes) {
            const int32_t lStart = lBigVolStartDay(sId);
            // Without a start day there is no limit to cut at, so the stock keeps its whole
            // history.
            if (lStart <= 0 || !bIsHistoryFileId(sId)) continue;
            vTeleStockMsg(sId);
            bool bBefore = false;
            {
                KIV::BigVolDayHisFile day(false);
                if (!day.bOpen(sId.c_str())) continue;
                int iFirst = 0, iLast = 0;
                // The first day alone decides: with a start day of 19000, a file beginning at
                // 18990 is cut and one beginning at 19000 is left as it is.
                if (day.bGetFirstLastDate(iFirst, iLast) && iFirst < lStart) {
                    bBefore = true;
                    if (!day.m_bReadOnly) day.bDeleteBefore(lStart);
                    else iBugOut(0, "[%s][%d]", "Common\\hisfile", 842);
                    ++iCut;
                }
                // Closed before the rebuild below, which takes its data from the day file.
                day.vClose();
            }
            if (!bBefore) continue;
            // Week and month records may still include the days just removed, so they are rebuilt
            // rather than trimmed.
            for (bool bWeek : {true, false}) {
                KIV::WMBigVolHisFile wm(false);
                if (wm.bOpen(sId.c_str(), bWeek)) wm.bRebuild(0);
            }
        }
        iBugOut(0, "[含鉅額量] 砍檔結束 盤別[%s]整理商品數[%d]", pszMarket, iCut);
    }
    vPostTeleStockMsgClear(kTeleChannelName);
}
