#pragma once
// The futures large-trader table (大額交易人未沖銷部位表, 441 B) and the
// futures institutional investors screen (期貨三大法人畫面, 441 C and D):
// one text-table screen of a title strip, an upper box with the column
// heads and a lower scrolling box with the day's body.
#include "gui/Application.h"
#include "gui/EditBox.h"
#include "gui/GuiEvent.h"
#include "gui/Lable.h"
#include "screens/statistics/TableTJPText.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TableTJP {

class C_TextTableScreen {
public:
    C_TextTableScreen();
    C_TextTableScreen(const C_TextTableScreen&) = delete;
    C_TextTableScreen& operator=(const C_TextTableScreen&) = delete;

    void vLayout();
    void vDrawFrame();
    void vClear();
    void vSetTitles(const std::string& sLeft, const std::string& sCenter, const std::string& sRight);
    void vSetHead(const std::string& sText);
    void vSetBody(const std::string& sText);
    // 1 handled, 2 a new day asked for (a click on the date label).
    int iHandleEvent(N_GUI::T_GuiEvent& ev);

    N_GUI::N_Controls::C_TextBox m_tUpper;
    N_GUI::N_Controls::C_TextBox m_tLower;
    N_GUI::N_Controls::T_LabelTriple m_tTitle;
    N_GUI::C_Application m_oApp;
    int32_t m_aiUpper[4] = {};  // x, y, width, height
    int32_t m_aiLower[4] = {};
    int m_iFontSize = 16;
    int m_iType = 0;  // 0 futures, 1 options
    int32_t m_iDay = 0;
    bool m_bDateHover = false;
    // What the boxes hold.
    std::string m_sHead, m_sBody;
    // The owner's full redraw (VK_REDRAW_KIV).
    std::function<void()> m_fnRedraw;

private:
    static void vHoverThunk(void* p, N_GUI::T_GuiEvent* ev);
    void vDrawDateLabel();
};

// The large-trader table's sources: the name table's kind-7 rows as
// (code word) values, the futures products (key and display name).
struct T_TjpSources {
    std::function<bool(std::vector<uint16_t>&)> fnKind7Codes;
    std::function<std::vector<T_TjpProduct>()> fnProducts;
};
// Empty members restore the program's (the name table and the kernels).
void vSetTjpSources(T_TjpSources t);
// The single-day dialog over [iFirst, iLast]; null restores the real one.
using PFN_TjpDayDialog = bool (*)(int32_t iFirst, int32_t iLast, int32_t& iDay);
void vSetTjpDayDialog(PFN_TjpDayDialog pfn);
// The popup menu (placement 1 at the pointer, 2 the default place): the
// chosen item's key, 0 when cancelled. Null restores the real one.
using PFN_TjpMenu = int32_t (*)(const std::string& sText, int iPlacement);
void vSetTjpMenuRunner(PFN_TjpMenu pfn);
// The help menu's text.
std::string sTjpMenuText();

// The large-trader table.
int32_t iTjpMain();
bool bAskTjpDay(int32_t& iDay, int iType);
int32_t iStepTjpDay(int32_t iDay, int iStep, int iType);
bool bShowTjpDay(C_TextTableScreen& s, int32_t iDay, int iType);

// The futures institutional investors screen (type 0 futures, 1 options).
int32_t iFuJpMain(int iType);
bool bAskFuJpDay(int32_t& iDay, int iType);
int32_t iStepFuJpDay(int iType, int32_t iDay, int iStep);
bool bShowFuJpDay(C_TextTableScreen& s, int32_t& iDay, int iType);

// The dispatcher's entries "iFuturesLargeTraderTable" and
// "iFuturesInstitutionalScreen" (argument 0 futures, 1 options).
void vRegisterTjpScreens();

// The screen the last entry ran, for tests (null outside a run).
const C_TextTableScreen* pTjpScreenOfRun();

}  // namespace N_TableTJP
