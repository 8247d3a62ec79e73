#pragma once
// The order-status quote blocks: the listed and OTC stocks that meet one
// condition of the update hub now, "買  盤", "賣  盤", "漲  停" or "跌  停".
// The block keeps a mailbox with the hub; on each change notice it asks for
// the condition's members and shows them. Screen 144 shows them for the
// quote types 37-40 and as the two blocks of C_K and C_L.
#include "foundation/Channel.h"
#include "screens/quote/QuoteTSEOTC.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace N_Quote {

// The hub's order-status conditions as the blocks use them (board 2 stands
// for the listed and the OTC board); by default the process-wide hub, tests
// put in their own.
class I_QuoteConditionHub {
public:
    virtual ~I_QuoteConditionHub() = default;
    virtual bool bRegister(N_System::N_Channel::C_Channel& rMailbox, int32_t iBoard, int32_t iCondition) = 0;
    virtual void vUnregister(N_System::N_Channel::C_Channel& rMailbox, int32_t iBoard, int32_t iCondition) = 0;
    // The condition's members now.
    virtual bool bGetMembers(int32_t iBoard, int32_t iCondition, std::vector<T_StockInfoKeys>& vOut) = 0;
};
void vSetQuoteConditionHub(I_QuoteConditionHub* p);   // null: the hub

class C_Quote_Status : public C_Quote_TSEOTC {
public:
    // Mode 3 漲停, 4 跌停, 5 買盤, 6 賣盤.
    explicit C_Quote_Status(int32_t iMode);
    ~C_Quote_Status() override;

    void vSetupGrid() override;
    void vInitialQuoteData() override;
    void vToggleAutoSort() override {}
    void vAutoSortMenu() override {}
    void vSetAutoSortTime() override {}
    int32_t iToggleBlockCount(int32_t iKey) override;
    int32_t iToggleQuoteTabs() override { return 0; }
    void vNextQuoteTab() override {}
    // Drains the mailbox; true when the set changed (emptied or asked again).
    bool bCheckBKChannel();
    // The 333 ms step: the base's, then a reload when the set changed.
    void vStatusStep();

    // The quote type of a mode (37-40), 1 for another; the mode of a type, 0 for another.
    static int32_t iQuoteTypeOfMode(int32_t iMode);
    static int32_t iModeOfQuoteType(int32_t iType);

    int32_t m_iMode;
    int32_t m_iCondition = 1;
    // The members ordered by key.
    std::map<std::string, T_StockInfoKeys> m_mSet;
    N_System::N_Channel::C_Channel m_oMailbox;
    bool m_bRegistered = false;

private:
    static void vOnStatusTimer(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
};

}  // namespace N_Quote
