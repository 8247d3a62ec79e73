#pragma once
// The financial screening ranking "財務選股排行榜" (screen 272): the market
// or list menu, the grid of the screened stocks under a title bar, the keys
// and mouse (ranking, the column dialog, the jumps to the trend, charts and
// home page, the potential-stock save) and the layout, conditions and
// ranking kept in FinHealth.set.
#include "frame/ScreenHelpers.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "screens/fundamentals/FinSelfData.h"

#include <cstdint>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_System::N_Channel {
class C_Channel;
}

namespace N_TableFinSelf {

inline constexpr const char* kFinSelfSettingsFile = "FinHealth.set";
inline constexpr const char* kFinSelfSettingsTable = "財務選股健診607R01";

// The grid's default layout: the leader column, column 0 (width 6 on
// screens up to 1024 wide, else 16), the 20 default columns and their 19
// empty conditions.
void vSetFinSelfDefaultColumns(C_GridView& rGrid, C_FinSelf_Data& rData);
void vSetFinSelfColumn0(C_GridView& rGrid);
// FinHealth.set of the calling window: false when the defaults were laid
// out instead. Only finite bounds inside their column's range are taken
// (others count as none, traced), and only the 25 column names.
bool bLoadFinHealthSettings(C_GridView& rGrid, C_FinSelf_Data& rData, int32_t& iFontSize);
void vSaveFinHealthSettings(C_GridView& rGrid, C_FinSelf_Data& rData, int32_t iFontSize);
// A kernel-clear notice's text: true for the cleared markets (listed, OTC,
// warrants), compared within the message's bytes up to its NUL; a message
// without a NUL is no notice.
bool bFinSelfClearNotice(const unsigned char* p, int n);
// The popup menu of the screen.
std::string sBuildMenuText();

class C_TableFinSelf {
public:
    explicit C_TableFinSelf(C_SHUTTLE& rNav);
    ~C_TableFinSelf();
    C_TableFinSelf(const C_TableFinSelf&) = delete;
    C_TableFinSelf& operator=(const C_TableFinSelf&) = delete;

    bool bInitial();
    int32_t iRun();
    int32_t iOnKey(int32_t iKey);
    int32_t iOnMouse(int32_t iCode, int32_t x, int32_t y);
    void vRelayout();
    void vMakeStatusText();
    void vSendLinkage();
    void vApplyGridOptions();
    // The pending notices of "需要重新Reload的Kernel": a cleared market drops
    // the rows' cached quote values and lays the screen out again (true).
    bool bHandleReloadNotices(N_System::N_Channel::C_Channel& rListener);
    // The jumps from the cursor row; the screening goes on after them (0).
    int32_t iJumpTo(int32_t iKey);
    // The typed-code box from its first digit: the cursor goes to the row of the stock typed.
    void vTypedCode(int32_t iFirst);

    N_GUI::N_Controls::C_GridView& rGrid() { return m_oGrid; }
    C_FinSelf_Data& rData() { return m_oData; }

    N_GUI::C_Application m_oApp;
    N_GUI::N_Controls::C_GridView m_oGrid;
    C_FinSelf_Data m_oData;
    C_SHUTTLE* m_pNav;
    int32_t m_iTitleFont = 16;
    int32_t m_iGridFontSize = 24;
    std::string m_sStatus;
    N_GUI::N_Controls::C_Lable m_tTitle, m_tStatus, m_tNotice;
    N_Frame::T_LogoBox m_tLogo;
    bool m_bAttached = false;

private:
    void vLayoutLabels();
    void vSetNavigatorList();
    static void vOnColumnSelected(void* p, N_GUI::T_GuiEvent* pEvent);
};

// The screen entry: menus, then the screen; the next screen code.
int32_t iFinSelfScreenMain(C_SHUTTLE& rNav);
// Registers "iFinSelfScreenMain" (the fundamentals entry calls it by name).
void vRegisterFinSelfScreen();

}  // namespace N_TableFinSelf
