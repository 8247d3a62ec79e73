/*
 * Turns one stock's news into display rows and finds the content behind a row. iLoadStock makes
 * rows of the stored items held by T_HisNewsList, then iAddRealtimeRows puts today's rows in
 * front; when bOnTimer reports new headlines, that second step alone is enough and the database is
 * not read again. m_iRealtime is the border between the two parts, or -1 when the stock has no
 * stored rows. m_vSerials runs parallel to the real-time rows, so the two must be rebuilt
 * together.
 */
#include "news/HisNewsListModel.h"

#include "news/NewsKernel.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A plain byte search in which letter case counts; an empty word list gives true.
bool bHisNewsAllWordsIn(const std::vector<std::string>& vWords, const std::string& sText) {
    for (const std::string& w : vWords)
        if (sText.find(w) == std::string::npos) return false;
    return true;
}

}  // namespace

std::string sToRocDateTime(const std::string& sText) {
    const size_t u1 = sText.find('-');
    if (u1 == std::string::npos) return sText;
    const size_t u2 = sText.find('-', u1 + 1);
    if (u2 == std::string::npos) return sText;
    // For "2026-01-02 14:30:00" the year becomes 115, "115-01" is built, and the text after the
    // second dash is joined on directly.
    const int iYear = std::atoi(sText.substr(0, u1).c_str()) - 1911;
    const int iMonth = std::atoi(sText.substr(u1 + 1, u2 - u1 - 1).c_str());
    char sz[16];
    std::snprintf(sz, sizeof sz, "%03d-%02d", iYear, iMonth);
    return std::string(sz).substr(0, 6) + sText.substr(u2 + 1);
}

std::string sHisNewsCaption(const std::string& sKeywords) {
    std::string s = "個股歷史新聞";
    if (sKeywords.empty()) return s;
    std::string sShown = sKeywords;
    if (sKeywords.size() > 7) {
        // Steps over whole characters until at least 7 bytes are taken: seven ASCII letters end at
        // 7, six and a double-byte character at 8.
        size_t u = 0;
        while (u < 7) u += (static_cast<unsigned char>(sKeywords[u]) >= 0x81 && u + 1 < sKeywords.size()) ? 2 : 1;
        sShown = sKeywords.substr(0, u) + "..";
    }
    return s + "<" + sShown + ">";
}

bool bStockListNames(const std::string& sStocks, const std::string& sCode) {
    if (sCode.empty()) return false;
    for (const std::string& s : vSplitNewsWords(sStocks))
        if (s == sCode) return true;
    return false;
}

T_HisNewsList::T_HisNewsList() : pReader(std::make_unique<C_HisNewsDB>()) {}
T_HisNewsList::~T_HisNewsList() = default;

// An empty code never counts as loaded: bOpen refuses it and the list ends empty. A change of
// keywords alone keeps the open connection and only runs the query again.
bool T_HisNewsList::bReload(const std::string& sNewCode, const std::string& sNewKeywords) {
    if (sNewCode == sCode && sNewKeywords == sKeywords && !sCode.empty()) return true;
    if (sNewCode != sCode || sCode.empty()) {
        if (!pReader->bOpen(sNewCode)) {
            // Not the previous stock's news under this one.
            sCode.clear();
            sKeywords.clear();
            vItems.clear();
            return false;
        }
        sCode = sNewCode;
    }
    sKeywords = sNewKeywords;
    ++iLoads;
    return pReader->bLoadList(vItems, sKeywords);
}

void C_HisNewsListModel::vSetKeywords(const std::string& sKeywords) {
    m_sKeywords = sKeywords;
    m_vWords = vSplitNewsWords(sKeywords);
}

int C_HisNewsListModel::iLoadStock(const std::string& sCode, const std::string& sName, int iSelected) {
    if (sCode.empty() || sName.empty()) {
        m_sCode.clear();
        m_sName.clear();
    } else {
        m_sCode = sCode;
        m_sName = sName;
    }
    m_tList.bReload(m_sCode, m_sKeywords);
    m_vRows.clear();
    for (const T_HisNewsItem& t : m_tList.vItems) m_vRows.push_back(sToRocDateTime(t.publishTime) + " " + t.title);
    // Zero says that stored rows exist with nothing in front yet; -1 makes each rebuild drop all
    // rows.
    m_iRealtime = m_vRows.empty() ? -1 : 0;
    bool bSkip = false;
    iAddRealtimeRows(iSelected, bSkip);
    if (m_vRows.empty()) return -1;
    if (iSelected < 0) return 0;
    return iSelected < int(m_vRows.size()) ? iSelected : int(m_vRows.size()) - 1;
}

