#pragma once
// Screen 471, the international-finance board: every commodity of the
// "國際金融" kernel as one row of a twelve-column list (name, code, bid,
// ask, last, volume, high, low, open, reference, change, open interest) on
// the older list framework, above the screen frame. C_J toggles between
// all commodities and the spot and near/far-month entries only (kept in
// the window's "Index_EV.DAT"); the cursor row and the frame layout live in
// the window's quote-screen record; other windows follow the cursor
// through the linkage channel.
#include "foundation/StockInfoKeys.h"
#include "frame/QuoScreen.h"
#include "frame/QuoTitle.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_ApKernel {
class C_ApKernel;
}

namespace N_Overview {

#pragma pack(push, 1)
// One column title as the board keeps it: 25 bytes.
struct T_IndexesTitleRecord {
    char szCaption[9];
    int32_t iWidth;
    int32_t iKind;   // 0 text, 1 decimal, 2 integer, 4 signed decimal
    int32_t iAlign;  // 0 left, 1 centred, 2 right
    int32_t iId;
};
#pragma pack(pop)
static_assert(sizeof(T_IndexesTitleRecord) == 25);

class C_IndexesTitle : public N_Frame::C_QuoTitle {
public:
    static constexpr int kTitleCount = 12;

    C_IndexesTitle();
    // The 300-byte table, QUOTITLE.INI of the task folder, section
    // "INDEXES", and the column group "UsingItem" names.
    void vInitTitles();
    // The table's bytes as the records lie in it.
    const std::array<uint8_t, kTitleCount * sizeof(T_IndexesTitleRecord)>& rTable() const { return m_abyTable; }

    int iInfoColumnId() override { return 1; }
    int iMarkedColumnId() override { return 0; }
    bool bFixedFirstColumn() override { return true; }
    int iColumnGap() override { return 8; }
    int iRowGap() override { return 3; }
    int iDefaultIds(int32_t* piIds, int iMax) override;

private:
    std::array<uint8_t, kTitleCount * sizeof(T_IndexesTitleRecord)> m_abyTable{};
    std::array<N_Frame::T_TitleItem, kTitleCount> m_aItems{};
};

// One row: a commodity's current-status handle (not owned) and the cells.
class C_IndexesInfo : public N_Frame::I_Stock_Info {
public:
    explicit C_IndexesInfo(N_ApKernel::C_CurStatus* pCur = nullptr) : m_pCur(pCur) {}

    int iColumnValue(int iId, std::string& sText, int32_t& lValue) override;
    bool bColumnChanged(int iId) override;
    int iColumnDecimals(int iId) override;
    void vResetChangeMarks() override { m_bPriceMark = 0; }

    N_ApKernel::C_CurStatus* pCurStatus() const { return m_pCur; }

private:
    // 0-11 the columns' fields, 12 "小數位數".
    int32_t iField(int iSlot);
    int iIndex(int iSlot);

