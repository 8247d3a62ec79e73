/*
 * Registers itself as the quote screens' service object when constructed and unregisters when
 * destroyed, so a test keeps one alive for as long as the screens may call it. A request to add a
 * stock leaves a text in m_vAdded, in call order, and reports success. The other overrides ignore
 * their arguments and give fixed answers.
 */
#pragma once
// The quote screens' services for a test that adds stocks to self-select
// groups: every group asked for is recorded as "<code word>/<group>"; the
// other services answer nothing.
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBlockServices.h"

#include <string>
#include <vector>

namespace quotetest {

class C_GroupRecordingServices : public N_Quote::I_QuoteBlockServices {
public:
    C_GroupRecordingServices() { N_Quote::vSetQuoteBlockServices(this); }
    // Sets the registration to null instead of restoring an earlier object, so two of these must
    // not overlap in one test.
    ~C_GroupRecordingServices() override { N_Quote::vSetQuoteBlockServices(nullptr); }
    bool bAddToUserStockGroup(const T_StockInfoKeys& k, int32_t iGroup) override {
        // Code word 7 added to group 2 gives "7/2"; a repeated request gives a second entry.
        m_vAdded.push_back(std::to_string(k.wCode()) + "/" + std::to_string(iGroup));
        return true;
    }
    std::string sPopMenu(const std::string&, const char*, int32_t) override { return std::string(); }
    bool bAskAutoSortTime(N_Quote::C_Quote_Base&, int32_t&) override { return false; }
    bool bRunPageCycleDialog(int32_t&) override { return false; }
    void vShowMessage(const std::string&, float) override {}
    bool bInputText(std::string&) override { return false; }
    void vSetUserNote(int32_t, const T_StockInfoKeys&, const std::string&, int32_t) override {}
    // Answers 1, where the other int32_t overrides answer 0.
    int32_t iRunColumnDialog(N_Quote::C_Quote_Base&, bool) override { return 1; }
    int32_t iKeyInCommodity(int32_t, C_SHUTTLE&, int32_t&, const T_StockInfoKeys&) override { return 0; }
    bool bOpenPriceVolumeTable(C_SHUTTLE&) override { return false; }
    int32_t iRunStockNewsScreen(C_SHUTTLE&) override { return 0; }
    void vOpenBasicAnalysis(const std::string&) override {}
    bool bPickIndexOption(C_SHUTTLE&, T_CommodityLocator&) override { return false; }
    int32_t iShowStockGroups(C_SHUTTLE&, int32_t&, T_CommodityLocator&) override { return 0; }
    bool bHasOptionRow(const T_StockInfoKeys&) override { return false; }
    int32_t iSectorKindToCode(int32_t) override { return 0; }
    void vRaiseLayoutSwitch() override {}
    std::vector<std::string> m_vAdded;
};


}  // namespace quotetest