// Source 1020 goes before 1021. The choice is then kept, so the serials in m_vSerials stay with
// the source they came from; while neither is valid, each call tries again.
bool C_HisNewsListModel::bChooseSource() {
    if (m_wSource) return true;
    for (const uint16_t w : {uint16_t(1020), uint16_t(1021)}) {
        if (C_NewsKernel::tGetSource(w).bIsValid()) {
            m_wSource = w;
            return true;
        }
    }
    return false;
}

int C_HisNewsListModel::iAddRealtimeRows(int iSelected, bool& bSkipContent) {
    bSkipContent = false;
    if (m_sCode.empty()) return iSelected;
    const std::string sRemembered = (iSelected >= 0 && iSelected < int(m_vRows.size())) ? m_vRows[size_t(iSelected)] : "";
    const bool bBelowFirst = iSelected > 0;
    // With 2 real-time and 10 stored rows, the first 2 go and the 10 stay.
    if (m_iRealtime < 0) {
        m_vRows.clear();
    } else {
        m_vRows.erase(m_vRows.begin(), m_vRows.begin() + m_iRealtime);
        m_iRealtime = 0;
    }
    m_vSerials.clear();
    if (!bChooseSource()) return iSelected;
    std::vector<std::string> vNew;
    const std::string sDay = "20" + C_NewsKernel::sGetNewsDate();
    // From the newest down: the rows come out newest first.
    for (C_NewsCursor c = C_NewsKernel::tGetSource(m_wSource); c.bIsValid(); c = c.tPrev()) {
        // Whole codes: "23301" is another stock than 2330.
        if (!bStockListNames(c.sGetStocks(), m_sCode)) continue;
        if (!m_vWords.empty()) {
            const bool bKeep = bHisNewsAllWordsIn(m_vWords, c.sGetHeadline()) ||
                               (m_wSource == 1020 && bHisNewsAllWordsIn(m_vWords, c.sGetStory()));
            if (!bKeep) continue;
        }
        vNew.push_back(sToRocDateTime(sDay + " " + c.sGetTime()) + " " + c.sGetHeadline());
        m_vSerials.push_back(uint16_t(c.iGetSerial()));
    }
    m_vRows.insert(m_vRows.begin(), vNew.begin(), vNew.end());
    if (m_iRealtime >= 0) m_iRealtime = int(vNew.size());
    // A row below the first is followed by its text: after one new item, row 4 is found again at 5
    // and its content can stay. The first row is not followed, so a new item on top becomes the
    // selected one.
    if (bBelowFirst) {
        for (size_t i = 0; i < m_vRows.size(); ++i)
            if (m_vRows[i] == sRemembered) {
                bSkipContent = true;
                return int(i);
            }
        return iSelected;
    }
    if (!m_vRows.empty() && m_vRows[0] == sRemembered) bSkipContent = true;
    return iSelected;
}

// The seen counts start at -1, so the first call with a valid source asks for a rebuild.
bool C_HisNewsListModel::bOnTimer(bool& bContent) {
    bContent = false;
    if (!bChooseSource()) return false;
    const C_NewsCursor c = C_NewsKernel::tGetSource(m_wSource);
    const int iHeadlines = c.iGetSourceHeadlineCount();
    const int iStories = c.iGetSourceStoryCount();
    if (iHeadlines != m_iSeenHeadlines) {
        m_iSeenHeadlines = iHeadlines;
        m_iSeenStories = iStories;
        bContent = true;
        return true;
    }
    if (iStories == m_iSeenStories) return false;
    m_iSeenStories = iStories;
    bContent = true;
    return false;
}

bool C_HisNewsListModel::bIsHistoryRow(int iRow) const {
    return m_iRealtime >= 0 && iRow >= m_iRealtime && iRow < int(m_vRows.size());
}

// A stored row is read by its item's serial in the database, a real-time row by its serial in the
// source. A row out of range, a failed read or an invalid cursor gives "".
std::string C_HisNewsListModel::sContentOf(int iRow) {
    if (iRow < 0 || iRow >= int(m_vRows.size())) return "";
    if (bIsHistoryRow(iRow)) {
        const int i = iHistoryIndex(iRow);
        if (i < 0 || i >= int(m_tList.vItems.size())) return "";
        std::string s;
        if (!m_tList.pReader->bGetDescription(m_tList.vItems[size_t(i)].serial, s)) return "";
        return s;
    }
    if (!m_wSource || size_t(iRow) >= m_vSerials.size()) return "";
    C_NewsCursor c = C_NewsKernel::tGetSource(m_wSource);
    c.vSeek(m_vSerials[size_t(iRow)]);
    return c.bIsValid() ? c.sGetStory() : "";
}

// From 9 bytes on, blanks take the place of the name. bMarquee turns true at the same length, so
// the two limits must change together.
std::string C_HisNewsListModel::sStockLabel() const {
    if (m_sName.empty()) return "";
    if (m_sName.size() < 9) return m_sName + " " + m_sCode;
    return std::string(9, ' ') + m_sCode;
}