    N_ApKernel::C_CurStatus* m_pCur;
    int32_t m_lReference = 0;
    uint8_t m_bPriceMark = 0;
    std::array<int, 13> m_aiIndex{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// The rows and the commodities behind them.
class C_IndexesData : public N_Frame::I_StockData {
public:
    struct T_Entry {
        std::unique_ptr<C_Commodity> pCommodity;
        std::unique_ptr<N_ApKernel::C_CurStatus> pCur;
    };

    void vColumnRequest(int) override {}
    int iRowCount() override { return static_cast<int>(m_vRows.size()); }
    N_Frame::I_Stock_Info* pRow(int i) override;
    bool bCaption(std::string& sCaption) override;
    int iPollChanged(int) override { return 0; }
    void vShownRange(int, int) override {}

    // The key's entry, made (commodity and handle) when it is not there yet.
    T_Entry& rGetCommodity(const T_StockInfoKeys& tKey);
    void vAppendRow(N_ApKernel::C_CurStatus* pCur) { m_vRows.emplace_back(pCur); }

private:
    std::vector<C_IndexesInfo> m_vRows;
    std::map<T_StockInfoKeys, T_Entry> m_mCommodities;
};

// The window's linkage group (-1 none, 0-9) in SETTING.DAT; nothing while
// a layout switch is pending.
void vSetLinkGroup(int iGroup);

// The frame mode of the board's layout byte: 15 → 5, bit 2 → 3, bit 1 → 1,
// else 4; and L's step 15 → 12 → 10 → 8 → 15.
int iIndexesFrameMode(uint8_t byLayout);
uint8_t byNextIndexesLayout(uint8_t byLayout);

// "Index_EV.DAT" of the task folder: the near/far flag as one data-set
// table. Reading leaves the flag as it is when the file is missing or bad.
void vReadIndexesNearFar(int32_t& iFlag);
// False when the file cannot be written or a layout switch is pending.
bool bWriteIndexesNearFar(int32_t iFlag);

// The kernel's keys (all, or with bNearFar only months 0x00, 0xFF, 0xFE).
std::vector<T_StockInfoKeys> vIndexesBoardKeys(bool bNearFar);

// The services of other subsystems the board's keys reach (fakes in tests).
class I_IndexesBoardServices {
public:
    virtual ~I_IndexesBoardServices() = default;
    // A popup menu, at its default place (bMouse false) or at (x, y): the
    // chosen item's key code, 0 for none.
    virtual int iRunMenu(const std::string& sText, bool bMouse, int x, int y) = 0;
    // The column-group dialog on the title over the list's rectangle.
    virtual bool bRunTitleDialog(C_IndexesTitle& rTitle, int x1, int y1, int x2, int y2, int iFont) = 0;
    virtual bool bRunFontDialog() = 0;
    // S_F1 (false) or S_F2 (true): the exchange's announcements.
    virtual void vShowAnnouncement(bool bEmergency) = 0;
    virtual void vOpenWebPage(const char* pszPage) = 0;
    virtual void vShowNews() = 0;
    // The market menu of A_H: 278 for the Taiwan market.
    virtual int iMarketMenu() = 0;
    // The typed-code entry started by a key: its result.
    virtual int iKeyInCommodity(int iKey, C_SHUTTLE& rNavigator) = 0;
    // F3: the user's stock list chosen for the window; its quote type.
    virtual int iSelectUserStockList(int iItem) = 0;
};
I_IndexesBoardServices& rIndexesBoardServices();
// Null restores the program's services.
void vSetIndexesBoardServices(I_IndexesBoardServices* p);

class C_IndexesScreen {
public:
    static constexpr int kOwnCode = SCREEN_INTL_FINANCE_BOARD;
    static constexpr uint32_t kFirstCheckMs = 990;
    static constexpr uint32_t kCheckMs = 9900;

    C_IndexesScreen(int iWidth, int iHeight);
    ~C_IndexesScreen();
    C_IndexesScreen(const C_IndexesScreen&) = delete;
    C_IndexesScreen& operator=(const C_IndexesScreen&) = delete;

    void vInit(C_SHUTTLE* pNavigator);
    int iRun();
    // One key (with the mouse position for mouse codes): a screen code, 0 to stay.
    int iOnKey(int iKey, int x = -1, int y = -1);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int iOnBoardKey(int iKey, int x, int y);
    int iOnScreenKey(int iKey);
    int iOnQuoteTypeKey(int iKey);
    int iOnServiceKey(int iKey);
    bool bReloadDue();
    void vDrawAll();
    void vSendLinkage();
    // The menus of F1 (full) and of the right button (compact).
    static std::string sMenuText(bool bFull);

    int iCursorRow() const { return m_iCursorRow; }
    int iKeyCount() const { return m_iKeyCount; }
    int32_t iNearFar() const { return m_iNearFar; }
    uint8_t byLayout() const { return m_tPacked.lower_flag; }
    const std::vector<T_StockInfoKeys>& vKeys() const { return m_vKeys; }
    C_IndexesData& rData() { return m_oData; }
    C_IndexesTitle& rTitle() { return m_oTitle; }
    N_Frame::C_QuoScreen& rList() { return m_oList; }
    N_Frame::C_ScreenFrame& rFrame() { return *m_pFrame; }
    C_ReadWrite_SCREEN& rRecord() { return m_oRecord; }

private:
    void vQuoteType(int iType);
    void vMakeCurrent();
    int iEnter(int iResult);
    int iTypedCode(int iKey);
    int iDoubleClick(int x, int y);
    void vSaveRecord();
    // The key text of the cursor row's commodity; empty without one.
    std::string sCursorKeyText();

    int m_iWidth, m_iHeight, m_iFont, m_iSecondFont;
    int m_iLeft = 2, m_iTop = 2, m_iRight = 0, m_iBottom = 0;
    int m_iCursorRow = 0;
    bool m_bChanged = false;
    int m_iKey = 0;
    int m_iKeyCount = 0;
    int32_t m_iReloadCounter = 0;
    std::vector<T_StockInfoKeys> m_vKeys;
    T_PackedScreen m_tPacked{};
    int32_t m_iNearFar = 0;
    C_IndexesTitle m_oTitle;
    C_IndexesData m_oData;
    N_Frame::C_QuoScreen m_oList;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    uint32_t m_dwLastCheck = 0, m_dwNextCheck = 0;
    C_ReadWrite_SCREEN m_oRecord;
    bool m_bRecordRead = false;
    C_SHUTTLE* m_pNavigator = nullptr;
};

// The entry of screen 471; an exception gives 144.
int32_t iIndexesBoard(C_SHUTTLE* pNavigator);
// Registers "iInternationalQuoteBoard" (code 471) with the screen dispatcher.
void vRegisterIndexesBoardScreen();

}  // namespace N_Overview
