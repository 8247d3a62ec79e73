// Ex-rights events from "DIV\" files and the adjustment of older bars.
#include "formula/data/ExRights.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace N_FormulaData;

struct ExEv {
    int iDay;  // the event lies at noon of the day (Taipei morning in the stored seconds)
    float fStock, fCash;
};

std::string sExDivFile(const char* pszId, const std::vector<ExEv>& v, int iCountField = -1) {
    std::string s(11, '\0');
    std::memcpy(s.data(), pszId, std::min<size_t>(7, std::strlen(pszId)));
    const int16_t n = static_cast<int16_t>(iCountField >= 0 ? iCountField : static_cast<int>(v.size()));
    std::memcpy(s.data() + 9, &n, 2);
    for (const ExEv& e : v) {
        char ab[18] = {};
        const int32_t t = e.iDay * 86400 + 18000;
        std::memcpy(ab + 2, &t, 4);
        std::memcpy(ab + 6, &e.fStock, 4);
        std::memcpy(ab + 10, &e.fCash, 4);
        s.append(ab, 18);
    }
    return s;
}

class ExRightsTest : public C_TempDataRoot {
protected:
    // The prices of bars on days 100..104 (close 100 each) after adjusting.
    std::vector<float> vAdjusted(const char* pszId) {
        C_ExRights t;
        t.bLoadExRights(pszId);
        t.vSetBaseTime(C_ExRights::lBaseTimeOf(104));
        std::vector<float> v;
        for (int d = 100; d <= 104; ++d) {
            T_AdjustBar in, out;
            for (float& p : in.afPrice) p = 100.0f;
            in.lTime = C_ExRights::lBarTime(d);
            t.vAdjustBar(in, out);
            EXPECT_EQ(out.afPrice[0], out.afPrice[3]);
            v.push_back(out.afPrice[0]);
        }
        return v;
    }
};

TEST_F(ExRightsTest, EventsAdjustTheBarsBeforeThemNewestFirst) {
    struct ExCase {
        const char* pszName;
        std::vector<ExEv> vEvents;
        std::vector<float> vExpected;
    };
    const float f1 = 100.0f / 1.1f;
    const float fBoth = ((100.0f - 3.0f) / (1.0f + 0.5f / 10.0f) - 2.0f) / (1.0f + 1.0f / 10.0f);
    const ExCase cases[] = {
        {"cash 2 on day 102", {{102, 0, 2}}, {98, 98, 100, 100, 100}},
        {"stock 1 on day 101", {{101, 1, 0}}, {f1, 100, 100, 100, 100}},
        // Stored out of order: applied newest first all the same.
        {"two events", {{103, 0.5f, 3}, {102, 1, 2}}, {fBoth, fBoth, (100.0f - 3.0f) / 1.05f, 100, 100}},
        {"an event on the newest day", {{104, 1, 5}}, {95.0f / 1.1f, 95.0f / 1.1f, 95.0f / 1.1f, 95.0f / 1.1f, 100}},
        {"an event after the newest day", {{105, 0, 2}}, {100, 100, 100, 100, 100}},
    };
    for (const ExCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWrite("DIV/2330", sExDivFile("2330", c.vEvents));
        const std::vector<float> v = vAdjusted("2330");
        ASSERT_EQ(c.vExpected.size(), v.size());
        for (size_t i = 0; i < v.size(); ++i) EXPECT_FLOAT_EQ(c.vExpected[i], v[i]) << i;
    }
}

TEST_F(ExRightsTest, TheFileIsNamedByTheFirstSevenCharacters) {
    vWrite("DIV/1234567", sExDivFile("1234567", {{101, 0, 2}}));
    C_ExRights t;
    EXPECT_TRUE(t.bLoadExRights("123456789"));
    EXPECT_EQ(1, t.iEventCount());
    EXPECT_FALSE(t.bLoadExRights("123456"));
    EXPECT_EQ(0, t.iEventCount());
}

TEST_F(ExRightsTest, DamagedMissingOrUnsafeFilesGiveStoredPrices) {
    struct ExCase {
        const char* pszName;
        std::string sBytes;
    };
    const std::string sGood = sExDivFile("2330", {{101, 0, 2}, {102, 0, 2}});
    const ExCase cases[] = {
        {"no events", sExDivFile("2330", {})},
        {"negative count", sExDivFile("2330", {{101, 0, 2}}, 0x8001)},
        {"count past the file", sExDivFile("2330", {{101, 0, 2}}, 30000)},
        {"short header", std::string(9, '\0')},
        {"short event", sGood.substr(0, sGood.size() - 1)},
    };
    for (const ExCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWrite("DIV/2330", c.sBytes);
        C_ExRights t;
        EXPECT_FALSE(t.bLoadExRights("2330"));
        EXPECT_EQ(std::vector<float>(5, 100.0f), vAdjusted("2330"));
    }
    vWrite("secret", sExDivFile("secret", {{101, 0, 2}}));
    C_ExRights t;
    EXPECT_FALSE(t.bLoadExRights("../secr"));
    EXPECT_FALSE(t.bLoadExRights("4455"));  // no file
}

TEST_F(ExRightsTest, AReadOnlyFileStillAdjusts) {
    vWrite("DIV/2330", sExDivFile("2330", {{102, 0, 2}}));
    vReadOnlyFolder("DIV");
    std::filesystem::permissions(sAt("DIV/2330"), std::filesystem::perms::owner_read |
                                                      std::filesystem::perms::group_read |
                                                      std::filesystem::perms::others_read);
    EXPECT_EQ(0, iRunUnprivileged([this] {
        C_ExRights t;
        if (!t.bLoadExRights("2330")) return 1;
        return vAdjusted("2330") == std::vector<float>{98, 98, 100, 100, 100} ? 0 : 2;
    }));
}

}  // namespace
