#pragma once
// The lower third of the trade-report comprehensive screen: on the right the
// alert pane (today's trade reports, newest first, one line each, and every
// report that arrives on "成交回報警示"), on the left the news pane (the
// newest real-time headlines of the news store, read through its cursors).
#include "foundation/Channel.h"
#include "gui/Control.h"
#include "gui/Lable.h"
#include "gui/ListBox.h"
#include "tradereport/TdReportFormat.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TdQuoMixing {

using N_TradeReport::T_TdReportRecord;

// The time of a report as hh:mm:ss: a stock report's text of exactly eight
// characters as it is when it holds ':', else its characters 1-2, 3-4 and
// 5-6 joined by ':'; a futures report's six digits at its time field (the
// field has no terminator: the bytes after it are not read). Anything else
// gives "--:--:--".
std::string szFormatDealTime(const T_TdReportRecord& r);
// The pane's line of a report; false (the line empty) for a kind that is no
// stock ('1') or futures ('3', '5') report.
bool bTdReportLine(const T_TdReportRecord& r, std::string& sLine);

class C_TdReportScreen : public N_GUI::C_Control {
public:
    C_TdReportScreen();
    ~C_TdReportScreen() override;
    C_TdReportScreen(const C_TdReportScreen&) = delete;
    C_TdReportScreen& operator=(const C_TdReportScreen&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vSetFont(int iFont);
    // Takes the reports waiting on the channel, then shows the lines.
    void vReceiveReports();
    void vShowText();
    // Reads today's day log again (sorted by time; only whole records).
    void vWriteTDRealTimeData();

    const std::vector<T_TdReportRecord>& vRecords() const { return m_vRecords; }
    N_GUI::N_Controls::C_ListBox& rList() { return m_oList; }
    N_GUI::N_Controls::C_Lable& rHeader() { return m_oHeader; }

private:
    N_GUI::N_Controls::C_Lable m_oHeader;
    N_GUI::N_Controls::C_ListBox m_oList;
    N_System::N_Channel::C_Channel m_oListener;
    std::vector<T_TdReportRecord> m_vRecords;
    int32_t m_iWidth = 0, m_iHeight = 0;
    int m_iFont = 16;
};

// "text" cut into rows of L bytes, each row followed by CR, LF and a blank,
// a double-byte character never cut (its row takes the second byte too).
std::string sWrapNewsText(const std::string& sText, int32_t L);

class C_TdNewsScreen : public N_GUI::C_Control {
public:
    struct T_Line {
        int32_t iColor = 14;
        std::string sText;
    };
    // A line as placed by the draw: its box and its wrapped text.
    struct T_Placed {
        int32_t y = 0, iHeight = 0, iColor = 0;
        std::string sText;
    };
    static constexpr int kMaxLines = 21;

    C_TdNewsScreen();
    ~C_TdNewsScreen() override;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    // Rebuilds the lines from the news store, newest first.
    void vFillLines();
    // Where the lines go in the pane: nothing for a pane narrower than one
    // character cell or without height.
    std::vector<T_Placed> vPlaceLines() const;

    const std::vector<T_Line>& vLines() const { return m_vLines; }
    int16_t m_nLastSerial = -1;
    int32_t m_iRememberedCount = 0xFFFF;
    int m_iFont = 16;

private:
    std::vector<T_Line> m_vLines;
    int32_t m_iX = 0, m_iY = 0, m_iWidth = 0, m_iHeight = 0;
};

}  // namespace N_TdQuoMixing
