/*
 * Builds the headline list of one news source and keeps it in step with the kernel. vSelectSource
 * settles which source is read and stores its counters as a baseline; bOnTimer compares the kernel
 * with that baseline and answers true when iRebuild should run. A line holds only text, colour and
 * serial, so sStoryOf goes back to the kernel for the story. The filter setters leave the lines
 * alone until the next iRebuild.
 */
#include "news/NewsListModel.h"

#include "foundation/BugOut.h"

namespace N_RealtimeNews {

const std::vector<T_NewsType>& vNewsTypes() {
    static const std::vector<T_NewsType> v = {
        {"1", "新聞總覽"},   {"2", "今日要聞"},   {"3", "產業訊息"}, {"4", "國內財經"},   {"5", "國際財經"},
        {"6", "公司動態"},   {"7", "國內股匯市"}, {"8", "國際股匯市"}, {"9", "大陸產經"}, {"A", "未上市新聞"},
        {"B", "基金"},       {"C", "期貨新聞"},   {"D", "債券新聞"}, {"E", "社會政治"},   {"F", "藝文娛樂"},
    };
    return v;
}

int iNewsLineColor(int iImportance) { return iImportance == 1 ? 12 : iImportance == 2 ? 10 : 7; }

std::string sTitleKeyword(const std::string& sKeyword) {
    if (sKeyword.size() <= 12) return sKeyword;
    // Lead bytes from the start: a double-byte character that starts at the
    // twelfth byte is kept whole.
    size_t i = 0;
    while (i < 12) i += (static_cast<unsigned char>(sKeyword[i]) >= 0x81 && i + 1 < sKeyword.size()) ? 2 : 1;
    return sKeyword.substr(0, i) + "..";
}

// The two texts are not pooled: one word found only in the headline and another only in the story
// give no match. An empty word list matches everything.
bool bKeywordMatches(const std::vector<std::string>& vWords, const std::string& sHeadline, const std::string& sStory) {
    auto bAllIn = [&](const std::string& s) {
        for (const std::string& w : vWords)
            if (s.find(w) == std::string::npos) return false;
        return true;
    };
    return bAllIn(sHeadline) || bAllIn(sStory);
}

void C_NewsListModel::vSelectSource(uint16_t wSource, const std::string& sLabel) {
    m_wAsked = m_wSource = wSource;
    m_sLabel = sLabel;
    vReopen();
    m_iHeadlines = m_cursor.iGetSourceHeadlineCount();
    m_iStories = m_cursor.iGetSourceStoryCount();
}

void C_NewsListModel::vReopen() {
    const uint16_t w = m_wAsked;
    m_cursor = C_NewsKernel::tOpenSource(w);
    // For 1029 wTens is 1020; if that source has no item to stand on, 1021 is tried.
    if (w >= 1000 && w <= 1999 && w % 10 == 9) {
        const uint16_t wTens = uint16_t(w - w % 10);
        C_NewsCursor c = C_NewsKernel::tGetSource(wTens);
        uint16_t wFound = wTens;
        if (!c.bIsValid()) {
            c = C_NewsKernel::tGetSource(uint16_t(wTens + 1));
            wFound = uint16_t(wTens + 1);
        }
        m_cursor = c;
        // m_wSource moves only to a source that has an item. Otherwise m_bHasData ends up false
        // and bOnTimer starts again from m_wAsked.
        if (c.bIsValid()) m_wSource = wFound;
    }
    m_bHasData = m_cursor.bIsValid();
}

void C_NewsListModel::vSetKeyword(const std::string& sKeyword) {
    m_sKeyword = sKeyword;
    m_vWords.clear();
    std::string sWord;
    // The added blank ends the last word, so the loop needs no extra step after it.
    for (char c : sKeyword + " ") {
        if (c == ' ' || c == '\t') {
            if (!sWord.empty()) m_vWords.push_back(sWord);
            sWord.clear();
        } else {
            sWord += c;
        }
    }
    // A keyword of blanks alone counts as none; otherwise sTitle would show it while the empty
    // word list let every item through.
    if (m_vWords.empty()) m_sKeyword.clear();
}

void C_NewsListModel::vSetTypeFilter(const std::string& sCode, const std::string& sLabel) {
    m_sTypeCode = sCode;
    m_sTypeLabel = sLabel;
}

std::string C_NewsListModel::sTitle() const {
    if (bHasKeyword()) return " " + m_sLabel + "<" + sTitleKeyword(m_sKeyword) + "> ";
    if (bHasTypeFilter()) return " " + m_sLabel + " [" + m_sTypeLabel + "] ";
    return " " + m_sLabel + " ";
}

int C_NewsListModel::iRebuild(int iSelected, bool bStoryShown, bool& bKeepStory) {
    bKeepStory = false;
    const bool bHad = !m_vLines.empty() && iSelected >= 0 && iSelected < int(m_vLines.size());
    const std::string sOld = bHad ? m_vLines[size_t(iSelected)].sText : std::string();
    m_vLines.clear();
    C_NewsCursor c = m_cursor;
    if (c.bHasSource()) {
        // A cursor holds on to its own day's source across a day switch, so the walk takes a fresh
        // one from the kernel.
        c = C_NewsKernel::tGetSource(m_wSource);
        for (; c.bIsValid(); c.tPrev()) {
            const std::string sHeadline = c.sGetHeadline();
            bool bTake = true;
            // The keyword wins over the type filter, in the same order as in sTitle.
            if (bHasKeyword()) bTake = bKeywordMatches(m_vWords, sHeadline, c.sGetStory());
            else if (bHasTypeFilter()) bTake = c.sGetTypes().find(m_sTypeCode) != std::string::npos;
            if (!bTake) continue;
            T_NewsLine t;
            t.wSerial = uint16_t(c.iGetSerial());
            t.sText = std::to_string(t.wSerial) + " " + c.sGetTime() + " " + sHeadline;
            t.iColor = iNewsLineColor(c.iGetImportance());
            m_vLines.push_back(std::move(t));
        }
    }
    if (bHad && iSelected > 0) {
        for (size_t i = 0; i < m_vLines.size(); ++i) {
            // The text starts with the serial, so equal headlines of two items stay apart. A
            // headline that changed since the last rebuild is not found again.
            if (m_vLines[i].sText == sOld) {
                bKeepStory = true;
                return int(i);
            }
        }
    } else if (bHad && iSelected == 0 && !m_vLines.empty() && m_vLines[0].sText == sOld) {
        // Row 0 stays selected when newer items push the old line down, and the story is then not
        // kept.
        bKeepStory = bStoryShown;
    }
    return iSelected;
}

bool C_NewsListModel::bOnTimer() {
    if (!m_bHasData && m_wAsked) {
        vReopen();
        if (!m_bHasData) return false;
    }
    if (!m_bHasData) return false;
    C_NewsCursor c = C_NewsKernel::tGetSource(m_wSource);
    const int32_t iH = c.iGetSourceHeadlineCount(), iS = c.iGetSourceStoryCount();
    // The store also counts a headline or story that arrives again for a known item, so replaced
    // text leads to a rebuild too.
    if (iH == m_iHeadlines && iS == m_iStories) return false;
    m_iHeadlines = iH;
    m_iStories = iS;
    return true;
}

std::string C_NewsListModel::sStoryOf(int iLine) {
    if (iLine < 0 || iLine >= int(m_vLines.size())) return {};
    C_NewsCursor c = C_NewsKernel::tGetSource(m_wSource);
    c.vSeek(m_vLines[size_t(iLine)].wSerial);
    return c.bIsValid() ? c.sGetStory() : std::string();
}

}  // namespace N_RealtimeNews
