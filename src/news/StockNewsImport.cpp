/*
 * Turns one day's downloaded news archive into rows of the per-stock news stores. The conversion
 * unpacks the archive, hands the XML to the importer and then deletes the XML, on success and
 * failure alike. The importer first lets the parser read the whole document into one item list
 * plus a map from stock code to positions in that list, so a story naming several stocks is held
 * once. It then walks the map and rewrites the store of each valid code between its own begin and
 * commit. Dates are brought to the form yyyy-mm-dd where their text allows it.
 */
#include "news/StockNewsImport.h"

#include "display/TeleChannel.h"
#include "download/TeleServices.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "foundation/XmlDocument.h"
#include "history/HisFileSys.h"
#include "news/HisNewsStore.h"
#include "platform/WinPath.h"

#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace {

// Counted back from the converted day, not from today: day 20455 (2026-01-02) gives the purge day
// 19360 (2023-01-03).
constexpr int32_t kStockNewsKeepDays = 1095;

// Keeps empty pieces, unlike the blank splitter below: "a//b" gives three pieces, the middle one
// empty, and an empty text gives one. The callers test for exactly three pieces to recognise a
// date or a time.
std::vector<std::string> vSplitStockNewsAt(const std::string& s, char c) {
    std::vector<std::string> v;
    size_t uFrom = 0;
    for (;;) {
        const size_t u = s.find(c, uFrom);
        v.push_back(s.substr(uFrom, u == std::string::npos ? std::string::npos : u - uFrom));
        if (u == std::string::npos) break;
        uFrom = u + 1;
    }
    return v;
}

// Blanks only, empty pieces dropped.
std::vector<std::string> vSplitStockNewsBlanks(const std::string& s) {
    std::vector<std::string> v;
    std::string w;
    for (const char c : s) {
        if (c == ' ') {
            if (!w.empty()) v.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) v.push_back(w);
    return v;
}

// Digits only, so signs and blanks fail. At most nine of them, since 999999999 still fits an int
// and atoi cannot overflow. iOut keeps its value on failure.
bool bStockNewsNumber(const std::string& s, int& iOut) {
    if (s.empty() || s.size() > 9) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    iOut = std::atoi(s.c_str());
    return true;
}

class C_ProgramStockNewsConversion : public I_NewsConversion {
public:
    // The download converts with no folder and deletes the archive itself;
    // the drop-folder conversion passes "cvstrans\" and the archive goes here.
    bool bConvertStockNewsDay(int32_t lDay, const std::string& sFolder) override {
        return ::bConvertStockNewsDay(lDay, !sFolder.empty(), sFolder.empty() ? nullptr : sFolder.c_str());
    }
};

// Needs static lifetime, because the install function below hands out its address.
C_ProgramStockNewsConversion g_tStockNewsConversion;

}  // namespace

