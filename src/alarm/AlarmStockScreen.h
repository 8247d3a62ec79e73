#pragma once
// "警  示  股  設  定": the full-screen text-mode grid of the first-generation
// alarm stocks, 200 commodities of two rows each (upper limits, lower limits)
// over fourteen threshold columns, split into column pages on a narrow
// screen. One visit loads the table, edits it and, whatever key ends it,
// packs and saves it (1G_ALARM.DAT and the basic group of ALARM.SET).
#include "alarm/AlarmStockStore.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_OldAlarmUserInterface {

// A commodity of the grid as the name tables and kernels describe it.
struct T_AlarmGridCommodity {
    std::string sName;
    std::string sCode;
    int32_t iDecimals = 2;
    int32_t iOldKind = -1;
    bool bSectorIndex = false;  // a weighted sector index: only 成交 can be set
    bool bFutures = false;      // no 現量 column
};

// What the grid asks of the rest of the program; tests give fakes.
class I_AlarmStockScreenServices {
public:
    virtual ~I_AlarmStockScreenServices() = default;
    // False when the key does not resolve (the slot's commodity is gone).
    virtual bool bDescribe(const T_StockInfoKeys& k, T_AlarmGridCommodity& r) = 0;
    // The stock chooser (ENTER) and the code key-in box (a typed first key).
    virtual bool bChooseStock(T_StockInfoKeys& rOut) = 0;
    virtual bool bKeyInStockCode(int32_t iFirstKey, T_StockInfoKeys& rOut) = 0;
    virtual bool bAskYesNo(const std::string& sText) = 0;
    // The one-row entry fields; -1 on ESC.
    virtual int32_t iKeyInNumber(int32_t y, int32_t x, int32_t iWidth, int32_t iFirstKey, int32_t iDecimals) = 0;
    virtual int32_t iKeyInInteger(int32_t x, int32_t y, int32_t iWidth, int32_t iFirstKey) = 0;
    // The popup menu shown once at (x, y): the chosen item's Return text,
    // "" when cancelled, "重新顯示選單" when it is to be shown again.
    virtual std::string sRunMenu(const std::string& sMenu, int32_t x, int32_t y) = 0;
    // The next key of the screen (blocking).
    virtual int32_t iReadKey() = 0;
    // The store's load and save.
    virtual std::unique_ptr<N_Alarm::T_AlarmManagerSession> pOpenSession() = 0;
    virtual I_AlarmStockCommodities& rCommodities() = 0;
    virtual bool bSaveSettings(N_Alarm::T_AlarmManagerSession& r) = 0;
    virtual std::string sStoreFile() = 0;
    // A message over the grid (the program's box waits 2 s or a key).
    virtual void vTellUser(const std::string& sText) = 0;
    // The screen the grid runs on (0 is the first).
    virtual int32_t iScreenIndex() = 0;
};
// The program's: name tables, kernels, the real dialogs and key queue.
I_AlarmStockScreenServices& rProgramAlarmStockScreenServices();

class C_AlarmStockScreen {
public:
    static constexpr int32_t kRows = 20;       // rows of a page, two per slot
    static constexpr int32_t kSlotsPage = 10;
    static constexpr int32_t kColumns = 15;    // 0 the name, 1-14 thresholds
    static constexpr int32_t kFirstColumnHalf = 22;

    explicit C_AlarmStockScreen(I_AlarmStockScreenServices& rServices = rProgramAlarmStockScreenServices());
    ~C_AlarmStockScreen();
    C_AlarmStockScreen(const C_AlarmStockScreen&) = delete;
    C_AlarmStockScreen& operator=(const C_AlarmStockScreen&) = delete;

    // The whole visit: load, draw, the key loop, pack, save.
    void vRun();

    // The steps of the visit, for the tests.
    void vStart();
    // One key; true when the screen is to be left.
    bool bOnKey(int32_t iKey);
    void vFinish();

    // The "時間設定" dialog; also sets the continuous mode. The seconds.
    int32_t iTimeSettingDialog(int32_t iSeconds);
    int32_t iColumnX(int32_t iColumn) const;
    // 0, 1 or 2: the column page of a column (the name column is on the first).
    int32_t iColumnPage(int32_t iColumn) const;
    void vDrawFrame();
    void vDrawColumnTitles(int32_t iColumn);
    void vDrawPage();
    void vDrawRow(int32_t iRow, int32_t iColumn, bool bHighlight);
    std::string sMakeAlarmStockMenuText() const;
    // The right-click menu, shown again while it asks for that: the chosen
    // item's Return text, "" when none was chosen.
    std::string sRunAlarmStockMenu(int32_t x, int32_t y);

    int32_t iSlot() const { return m_iPage + m_iRow / 2; }
    bool bUpperRow() const { return m_iRow % 2 == 0; }

    C_AlarmStockTable m_tTable;
    uint8_t m_byFirstPageEnd = 14;
    uint8_t m_bySecondPageEnd = 14;
    bool m_bAdvanced = false;
    int32_t m_iPage = 0;    // first slot shown, a multiple of 10
    int32_t m_iRow = 0;     // 0-19
    int32_t m_iColumn = 0;  // 0-14
    int32_t m_iShownColumnPage = 0;

private:
    void vSetCursor(int32_t iRow, int32_t iColumn);
    void vStepColumn(int32_t iDirection);
    void vChooseCommodity(int32_t iFirstKey);
    void vEnterValue(int32_t iFirstKey);
    void vDelete();
    void vFindUnresolved(bool bFromEnd);
    void vDrawSwitch();
    void vDrawPageNumber();
    void vDrawTimeDialog(int32_t iFocus, const std::string& sSeconds, bool bContinuous);
    int32_t iRowY(int32_t iRow) const;

    I_AlarmStockScreenServices& m_rServices;
    int32_t m_iFont = 16;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    bool m_bOnFirstScreen = false;
    bool m_bFinished = false;
};

}  // namespace N_OldAlarmUserInterface
