#include "news/NewsKernel.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteStmt.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace {

const char* const kRtNewsCreate =
    "CREATE TABLE RtNews(iSourceType INTEGER, iSerialNo INTEGER, tTime TEXT, tHeadline TEXT, tStory TEXT, "
    "tStocks TEXT, tTypes TEXT, iImportance INTEGER, iColorFront INTEGER, PRIMARY KEY(iSourceType, iSerialNo));";

// "??-??-??" with an optional ".N".
bool bNewsDayName(const std::string& s, bool bFile) {
    if (s.size() != (bFile ? 10u : 8u)) return false;
    if (s[2] != '-' || s[5] != '-') return false;
    if (bFile) return s[8] == '.' && (s[9] == 'N' || s[9] == 'n');
    return true;
}

std::vector<std::string> vNewsDayEntries(const std::string& sNativeFolder, bool bFiles) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sNativeFolder, ec)) {
        const std::string s = e.path().filename().string();
        const bool bIsDir = e.is_directory(ec);
        if (bIsDir == bFiles) continue;
        if (bNewsDayName(s, bFiles)) v.push_back(s);
    }
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

T_HeadlineParts tSplitHeadline(const std::string& sText) {
    T_HeadlineParts t;
    const size_t uAt = sText.find("\x7C\x60");
    if (uAt == std::string::npos) {
        t.sHeadline = sText;
        return t;
    }
    t.sHeadline = sText.substr(0, uAt);
    const std::string sAttr = sText.substr(uAt + 2);
    std::vector<std::string> vPieces;
    size_t uFrom = 0;
    while (uFrom < sAttr.size()) {
        const size_t uSemi = sAttr.find(';', uFrom);
        if (uSemi == std::string::npos) {
            vPieces.push_back(sAttr.substr(uFrom));
            break;
        }
        vPieces.push_back(sAttr.substr(uFrom, uSemi - uFrom));
        uFrom = uSemi + 1;
    }
    if (vPieces.size() >= 1 && vPieces.size() <= 3) {
        t.sStocks = vPieces[0];
        if (vPieces.size() >= 2) t.sTypes = vPieces[1];
        if (vPieces.size() == 3) t.iColor = int32_t(std::strtol(vPieces[2].c_str(), nullptr, 10));
    }
    return t;
}

void T_NewsSource::vSetHeadline(uint16_t wSerial, const T_HeadlineParts& t) {
    auto it = mItems.find(wSerial);
    if (it == mItems.end()) return;
    it->second.tHeadline = t.sHeadline;
    it->second.tStocks = t.sStocks;
    it->second.tTypes = t.sTypes;
    it->second.iColorFront = t.iColor;
    ++iHeadlineCount;
}

bool bNewsTimeTexts(int32_t iTime, std::string& sDate, std::string& sTime) {
    if (iTime < 46800) return false;
    const time_t t = time_t(iTime) - 46800;
    struct tm tmUtc {};
    if (!gmtime_r(&t, &tmUtc)) return false;
    char szDate[48], szTime[48];
    std::snprintf(szDate, sizeof szDate, "%02d-%02d-%02d", tmUtc.tm_year % 100, tmUtc.tm_mon + 1, tmUtc.tm_mday);
    std::snprintf(szTime, sizeof szTime, "%02d:%02d:%02d", tmUtc.tm_hour, tmUtc.tm_min, tmUtc.tm_sec);
    sDate = szDate;
    sTime = szTime;
    return true;
}

C_NewsDataBase::C_NewsDataBase(const T_NewsHost& rHost) : m_rHost(rHost) {}

C_NewsDataBase::~C_NewsDataBase() {
    iBugOut(0, "=======================C_NewsDataBase::vCloseDB()");
    vCloseDB();
}

void C_NewsDataBase::vCleanFolder() {
    const std::string sNative = N_Platform::sNativePath(m_rHost.sFolder);
    std::vector<std::string> vFiles = vNewsDayEntries(sNative, true);
    if (!vFiles.empty()) m_sDate = vFiles.back().substr(0, vFiles.back().find('.'));
    std::error_code ec;
    for (size_t i = 0; vFiles.size() > 5 && i < vFiles.size() - 5; ++i)
        std::filesystem::remove(std::filesystem::path(sNative) / vFiles[i], ec);
    std::vector<std::string> vDirs = vNewsDayEntries(sNative, false);
    for (size_t i = 0; vDirs.size() > 5 && i < vDirs.size() - 5; ++i)
        bDeleteDirectoryTree(m_rHost.sFolder + vDirs[i]);
}

