#pragma once
// Where each screen was: the screen to reopen, the navigator's active list
// and current commodity, the show-weight setting and the quote font size.
// One entry per screen, kept in TASKMSET.Dat of the first window's folder.
#include <cstdint>
#include <mutex>
#include <string>

#include "foundation/StockInfoKeys.h"

class C_DataSet;

namespace N_Frame {

// What the task state reads and writes of a screen's stock navigator.
class I_TaskNavigator {
public:
    virtual ~I_TaskNavigator() = default;
    virtual int iScreenCode() const = 0;
    virtual void vSetScreenCode(int iCode) = 0;
    // The active list.
    virtual int iActiveListType() const = 0;
    virtual int iActiveKindHandle() const = 0;
    virtual void vSetActiveKindHandle(int iHandle) = 0;
    virtual std::string sActiveKindCode() const = 0;
    virtual void vSetActiveKindCode(const std::string& sCode) = 0;
    // Switches the list type and reloads the active list.
    virtual int iSetListType(int iType) = 0;
    // Moves the active list to the entry of an equal key (dynamic keys and
    // old kinds up to 7 with a known market only).
    virtual void vPositionActiveListAt(const T_CommodityLocator& tLocator) = 0;
    virtual int iSetCurStockKey(const T_CommodityLocator& tLocator) = 0;
    virtual T_CommodityLocator tCurrentStock() const = 0;
    virtual void GetCurId(int32_t& iNumber, std::string& sText) const = 0;
    // Sets the identifier and raises its changed flag.
    virtual void vSetCurId(int32_t iNumber, const std::string& sText) = 0;
    virtual bool bShowWeight() const = 0;
    virtual void vSetShowWeight(bool bOn) = 0;
    virtual int iWeightPos() const = 0;
    virtual void vSetWeightPos(int iPos) = 0;
};

// What the task state asks of the name tables, the commodity objects and
// the screen layer.
class I_TaskLookups {
public:
    virtual ~I_TaskLookups() = default;
    virtual bool bNameTablesLoaded() = 0;
    // The code word of stock "0001" of kind 0; 0 without name tables.
    virtual uint16_t wFirstStockCode() = 0;
    // A typed commodity code; false when not found or when the entry is an
    // old-style commodity without a market.
    virtual bool bKindCodeResolves(const std::string& sCode) = 0;
    virtual bool bLocatorHasMarket(const T_CommodityLocator& tLocator) = 0;
    // The commodity object's key text; empty when the key is no commodity.
    virtual std::string sCommodityKeyText(const T_StockInfoKeys& tKey) = 0;
    // The key of the commodity built from the text; false when not valid.
    virtual bool bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tKey) = 0;
    virtual int iSecondFontSize() = 0;
    virtual void vSetSecondFontSize(int iSize) = 0;
};
// Null restores the stand-in: no name tables, key texts in their plain
// form, the screen layer's second font. It traces once when first used.
void vSetTaskLookups(I_TaskLookups* p);
I_TaskLookups& rTaskLookups();
bool bTaskLookupsAttached();

struct T_TaskState {
    int32_t bValidatePending = 0;
    int16_t FuncStatus = 144;
    int16_t UserStockType = 1;
    int16_t KindHandle = 0;
    char StockKind[3] = {};
    int16_t Simple_StockType = 0;
    uint16_t Simple_Uno = 0;
    T_StockInfoKeys StockInfoKey;
    int32_t iDynamicKeyNumber = 0;
    std::string sDynamicKeyText;
    int32_t IsShowWeight = 0;
    int32_t WeightPos = 0;
    int16_t iQuoteFontSize = 0;

    void vSetDefaults();
    void vRememberScreen(const I_TaskNavigator& rNavigator);
    void vSaveFrom(const I_TaskNavigator& rNavigator);
    void vCheckScreen();
    void vValidate();
};

// 141-190, 282-290, 351-370, 421-440, 471-474, 476-479, 491-500.
bool bIsRestorableScreen(int iCode);
bool bIsQuoteFontSize(int iSize);

constexpr const char* kTaskFileName = "TASKMSET.Dat";
constexpr const char* kTaskStateTable = "螢幕狀態紀錄";
constexpr const char* kQuoteFontTable = "報價字型設定";

// One lock round every load-change-save of TASKMSET.Dat, whichever screen
// thread does it (the task state, the page windows, the layout scenarios).
std::recursive_mutex& rTaskFileLock();
bool bLoadTaskFile(C_DataSet& rSet);
bool bSaveTaskFile(const C_DataSet& rSet);

bool bInitTaskStates(bool bReload);
void vFreeTaskStates();
void vSaveTaskStates();
bool bLoadTaskStates();
bool bResetTaskStatesIfMissing();
void vRestoreTaskState(I_TaskNavigator& rNavigator);
void vRememberCurrentScreen(const I_TaskNavigator& rNavigator);
void vSaveCurrentTaskState(const I_TaskNavigator& rNavigator);
void vSaveQuoteFontSettings();
bool bSaveQuoteFontSettings();  // false: not saved (traced)
void vRememberQuoteFontSize();
// A screen's second font size kept as its unified font, and the task file saved.
bool bStoreQuoteFontSize(int iScreen, int iSize);
bool bApplyQuoteFontSize();

// The table, for the shell and tests: null when it does not exist.
T_TaskState* pTaskState(int iScreen);
int iTaskStateCount();

}  // namespace N_Frame
