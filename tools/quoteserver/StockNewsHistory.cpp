#include "quoteserver/StockNewsHistory.h"

#include "foundation/XmlDocument.h"
#include "news/HisNewsStore.h"
#include "news/StockNewsImport.h"
#include "platform/WinPath.h"

#include <minizip/zip.h>

#include <cstdio>
#include <ctime>
#include <algorithm>
#include <filesystem>
#include <map>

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

std::vector<T_StockNewsDayItem> C_StockNewsHistory::vDayItems(int iDay) const {
    std::vector<T_StockNewsDayItem> v;
    const auto& vStocks = m_rUniverse.vStocks();
    const time_t t = time_t(iDay) * 86400;
    struct tm tmDay {};
    gmtime_r(&t, &tmDay);
    const int iYear = tmDay.tm_year + 1900, iMonth = tmDay.tm_mon + 1, iDate = tmDay.tm_mday;
    for (size_t s = 0; s < vStocks.size(); ++s) {
        const uint32_t h = dwStockNewsMix(m_dwSeed, uint32_t(iDay), uint32_t(s));
        const int iCount = 1 + int(h % 2);
        for (int k = 0; k < iCount; ++k) {
            const uint32_t g = dwStockNewsMix(h, uint32_t(k), 7);
            T_StockNewsDayItem item;
            item.sStocks = vStocks[s].sCode;
            std::string sNames = vStocks[s].sName;
            std::string sWho = vStocks[s].sName + "(" + vStocks[s].sCode + ")";
            // Every so often an item is about the next stock too: it is
            // filed under both and its title and text name both, so that
            // neither stock's list shows an item about another alone.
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
    std::stable_sort(v.begin(), v.end(),
                     [](const T_StockNewsDayItem& a, const T_StockNewsDayItem& b) { return a.sTime < b.sTime; });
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
    std::map<std::string, std::vector<T_StockNewsDayItem>> mByStock;
    // The last 120 trading days of the history (fewer with a shorter
    // --days): enough to page through. The store's writer drops a row of
    // the same time and title before each insert, a scan of the stock's
    // rows, so the whole of a 750-day history would cost the full market
    // about two minutes more.
    const size_t uFirst = m_vDays.size() > 120 ? m_vDays.size() - 120 : 0;
    for (size_t d = uFirst; d < m_vDays.size(); ++d)
        for (T_StockNewsDayItem& t : vDayItems(m_vDays[d]))
            for (const std::string& sCode : vSplitNewsWords(t.sStocks)) mByStock[sCode].push_back(t);
    for (const auto& [sCode, vItems] : mByStock) {
        if (!bValidHisNewsCode(sCode)) continue;
        C_HisNewsWriter w;
        if (!w.bOpen(sCode)) {
            if (fnError) fnError(sHisNewsFile(sCode) + ": history news store");
            return false;
        }
        w.bBegin();
        for (const T_StockNewsDayItem& t : vItems) w.bInsertNews(t.sTime, t.sTitle, t.sBody, t.sType);
        w.bCommit();
        w.vClose();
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
