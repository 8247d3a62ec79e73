#pragma once
// What the history news viewer lists for one stock: today's real-time items
// that name the stock (sources 1020 or 1021, newest first) above its stored
// history (newest first), under a keyword filter; the caption, the stock
// label and the content of the selected row.
#include "news/HisNewsStore.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// "2026-01-02 14:30:00" to "115-0102 14:30:00".
std::string sToRocDateTime(const std::string& sText);
// "個股歷史新聞", with keywords "個股歷史新聞<words>"; over 7 bytes the first 7
// (8 when the seventh starts a double-byte character) and "..".
std::string sHisNewsCaption(const std::string& sKeywords);
// Whether a blank-separated stock list names the code as a whole code.
bool bStockListNames(const std::string& sStocks, const std::string& sCode);

struct T_HisNewsList {
    T_HisNewsList();
    ~T_HisNewsList();
    T_HisNewsList(const T_HisNewsList&) = delete;
    T_HisNewsList& operator=(const T_HisNewsList&) = delete;
    // Reads again only when the code or the keywords changed.
    bool bReload(const std::string& sCode, const std::string& sKeywords);

    std::vector<T_HisNewsItem> vItems;
    std::string sCode;
    std::string sKeywords;
    std::unique_ptr<C_HisNewsDB> pReader;
    int iLoads = 0;  // reads of the database (the tests)
};

class C_HisNewsListModel {
public:
    void vSetKeywords(const std::string& sKeywords);
    bool bHasKeywords() const { return !m_sKeywords.empty(); }
    const std::string& sKeywords() const { return m_sKeywords; }

    // Loads the stock; the selection kept (clamped), -1 for an empty list.
    int iLoadStock(const std::string& sCode, const std::string& sName, int iSelected);
    int iReload(int iSelected) { return iLoadStock(m_sCode, m_sName, iSelected); }
    // Rebuilds the real-time rows; the row to select afterwards. bSkipContent:
    // the selected row still shows what it showed.
    int iAddRealtimeRows(int iSelected, bool& bSkipContent);
    // The timer: true when the real-time rows must be rebuilt, and bContent
    // when only the content may have changed.
    bool bOnTimer(bool& bContent);
    std::string sContentOf(int iRow);

    const std::vector<std::string>& vRows() const { return m_vRows; }
    int iRealtimeCount() const { return m_iRealtime; }
    bool bIsHistoryRow(int iRow) const;
    int iHistoryIndex(int iRow) const { return iRow - (m_iRealtime < 0 ? 0 : m_iRealtime); }
    std::string sCaption() const { return sHisNewsCaption(m_sKeywords); }
    // The stock label's text and whether the marquee shows the name.
    std::string sStockLabel() const;
    bool bMarquee() const { return m_sName.size() > 8; }
    const std::string& sCode() const { return m_sCode; }
    const std::string& sName() const { return m_sName; }
    uint16_t wSource() const { return m_wSource; }
    const T_HisNewsList& rList() const { return m_tList; }

private:
    bool bChooseSource();

    T_HisNewsList m_tList;
    std::string m_sCode, m_sName, m_sKeywords;
    std::vector<std::string> m_vWords;
    std::vector<std::string> m_vRows;
    std::vector<uint16_t> m_vSerials;
    int m_iRealtime = -1;
    uint16_t m_wSource = 0;
    int m_iSeenHeadlines = -1;
    int m_iSeenStories = -1;
};
