#pragma once
// Small fixed menus through which screens ask for one choice: a market, a
// table, a list or a function. Text menus are shown centred by the
// text-mode menu engine; popup menus are menu texts shown in the old menu
// style. Each turns the choice into the value its callers expect.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace N_Frame {

// The text-mode menu engine: a centred list menu without multiple choice
// or renaming; the chosen index, -1 for cancel, 0xFFB0 for a left press
// outside the box (shown again with the same geometry by the next call).
class I_TextMenuEngine {
public:
    virtual ~I_TextMenuEngine() = default;
    virtual int iShowListMenu(std::vector<std::string>& vItems, std::vector<int32_t>& vHotKeys,
                              int16_t& iChangeCounter, int iFirstItem) = 0;
};

// The popup-menu request in the old menu style: the key code of the chosen
// row's Return text; false when nothing was chosen.
class I_PopMenuRunner {
public:
    virtual ~I_PopMenuRunner() = default;
    virtual bool bRunPopMenu(const std::string& sMenuText, const std::string& sStyle, int iPlacement, int iWidth,
                             int& iKeyCode) = 0;
};

// Null restores the program's menu engine and popup menus (tests install
// scripted ones).
void vSetTextMenuEngine(I_TextMenuEngine* p);
void vSetPopMenuRunner(I_PopMenuRunner* p);

constexpr int kClickOutside = 0xFFB0;
constexpr int kShiftF3 = 402;
constexpr int kShiftF6 = 405;

int iMenuBasicAnalysis();
int iMenuRankingScope();
int iMenuUserListTen();
int iMenuPotentialListTen();
int iMenuFuturesOrOptions();
int iMenuInstitutionalTables();
int iMenuChipRankings();
int iMenuPerformance();
int iMenuListedOtcBoth();
int iMenuListedOtc();
int iMenuListedOtcDepository();
int iMenuListedOtcKind();
int iMenuListedOtcWarrant();
int iMenuBrokerFunctions();
// A text menu of (text, hot key) rows: the hot key chosen; 27 when
// cancelled, on the row of Q or when the program closes.
int iMenuKeyedTexts(const std::vector<std::pair<const char*, int>>& vRows);
// The backup menu of the system utilities: the item 0-5 (backup and
// restore of the user lists, the user sectors and the notes), 27 to leave.
int iMenuBackupRestore();
int iMenuTaiwanHongKong();
// The ten potential-stock lists "[1] 潛力股1" ... "[0] 潛力股10" with the hot
// keys 1-9 and 0: the chosen list 0-9, negative when cancelled.
int iChoosePotentialList();
// Works on the caller's setting (0 with warrants and funds, 1 without);
// true when the choice changed it.
bool iMenuMarketWithFunds(int32_t& iSetting);
int iMenuScreening();
// Opens the chosen page and shows the menu again until it is left; -1.
int iMenuOnlineLinks();

// Runs a menu text in the old menu style, centred: true with the chosen
// row's key code, false when nothing was chosen.
bool bRunOldStylePopMenu(const std::string& sText, int& iKeyCode);

int iPopMenuListedOtcEmerging();
int iPopMenuListedOtc();
int iPopMenuExportMarkets(bool bFlag);
int iPopMenuListedOtcWarrantFutures();

}  // namespace N_Frame
