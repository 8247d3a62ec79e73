#pragma once
// Screen 155 ("相關權證"): the warrants of a stock as a live quote grid, one
// row per warrant key that the stock information panel stored in the
// window's SETTING.DAT table "相關權證資料"; sortable by a column, re-sorted
// every 9.9 s, linked to other windows, ENTER into the warrant's tick screen.
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenFrame.h"
#include "gui/Application.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "screens/derivatives/SUBSQuoData.h"

#include <cstdint>
#include <string>
#include <vector>

class C_DataSet;
class C_SHUTTLE;

namespace N_SUBSQuo {

constexpr const char* kFormatTable = "相關權證格式(505)(新增漲幅)";
constexpr const char* kKeyTable = "相關權證資料";
constexpr const char* kSharedTable = "共用設定(505)";
constexpr const char* kOldSharedTable = "共用設定";
constexpr const char* kSettingsVersion = "V1.2";

// A due test on the millisecond tick: reached at or past the due time, or
// when the counter wrapped below 0x10000000 while the due time lies above
// 0xEFFFFFFF.
bool bTickDue(uint32_t dwNow, uint32_t dwDue);
// The lower-status mode of a "Lower_Status" text and back.
int32_t iLowerMode(const std::string& s);
const char* pszLowerName(int32_t iMode);
// A key-list row: bytes 0-1 the code word, 2-3 the kind word, the rest 0.
T_StockInfoKeys tKeyOfRow(uint16_t wType, uint16_t wUno);

class C_SUBSQuoScreen : public N_GUI::C_Application {
public:
    static constexpr uint32_t kResortMs = 9900;
    static constexpr uint32_t kFirstListCheckMs = 550;
    static constexpr uint32_t kListCheckMs = 550000;

    C_SUBSQuoScreen();
    ~C_SUBSQuoScreen() override;

    bool bInit(C_SHUTTLE* pNavigator);
    int32_t iRun();
    // One pass of the loop's timers and channels after an event; the
    // screen's code when it ends, else 0.
    int32_t iOnTimers();
    int32_t iOnKey(int32_t iCode);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnListKey(int32_t iCode);
    int32_t iOnScreenKey(int32_t iCode);
    int32_t iOnQuoteTypeKey(int32_t iCode);
    int32_t iOnServiceKey(int32_t iCode);
    int32_t iOnMouse(int32_t iCode, int32_t x, int32_t y);

    void vReadSettings();
    void vSaveSettings();
    void vSetDefaultColumns();
    void vRedraw();
    void vShowCode();
    void vSortRows();
    void vListToNavigator();
    void vSendLinkage();
    void vSetSortColumn(const std::string& sName);
    // The grid cells as text into a file (TWQUOTE_CELL_DUMP), once a second.
    void vDumpCells(const std::string& sPath);

    C_SUBSQuoData& rData() { return m_oData; }
    N_GUI::N_Controls::C_GridView& rGrid() { return m_oGrid; }
    const N_Frame::C_ScreenFrame& rFrame() const { return m_oFrame; }
    const std::vector<T_StockInfoKeys>& vKeys() const { return m_vKeys; }
    // The cursor row, null when none.
    T_SUBSQuoRow* pCursorRow();

    int32_t m_iLowerMode = 5;
    std::string m_sSortColumn = "名稱";
    int32_t m_iLastClickRow = -1;
    uint32_t m_dwResortDue = 0, m_dwResortLast = 0;
    uint32_t m_dwListCheckDue = 0;

private:
    static void vOnHeader(void* pData, N_GUI::T_GuiEvent* pEvent);
    static void vOnDataCell(void* pData, N_GUI::T_GuiEvent* pEvent);
    // The grid cursor's row becomes the navigator's current stock.
    void vMakeCurrent();
    void vSetQuoType(int32_t iType);
    int32_t iLeaveOnReload();
    // Tells the rows whether 成交 comes before 漲跌 and 漲幅.
    void vNoteColumnOrder();

    N_GUI::N_Controls::C_GridView m_oGrid;
    N_GUI::N_Controls::C_Lable m_oCodeLabel;
    N_Frame::C_ScreenFrame m_oFrame;
    C_SUBSQuoData m_oData;
    C_SHUTTLE* m_pNavigator = nullptr;
    std::vector<T_StockInfoKeys> m_vKeys;
    int32_t m_iWidth = 0, m_iLowerLine = 0;
    int32_t m_iFontSize = 16;
    uint32_t m_dwCellDump = 0;
    bool m_bRegistered = false;
    N_System::N_Channel::C_Channel m_oReload;
};

// The names of the ten user lists in the window's MutiUser.txt (made empty
// when missing): leading blanks and tabs skipped, at most 40 bytes each;
// empty when the file holds nothing.
std::vector<std::string> vReadMultiUserNames();
// The full menu (F1) or the short one (the right button).
std::string sBuildMenuText(bool bFull);

// Builds the screen, runs it and returns the next screen code.
int32_t iRelatedWarrantsScreen(C_SHUTTLE* pNavigator);
// Registers it under the dispatcher's entry name "iRelatedWarrants".
void vRegisterRelatedWarrantsScreen();

}  // namespace N_SUBSQuo
