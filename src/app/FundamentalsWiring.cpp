#include "app/FundamentalsWiring.h"

#include "foundation/BugOut.h"
#include "screens/fundamentals/FinSelfScreen.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ScreenEntries.h"

void vRegisterFundamentalsWiring() {
    // Screen 272, the financial screening ranking (G of the fundamentals menu).
    N_TableFinSelf::vRegisterFinSelfScreen();
    // The window's quote settings record: its first block shows the kind
    // (41/42 the recommended stocks, 43 the financial-expert list).
    vRegisterEntry("vSetQuoteScreenKind", [](T_EntryCall& c) {
        if (c.iArg1 <= 0 || c.iArg1 > 255) return 0;
        C_ReadWrite_SCREEN r;
        r.vReset();
        r.m_nVersion = 1;
        r.bReadSetting();
        r.blocks[0].user_type = static_cast<uint8_t>(c.iArg1);
        if (!r.bSaveSetting()) {
            iBugOut(0, "[報價畫面] 報價種類%d 寫入失敗", c.iArg1);
            return 0;
        }
        return 1;
    });
}
