#include "convert/TransJP.h"

#include "chart/datasource/BrokerData.h"
#include "convert/JpFormat.h"
#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/FileArrAccessor.h"
#include "download/TeleData.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "history/HisSettings.h"
#include "history/MiiSchema.h"
#include "kernel/CommoditySet.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <filesystem>

const char* const kMiiCreateTable = N_MiiSchema::kCreateTable;
const char* const kMiiCreateIndex = N_MiiSchema::kCreateIndex;
const char* const kMiiCreateInfo = N_MiiSchema::kCreateInfo;

namespace {

constexpr const char* kTransJpSource = "Function\\TRANSJP";
constexpr const char* kMiiPath = "HIS\\MII\\MII.DB";

double dJpShares(int32_t lLots, int16_t nShares) { return lLots * 1000.0 + nShares; }

// The two texts of the first row of a query; empty when there is none.
void vJpQueryTexts(C_SQLiteDb& db, const char* pszSql, std::string& sFirst, std::string* pSecond) {
    sFirst.clear();
    if (pSecond) pSecond->clear();
    sqlite3_stmt* p = db.pPrepare(pszSql);
    if (!p) return;
    if (sqlite3_step(p) == SQLITE_ROW) {
        if (const unsigned char* t = sqlite3_column_text(p, 0)) sFirst = reinterpret_cast<const char*>(t);
        if (pSecond)
            if (const unsigned char* t = sqlite3_column_text(p, 1)) *pSecond = reinterpret_cast<const char*>(t);
    }
    sqlite3_finalize(p);
}

std::string sJpCodeText(const T_StockNameRecord& r) {
    return std::string(r.szCode, strnlen(r.szCode, sizeof r.szCode));
}

}  // namespace

namespace {
// The stock line shows a code when the last one shown is at least the
// period old.
class C_StockLinePace {
public:
    explicit C_StockLinePace(uint32_t dwPeriod) : m_dwPeriod(dwPeriod) {}
    void vShow(const std::string& sCode) {
        const uint32_t dw = N_Platform::dwGetTickCount();
        if (m_bShown && !N_Platform::bTickElapsed(dw, m_dwLast, m_dwPeriod)) return;
        m_bShown = true;
        m_dwLast = dw;
        vTeleStockMsg(sCode);
    }

private:
    uint32_t m_dwPeriod;
    uint32_t m_dwLast = 0;
    bool m_bShown = false;
};
}  // namespace

C_TransJP::C_TransJP(I_TeleConvertEnv* pEnv) : m_pEnv(pEnv) {
    std::error_code ec;
    std::filesystem::create_directories(N_Platform::sNativePath("HIS\\MII"), ec);
    std::filesystem::create_directories(N_Platform::sNativePath("JP"), ec);
}

C_TransJP::~C_TransJP() = default;

void C_TransJP::vMessage(const char* pszText) {
    if (m_pEnv) m_pEnv->vTeleMessage(pszText);
}

bool C_TransJP::bConvertQSD(int32_t lDay, const std::string& sFolder) {
    return bLoadIntermediate(lDay, sFolder + sTeleDayText(lDay) + ".qsd");
}

bool C_TransJP::bConvertQS1(int32_t lDay, const std::string& sFolder) {
    const std::string sPath = sFolder + sTeleDayText(lDay) + ".qs1";
    if (!N_Platform::bPathExists(sPath)) {
        iBugOut(0, "[三大法人] 中間檔 %s 不存在", sPath.c_str());
        return false;
    }
    return bLoadIntermediate(lDay, sPath);
}