// The two separators may be mixed. sOut is written only on success, which lets a caller keep its
// own text after false. "115/1/2" splits into 115, 1 and 2; 115 is below 1000 and becomes 2026.
bool bNormalizeDateText(const std::string& sText, std::string& sOut) {
    std::vector<std::string> v;
    std::string w;
    for (const char c : sText) {
        if (c == '/' || c == '-') {
            v.push_back(w);
            w.clear();
        } else {
            w += c;
        }
    }
    v.push_back(w);
    if (v.size() != 3) return false;
    int y = 0, m = 0, d = 0;
    if (!bStockNewsNumber(v[0], y) || !bStockNewsNumber(v[1], m) || !bStockNewsNumber(v[2], d)) return false;
    if (y < 1 || y > 3000 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    if (y < 1000) y += 1911;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04d-%02d-%02d", y, m, d);
    sOut = sz;
    return true;
}

namespace {

// The time built from lDay is midnight UTC and must be broken down as UTC; local time west of
// Greenwich would show the day before. pszFormat has to take exactly three ints: year, month, day.
std::string sStockNewsDayText(int32_t lDay, const char* pszFormat) {
    const time_t t = time_t(lDay) * 86400;
    struct tm tmDay {};
    gmtime_r(&t, &tmDay);
    char sz[32];
    std::snprintf(sz, sizeof sz, pszFormat, tmDay.tm_year + 1900, tmDay.tm_mon + 1, tmDay.tm_mday);
    return sz;
}

}  // namespace

std::string sNewsDayFileText(int32_t lDay) { return sStockNewsDayText(lDay, "%04d%02d%02d"); }
std::string sNewsDayDate(int32_t lDay) { return sStockNewsDayText(lDay, "%04d-%02d-%02d"); }

// ---- the XML of one day ----

void C_StockNewsXml::vSetChannelDate(const std::string& sText) {
    std::string s;
    // A text that is no date is kept as it came, and the import passes it on unchanged when it
    // deletes the day's rows.
    m_sChannelDate = bNormalizeDateText(sText, s) ? s : sText;
}

// Expects a date, a half-day word and a time parted by blanks; any other number of pieces clears
// pubDate. "115/1/2 下午 03:05:00" becomes "2026-01-02 15:05:00".
void C_StockNewsXml::vSetItemTime(const std::string& sText) {
    const std::vector<std::string> vPieces = vSplitStockNewsBlanks(sText);
    if (vPieces.size() != 3) {
        m_tItem.pubDate.clear();
        return;
    }
    std::string sDate;
    const std::vector<std::string> vDate = vSplitStockNewsAt(vPieces[0], '/');
    if (vDate.size() == 3) {
        int y = std::atoi(vDate[0].c_str());
        const int m = std::atoi(vDate[1].c_str());
        const int d = std::atoi(vDate[2].c_str());
        if (y < 1000) y += 1911;
        char sz[48];
        std::snprintf(sz, sizeof sz, "%04d-%02d-%02d", y, m, d);
        sDate = sz;
    }
    std::string sTime = vPieces[2];
    const std::vector<std::string> vTime = vSplitStockNewsAt(vPieces[2], ':');
    if (vPieces[1] == "下午") {
        sTime.clear();
        if (vTime.size() == 3) {
            int h = std::atoi(vTime[0].c_str());
            // Noon is already 12 and stays so; 1 to 11 become 13 to 23.
            if (h < 12) h += 12;
            char sz[64];
            std::snprintf(sz, sizeof sz, "%02d:%s:%s", h, vTime[1].c_str(), vTime[2].c_str());
            sTime = sz;
        }
    } else if (vPieces[1] == "上午" && vTime.size() == 3 && std::atoi(vTime[0].c_str()) == 12) {
        // Twelve in the morning is the first hour of the day; kept as 12 it
        // would sort after the whole morning.
        sTime = "00:" + vTime[1] + ":" + vTime[2];
    }
    m_tItem.pubDate = sDate + " " + sTime;
}

// The index is taken before the push, so it is the new item's own position. It is filed under each
// code of the stock text; an item without codes stays in the list but is reached by no stock. Both
// working fields are emptied at the end, so that an item lacking a title or time does not inherit
// the previous one's.
void C_StockNewsXml::vCommitItem() {
    const int32_t iIndex = int32_t(m_vItems.size());
    m_vItems.push_back(m_tItem);
    for (const std::string& s : vSplitStockNewsBlanks(m_sStockText)) m_mStocks[s].push_back(iIndex);
    m_sStockText.clear();
    m_tItem = T_StockNewsItem();
}

// After a read this is the first code in map order, or an empty text when no item named a stock.
std::string C_StockNewsXml::sStockId() const { return m_itPos == m_mStocks.end() ? std::string() : m_itPos->first; }

bool C_StockNewsXml::bLoad(const std::string& sPath) {
    m_bHasItems = false;
    C_XmlDocument doc;
    if (!doc.bLoad(sPath)) return false;
    return bReadDocument(doc);
}

bool C_StockNewsXml::bParse(const std::string& sText) {
    m_bHasItems = false;
    C_XmlDocument doc;
    if (!doc.bParseText(std::string_view(sText))) return false;
    return bReadDocument(doc);
}

// Both loaders end here. A document without rss or channel still returns true and simply adds no
// stocks; false is left to documents that could not be read.
bool C_StockNewsXml::bReadDocument(C_XmlDocument& doc) {
    doc.vResetPos();
    if (doc.bFindElement("rss") && doc.bIntoElement() && doc.bFindElement("channel") && doc.bIntoElement()) {
        // Items are searched after the channel date: those before it are not read.
        if (doc.bFindElement("pubDate")) vSetChannelDate(doc.sGetElementData(doc.iElement()));
        while (doc.bFindElement("item")) {
            // The attributes are read while still on the item. The texts need the step inside,
            // which must be undone before the next item is searched.
            m_sStockText = doc.sGetElementAttribute(doc.iElement(), "STOCKID");
            m_tItem.type = doc.sGetElementAttribute(doc.iElement(), "TYPE");
            if (doc.bIntoElement()) {
                if (doc.bFindElement("title")) m_tItem.title = doc.sGetElementData(doc.iElement());
                if (doc.bFindElement("pubDate")) vSetItemTime(doc.sGetElementData(doc.iElement()));
                if (doc.bFindElement("description")) m_tItem.description = doc.sGetElementData(doc.iElement());
                vCommitItem();
                doc.bOutOfElement();
            } else {
                vCommitItem();
            }
        }
        doc.bOutOfElement();
    }
    // Set only now that the map is filled: begin() of an empty map equals end() and would go on
    // giving no code.
    m_itPos = m_mStocks.begin();
    m_bHasItems = !m_mStocks.empty();
    return true;
}

// ---- import and conversion ----

bool bImportStockNewsXml(const std::string& sPath, int32_t lPurgeDay, const std::string& sSource) {
    C_StockNewsXml tXml;
    if (!tXml.bLoad(sPath)) return false;
    const bool bPurge = lPurgeDay >= 1;
    const std::string sBoundary = bPurge ? sNewsDayDate(lPurgeDay) : std::string();
    const std::string& sNamed = sSource.empty() ? sPath : sSource;
    const std::vector<T_StockNewsItem>& vItems = tXml.vItems();
    static const T_StockNewsItem kNone;
    for (const auto& [sCode, vIndexes] : tXml.mStocks()) {
        if (!bValidHisNewsCode(sCode)) {
            iBugOut(0, "[個股新聞][%s]股票代碼[%.40s]不合法,略過", sNamed.c_str(), sCode.c_str());
            continue;
        }
        C_HisNewsWriter tWriter;
        tWriter.bOpen(sCode);
        vTeleStockMsg(sCode);
        if (tWriter.bIsOpen()) {
            tWriter.bBegin();
            // Must come before the inserts: done afterwards, it could take the rows just added.
            // Importing the same day again thus replaces its rows instead of doubling them.
            tWriter.bDeleteDay(tXml.sChannelDate());
            for (const int32_t i : vIndexes) {
                const T_StockNewsItem& t = (i >= 0 && size_t(i) < vItems.size()) ? vItems[size_t(i)] : kNone;
                tWriter.bInsertNews(t.pubDate, t.title, t.description, t.type);
            }
            if (bPurge) tWriter.bDeleteBefore(sBoundary);
            tWriter.bCommit();
        }
        tWriter.vClose();
    }
    vTeleStockMsgClear();
    return true;
}

// Each failing step writes its own trace line and falls through to the clean-up at the end. Day
// 20455 with the prefix "cvstrans\" reads "cvstrans\20260102.BNS" and expects
// "cvstrans\20260102.XML" after unpacking.
bool bConvertStockNewsDay(int32_t lDay, bool bDeleteArchive, const char* pszPrefix) {
    const std::string sDate = sNewsDayFileText(lDay);
    const std::string sPrefix = pszPrefix ? pszPrefix : "";
    const std::string sArchive = sPrefix + sDate + ".BNS";
    const std::string sXml = sPrefix + sDate + ".XML";
    bool bOk = false;
    if (!N_Platform::bPathExists(sArchive)) {
        iBugOut(0, "[個股新聞][中間檔案][%s]不存在", sArchive.c_str());
    } else if (!bUnzipFileTo(sArchive, sPrefix.empty() ? "./" : sPrefix)) {
        iBugOut(0, "[個股新聞][中間檔案][%s]解壓縮失敗", sArchive.c_str());
    } else if (!N_Platform::bPathExists(sXml)) {
        iBugOut(0, "[個股新聞][中間檔案][%s]不存在", sXml.c_str());
    } else {
        // The import's own result: a day whose XML cannot be read is not converted.
        bOk = bImportStockNewsXml(sXml, lDay - kStockNewsKeepDays, sArchive);
        if (!bOk) iBugOut(0, "[個股新聞][%s]內容無法讀取", sXml.c_str());
        bDeleteFileRetry(sXml, 0);
        if (bDeleteArchive) bDeleteFileRetry(sArchive, 0);
        return bOk;
    }
    // Reached by failures before the import; an unpacking that broke off may have left part of an
    // XML here.
    bDeleteFileRetry(sXml, 0);
    if (bDeleteArchive) bDeleteFileRetry(sArchive, 0);
    return false;
}

void vInstallStockNewsConversion() { vSetNewsConversion(&g_tStockNewsConversion); }
void vRemoveStockNewsConversion() { vSetNewsConversion(nullptr); }
