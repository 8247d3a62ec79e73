/*
 * Shows the stocks that currently meet one hub condition, refreshed by polling a mailbox. The
 * constructor maps the mode to a condition and registers the mailbox. vSetupGrid sets a 333 ms
 * timer whose handler runs vStatusStep: bCheckBKChannel drains the mailbox into m_mSet, and on a
 * change vInitialQuoteData turns the set into rows and the block is drawn. The hub itself is
 * reached through rHub(), which prefers a hub set by vSetQuoteConditionHub over the process-wide
 * one.
 */
#include "screens/quote/QuoteStatus.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "gui/GridViewEntity.h"
#include "kernel/BKMessages.h"
#include "kernel/DIRode.h"
#include "screens/quote/QuoteColumnSet.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenCodes.h"

#include <atomic>
#include <cstring>

namespace N_Quote {

namespace {

class C_HubConditions : public I_QuoteConditionHub {
public:
    bool bRegister(N_System::N_Channel::C_Channel& r, int32_t iBoard, int32_t iCondition) override {
        return C_DIRode::rInstance().bRegisterCurMailbox(r, iBoard, iCondition);
    }
    void vUnregister(N_System::N_Channel::C_Channel& r, int32_t iBoard, int32_t iCondition) override {
        C_DIRode::rInstance().vUnRegisterCurMailbox(r, iBoard, iCondition);
    }
    bool bGetMembers(int32_t iBoard, int32_t iCondition, std::vector<T_StockInfoKeys>& v) override {
        return C_DIRode::rInstance().bGetCurConditionKeys(iBoard, iCondition, v);
    }
};

C_HubConditions g_tHub;
std::atomic<I_QuoteConditionHub*> g_pHub{nullptr};

I_QuoteConditionHub& rHub() {
    I_QuoteConditionHub* p = g_pHub.load();
    return p ? *p : g_tHub;
}

constexpr int32_t kBoard = C_DIRode::kBothListedBoards;

struct T_ModeRow {
    int32_t iMode, iType;
    const char* pszTitle;
    int32_t iCondition;
};
// The condition does not follow the mode number: mode 3 is type 39 with condition 3, but mode 5 is
// type 37 with condition 1. Both lookups below search this table, so a new mode needs only a row
// here for them.
const T_ModeRow kModes[] = {{3, 39, "漲  停", 3}, {4, 40, "跌  停", 4}, {5, 37, "買  盤", 1}, {6, 38, "賣  盤", 2}};

const T_ModeRow* pMode(int32_t iMode) {
    for (const T_ModeRow& r : kModes)
        if (r.iMode == iMode) return &r;
    return nullptr;
}

// The explicit length keeps zero bytes inside the key, where a plain C-string copy would stop and
// let different keys fall together in m_mSet.
std::string sKeyBytes(const T_StockInfoKeys& k) { return std::string(reinterpret_cast<const char*>(k.abyKey), 11); }

// A header click neither sorts nor asks for the menu here.
void vIgnoreHeader(void*, N_GUI::T_GuiEvent*) {}

}  // namespace

// The pointer is not owned and is read again at each hub call, so a block registers and
// unregisters with the same hub only if it is not changed during the block's life.
void vSetQuoteConditionHub(I_QuoteConditionHub* p) { g_pHub = p; }

int32_t C_Quote_Status::iQuoteTypeOfMode(int32_t iMode) {
    const T_ModeRow* p = pMode(iMode);
    return p ? p->iType : 1;
}

int32_t C_Quote_Status::iModeOfQuoteType(int32_t iType) {
    for (const T_ModeRow& r : kModes)
        if (r.iType == iType) return r.iMode;
    return 0;
}

C_Quote_Status::C_Quote_Status(int32_t iMode) : m_iMode(iMode) {
    const T_ModeRow* p = pMode(iMode);
    // An unknown mode is only traced; the block still comes up with a general title and condition
    // 1, the same as mode 5.
    if (!p) iBugOut(0, "[C_Quote_Status]C_Quote_Status[%d]邏輯有誤[%d]", static_cast<int>(iMode), 33);
    m_sTitle = p ? p->pszTitle : "狀  態";
    m_iCondition = p ? p->iCondition : 1;
    // The C_Quote_TSEOTC constructor has already run and set grid flag 1, tabs on and tab 2, so
    // these three must be overridden here.
    m_bGridFlag = 0;
    m_bQuoteTabsEnabled = 0;
    m_iQuoteTab = -1;
    // A failed registration is traced by the hub: the block then stays empty.
    m_bRegistered = rHub().bRegister(m_oMailbox, kBoard, m_iCondition);
}

C_Quote_Status::~C_Quote_Status() {
    vSetTimer(vOnStatusTimer, 0);
    m_mSet.clear();
    if (m_bRegistered) rHub().vUnregister(m_oMailbox, kBoard, m_iCondition);
}

void C_Quote_Status::vSetupGrid() {
    C_Quote_Base::vSetupGrid();
    if (N_GUI::N_Controls::C_GridViewEntity* e = m_oGrid.m_pEntity.get()) e->vSetNotifyHandler(0, this, vIgnoreHeader);
    vSetTimer(vOnStatusTimer, 333);
}

// The cast is unchecked: this handler may only be set on a C_Quote_Status.
void C_Quote_Status::vOnStatusTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_Quote_Status*>(pControl)->vStatusStep();
}

