#include "tradereport/TdQueryScreens.h"

#include "foundation/BugOut.h"
#include "shell/ScreenCodes.h"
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
        if (iCode == SCREEN_TRADE_REPORT + 1) return std::make_unique<C_TD_LOAN>(pHost);
        if (iCode == SCREEN_TRADE_REPORT + 2) return std::make_unique<C_TD_KEEP>(pHost);
        if (iCode == SCREEN_TRADE_REPORT + 3) return std::make_unique<C_TD_FUTURE>(pHost);
        return nullptr;
    }
};

}  // namespace

void vAttachTdQueryScreens() {
    static C_TdProgramQueries s_tQueries;
    vSetTdQueryScreens(&s_tQueries);
    iBugOut(0, "[TradeReports] not attached: the combined query screen 375: it shows its title and no rows");
}

}  // namespace N_TradeReport
