#pragma once
// The two listeners of a tick screen's loop: the kernels' reload notices
// and the window's linkage group, the latter reopened when the group
// changes; the key event a loop pass hands to its panels; and the parts
// their menus share.
#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "gui/GuiEvent.h"
#include "screens/tick/TickScreenCommon.h"

#include <cstdint>
#include <string>
#include <vector>

class C_TickScreenChannels {
public:
    // Listens for reload notices at once, for linkage from vOpenLink on.
    C_TickScreenChannels();
    C_TickScreenChannels(const C_TickScreenChannels&) = delete;
    C_TickScreenChannels& operator=(const C_TickScreenChannels&) = delete;

    // Listens on "連動機制#NN" of the group (on none for a negative group).
    void vOpenLink(int32_t iGroup);
    // One pass's linkage: the listener reopened when the screen's group
    // moved, then the next message handed to follow (its screen code, or 0
    // to stay); 0 when none waits.
    template <class F>
    int32_t iFollowLink(int32_t iGroup, const char* pszWho, F&& follow) {
        if (iGroup != m_iGroup) vOpenLink(iGroup);
        std::string s;
        return bNextLinkMessage(pszWho, s) ? follow(s) : 0;
    }
    int32_t iGroup() const { return m_iGroup; }
    // One pending reload notice, as iCheckReloadNotice.
    int32_t iReloadCode(const std::vector<T_ReloadAction>& vActions, std::string* pText) {
        return iCheckReloadNotice(m_tReload, vActions, pText);
    }
    // The next linkage message while linkage is on (IS_QuoControl) and the
    // group listens, taken off the queue and traced as
    // "[連動機制#NN]<pszWho>接收[text]"; false when none waits.
    bool bNextLinkMessage(const char* pszWho, std::string& sText);
    // The linkage listener first, then the reload one.
    void vClose();

private:
    N_System::N_Channel::C_Channel m_tReload, m_tLink;
    int32_t m_iGroup = -1;
};

// A number field of a linkage message: one to nine digits.
bool bLinkDigits(const std::string& s);

// A "走勢畫面" linkage message's fields (code, then the commodity's text or
// its identifier and name) followed on the navigator: the screen code the
// message names, or 0 when it names none or the commodity shown already.
int32_t iFollowTrendLink(const std::vector<std::string>& v, C_SHUTTLE& rNavigator);

// A mouse event of the loop's key (the wheel counts as keys).
inline bool bTickScreenMouseKey(int32_t k) {
    return k >= 0xFFD0 && k <= 0xFFDF && k != MOUSE_WHEEL_UP && k != MOUSE_WHEEL_DOWN;
}

// The menus' rows (built by sTickScreenMenu): the submenu 游標移動, with
// 遊標位置顯示 first under kIndexTickCursorPosition; the full menu's end, 補傳即時資料
// and the linkage item closing 設定, then 重要資訊 and 產品交流.
inline constexpr uint32_t kIndexTickCursorPosition = 1u << 29;
extern const N_Frame::T_HelpMenuRow kIndexTickCursorMenu[4];
extern const N_Frame::T_HelpMenuRow kIndexTickFullMenuTail[9];

inline N_GUI::T_GuiEvent tTickScreenKeyEvent(int32_t k) {
    N_GUI::T_GuiEvent e;
    e.iKind = N_GUI::GUI_EVENT_KEY;
    e.iCode = k;
    return e;
}
