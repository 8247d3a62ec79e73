// The service keys' table: each key runs its one action and no other key
// runs anything.
#include "frame/ServiceKeys.h"

#include "foundation/KeyCode.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using N_Frame::bRunServiceKey;

// Registers a counting entry under the news viewer's name, so running the key opens no real
// screen. The entry captures this, so TearDown replaces it with an empty one before the fixture
// dies.
class ServiceKeys : public ::testing::Test {
protected:
    void SetUp() override {
        vRegisterEntry("vShowRealtimeNewsViewer", [this](T_EntryCall&) {
            ++m_iNews;
            return 0;
        });
    }
    void TearDown() override { vRegisterEntry("vShowRealtimeNewsViewer", {}); }
    int m_iNews = 0;
};

TEST_F(ServiceKeys, TheTableHoldsEachKeyOnceByItsName) {
    size_t n = 0;
    const N_Frame::T_ServiceKey* p = N_Frame::pServiceKeys(n);
    ASSERT_EQ(n, 3u);
    std::set<int> keys;
    // The order is part of the check, since entries are compared by index.
    const std::pair<int, std::string> want[] = {
        {KEY_CTRL | 'N', "C_N"}, {KEY_CTRL | 'I', "C_I"}, {KEY_CTRL | KEY_ALT | KEY_F10, "CA_F10"}};
    for (size_t i = 0; i < n; ++i) {
        EXPECT_EQ(p[i].iKey, want[i].first);
        EXPECT_EQ(p[i].pszName, want[i].second);
        EXPECT_NE(p[i].pfnRun, nullptr);
        keys.insert(p[i].iKey);
    }
    // A set drops duplicates, so equal sizes mean that no key occurs twice.
    EXPECT_EQ(keys.size(), n);
}

TEST_F(ServiceKeys, CtrlNOpensTheNewsViewerAndOtherKeysDoNothing) {
    EXPECT_TRUE(bRunServiceKey(KEY_CTRL | 'N'));
    // The later check for the same count shows that none of the near misses ran the viewer, beyond
    // returning false.
    EXPECT_EQ(m_iNews, 1);
    // Near misses: the letter alone, the other modifiers, a function key.
    const int aiOthers[] = {'N', KEY_ALT | 'N', KEY_SHIFT | 'N', KEY_CTRL | 'n', KEY_F10, KEY_CTRL | KEY_F10,
                            KEY_ALT | KEY_F10, 0};
    for (int k : aiOthers)
        EXPECT_FALSE(bRunServiceKey(k)) << k;
    EXPECT_EQ(m_iNews, 1);
}

}  // namespace
