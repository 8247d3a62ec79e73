// The user lists' tick back-fill: how each item is queued, the progress
// texts while the queue empties, and the ways it ends early.
#include "download/UserTickBackFill.h"

#include "support/TeleTestSupport.h"

#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

T_StockInfoKeys tKey(uint16_t wCode, uint16_t wKind, uint8_t by3 = 0, uint32_t dwValue4 = 0) {
    T_StockInfoKeys k;
    k.vSetCode(wCode);
    k.vSetKind(wKind);
    k.abyKey[3] = by3;
    std::memcpy(&k.abyKey[4], &dwValue4, 4);
    k.abyKey[9] = 0x55;  // a market word the short key drops
    return k;
}

std::string sHex(const uint8_t* p) {
    std::string s;
    char sz[4];
    for (int i = 0; i < 11; ++i) {
        std::snprintf(sz, sizeof(sz), "%02x", p[i]);
        s += sz;
    }
    return s;
}

class C_FakeUserTickEnv : public I_UserTickEnv {
public:
    bool bLoadUserList(int n, std::vector<T_StockInfoKeys>& vKeys) override {
        vLoaded.push_back(n);
        auto it = mapLists.find(n);
        if (it == mapLists.end()) return false;
        vKeys = it->second;
        return true;
    }
    bool bIsValid(const T_StockInfoKeys& k) override { return setValid.count(k.wCode()) != 0; }
    bool bIsFuture(const T_StockInfoKeys& k) override { return setFuture.count(k.wCode()) != 0; }
    void vQueueByKey(const uint8_t* p, bool bForced) override {
        vQueued.push_back(std::string(bForced ? "forced " : "plain ") + sHex(p));
    }
    bool bQueueContract(const T_StockInfoKeys& k, bool bPreviousDay) override {
        if (setNoContract.count(k.wCode())) return false;
        vQueued.push_back(std::string("contract ") + (bPreviousDay ? "previous " : "today ") + sHex(k.abyKey));
        return true;
    }
    int iQueued() override {
        if (qQueued.empty()) return 0;
        const int n = qQueued.front();
        qQueued.pop_front();
        return n;
    }
    bool bExitRequested() override { return bExit; }
    bool bSessionUp() override { return ++iSessionChecks < iSessionUpFor; }
    int iPollKey() override {
        ++iPolls;
        return iPolls == iKeyAt ? iKey : 0;
    }
    void vClearSecondMessage() override { ++iCleared; }

    std::map<int, std::vector<T_StockInfoKeys>> mapLists;
    std::set<uint16_t> setValid, setFuture, setNoContract;
    std::vector<int> vLoaded;
    std::vector<std::string> vQueued;
    std::deque<int> qQueued;
    bool bExit = false;
    int iSessionChecks = 0, iSessionUpFor = 1 << 30;
    int iPolls = 0, iKeyAt = -1, iKey = 0;
    int iCleared = 0;
};

class UserTickBackFill : public C_TeleTest {
protected:
    void SetUp() override {
        C_TeleTest::SetUp();
        m_tClock.m_dwStep = 0;
        vSetTeleSleep([this](uint32_t dw) { m_tClock.m_dwTick += dw; });
    }
    std::vector<std::string> vStatus() const {
        std::vector<std::string> v;
        for (const std::string& s : m_tBoxes.vEvents)
            if (s.rfind("status:", 0) == 0) v.push_back(s.substr(7));
        return v;
    }
    C_FakeUserTickEnv m_tEnv;
};

TEST_F(UserTickBackFill, EachItemIsQueuedByItsKind) {
    m_tEnv.mapLists[0] = {tKey(2330, 0), tKey(5347, 1), tKey(0x1234, 5)};
    m_tEnv.mapLists[3] = {tKey(0x0A0B, 6, 0x12), tKey(0x0C0D, 6, 0, 9000), tKey(0x0E0F, 6)};
    m_tEnv.setValid = {2330};
    m_tEnv.setFuture = {0x0C0D, 0x0E0F};
    m_tEnv.setNoContract = {0x0E0F};
    EXPECT_TRUE(bBackFillUserListTicks(m_tEnv));
    EXPECT_EQ(m_tEnv.vLoaded, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(m_tEnv.vQueued, (std::vector<std::string>{
                                  "forced 1a09000000000000000000",
                                  "plain e314010000000000000000",
                                  "plain 3412050000000000000000",
                                  // A dynamic key: its contract, previous day then today.
                                  "contract previous 0b0a061200000000005500",
                                  "contract today 0b0a061200000000005500",
                                  "contract previous 0d0c060028230000005500",
                                  "contract today 0d0c060028230000005500",
                              }));
    EXPECT_EQ(m_tEnv.iCleared, 1);
    // A dynamic key's short key has the kind 4.
    EXPECT_EQ(sHex(tUserTickShortKey(tKey(0x0A0B, 6, 0x12)).abyKey), "0b0a0400000000000000" "00");
}

TEST_F(UserTickBackFill, TheProgressTurnsEveryHalfSecond) {
    // List 1 waits 120 polls of 10 ms, list 2 two polls.
    m_tEnv.qQueued.assign(120, 3);
    m_tEnv.qQueued.push_back(0);
    m_tEnv.qQueued.push_back(7);
    m_tEnv.qQueued.push_back(6);
    EXPECT_TRUE(bBackFillUserListTicks(m_tEnv));
    EXPECT_EQ(vStatus(), (std::vector<std::string>{"- 補自選股1 餘3", "/ 補自選股1 餘3", "| 補自選股1 餘3",
                                                   "\\ 補自選股2 餘7"}));
    EXPECT_EQ(m_tEnv.iPolls, 122);
}

TEST_F(UserTickBackFill, ItEndsEarly) {
    struct Case {
        const char* pszName;
        bool bExit;
        int iKeyAt, iKey, iSessionUpFor;
        const char* pszStatus;
        int iPolls;
    };
    const Case cases[] = {
        {"exit", true, -1, 0, 1 << 30, "使用者中斷", 0},
        {"escape", false, 3, KEY_ESC, 1 << 30, "使用者中斷", 3},
        {"closing", false, 2, KEY_CLOSING, 1 << 30, "使用者中斷", 2},
        {"other key", false, 2, 'A', 5, "線路中斷", 5},
        {"session down", false, -1, 0, 4, "線路中斷", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_FakeUserTickEnv env;
        env.bExit = c.bExit;
        env.iKeyAt = c.iKeyAt;
        env.iKey = c.iKey;
        env.iSessionUpFor = c.iSessionUpFor;
        env.qQueued.assign(100, 1);
        m_tBoxes.vEvents.clear();
        EXPECT_FALSE(bBackFillUserListTicks(env));
        ASSERT_FALSE(vStatus().empty());
        EXPECT_EQ(vStatus().back(), c.pszStatus);
        EXPECT_EQ(env.iPolls, c.iPolls);
        EXPECT_EQ(env.vLoaded, std::vector<int>{0});
        EXPECT_EQ(env.iCleared, 0);
    }
}

}  // namespace
