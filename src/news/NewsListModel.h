#pragma once
// What the real-time news viewer shows of one source: the headline lines
// (newest first) under the type or keyword filter, the title, and the
// source to read for an umbrella source such as 1029. Reads the kernel only
// through its cursors.
#include "news/NewsKernel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_RealtimeNews {

struct T_NewsLine {
    std::string sText;
    int32_t iColor = 7;
    uint16_t wSerial = 0;
};

// The news types of the sources 1000-1999 (code, label), in menu order.
struct T_NewsType {
    const char* pszCode;
    const char* pszLabel;
};
const std::vector<T_NewsType>& vNewsTypes();

// Importance 1 gives colour 12, 2 colour 10, anything else 7.
int iNewsLineColor(int iImportance);
// A keyword over 12 bytes: its first 12 (13 when a double-byte character
// starts at the twelfth) and "..".
std::string sTitleKeyword(const std::string& sKeyword);
// Every word in the headline, or else every word in the story.
bool bKeywordMatches(const std::vector<std::string>& vWords, const std::string& sHeadline, const std::string& sStory);

class C_NewsListModel {
public:
    // Opens the source (the request goes out); an umbrella source (1000-1999
    // ending in 9) reads its tens source, or the next one up.
    void vSelectSource(uint16_t wSource, const std::string& sLabel);
    void vReopen();
    void vSetKeyword(const std::string& sKeyword);
    void vSetTypeFilter(const std::string& sCode, const std::string& sLabel);
    bool bHasKeyword() const { return !m_sKeyword.empty(); }
    bool bHasTypeFilter() const { return !m_sTypeCode.empty(); }
    // Rebuilds the lines; iSelected the old selection. Answers the new one
    // and sets bKeepStory when the same line stays selected.
    int iRebuild(int iSelected, bool bStoryShown, bool& bKeepStory);
    // The 1000 ms timer: reopens a source without items; true when the
    // source's counters changed and the list wants a rebuild.
    bool bOnTimer();
    std::string sStoryOf(int iLine);
    std::string sTitle() const;

    uint16_t wSource() const { return m_wSource; }
    uint16_t wAskedSource() const { return m_wAsked; }
    bool bHasData() const { return m_bHasData; }
    const std::vector<T_NewsLine>& vLines() const { return m_vLines; }

private:
    uint16_t m_wAsked = 0;   // as chosen (1029)
    uint16_t m_wSource = 0;  // as read (1020)
    std::string m_sLabel;
    bool m_bHasData = false;
    C_NewsCursor m_cursor;
    int32_t m_iHeadlines = 0, m_iStories = 0;
    std::string m_sKeyword, m_sTypeCode, m_sTypeLabel;
    std::vector<std::string> m_vWords;
    std::vector<T_NewsLine> m_vLines;
};

}  // namespace N_RealtimeNews
