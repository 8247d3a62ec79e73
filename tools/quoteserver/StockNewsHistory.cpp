#include "quoteserver/StockNewsHistory.h"

#include "foundation/SQLiteDb.h"
#include "foundation/XmlDocument.h"
#include "news/HisNewsStore.h"
#include "news/StockNewsImport.h"
#include "platform/WinPath.h"

#include <minizip/zip.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <filesystem>

namespace N_QuoteServer {

namespace {

uint32_t dwStockNewsMix(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 2654435761u ^ (b + 0x9E3779B9u + (a << 6) + (a >> 2));
    h ^= c * 40503u + (h << 7);
    h ^= h >> 13;
    h *= 0x5BD1E995u;
    return h ^ (h >> 15);
}

const char* const kStockNewsTopics[] = {"營收", "法說會", "董事會", "股利", "產能", "新產品", "訂單", "財報"};
const char* const kStockNewsTypes[] = {"1", "2", "3", "4"};

}  // namespace

void C_StockNewsHistory::vAddStockItems(int iDay, size_t s, std::vector<T_StockNewsDayItem>& v) const {
    const auto& vStocks = m_rUniverse.vStocks();
    const time_t t = time_t(iDay) * 86400;
    struct tm tmDay {};
    gmtime_r(&t, &tmDay);
    const int iYear = tmDay.tm_year + 1900, iMonth = tmDay.tm_mon + 1, iDate = tmDay.tm_mday;
    const uint32_t h = dwStockNewsMix(m_dwSeed, uint32_t(iDay), uint32_t(s));
    const int iCount = 1 + int(h % 2);
    for (int k = 0; k < iCount; ++k) {
        const uint32_t g = dwStockNewsMix(h, uint32_t(k), 7);
        T_StockNewsDayItem item;
        item.sStocks = vStocks[s].sCode;
        std::string sNames = vStocks[s].sName;
        std::string sWho = vStocks[s].sName + "(" + vStocks[s].sCode + ")";
        // Every so often an item is about the next stock too: it is filed
        // under both and its title and text name both, so that neither
        // stock's list shows an item about another alone.
        if (g % 7 == 0 && s + 1 < vStocks.size()) {
            item.sStocks += " " + vStocks[s + 1].sCode;
            sNames += "、" + vStocks[s + 1].sName;
            sWho += "與" + vStocks[s + 1].sName + "(" + vStocks[s + 1].sCode + ")";
        }
        item.sType = kStockNewsTypes[g % 4];
        const char* pszTopic = kStockNewsTopics[(g >> 3) % 8];
        item.sTitle = sNames + " " + pszTopic + "消息 " + std::to_string(iMonth) + "/" + std::to_string(iDate) +
                      " 第" + std::to_string(k + 1) + "則";
        item.sBody = sWho + "今日" + pszTopic + "相關說明,第" + std::to_string(k + 1) + "則。";
        const int iSecond = 8 * 3600 + int((g >> 8) % (9 * 3600));
        const int hh = iSecond / 3600, mm = iSecond / 60 % 60, ss = iSecond % 60;
        char sz[96];
        std::snprintf(sz, sizeof sz, "%d/%d/%d %s %02d:%02d:%02d", iYear - 1911, iMonth, iDate,
                      hh < 12 ? "上午" : "下午", hh > 12 ? hh - 12 : hh, mm, ss);
        item.sPubDate = sz;
        std::snprintf(sz, sizeof sz, "%04d-%02d-%02d %02d:%02d:%02d", iYear, iMonth, iDate, hh, mm, ss);
        item.sTime = sz;
        v.push_back(std::move(item));
    }
}

void C_StockNewsHistory::vSortByTime(std::vector<T_StockNewsDayItem>& v) {
    std::stable_sort(v.begin(), v.end(),
                     [](const T_StockNewsDayItem& a, const T_StockNewsDayItem& b) { return a.sTime < b.sTime; });
}

std::vector<T_StockNewsDayItem> C_StockNewsHistory::vDayItems(int iDay) const {
    std::vector<T_StockNewsDayItem> v;
    for (size_t s = 0; s < m_rUniverse.vStocks().size(); ++s) vAddStockItems(iDay, s, v);
    vSortByTime(v);
    return v;
}

std::vector<T_StockNewsDayItem> C_StockNewsHistory::vStockItems(size_t s) const {
    // The stock's own items and those of the stock before it that are
    // about it too, each day in publication order as the day lists them.
    std::vector<T_StockNewsDayItem> v, vDay, vBefore;
    const std::string& sCode = m_rUniverse.vStocks()[s].sCode;
    for (const int iDay : m_vDays) {
        vDay.clear();
        if (s > 0) {
            vBefore.clear();
            vAddStockItems(iDay, s - 1, vBefore);
            for (T_StockNewsDayItem& t : vBefore)
                for (const std::string& c : vSplitNewsWords(t.sStocks))
                    if (c == sCode) {
                        vDay.push_back(std::move(t));
                        break;
                    }
        }
        vAddStockItems(iDay, s, vDay);
        vSortByTime(vDay);
        for (T_StockNewsDayItem& t : vDay) v.push_back(std::move(t));
    }
    return v;
}

std::string C_StockNewsHistory::sDayXml(int iDay) const {
    std::string s = "<?xml version=\"1.0\" encoding=\"big5\"?>\n<rss version=\"2.0\">\n<channel>\n<pubDate>" +
                    sNewsDayDate(iDay) + "</pubDate>\n";
    for (const T_StockNewsDayItem& t : vDayItems(iDay)) {
        s += "<item STOCKID=\"" + C_XmlDocument::sEscapeText(t.sStocks, true) + "\" TYPE=\"" + t.sType + "\"><title>" +
             C_XmlDocument::sEscapeText(t.sTitle, false) + "</title><pubDate>" + t.sPubDate +
             "</pubDate><description>" + C_XmlDocument::sEscapeText(t.sBody, false) + "</description></item>\n";
    }
    return s + "</channel>\n</rss>\n";
}

bool C_StockNewsHistory::bWriteDayArchive(int iDay, const std::string& sNativePath) const {
    const std::string sXml = sDayXml(iDay);
    zipFile z = zipOpen(sNativePath.c_str(), APPEND_STATUS_CREATE);
    if (!z) return false;
    zip_fileinfo zi{};
    const std::string sEntry = sNewsDayFileText(iDay) + ".XML";
    bool bOk = zipOpenNewFileInZip(z, sEntry.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
    bOk = bOk && zipWriteInFileInZip(z, sXml.data(), unsigned(sXml.size())) == ZIP_OK;
    bOk = zipCloseFileInZip(z) == ZIP_OK && bOk;
    return zipClose(z, nullptr) == ZIP_OK && bOk;
}

bool C_StockNewsHistory::bWriteAll(int& iItems, const std::function<void(const std::string&)>& fnError) const {
    iItems = 0;
    if (m_vDays.empty()) return true;
    // Every trading day of the history, as --days gave it, a stock at a time.
    for (size_t s = 0; s < m_rUniverse.vStocks().size(); ++s) {
        const std::string& sCode = m_rUniverse.vStocks()[s].sCode;
        if (!bValidHisNewsCode(sCode)) continue;
        const std::vector<T_StockNewsDayItem> vItems = vStockItems(s);
        C_HisNewsWriter w;
        if (!w.bOpen(sCode)) {
            if (fnError) fnError(sHisNewsFile(sCode) + ": history news store");
            return false;
        }
        // The writer drops a row of the same time and title before each
        // insert, a scan of the stock's rows: over a long history that is
        // minutes for the full market. An index on the two for the writing
        // makes each a look-up; it goes again after, with the pages it took,
        // so the store is left as the program makes it.
        C_SQLiteDb tIndex;
        if (tIndex.bOpen(sHisNewsFile(sCode).c_str()))
            tIndex.iExec("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                         "CREATE INDEX IF NOT EXISTS mkhistory_same ON news (publishTime, title)");
        w.bBegin();
        for (const T_StockNewsDayItem& t : vItems) w.bInsertNews(t.sTime, t.sTitle, t.sBody, t.sType);
        w.bCommit();
        w.vClose();
        if (tIndex.bIsOpen()) tIndex.iExec("DROP INDEX IF EXISTS mkhistory_same; VACUUM");
        tIndex.vClose();
        iItems += int(vItems.size());
    }
    std::error_code ec;
    const std::string sFolder = N_Platform::sNativePath("cvstrans");
    std::filesystem::create_directories(sFolder, ec);
    const int iLast = m_vDays.back();
    if (!bWriteDayArchive(iLast, sFolder + "/" + sNewsDayFileText(iLast) + ".BNS")) {
        if (fnError) fnError("cvstrans\\" + sNewsDayFileText(iLast) + ".BNS: per-stock news archive");
        return false;
    }
    return true;
}

}  // namespace N_QuoteServer