bool C_TransJP::bLoadIntermediate(int32_t lDay, const std::string& sPath) {
    const std::string sTag = sTeleDayText(lDay);
    const std::string sDate = sTeleDayText(lDay, true);
    m_vRows.clear();
    vMessage("讀取中間檔...");
    W_DataLink list;
    if (!W_DyTableDataFileIO::bRead(sPath, list, sTag.c_str(), 0)) {
        iBugOut(0, "[三大法人] 中間檔 %s 載入失敗", sPath.c_str());
        return false;
    }
    std::vector<T_QSDRecord> vRecords;
    for (W_DataNode* n = list.pTail(); n; n = n->pPrev) {
        if (n->iLength < static_cast<int32_t>(sizeof(T_QSDRecord))) {
            // A short record is never read past its end.
            iBugOut(0, "[三大法人] 中間檔 %s 記錄長度 %d 不足", sPath.c_str(), n->iLength);
            continue;
        }
        T_QSDRecord r;
        std::memcpy(&r, n->pBlock, sizeof r);
        vRecords.push_back(r);
    }
    if (vRecords.empty()) {
        iBugOut(0, "[三大法人] L_XnameCurStatus 載入中間檔[%s]失敗, [%s][%d]", sPath.c_str(), kTransJpSource, 723);
        return false;
    }
    // Kind, then code, as the file's index orders them.
    std::stable_sort(vRecords.begin(), vRecords.end(), [](const T_QSDRecord& a, const T_QSDRecord& b) {
        return a.wKind != b.wKind ? a.wKind < b.wKind : a.wCode < b.wCode;
    });
    C_StockLinePace tPace(55);
    for (const T_QSDRecord& r : vRecords) {
        if (r.wKind == 2 && !g_bTeleStockOption.load()) continue;
        std::string sCode;
        if (const T_StockNameRecord* p = pFindStockByKindCode(r.wKind, r.wCode)) {
            sCode = sJpCodeText(*p);
        } else if (r.wKind == 95 && (r.wCode == 0x1000 || r.wCode == 0x2000)) {
            sCode = r.wCode == 0x1000 ? "1000" : "4000";
        } else if (r.wKind == 95) {
            iBugOut(0, "此商品[IDX_TYPE][%d]無法判別[%s][%d]", r.wCode, kTransJpSource, 759);
            continue;
        } else {
            iBugOut(0, "此商品[%d][%d]無法判別[%s][%d]", r.wKind, r.wCode, kTransJpSource, 765);
            continue;
        }
        tPace.vShow(sCode);
        T_Row row;
        row.sDate = sDate;
        row.nDay = static_cast<int16_t>(lDay);
        row.sStockId = sCode;
        row.dBuyQFII = dJpShares(r.lForeignBuy, r.nForeignBuyShares);
        row.dSellQFII = dJpShares(r.lForeignSell, r.nForeignSellShares);
        row.dBuySIT = dJpShares(r.lTrustBuy, r.nTrustBuyShares);
        row.dSellSIT = dJpShares(r.lTrustSell, r.nTrustSellShares);
        row.dBuyDEALER = dJpShares(r.lDealerBuy, r.nDealerBuyShares);
        row.dSellDEALER = dJpShares(r.lDealerSell, r.nDealerSellShares);
        // Nets of the lots only; wrapping like the 32-bit fields they come from.
        row.lFC = static_cast<int32_t>(static_cast<uint32_t>(r.lForeignBuy) - static_cast<uint32_t>(r.lForeignSell));
        row.lIT = static_cast<int32_t>(static_cast<uint32_t>(r.lTrustBuy) - static_cast<uint32_t>(r.lTrustSell));
        row.lDEALER = static_cast<int32_t>(static_cast<uint32_t>(r.lDealerBuy) - static_cast<uint32_t>(r.lDealerSell));
        m_vRows.push_back(std::move(row));
    }
    // Both writes run; the day counts as converted only when both succeeded,
    // so that a failed day keeps its files for the next try.
    const bool bDb = bWriteMIIDB();
    const bool bFiles = bWriteJPFiles();
    return bDb && bFiles;
}

static bool bJpEnsureTables(C_SQLiteDb& db) {
    if (!db.bTableExists("MII")) {
        db.iExec(kMiiCreateTable);
        if (!db.bTableExists("MII")) return false;
        db.iExec(kMiiCreateIndex);
        if (!db.bTableExists("MII")) return false;
    }
    if (!db.bTableExists("DBInfo")) {
        db.iExec(kMiiCreateInfo);
        if (!db.bTableExists("DBInfo")) return false;
        C_SQLiteStmt s = db.tGenStatement("INSERT OR REPLACE INTO [DBInfo] VALUES(?,?,?) ");
        s.bBindInt(1, 1);
        s.bBindText(2, "2008-01-01");
        s.bBindText(3, "2008-01-01");
        s.iExecute();
        s.pFinalize();
    }
    return true;
}

bool C_TransJP::bWriteMIIDB() {
    C_SQLiteDb db;
    if (!db.bOpen(kMiiPath)) return false;
    if (!bJpEnsureTables(db)) {
        db.vClose();
        return false;
    }
    C_SQLiteStmt s = db.tGenStatement("INSERT OR REPLACE INTO [MII] VALUES(?,?,?,?,?,?,?,?)");
    if (!s.bIsValid()) return false;
    iBugOut(0, "[三大法人]資料庫 MII.DB 轉檔開始");
    vMessage("三大法人資料庫");
    db.iExec("BEGIN");
    bool bOk = true;
    C_StockLinePace tPace(110);
    for (const T_Row& r : m_vRows) {
        tPace.vShow(r.sStockId);
        s.bBindText(1, r.sDate);
        s.bBindText(2, r.sStockId);
        s.bBindDouble(3, r.dBuyQFII);
        s.bBindDouble(4, r.dSellQFII);
        s.bBindDouble(5, r.dBuySIT);
        s.bBindDouble(6, r.dSellSIT);
        s.bBindDouble(7, r.dBuyDEALER);
        s.bBindDouble(8, r.dSellDEALER);
        if (s.iExecute() == 0 && s.iLastErrorCode() != 0) bOk = false;
    }
    s.pFinalize();
    db.iExec("COMMIT");
    if (db.iLastErrorCode() != 0) bOk = false;
    db.vClose();
    if (m_pEnv) m_pEnv->vClearTeleLines();
    vTeleStockMsgClear();
    iBugOut(0, "[三大法人]資料庫 MII.DB 轉檔結束");
    return bOk;
}

