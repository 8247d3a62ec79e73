#include "download/UserTickBackFill.h"

#include "download/TeleSystem.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "feed/LtsSessionHolder.h"
#include "feed/TickReqManger.h"
#include "foundation/BugOut.h"
#include "kernel/ContractName.h"
#include "kernel/TickBackFillLink.h"
#include "lists/StockListFile.h"
#include "platform/Clock.h"
#include "shell/ExitCheck.h"

#include <cstdio>

namespace {

class C_ProgramUserTickEnv : public I_UserTickEnv {
public:
    bool bLoadUserList(int n, std::vector<T_StockInfoKeys>& vKeys) override {
        char sz[16];
        std::snprintf(sz, sizeof(sz), "USERST%d.DAT", n);
        C_StockListFile tFile;
        vKeys.clear();
        return tFile.bLoad(-1, sz) && tFile.bExpandKeys(vKeys);
    }
    bool bIsValid(const T_StockInfoKeys& tKey) override { return tLocator(tKey).bIsValid(); }
    bool bIsFuture(const T_StockInfoKeys& tKey) override { return tLocator(tKey).bIsFuture(); }
    void vQueueByKey(const uint8_t* pbyKey, bool bForced) override {
        rTickReqManger().vReqTickBackFillByKey(pbyKey, bForced);
    }
    bool bQueueContract(const T_StockInfoKeys& tKey, bool bPreviousDay) override {
        C_ContractName tContract;
        if (!tContract.bFind(tKey)) return false;
        vReqTickBackFill(tContract, true, bPreviousDay);
        return true;
    }
    int iQueued() override {
        int n = 0;
        C_TickReqManger& m = rTickReqManger();
        m.vWithLock([&] { n = static_cast<int>(m.vFirstList().size() + m.vSecondList().size()); });
        return n;
    }
    bool bExitRequested() override { return bCheckExitRequest(); }
    bool bSessionUp() override { return ::bIsTSConnected(); }
    int iPollKey() override {
        vFlushScreen();
        return ::iPollKey();
    }
    void vClearSecondMessage() override { vClearStatusBoxArea(); }

private:
    static T_CommodityLocator tLocator(const T_StockInfoKeys& tKey) {
        T_CommodityLocator t;
        t.vSetKey(tKey);
        return t;
    }
};

// The wait between polls and between two progress texts.
constexpr uint32_t kPollMs = 10;
constexpr uint32_t kProgressMs = 500;

}  // namespace

I_UserTickEnv& rProgramUserTickEnv() {
    static C_ProgramUserTickEnv s_tEnv;
    return s_tEnv;
}

T_StockInfoKeys tUserTickShortKey(const T_StockInfoKeys& tKey) {
    T_StockInfoKeys k;
    k.vSetCode(tKey.wCode());
    k.vSetKind(static_cast<uint16_t>(tKey.bIsDynamic() ? 4 : tKey.wKind()));
    return k;
}

bool bBackFillUserListTicks() { return bBackFillUserListTicks(rProgramUserTickEnv()); }

bool bBackFillUserListTicks(I_UserTickEnv& rEnv) {
    static const char kSpinner[4] = {'-', '/', '|', '\\'};
    int iSpin = 0;
    for (int n = 0; n < 10; ++n) {
        std::vector<T_StockInfoKeys> vKeys;
        // A list that cannot be loaded is skipped.
        if (rEnv.bLoadUserList(n, vKeys)) {
            for (const T_StockInfoKeys& k : vKeys) {
                const T_StockInfoKeys tShort = tUserTickShortKey(k);
                if (rEnv.bIsValid(k)) {
                    rEnv.vQueueByKey(tShort.abyKey, true);
                } else if (!rEnv.bIsFuture(k) && !k.bIsDynamic()) {
                    rEnv.vQueueByKey(tShort.abyKey, false);
                } else if (rEnv.bQueueContract(k, true)) {
                    rEnv.bQueueContract(k, false);
                }
            }
        }
        if (rEnv.bExitRequested()) {
            rTeleScreen().vStatusBox("使用者中斷");
            return false;
        }
        bool bShown = false;
        uint32_t dwLast = 0;
        for (int iLeft; (iLeft = rEnv.iQueued()) > 0;) {
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            if (!bShown || dwNow - dwLast >= kProgressMs) {
                char sz[64];
                std::snprintf(sz, sizeof(sz), "補自選股%d 餘%d", n + 1, iLeft);
                char szLine[80];
                std::snprintf(szLine, sizeof(szLine), "%c %s", kSpinner[iSpin++ % 4], sz);
                rTeleScreen().vStatusBox(szLine);
                bShown = true;
                dwLast = dwNow;
            }
            vTeleSleep(kPollMs);
            const int k = rEnv.iPollKey();
            if (k == KEY_ESC || k == KEY_CLOSING) {
                rTeleScreen().vStatusBox("使用者中斷");
                return false;
            }
            if (!rEnv.bSessionUp()) {
                rTeleScreen().vStatusBox("線路中斷");
                return false;
            }
        }
    }
    rEnv.vClearSecondMessage();
    return true;
}