void C_Quote_Status::vStatusStep() {
    if (!bCheckBKChannel()) return;
    vInitialQuoteData();
    vDraw();
}

// Reads m_mSet alone and does not ask the hub, so a call before the first change notice loads an
// empty list. The rows are handed over in key byte order.
void C_Quote_Status::vInitialQuoteData() {
    std::vector<T_StockInfoKeys> v;
    v.reserve(m_mSet.size());
    for (const auto& [s, k] : m_mSet) v.push_back(k);
    vLoadRows(*this, v);
}

// Drains the whole mailbox before acting, so several change notices cost one member query. Kind 3
// takes precedence over kind 1 and empties the set without a query.
bool C_Quote_Status::bCheckBKChannel() {
    bool bChanged = false, bCleared = false;
    while (m_oMailbox.bHasMessage()) {
        const unsigned char* p = nullptr;
        int n = 0;
        T_BKCurMessage m{0, 0};
        // The message is copied out before it is popped, because p may point into the entry being
        // removed. A short one is popped as well, or the loop would meet it again for ever.
        const bool bWhole = m_oMailbox.bFront(p, n) && p && n >= static_cast<int>(sizeof m);
        if (bWhole) std::memcpy(&m, p, sizeof m);
        m_oMailbox.vPopFront();
        if (!bWhole) {
            iBugOut(0, "[C_Quote_Status]bCheckBKChannel 訊息長度[%d]不足, 略過", n);
            continue;
        }
        if (m.iCondition != m_iCondition) {
            iBugOut(0, "[C_Quote_Status]DIRode似乎丟錯頻道me[%d]bk[%d]", static_cast<int>(m_iCondition),
                    static_cast<int>(m.iCondition));
            continue;
        }
        if (m.iKind == 1) bChanged = true;
        else if (m.iKind == 3) bCleared = true;
        else
            iBugOut(0, "[C_Quote_Status]bCheckBKChannel[%d,%d]邏輯錯誤[%d]", static_cast<int>(m_iCondition),
                    static_cast<int>(m.iCondition), 111);
    }
    if (bCleared) {
        m_mSet.clear();
        return true;
    }
    if (!bChanged) return false;
    // Emptied first so that stocks which left the condition disappear; a key the hub gives twice
    // ends up as one entry.
    m_mSet.clear();
    std::vector<T_StockInfoKeys> v;
    rHub().bGetMembers(kBoard, m_iCondition, v);
    for (const T_StockInfoKeys& k : v) m_mSet[sKeyBytes(k)] = k;
    return true;
}

int32_t C_Quote_Status::iToggleBlockCount(int32_t iKey) {
    if (!m_pRecord) return 0;
    C_ReadWrite_SCREEN& r = *m_pRecord;
    r.pos_flag = iKey == KEY_INS ? 0 : 1;
    // With two blocks the screen goes back to one: block 0 takes this block's type (mode 5 gives
    // 37) and becomes the active one. With one block a key is posted instead, 587 for modes 3 and
    // 4, 588 for 5 and 6, and 0 is returned.
    if (r.quo_no == 2) {
        r.quo_no = 1;
        r.blocks[0].user_type = static_cast<uint8_t>(iQuoteTypeOfMode(m_iMode));
        r.active = 0;
        return SCREEN_QUOTE_MAIN;
    }
    if (m_oGrid.m_pEntity) m_oGrid.m_pEntity->vSetAttribute("區塊數量", 1);
    if (m_iMode == 3 || m_iMode == 4) bPostKey(587, 0);
    else if (m_iMode == 5 || m_iMode == 6) bPostKey(588, 0);
    return 0;
}

}  // namespace N_Quote
