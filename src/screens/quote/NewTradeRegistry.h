#pragma once
// The newly-traded-stock store: every trade the legacy tables record is
// tested against the user's conditions (a trade volume, a rise, a stock
// universe); each screen that shows a big-trade list keeps a ring of the
// last 80 accepted trades, and the newest accepted trade goes out as an
// 88-byte message on "NewTradeToQuote". The conditions live in
// SYSTEM\NEWTRADE.CFG, the first screen's ring in SYSTEM\NEWTRADE.DAT.
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#pragma pack(push, 1)
// A trade as the rings, the file and the channel give it.
struct T_NewTradeRecord {
    int16_t nKind = 0;     // the key's kind word; 4 for a dynamic key
    uint16_t wCode = 0;
    uint8_t abData[76] = {};  // the legacy current record at the trade
    uint32_t dwTime = 0;

    int32_t iAt(int iRecordOffset) const;  // a 32-bit field by its offset in the record
    int16_t nAt(int iRecordOffset) const;
    void vSetAt(int iRecordOffset, int32_t v);
    void vSetAt16(int iRecordOffset, int16_t v);
    // Offsets in the record.
    enum : int { kReference = 8, kLimitUp = 12, kLimitDown = 16, kOpen = 20, kHigh = 24, kLow = 28, kBid = 32,
                 kAsk = 36, kPrice = 40, kTotal = 44, kVolume = 48, kInner = 52, kOuter = 56, kSide = 76,
                 kPending = 78 };
};
static_assert(sizeof(T_NewTradeRecord) == 84);

struct T_NewTradeMessage {
    T_NewTradeRecord tRecord;
    int32_t iUniverse = 0;
};
static_assert(sizeof(T_NewTradeMessage) == 88);
#pragma pack(pop)

struct T_NewTradeEntry {
    T_CommodityLocator tLocator;
    uint8_t abData[76] = {};
    uint32_t dwTime = 0;
};

// Which commodities a window's self-select or potential-stock list holds.
class I_NewTradeWindowLists {
public:
    virtual ~I_NewTradeWindowLists() = default;
    // The kind and code words of the list file's commodities in window i.
    virtual std::set<uint32_t> sListOf(int32_t iWindow, const std::string& sFile) = 0;
};

class C_NewTradeRegistry {
public:
    static constexpr int16_t kRingSize = 80;
    static constexpr const char* kConfigFile = "NEWTRADE.CFG";
    static constexpr const char* kTradesFile = "NEWTRADE.DAT";
    static constexpr const char* kChannel = "NewTradeToQuote";

    C_NewTradeRegistry();
    ~C_NewTradeRegistry();

    bool bInit(int32_t iScreens);
    bool bReadConfig();
    void vWriteConfig();
    bool bLoadTrades();
    void vSaveTrades();
    void vResetRings();
    // 1 when the trade was stored for a screen, 0 otherwise.
    int32_t iCheckNewTrade(const T_NewTradeRecord& r);
    void vRegisterScreen(int32_t iScreen, bool bOn);
    void vGetRecord(int32_t iSlot, int32_t iScreen, T_NewTradeRecord& out) const;
    // The sector members for universe 2.
    void vCollectSector();
    // The locator of a kind and code; not valid when the commodity is unknown.
    static T_CommodityLocator tLocate(int32_t iKind, uint16_t wCode);

    int16_t m_nUniverse = 0;
    int16_t m_nCondition = 0;
    int16_t m_nVolume = 1;
    int16_t m_nRise = 0;
    int32_t m_iSector = -1;
    std::vector<std::array<T_NewTradeEntry, kRingSize>> m_vRings;
    struct T_ScreenState {
        int16_t nHead = -1;
        uint8_t byShown = 0;
        uint8_t bySend = 0;
    };
    std::vector<T_ScreenState> m_vStates;
    int16_t m_nScreens = 0;
    int16_t m_nRingSize = kRingSize;
    std::atomic<bool> m_bChanged{false};
    N_System::N_Channel::C_Channel m_oOut;
    std::vector<int32_t> m_vSectorRows;
    I_NewTradeWindowLists* m_pLists = nullptr;  // null: the windows' list files
    // Each screen's list of universe 1 or 4, read once until a registration
    // or the settings change it.
    std::vector<std::set<uint32_t>> m_vLists;
    std::vector<uint8_t> m_vListRead;
    // Each shown screen's list file as last taken (modification time and
    // size), and the warrants whose push the screen holds from it.
    std::vector<std::pair<int64_t, int64_t>> m_vListStamps;
    std::vector<std::vector<T_StockInfoKeys>> m_vPushed;

    // A trade finds the screen's list file changed: the list is read again
    // and the push moves from the old list's warrants to the new one's.
    void vFollowWindowList(int32_t iScreen);
    std::pair<int64_t, int64_t> tListStamp(int32_t iScreen) const;
    // The warrants of the window's list marks, as their push was registered.
    void vTakePushedMarks(int32_t iScreen, bool bRegistered);
    void vMovePush(int32_t iScreen, bool bOn);

    const std::set<uint32_t>& rWindowList(int32_t iScreen);
    void vPushWindowLists(bool bRegister);
};

// The process-wide store: made at construction, ended at teardown.
bool bStartNewTrade(int32_t iScreens);
void vEndNewTrade();
C_NewTradeRegistry* pNewTradeRegistry();
// After a legacy update: the latest trade, when a new one came, is checked.
void vCheckNewlyTraded();
// What the screens' threads do with the store, each under the store's lock
// (the packet thread checks trades under it): a big-trade list registers
// its screen (the shown and send marks), reads the condition, clears the
// rings (market clearing) and runs the settings dialog.
void vRegisterNewTradeScreen(int32_t iScreen, bool bOn);
int32_t iNewTradeCondition();
void vResetNewTradeRings();
// The update counters' take of the changed flag (set by every accepted trade).
bool bTakeNewTradeChange();
void vRunNewTradeSettings();

// The settings dialog's state and keys, apart from its drawing: the
// conditions it edits, the item cursor, and what each key does to them.
struct T_NewTradeSettings {
    enum : int32_t { kVolumeItem = 0, kRiseItem = 1, kDoneItem = 7, kItems = 8 };
    static const char* const kItemTexts[kItems];
    int16_t nUniverse = 0, nCondition = 0, nVolume = 1, nRise = 0;
    int32_t iSector = -1;
    int32_t iCursor = 0;
    int32_t iLimitPercent = 700;   // the rise may go up to the daily limit (0.01 %)
    bool bReset = false;           // the rings are cleared on closing

    // The universe item of a universe and back (items 2-6 give 0, 3, 1, 2, 4).
    static int32_t iItemOfUniverse(int32_t iUniverse);
    static int32_t iUniverseOfItem(int32_t iItem);
    bool bConditionChosen(int32_t iItem) const;
    // SPACE on the cursor item; false when the dialog closes. The sector
    // chooser answers for "權  值  股  票" (a negative sector: none chosen).
    bool bToggle(int32_t (*pfnChooseSector)());
    // A typed volume or rise (0.01 %); false (the beep) when out of range.
    bool bSetVolume(int32_t iValue);
    bool bSetRise(int32_t iValue);
};
// The store's conditions into the dialog's state (false without a store),
// and back: the sector members are collected again for universe 2, the
// rings cleared when the dialog was closed by ENTER.
bool bTakeNewTradeSettings(T_NewTradeSettings& s);
void vGiveNewTradeSettings(const T_NewTradeSettings& s);
// Universes 1 and 4: the push of the registered screens' lists off while
// the dialog runs, on again after it.
void vPushNewTradeLists(bool bRegister);
