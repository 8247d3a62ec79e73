#pragma once
// The per-stock news of one downloaded day: the archive "<yyyymmdd>.BNS"
// holds "<yyyymmdd>.XML", an RSS channel whose items name their stocks in
// the STOCKID attribute. Each item goes into the history news store of
// every stock it names; the day's earlier rows are replaced and rows older
// than three years purged. Runs on the conversion thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// "115/1/2" or "2026-01-02" to "2026-01-02": three numbers separated by '/'
// or '-', year 1 to 3000 (1911 added below 1000), month 1 to 12, day 1 to 31.
bool bNormalizeDateText(const std::string& sText, std::string& sOut);
// Days since 1970-01-01 to "20260102" and "2026-01-02".
std::string sNewsDayFileText(int32_t lDay);
std::string sNewsDayDate(int32_t lDay);

struct T_StockNewsItem {
    std::string pubDate;
    std::string title;
    std::string description;
    std::string type;
};

class C_StockNewsXml {
public:
    bool bLoad(const std::string& sPath);
    // The same on a document already read (the fuzz target and the tests).
    bool bParse(const std::string& sText);
    void vSetChannelDate(const std::string& sText);
    void vSetItemTime(const std::string& sText);
    void vCommitItem();
    std::string sStockId() const;
    std::string sChannelDate() const { return m_sChannelDate; }

    bool bHasItems() const { return m_bHasItems; }
    const std::map<std::string, std::vector<int32_t>>& mStocks() const { return m_mStocks; }
    const std::vector<T_StockNewsItem>& vItems() const { return m_vItems; }
    const T_StockNewsItem& tCurrent() const { return m_tItem; }
    void vSetStockText(const std::string& s) { m_sStockText = s; }

private:
    bool bReadDocument(class C_XmlDocument& doc);

    bool m_bHasItems = false;
    std::map<std::string, std::vector<int32_t>> m_mStocks;
    std::vector<T_StockNewsItem> m_vItems;
    std::string m_sStockText;
    std::string m_sChannelDate;
    T_StockNewsItem m_tItem;
    std::map<std::string, std::vector<int32_t>>::const_iterator m_itPos = m_mStocks.end();
};

// False when the file cannot be loaded. A purge day below 1 purges nothing.
// Codes that cannot name a store are skipped with a trace line naming
// sSource (the archive), or the file when sSource is empty.
bool bImportStockNewsXml(const std::string& sPath, int32_t lPurgeDay, const std::string& sSource = "");
// The archive and the XML in pszPrefix ("cvstrans\") or in the data root.
// True when the day's XML was unpacked and imported.
bool bConvertStockNewsDay(int32_t lDay, bool bDeleteArchive, const char* pszPrefix);

// The download's news group, installed by the program.
void vInstallStockNewsConversion();
void vRemoveStockNewsConversion();
