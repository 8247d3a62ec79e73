#pragma once
// The real-time message list (code 376, key D on the quote main screen):
// today's trade reports oldest first in one full-screen grid, following the
// arrivals while the last page is shown.
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "gui/GuiEvent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_TradeReport {

class C_DataProcess;

// The two status texts of n rows per page from s over c rows, and whether
// the view follows the arrivals (the page shown is the remembered one or
// the last).
struct T_TdListStatus {
    std::string sCount;
    std::string sPage;
    bool bFollow = false;
};
// n = 0 leaves the texts empty (the labels keep theirs).
T_TdListStatus tTdListStatus(int32_t n, int32_t s, int32_t c, int32_t iRememberedPage);

class C_TD_RealTimeLogList {
public:
    C_TD_RealTimeLogList();
    virtual ~C_TD_RealTimeLogList();
    C_TD_RealTimeLogList(const C_TD_RealTimeLogList&) = delete;
    C_TD_RealTimeLogList& operator=(const C_TD_RealTimeLogList&) = delete;

    virtual int32_t iOnEvent(N_GUI::T_GuiEvent* pEvent);
    int32_t iRun();
    int32_t iOnKey(int32_t iCode);
    int32_t iOnMouse(int32_t iCode);
    void vLayout();
    void vSetColumns();
    void vUpdateStatus();

    C_DataProcess& rData() { return *m_pData; }
    N_GUI::N_Controls::C_GridView& rGrid() { return m_oGrid; }
    const std::string& sCountText() const { return m_oCount.m_sText; }
    const std::string& sPageText() const { return m_oPage.m_sText; }
    int32_t iRememberedPage() const { return m_iRememberedPage; }

private:
    void vDrawAll();

    N_GUI::N_Controls::C_Lable m_oTitle;
    N_GUI::N_Controls::C_Lable m_oCount;
    N_GUI::N_Controls::C_Lable m_oPage;
    N_GUI::N_Controls::C_Lable m_oSpare;  // never placed or shown
    std::unique_ptr<C_DataProcess> m_pData;
    N_GUI::N_Controls::C_GridView m_oGrid;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    int32_t m_iW = 0, m_iH = 0, m_iF = 16;
    static constexpr int32_t kB = 1, kX0 = 1, kY0 = 1;
    int32_t m_iRememberedPage = 0;
};

// The entry: runs the list; 371 after ESC, 101 when the program closes.
int32_t iShowTradeReportLogList();

}  // namespace N_TradeReport
