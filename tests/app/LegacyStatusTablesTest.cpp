#include "app/QuoteSystem.h"

#include "support/LegacyFixture.h"
#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/MarketStats.h"
#include "shell/AppAccessors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int32_t iAt(const uint8_t* p, int iOffset) {
    int32_t v;
    std::memcpy(&v, p + iOffset, 4);
    return v;
}

class LegacyStatusTablesTest : public LegacyTestRoot {};

TEST_F(LegacyStatusTablesTest, TheCycleShowsTheLoadedRowsToTheShellAndWritesThemAtItsEnd) {
    vWriteNames();
    std::vector<uint8_t> main;
    for (uint16_t code : {1, 2, 3}) {
        T_CUR_STATUS r{};
        r.lRefPrice = code * 1000;
        r.lUpLimit = code * 1100;
        r.lPrice = code * 1010;
        r.wChangeMask = code;
        const auto* b = reinterpret_cast<const uint8_t*>(&r);
        main.insert(main.end(), b, b + sizeof r);
    }
    vPutFile("CVS_CUR.DAT", main);
    vPutFile("CVS_TI.DAT", {0x10, 0x20, 0x30, 0x40, 180, 0});
    std::vector<uint8_t> tfe(203, 0);
    tfe[4] = 77;  // the reference price of kind 4's only row
    tfe[74] = 41;
    vPutFile("CVS_TFE.DAT", tfe);

    C_QuoteSystem sys;
    ASSERT_EQ(sys.iLoadStatusTables(true), 3);
    EXPECT_TRUE(bStatusTablesInstalled());
    EXPECT_EQ(iAt(pGetOldCurRecord0(1), 4), 2000);
    EXPECT_EQ(iAt(pGetOldCurRecord0(2), 8), 3300);
    EXPECT_EQ(iAt(pGetOldCurRecord(4, 0), 4), 77);
    EXPECT_EQ(iAt(pGetOldCurRecord0(3), 4), 0);  // past the table: zeros
    EXPECT_EQ(iGetTradingMinutes(), 180);

    // The copies are of the live rows: a change shows at the next copy, and
    // a copy is the reader's own (a change to it reaches no row).
    {
        std::lock_guard<std::recursive_mutex> h(rLegacyRowsLock());
        pGetKindRow(0, 0)->lPrice = 999;
    }
    EXPECT_EQ(iAt(pGetOldCurRecord0(0), 36), 999);
    reinterpret_cast<T_CUR_STATUS*>(const_cast<uint8_t*>(pGetOldCurRecord0(1)))->lPrice = 5;
    EXPECT_EQ(iAt(pGetOldCurRecord0(1), 36), 2020);
    sys.vSaveStatusTables(2);
    EXPECT_FALSE(bStatusTablesInstalled());
    EXPECT_EQ(iAt(pGetOldCurRecord0(0), 36), 0);
    const std::vector<uint8_t> saved = vFile("CVS_CUR.DAT");
    ASSERT_EQ(saved.size(), main.size());
    EXPECT_EQ(iAt(saved.data(), 36), 999);
    EXPECT_EQ(vFile("CVS_TI.DAT").size(), 6u);
}

}  // namespace