void C_NewsDataBase::vOpenDb() {
    iBugOut(0, "================C_NewsDataBase::vOpenDb()");
    m_bOpen = false;
    if (m_sDate.empty()) return;
    if (!bPathExists(m_rHost.sFolder) && !m_rHost.bLanClient) bMakeDirectoryTree(m_rHost.sFolder);
    const std::string sPath = m_rHost.sFolder + m_sDate + ".N";
    const bool bOk = m_db.bOpen(sPath.c_str(), m_rHost.bLanClient);
    iBugOut(0, "(%s %d) : NewsDBOpen(%d)", __FILE__, __LINE__, int(bOk));
    if (!bOk) return;
    if (!m_rHost.bLanClient && !m_db.bTableExists("RtNews")) m_db.iExec(kRtNewsCreate);
    m_bOpen = true;
}

void C_NewsDataBase::vLoadDb() {
    iBugOut(0, "======================C_NewsDataBase::vLoadDb()");
    if (!m_bOpen) return;
    if (m_db.iQueryInt("select count(*) from sqlite_master where type='table' and name='RtNews'") <= 0) return;
    sqlite3_stmt* pStmt = m_db.pPrepare(
        "SELECT iSourceType, iSerialNo, tTime, tHeadline, tStory, iImportance, tStocks, tTypes, iColorFront FROM RtNews;");
    if (pStmt) {
        auto sCol = [pStmt](int i) {
            const unsigned char* p = sqlite3_column_text(pStmt, i);
            return p ? std::string(reinterpret_cast<const char*>(p), size_t(sqlite3_column_bytes(pStmt, i)))
                     : std::string();
        };
        while (sqlite3_step(pStmt) == SQLITE_ROW) {
            const uint16_t wSource = uint16_t(sqlite3_column_int(pStmt, 0));
            const uint16_t wSerial = uint16_t(sqlite3_column_int(pStmt, 1));
            T_NewsSourcePtr& p = m_mSources[wSource];
            if (!p) p = std::make_shared<T_NewsSource>();
            T_NewsItem& t = p->mItems[wSerial];
            t.tTime = sCol(2);
            t.iImportance = uint8_t(sqlite3_column_int(pStmt, 5));
            T_HeadlineParts h;
            h.sHeadline = sCol(3);
            h.sStocks = sCol(6);
            h.sTypes = sCol(7);
            h.iColor = sqlite3_column_int(pStmt, 8);
            p->vSetHeadline(wSerial, h);
            t.tStory = sCol(4);
            ++p->iStoryCount;
        }
        sqlite3_finalize(pStmt);
    }
    pStmt = m_db.pPrepare("SELECT iSourceType, iSerialNo FROM RtNews WHERE tTime IN ( SELECT max(tTime) FROM RtNews) ;");
    if (pStmt) {
        if (sqlite3_step(pStmt) == SQLITE_ROW) {
            m_tLastHeadline = m_tLastStory =
                tNewsKey(uint16_t(sqlite3_column_int(pStmt, 0)), uint16_t(sqlite3_column_int(pStmt, 1)));
        }
        sqlite3_finalize(pStmt);
    }
    // A LAN client reads the data server's file and keeps it closed.
    if (m_rHost.bLanClient) vCloseDB();
}

void C_NewsDataBase::vCloseDB() {
    m_db.vClose();
    m_bOpen = false;
}

T_NewsItem* C_NewsDataBase::pFindItem(T_NewsKey k) {
    auto it = m_mSources.find(wKeySource(k));
    if (it == m_mSources.end()) return nullptr;
    auto i = it->second->mItems.find(wKeySerial(k));
    return i == it->second->mItems.end() ? nullptr : &i->second;
}

bool C_NewsDataBase::bSaveItem(T_NewsKey k) {
    if (!m_bOpen) return false;
    const T_NewsItem* pItem = pFindItem(k);
    if (!pItem) return false;
    char szDelete[96];
    std::snprintf(szDelete, sizeof szDelete, "DELETE FROM [RtNews] WHERE iSerialNo=%d and iSourceType=%d",
                  int(wKeySerial(k)), int(wKeySource(k)));
    m_db.iExec(szDelete);
    C_SQLiteStmt stmt = m_db.tGenStatement(
        "INSERT OR REPLACE INTO RtNews(iSourceType, iSerialNo, tTime, tHeadline, tStory, tStocks, tTypes, iImportance) "
        "VALUES(?,?,?,?,?,?,?,?);");
    if (!stmt.bIsValid()) return false;
    stmt.bBindInt(1, wKeySource(k));
    stmt.bBindInt(2, wKeySerial(k));
    stmt.bBindText(3, pItem->tTime);
    stmt.bBindText(4, pItem->tHeadline);
    stmt.bBindText(5, pItem->tStory);
    stmt.bBindText(6, pItem->tStocks);
    stmt.bBindText(7, pItem->tTypes);
    stmt.bBindInt(8, pItem->iImportance);
    const bool bChanged = stmt.iExecute() > 0;
    if (m_rHost.bHaveDosClient && !m_sDate.empty()) vWriteItemFile(k, *pItem);
    return bChanged;
}

