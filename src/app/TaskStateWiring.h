#pragma once
// The screens' task state in the program: the per-screen loop's
// "vRestoreScreenTask" puts each screen back where it was, and task-file
// blocks are not written while a layout switch of all screens is under way.
#include "frame/TaskState.h"

struct T_Shuttle;

// Until each screen thread owns a stock navigator, the task state is
// restored into the loop's shuttle (the screen to reopen and the list type)
// and a record of the screen for the rest.
class C_ShuttleTaskNavigator : public N_Frame::I_TaskNavigator {
public:
    struct T_Record {
        int iKindHandle = 0;
        std::string sKindCode;
        // The list type the screen's navigator had at the last save; 0: the
        // loop's (until a screen ran).
        int iListType = 0;
        T_CommodityLocator tStock;
        int32_t iIdNumber = 0;
        std::string sIdText;
        bool bShowWeight = false;
        int iWeightPos = 0;
    };

    C_ShuttleTaskNavigator(T_Shuttle& rNav, T_Record& rRecord) : m_rNav(rNav), m_rRecord(rRecord) {}

    int iScreenCode() const override;
    void vSetScreenCode(int iCode) override;
    int iActiveListType() const override;
    int iActiveKindHandle() const override { return m_rRecord.iKindHandle; }
    void vSetActiveKindHandle(int iHandle) override { m_rRecord.iKindHandle = iHandle; }
    std::string sActiveKindCode() const override { return m_rRecord.sKindCode; }
    void vSetActiveKindCode(const std::string& sCode) override { m_rRecord.sKindCode = sCode; }
    int iSetListType(int iType) override;
    void vPositionActiveListAt(const T_CommodityLocator& tLocator) override { m_rRecord.tStock = tLocator; }
    int iSetCurStockKey(const T_CommodityLocator& tLocator) override;
    T_CommodityLocator tCurrentStock() const override { return m_rRecord.tStock; }
    void GetCurId(int32_t& iNumber, std::string& sText) const override;
    void vSetCurId(int32_t iNumber, const std::string& sText) override;
    bool bShowWeight() const override { return m_rRecord.bShowWeight; }
    void vSetShowWeight(bool bOn) override { m_rRecord.bShowWeight = bOn; }
    int iWeightPos() const override { return m_rRecord.iWeightPos; }
    void vSetWeightPos(int iPos) override { m_rRecord.iWeightPos = iPos; }

private:
    T_Shuttle& m_rNav;
    T_Record& m_rRecord;
};

// The task state's view of the name tables (XNAME), the commodity objects
// and the screen layer's second font.
class C_ProgramTaskLookups : public N_Frame::I_TaskLookups {
public:
    bool bNameTablesLoaded() override;
    uint16_t wFirstStockCode() override;
    bool bKindCodeResolves(const std::string& sCode) override;
    bool bLocatorHasMarket(const T_CommodityLocator& tLocator) override;
    std::string sCommodityKeyText(const T_StockInfoKeys& tKey) override;
    bool bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tKey) override;
    int iSecondFontSize() override;
    void vSetSecondFontSize(int iSize) override;
};

// The record of a screen, kept for the program's life.
C_ShuttleTaskNavigator::T_Record& rScreenTaskRecord(int iScreen);
// The screens move the calling thread's own navigator, not the record: the
// save takes its active list's type and kind code, its current commodity and
// its current identifier into the record first, so the window reopens on the
// list, commodity and symbol it was left on. A thread whose navigator has no
// lists yet keeps the record's.
void vTakeScreenNavigatorState(C_ShuttleTaskNavigator::T_Record& rRecord);
// The restore's record into the calling thread's navigator: the kind code
// before the list type (a sector list reloads by it), then the commodity and
// the current identifier.
void vGiveScreenNavigatorState(const C_ShuttleTaskNavigator::T_Record& rRecord, int iListType);

// Registers "vRestoreScreenTask", "vRememberScreen", "vSaveFrom",
// "vRestoreScreenFontSettings" and "vResetBrowserTaskState" (the page
// windows reopened on a layout reload) for the per-screen loop, and installs the
// task state's lookups of the name tables, the commodities and the fonts.
void vRegisterTaskStateEntries();
// False while the layout-reload flag is up.
bool bTaskFileWritesAllowed();
void vInstallTaskFileWriteGate();
