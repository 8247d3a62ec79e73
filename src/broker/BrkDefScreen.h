#pragma once
// The user broker group editor (the broker menu's E): the current group's
// brokers, the ten groups and all head-office brokers in three lists; the
// groups are kept in memory and saved to BRKDEF.DAT only when the user
// confirms on leaving.
#include "broker/BrokerGroups.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// The editing rules, apart from the screen.
class C_BrkGroupEdit {
public:
    static constexpr int kLastCursor = 39;

    explicit C_BrkGroupEdit(const T_BrokerGroups& aGroups = T_BrokerGroups{});
    // Stores the current list and shows group i (0-9).
    void vShowGroup(int iGroup);
    // The current list back into the groups (before a save).
    void vStore();
    // Adds a broker at the cursor; a broker already in the list moves there
    // only when fnAsk("取代現有券商?") says yes. False when nothing changed.
    bool bAdd(int32_t lCode, const std::function<bool(const std::string&)>& fnAsk);
    void vDelete();      // the entry under the cursor
    void vBackspace();   // the entry before the cursor
    void vMoveCursor(int iTo);
    void vToggleInsert() { m_bInsert = !m_bInsert; }
    const char* pszModeLabel() const { return m_bInsert ? " INS " : " OVR "; }

    T_BrokerGroups m_aGroups;
    int m_iGroup = 0;
    std::vector<int32_t> m_vCurrent;
    int m_iCursor = 0;
    bool m_bInsert = false;
};

namespace N_BRKDEF {

// The popup menu text, byte for byte.
std::string sBrkDefMenuText();
// Runs the editor; the next screen code (101, or 212-215).
int iBrkDefMain();

}  // namespace N_BRKDEF