void C_NewsDataBase::vWriteItemFile(T_NewsKey k, const T_NewsItem& t) {
    C_DataSetTable table("NEWS");
    C_DataSetTableBody* pBody = table.pBody();
    if (!pBody) return;
    const struct {
        const char* pszName;
        int iType;
    } aColumns[] = {{"iSourceType", DSTYPE_INT32}, {"iSerialNo", DSTYPE_INT32}, {"tTime", DSTYPE_STRING},
                    {"tHeadline", DSTYPE_STRING},  {"tStory", DSTYPE_STRING},   {"tStocks", DSTYPE_STRING},
                    {"tTypes", DSTYPE_STRING},     {"iImportance", DSTYPE_INT8}, {"iColorFront", DSTYPE_INT32}};
    for (const auto& c : aColumns) pBody->bAddColumn(c.pszName, c.iType);
    const int iRow = pBody->iAppendRow();
    auto vInt32 = [&](int iColumn, int32_t v) {
        if (uint8_t* p = pBody->pFixedValue(iColumn, iRow)) std::memcpy(p, &v, sizeof v);
    };
    auto vText = [&](int iColumn, const std::string& s) {
        if (std::string* p = pBody->pText(iColumn, iRow)) *p = s;
    };
    vInt32(0, wKeySource(k));
    vInt32(1, wKeySerial(k));
    vText(2, t.tTime);
    vText(3, t.tHeadline);
    vText(4, t.tStory);
    vText(5, t.tStocks);
    vText(6, t.tTypes);
    if (uint8_t* p = pBody->pFixedValue(7, iRow)) *p = t.iImportance;
    vInt32(8, 0);

    char szFolder[64], szName[16];
    std::snprintf(szFolder, sizeof szFolder, "%s\\%d\\", m_sDate.c_str(), int(wKeySource(k)));
    std::snprintf(szName, sizeof szName, "%d.T", int(wKeySerial(k)));
    const std::string sFolder = m_rHost.sFolder + szFolder;
    if (!bPathExists(sFolder)) bMakeDirectoryTree(sFolder);
    std::ofstream out(N_Platform::sNativePath(sFolder + szName), std::ios::binary | std::ios::trunc);
    if (!out) return;
    table.vWrite(out);
}

bool C_NewsDataBase::bOnHeader(T_NewsKey k, const std::string& sDate, const std::string& sTime,
                               uint8_t byImportance) {
    if (sDate != m_sDate) {
        // Only a newer day switches the store: a late answer of yesterday
        // must not send today's queued items to yesterday's file.
        if (!m_sDate.empty() && sDate < m_sDate) {
            iBugOut(0, "[NEWS] header of an older day %s ignored (news day %s)", sDate.c_str(), m_sDate.c_str());
            return false;
        }
        iBugOut(0, "[NEWS] news day %s -> %s", m_sDate.c_str(), sDate.c_str());
        m_sDate = sDate;
        m_mSources.clear();
        vOpenDb();
        vLoadDb();
    }
    T_NewsSourcePtr& p = m_mSources[wKeySource(k)];
    if (!p) p = std::make_shared<T_NewsSource>();
    T_NewsItem& t = p->mItems[wKeySerial(k)];
    t.tTime = sTime;
    t.iImportance = byImportance;
    return true;
}

void C_NewsDataBase::vOnHeadline(T_NewsKey k, const std::string& sText) {
    auto it = m_mSources.find(wKeySource(k));
    if (it == m_mSources.end()) return;
    it->second->vSetHeadline(wKeySerial(k), tSplitHeadline(sText));
    ++m_iHeadlineCount;
    m_tLastHeadline = k;
}

void C_NewsDataBase::vOnStory(T_NewsKey k, const std::string& sText) {
    auto it = m_mSources.find(wKeySource(k));
    if (it == m_mSources.end()) return;
    auto i = it->second->mItems.find(wKeySerial(k));
    if (i != it->second->mItems.end()) {
        i->second.tStory = sText;
        ++it->second->iStoryCount;
    }
    ++m_iStoryCount;
    m_tLastStory = k;
}
