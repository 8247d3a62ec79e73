#pragma once
// What the tick screens share: the kernels' reload notices, the linkage
// group of the window and the broadcast of the shown commodity, and the
// lower-panel setting by name.
#include "frame/HelpMenus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_System::N_Channel {
class C_Channel;
}

// A reload-notice text a screen depends on and the screen code it then ends with.
struct T_ReloadAction {
    const char* pszText;
    int32_t iScreen;
};

// The text of a channel's front message, bounded by the message's length
// (a message without its NUL ends there).
std::string sChannelFrontText(N_System::N_Channel::C_Channel& c);

// One pending notice of "需要重新Reload的Kernel": the screen code of the
// first text it equals (single-byte letters compared without case), 0 when
// it equals none or none is pending. The notice is dropped either way; its
// text goes to pText.
int32_t iCheckReloadNotice(N_System::N_Channel::C_Channel& rListener, const std::vector<T_ReloadAction>& vActions,
                           std::string* pText = nullptr);

// The window's linkage group in SETTING.DAT (table 連動機制, row 連動):
// 0 without it, and for a value outside -1..9. Saving clamps the same way
// and writes nothing while the settings write lock is up.
bool bLoadLinkSettings(int32_t& iGroup);
bool bSaveLinkSettings(int32_t iGroup);

// The linkage listener of a tick screen that leaves to be built again on
// the stock a linkage message named: kept open for the screen that follows
// on the same thread, so that the messages sent while it is built (the
// other screen's cursor moving on) wait in its queue instead of finding no
// listener. Taking it hands it over (null when none is kept, or it was kept
// for another group, which closes it); keeping a second one closes the first.
void vKeepLinkListener(std::unique_ptr<N_System::N_Channel::C_Channel> pListener, int32_t iGroup);
std::unique_ptr<N_System::N_Channel::C_Channel> pTakeLinkListener(int32_t iGroup);

// "技術分析,<key text>" of the navigator's commodity on 連動機制#00 (only
// while IS_QuoControl is on): the link mark is cleared, the text kept as
// the group's last chart link text and traced.
void vBroadcastLinkedCommodity(C_SHUTTLE& rNavigator);

// F3: the quote main screen (144) on the self-select list of its settings.
int32_t iSelfSelectQuoteScreen();

// A linkage message split at commas, empty fields dropped.
std::vector<std::string> vSplitLinkFields(const std::string& s);

// The tick screens' menus are tables of help-menu rows. Shared among them:
// the submenu 游標移動 with its seven cursor keys, and the linkage item,
// 開啟連動視窗 (group -1) or 關閉連動視窗.
inline constexpr uint32_t kTickLinked = 1u << 30, kTickUnlinked = 1u << 31;
extern const N_Frame::T_HelpMenuRow kTickCursorKeys[6];  // the seven keys less the position row
extern const N_Frame::T_HelpMenuRow kTickCursorMenu[4];
extern const N_Frame::T_HelpMenuRow kTickLinkRows[2];
// The sub-menu 產品交流 as the index and option tick screens write it.
extern const N_Frame::T_HelpMenuRow kTickProductsTextMenu[5];
extern const N_Frame::T_HelpMenuRow kTickLinkKeyRows[2];  // the same rows hot-keyed by their Returns
// The <Menu> text of a tick screen from its rows: the menu the F1 key and
// the right button run, with the linkage item for the window's group; a
// row's uWhen is a bit of uConditions (below the two linkage bits).
std::string sTickScreenMenu(std::span<const N_Frame::T_HelpMenuRow> vRows, int32_t iLinkGroup, uint32_t uConditions = 0);

// The key of one loop pass (0 for none): the next event, a scripted key
// offered into an idle pass, the pointer kept for a mouse event, a window
// close request as KEY_CLOSING; character events and pointer moves give 0.
int32_t iNextTickScreenKey(int32_t& iMouseX, int32_t& iMouseY);

// The lower-panel setting: 0 LOWER_NONE .. 5 LOWER_ALL by name (any other
// text is LOWER_ALL), and the L key's cycle 5 → 3 → 1 → 4 → 5 (0 and 2 give 5).
enum : int32_t { LOWER_NONE = 0, LOWER_LOWER, LOWER_NEWS, LOWER_NEWS_TIME, LOWER_TIME, LOWER_ALL };
int32_t iLowerPanelByName(const std::string& sName);
const char* pszLowerPanelName(int32_t iValue);
int32_t iNextLowerPanel(int32_t iValue);
