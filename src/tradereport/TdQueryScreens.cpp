#include "tradereport/TdQueryScreens.h"

#include "shell/ScreenCodes.h"
#include "tradereport/TD_COMBO.h"
#include "tradereport/TD_DEAL.h"
#include "tradereport/TD_FUTURE.h"
#include "tradereport/TD_KEEP.h"
#include "tradereport/TD_LOAN.h"
#include "tradereport/TdMainScreen.h"

#include <memory>

namespace N_TradeReport {

namespace {

class C_TdProgramQueries : public I_TdQueryScreens {
public:
    std::unique_ptr<C_TD_DATA> pMakeQuery(int iCode, I_TdQueryHost* pHost) override {
        if (iCode == SCREEN_TRADE_REPORT) return std::make_unique<C_TD_DEAL>(pHost);
        if (iCode == SCREEN_TRADE_REPORT_CASH) return std::make_unique<C_TD_LOAN>(pHost);
        if (iCode == SCREEN_TRADE_REPORT_HOLDINGS) return std::make_unique<C_TD_KEEP>(pHost);
        if (iCode == SCREEN_TRADE_REPORT_ACCOUNTS_LAST) return std::make_unique<C_TD_COMBO>(pHost);
        if (iCode == SCREEN_TRADE_REPORT + 3) return std::make_unique<C_TD_FUTURE>(pHost);
        return nullptr;
    }
};

}  // namespace

void vAttachTdQueryScreens() {
    static C_TdProgramQueries s_tQueries;
    vSetTdQueryScreens(&s_tQueries);
}

}  // namespace N_TradeReport
