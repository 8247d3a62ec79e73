#pragma once
// The spread quote list (screen 476): every spread of the spread kernel in
// one grid (名稱, bid, ask, trade, volumes, high, low, open), sortable by a
// column, its settings in the window's SETTING.DAT tables "價差" and
// "共用設定", and its keys, menus and linkage. ENTER opens the spread tick
// chart (477) of the cursor row.
#include "foundation/DataSet.h"
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenFrame.h"
#include "gui/GridView.h"
#include "gui/GuiEvent.h"
#include "screens/quote/ReadWriteScreen.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;

namespace N_SpreadQuote {

class C_SpreadData;

// Runs a menu text at a placement (1 at the mouse, 2 the default place)
// and gives the chosen item's key code, 0 when cancelled. Tests set one.
using PFN_RunSpreadMenu = int32_t (*)(const std::string& sText, int iPlacement);
void vSetSpreadMenuRunner(PFN_RunSpreadMenu pfn);

class C_SpreadQuoteScreen : public N_GUI::N_Controls::C_GridView {
public:
    static constexpr const char* kDefaultColumns = "買進 賣出 成交 現量 總量 最高 最低 開盤";

    C_SpreadQuoteScreen();
    ~C_SpreadQuoteScreen() override;

    bool bInit(C_SHUTTLE* pNavigator);
    bool bLoadSetting();
    bool bSaveSetting();
    int32_t iRun();

    void vSetupColumns();
    void vAddColumn(const std::string& sName);
    void vOnColumnEvent(const N_GUI::N_Controls::T_GridColumn* pColumn);
    void vSortRows(C_SpreadData& rData, const std::string& sField);
    void vCopyOrderToShuttle();
    void vSaveQuoteRecord(int32_t iQuoteType);
    int32_t iCheckSpreadList();
    void vDrawBackground();
    void vRelayout();

    // The commands (SpreadQuoteCommands.cpp).
    int32_t iOnKey(const N_GUI::T_GuiEvent& ev);
    int32_t iOnMouse(const N_GUI::T_GuiEvent& ev);
    void sBuildMenu(std::string& sText, bool bFull) const;
    void vBroadcastLink();
    void vDebugResetColumns();

    // The cursor row's display index (0 without an engine) and its key.
    int32_t iCursorRow() const;
    bool bCursorKey(T_StockInfoKeys& tKey) const;
    static const char* pszLowerText(int32_t iMode);
    static int32_t iLowerMode(const std::string& sText);

    std::unique_ptr<C_SpreadData> m_pData;
    N_Frame::C_ScreenFrame m_oFrame;
    C_SHUTTLE* m_pNavigator = nullptr;
    int32_t m_iGridBottom = 0;
    int32_t m_iFontSize = 24;
    int32_t m_iHeaderEvent = 0;
    int32_t m_iLowerMode = 5;
    std::string m_sSortKey;
    std::vector<std::string> m_vColumnNames;
    C_DataSet m_oGridSettings;
    C_ReadWrite_SCREEN m_oRecord;

private:
    void vPlaceGrid();
    int32_t iRunMenu(bool bFull, int iPlacement);
    int32_t iTypedCode(int32_t iKey);
    int32_t iEnter();
};

// The entry of screen 476: the next screen code (102 when it cannot start).
int32_t iSpreadQuoteScreen(C_SHUTTLE* pNavigator);
// Registers the entry as the dispatcher's "iSpreadQuoteList".
void vRegisterSpreadQuoteScreen();

}  // namespace N_SpreadQuote