bool C_TransJP::bWriteJPFiles() {
    iBugOut(0, "三大法人指標轉檔開始");
    vMessage("三大法人指標");
    const C_CommodityFilePath oPath("JP", ".JP");
    const int iCapacity = KIV::iRingCapacity("JP_HIS");
    bool bOk = true;
    C_StockLinePace tPace(110);
    for (const T_Row& r : m_vRows) {
        if (r.sStockId.empty()) {
            iBugOut(0, "三大法人 轉jp檔 strStockId為空");
            continue;
        }
        tPace.vShow(r.sStockId);
        const T_JP_DATA t{r.nDay, r.lFC, r.lIT, r.lDEALER};
        // JP\<code>.JP, the file the institutional charts read (a code text
        // alone names no year, so it gets the folder's extension).
        const std::string sFile = oPath.szGetPath(r.sStockId, 255);
        bool bWritten = false;
        try {
            C_FileArrAccessor<T_JP_DATA, short> a(sFile, static_cast<uint16_t>(iCapacity));
            bWritten = a.bWrite(t);
            a.vClose();
        } catch (const std::exception&) {
            bWritten = false;
        }
        if (!bWritten) {
            vMessage("法人資料轉檔尚未完畢");
            iBugOut(0, "◢█◣三大法人指標寫檔失敗[%s]", r.sStockId.c_str());
            bOk = false;
            break;
        }
    }
    iBugOut(0, "三大法人指標轉檔結束");
    if (bOk && m_pEnv) m_pEnv->vClearTeleLines();
    if (bOk) vTeleStockMsgClear();
    return bOk;
}

void C_TransJP::vPruneMII() {
    const int iLength = rBrokerStatistics().iGetHisDefLength();
    C_SQLiteDb db;
    if (!db.bOpen("HIS\\MII\\Mii.DB")) {
        iBugOut(0, "Open Top Error (%s %d)", kTransJpSource, 1163);
        return;
    }
    db.iExec("BEGIN");
    std::string sMax;
    vJpQueryTexts(db, "select max(date)Date from Mii where stockid='2330'", sMax, nullptr);
    const int lLast = lDateTextToDay(sMax);
    std::string sCut;
    if (lLast != 0) {
        sCut = sTeleDayText(lLast - iLength, true);
        // The cut-off is bound, never formatted into the statement.
        C_SQLiteStmt s = db.tGenStatement("DELETE from Mii where  date < ?");
        s.bBindText(1, sCut);
        s.iExecute();
        s.pFinalize();
    }
    db.iExec("COMMIT");
    db.vClose();
    iBugOut(0, "券商SQL檢查刪除的日期[%s]", sCut.c_str());
}

void C_TransJP::vUpdateDBInfo() {
    C_SQLiteDb db;
    if (!db.bOpen(kMiiPath)) {
        iBugOut(0, "Open Top Error (%s %d)", kTransJpSource, 1099);
        return;
    }
    db.iExec("BEGIN");
    std::string sMaxA, sMinA, sMaxB, sMinB;
    vJpQueryTexts(db, "select max(date)XDate, min(date)NDate from Mii where stockid='2002'", sMaxA, &sMinA);
    vJpQueryTexts(db, "select max(date)XDate,min(date)NDate from Mii where stockid='2303' ", sMaxB, &sMinB);
    const int lMax = std::max(lDateTextToDay(sMaxA), lDateTextToDay(sMaxB));
    // The earlier of the days that exist: a stock without rows gives no day 0.
    const int lMinA = lDateTextToDay(sMinA), lMinB = lDateTextToDay(sMinB);
    const int lMin = lMinA == 0 ? lMinB : (lMinB == 0 ? lMinA : std::min(lMinA, lMinB));
    if (lMax != 0) {
        C_SQLiteStmt s = db.tGenStatement("Update DBInfo Set MaxDate=?");
        s.bBindText(1, sTeleDayText(lMax, true));
        s.iExecute();
        s.pFinalize();
    }
    if (lMin != 0) {
        C_SQLiteStmt s = db.tGenStatement("Update DBInfo Set MinDate=?");
        s.bBindText(1, sTeleDayText(lMin, true));
        s.iExecute();
        s.pFinalize();
    }
    db.iExec("COMMIT");
    db.vClose();
}

bool bConvertJPDay(int32_t lDay, const std::string& sFolder, I_TeleConvertEnv* pEnv) {
    C_TransJP o(pEnv);
    const bool bOk = o.bConvertQSD(lDay, sFolder);
    o.vPruneMII();
    o.vUpdateDBInfo();
    return bOk;
}
