// Commodity objects resolved over fake kernels, a fake name table, fake
// sector services and a fake contract resolver.
#include "support/FakeNameDirectory.h"
#include "support/DefaultDataRoot.h"
#include "support/FakeRecordKernel.h"
#include "support/FakeCommodityServices.h"
#include "support/TempFolder.h"

#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityServices.h"
#include "kernel/ContractNameLink.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The market is written after the kind and code. With market 0 the key can match a row of the name
// table; market 9 serves as a foreign one.
T_StockInfoKeys tCommodityOld(uint16_t wKind, uint16_t wCode, uint16_t wMarket = 0) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    k.vSetMarket(wMarket);
    return k;
}

// Builds keys of one futures product that differ in the month byte alone: 12 is a dated contract,
// 0xFF the near month.
T_StockInfoKeys tFuture(uint8_t byMonth) {
    T_StockInfoKeys k;
    k.vSetNew(0x81, 0x0001, byMonth);
    return k;
}

class C_CommodityFakeManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

// Offers two lists of sectors. TSE01 is in both with different names, so the name a commodity
// reports tells which list won; the tests expect the one from list 0.
class C_FakeServices : public C_FakeCommodityServices {
public:
    C_FakeServices() {
        m_mSectors[0] = {{"TSE01", "水泥類"}, {"TSE99", "其他"}};
        m_mSectors[1] = {{"TSE01", "不取代"}, {"OTC10", "電子類"}};
    }
    // Hands out a new object per call and counts the calls, so a test can tell a rebuilt status
    // from a shared one. TSE99 gets null, which makes its commodity invalid while its code is
    // kept.
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string& s) override {
        ++m_iBuilt;
        return s == "TSE99" ? nullptr : new T_NullCurStatus;
    }
    // ID and name must both match; the text is written on success alone.
    bool bFindIntlDailyEntry(const T_NameID& t, std::string& s) override {
        if (t.iID != 480 || t.sName != "GOLD") return false;
        s = "黃金";
        return true;
    }
    int m_iBuilt = 0;
};

// Resolves the generic futures key 0x81/1 to the dated contract of month 12.
class C_FakeContract : public N_ApKernel::I_ContractName {
public:
    // Copies the found flag and the record of loads too, so a clone answers like its source
    // without a new bFind.
    std::unique_ptr<I_ContractName> pClone() const override { return std::make_unique<C_FakeContract>(*this); }
    // Looks at the route byte alone, so index and month play no part: the near month 0xFF and an
    // option with route 0x81 are found alike.
    bool bFind(const T_StockInfoKeys& k) override {
        m_bFound = k.abyKey[3] == 0x81;
        return m_bFound;
    }
    std::string sGetCode() const override { return m_bFound ? "TXFL6" : ""; }
    std::string sGetName() const override { return m_bFound ? "台指12" : ""; }
    E_Resolution eGetResolution() const override { return m_bFound ? RESOLVED_FUTURES : RESOLVED_NONE; }
    // Answers month 12 whatever key was asked for, so a test can see the step from the near month
    // to a dated contract.
    T_StockInfoKeys oGetCurrentKey() override { return tFuture(12); }
    // Other fields echo their own number. Field 49, the strike decimals, is 1, which the strike
    // text test relies on.
    int32_t lGetValue(int iField) override { return iField == 49 ? 1 : iField; }
    bool bUpdated() override { return false; }
    bool bKernelChanged() override { return false; }
    void vLoadTicks(int32_t a, int32_t b, int iMode) override { m_sLoaded = std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(iMode); }
    int iTickCount() override { return 1; }
    // Null beyond the single tick; the commodity's tick list turns that into zero bytes for its
    // callers.
    const uint8_t* pTickAt(int i) override { return i == 0 ? m_abyTick : nullptr; }
    void vClearTicks() override {}
    bool m_bFound = false;
    std::string m_sLoaded;
    uint8_t m_abyTick[20] = {7, 7, 7};
};

std::unique_ptr<N_ApKernel::I_ContractName> pFakeContract() { return std::make_unique<C_FakeContract>(); }

class Commodity : public ::testing::Test {
protected:
    // Name table and kernels are filled first, then the manager and the contract factory are
    // installed, since a commodity resolves in its constructor and sees what is in place at that
    // moment. The sector map is rebuilt so that it holds this fixture's lists.
    void SetUp() override {
        d.vAdd(0, 2330, "2330", "台積電", 2);
        d.vAdd(0, 50, "50", "台灣50");
        d.vAdd(0, 7001, "H-123", "特別股");
        d.vAdd(3, 10, "TXF", "台指");
        oStock.m_mRecords[tCommodityOld(0, 2330)] = {"2330", "台積電", 5000, 0, 0, 0.0, true};
        oStock.m_mRecords[tCommodityOld(0, 50)] = {"50", "台灣50", 100, 0, 0, 0.0, true};
        oStock.m_mRecords[tCommodityOld(0, 7001)] = {"H-123", "特別股", 1, 0, 0, 0.0, true};
        // Same kind as the domestic stocks but market 9, and without a row in the name table, so
        // just the kernel knows this commodity.
        oStock.m_mRecords[tCommodityOld(0, 10, 9)] = {"X9", "外市", 1, 0, 0, 0.0, true};
        oFutures.m_mRecords[tFuture(0xFF)] = {".TXF", "台指近", 1, 0, 0, 0.0, true};
        oIntl.m_mByName["DJI"] = {"DJI", "道瓊", 1, 0, 0, 0.0, true};
        oManager.vAdd(&oStock);
        oManager.vAdd(&oFutures);
        oManager.vAdd(&oIntl);
        N_ApKernel::vSetLookupManager(&oManager);
        N_ApKernel::vSetContractNameFactory(&pFakeContract);
        vRebuildSectorMap();
    }
    // Both settings are global and the manager is a member of the fixture, so they are withdrawn
    // before it is destroyed.
    void TearDown() override {
        N_ApKernel::vSetLookupManager(nullptr);
        N_ApKernel::vSetContractNameFactory(nullptr);
    }
    C_FakeNameDirectory d;
    C_FakeServices s;
    C_FakeRecordKernel oStock{"上市", 0, "TW"};
    C_FakeRecordKernel oFutures{"台指", 0, "TW"};
    C_FakeRecordKernel oIntl{"國際指數", 3, "US"};
    C_CommodityFakeManager oManager;
};

TEST_F(Commodity, EveryFormOfNameResolves) {
    const struct {
        const char* pszText;
        bool bSector;
        bool bValid;
        const char* pszCode;
        const char* pszName;
    } aCases[] = {
        {"2330", false, true, "2330", "台積電"},
        {"T0000091A000000000M0000", false, true, "2330", "台積電"},  // key text
        {"70123", false, true, "H-123", "特別股"},                  // "70" read as "H-"
        {"464,DJI", false, true, "DJI", "道瓊"},                    // ID and name
        {"TSE01", true, true, "TSE01", "水泥類"},                   // old sector category
        {"OTC10", false, true, "OTC10", "電子類"},                  // weighted sector
        {"TSE99", false, false, "TSE99", ""},                       // no weighted interfaces
        {"T0000091A000000000M00", false, false, "", ""},            // "M" at 18, 21 characters
        {"9999", false, false, "", ""},
    };
    // The flag decides how a sector code is read: TSE01 with true becomes a sector category, OTC10
    // with false a weighted sector. In the key text, 091A is hexadecimal for 2330; the valid form
    // has 23 characters, and with 21 it is not taken as a key. An unknown text such as 9999 leaves
    // code and name empty.
    for (const auto& c : aCases) {
        C_Commodity o(c.pszText, T_StockInfoKeys{}, c.bSector);
        EXPECT_EQ(o.bIsValid(), c.bValid) << c.pszText;
        EXPECT_EQ(o.sGetCode(), c.pszCode) << c.pszText;
        EXPECT_EQ(o.sGetName(), c.pszName) << c.pszText;
    }
    C_Commodity oIntlIndex("464,DJI");
    EXPECT_TRUE(oIntlIndex.bIsInternational());
    EXPECT_EQ(oIntlIndex.rNameID().iID, 464);
    // Built from ID and name, not from text; its display name comes from the services, since no
    // kernel holds an entry for it.
    C_Commodity oDaily(T_NameID{480, "GOLD"});
    EXPECT_TRUE(oDaily.bIsIntlDaily());
    EXPECT_EQ(oDaily.sGetName(), "黃金");
    C_Commodity oSector("TSE01", T_StockInfoKeys{}, true);
    EXPECT_TRUE(oSector.bIsSectorCategory());
    C_Commodity oWeighted("OTC10");
    EXPECT_TRUE(oWeighted.bIsWeightSector());
    EXPECT_FALSE(oWeighted.oGetCurStatusPtr().bEmpty());
}

TEST_F(Commodity, KeysOfEachFamily) {
    C_Commodity oStockKey(tCommodityOld(0, 2330));
    EXPECT_TRUE(oStockKey.bIsValid());
    // Row 0 is the first entry that SetUp adds to the name table.
    EXPECT_EQ(oStockKey.rLocator().iRow, 0);
    EXPECT_TRUE(oStockKey.bIsKind0());
    EXPECT_EQ(oStockKey.sGetKeyText(), "T0000091A000000000M0000");

    // Another market: no locator, so no futures flags either.
    C_Commodity oForeign(tCommodityOld(0, 10, 9));
    // The kernel record makes it valid, but the name table has no row for it, so the row stays at
    // -1.
    EXPECT_TRUE(oForeign.bIsValid());
    EXPECT_EQ(oForeign.rLocator().iRow, -1);
    EXPECT_FALSE(oForeign.bIsTwiFutures());
    EXPECT_FALSE(oForeign.bIsTfeFutures());

    C_Commodity oFut(tFuture(0xFF));
    EXPECT_TRUE(oFut.bIsValid());
    EXPECT_EQ(oFut.sGetCode(), "TXF");  // one leading "." removed
    EXPECT_TRUE(oFut.bIsTfeFutures());
    EXPECT_FALSE(oFut.bIsTwiFutures());
    // The commodity was made from the near month 0xFF, yet the contract key and the month are
    // those of the dated contract.
    EXPECT_EQ(*oFut.pGetContractKey(), tFuture(12));
    EXPECT_EQ(oFut.iGetMonth(), 12);
    // The mode is set before vLoad, which is the call that fetches the ticks.
    oFut.rTicks().m_iMode = 2;
    oFut.rTicks().vLoad();
    EXPECT_EQ(oFut.rTicks().iCount(), 1);
    EXPECT_EQ(oFut.rTicks().pTickAt(0)[0], 7);
    // An index past the end yields a zeroed tick and not a null pointer, so callers may read it
    // without a check.
    EXPECT_EQ(oFut.rTicks().pTickAt(5)[0], 0);

    // A dynamic key is valid even when no kernel holds it, or no manager exists.
    N_ApKernel::vSetLookupManager(nullptr);
    T_StockInfoKeys tUnknown;
    tUnknown.vSetNew(0x40, 7, 1);
    C_Commodity oUnknown(tUnknown);
    EXPECT_TRUE(oUnknown.bIsValid());
    EXPECT_TRUE(oUnknown.bIsDynamicLocator());
}

TEST_F(Commodity, CopiesAndAssignmentsResolveAgain) {
    C_Commodity oA("2330");
    // Read after oA has resolved, so a later rise comes from the objects made after it.
    const int iMade = oStock.m_iDataMade;
    C_Commodity oCopy(oA);
    EXPECT_TRUE(oCopy.bIsValid());
    EXPECT_EQ(oCopy.sGetName(), "台積電");
    EXPECT_EQ(oCopy.rLocator().iRow, 0);
    C_Commodity oOther("50");
    oOther = oA;
    EXPECT_GT(oStock.m_iDataMade, iMade);  // resolved afresh
    EXPECT_EQ(oOther.sGetCode(), "2330");
    EXPECT_TRUE(oOther.bSameCommodity(oA));

    // A copy does not carry over the sector flag: resolved again without it, the category is lost
    // and TSE01 does not turn into a weighted sector either.
    C_Commodity oSector("TSE01", T_StockInfoKeys{}, true);
    C_Commodity oSectorCopy(oSector);
    EXPECT_FALSE(oSectorCopy.bIsSectorCategory());
    EXPECT_FALSE(oSectorCopy.bIsWeightSector());

    C_Commodity oWeighted("OTC10");
    const int iBuilt = s.m_iBuilt;
    C_Commodity oWeightedCopy(oWeighted);
    // Copying a weighted sector builds exactly one status object, and the pointers differ below,
    // so the two commodities do not share state.
    EXPECT_EQ(s.m_iBuilt, iBuilt + 1);
    EXPECT_TRUE(oWeightedCopy.bIsWeightSector());
    EXPECT_NE(oWeightedCopy.oGetCurStatusPtr().pGet(), oWeighted.oGetCurStatusPtr().pGet());
    EXPECT_EQ(oWeightedCopy.sGetCode(), "OTC10");

    // The reference makes oA its own source. An assignment that resolves afresh must not lose the
    // text it resolves from.
    C_Commodity& rSame = oA;
    oA = rSame;
    EXPECT_EQ(oA.sGetCode(), "2330");
}

TEST_F(Commodity, SameCommodityRules) {
    // oA comes from a code text and oB from a key, so their equality rests on what they resolved
    // to and not on how they were made. The two gold objects are held by no kernel and compare
    // equal through their ID and name.
    const C_Commodity oA("2330"), oB(tCommodityOld(0, 2330)), oC("50"), oDji("464,DJI"), oDji2("464,DJI"),
        oGold(T_NameID{480, "GOLD"}), oGold2(T_NameID{480, "GOLD"}), oForeign(tCommodityOld(0, 10, 9));
    const struct {
        const C_Commodity* p1;
        const C_Commodity* p2;
        bool bSame;
    } aCases[] = {
        {&oA, &oB, true},        {&oA, &oC, false},     {&oDji, &oDji2, true},     {&oDji, &oA, false},
        {&oGold, &oGold2, true}, {&oGold, &oA, false},  {&oForeign, &oA, false},
    };
    // The index is printed on failure, as the rows have no names.
    for (size_t i = 0; i < std::size(aCases); ++i)
        EXPECT_EQ(aCases[i].p1->bSameCommodity(*aCases[i].p2), aCases[i].bSame) << i;
}

// A code text's file path: the commodity's when the text names one, else
// the folder and the text.
TEST_F(Commodity, ACodeTextGivesItsCommoditysPathOrTheFolderAndTheText) {
    const auto root = std::filesystem::path(N_TestSupport::sMakeTempFolder("twquote_ctext"));
    std::filesystem::create_directories(root);
    N_Platform::vSetDataRoot(root.string());
    {
        // The inner block ends the path objects before their folders are removed. A text that
        // names a commodity gets the padded code and the extension, 50 becoming 0050.JP; other
        // texts are appended as they stand, without the extension.
        const C_CommodityFilePath tJp("JP", ".JP"), tData("DATA");
        const struct {
            const C_CommodityFilePath* p;
            const char* pszText;
            const char* pszPath;
        } aCases[] = {
            {&tJp, "2330", "JP\\2330.JP"},
            {&tJp, "50", "JP\\0050.JP"},
            {&tJp, "CONVDATE", "JP\\CONVDATE"},
            {&tData, "ADL.DAT", "DATA\\ADL.DAT"},
        };
        for (const auto& c : aCases) EXPECT_EQ(c.p->szAppendCommodityText(c.pszText), c.pszPath) << c.pszText;
    }
    // The data root is process-wide, and later tests would otherwise point into the folder removed
    // below.
    vRestoreDefaultTestDataRoot();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
}

TEST_F(Commodity, CodeTextsAndIndexDigits) {
    char sz[32];
    // Numeric codes shorter than four digits are filled with zeros in front. Sector, foreign and
    // international codes are copied unchanged.
    EXPECT_STREQ(C_Commodity("50").szGetCodeText(sz, sizeof sz), "0050");
    EXPECT_STREQ(C_Commodity("2330").szGetCodeText(sz, sizeof sz), "2330");
    EXPECT_STREQ(C_Commodity(tCommodityOld(0, 10, 9)).szGetCodeText(sz, sizeof sz), "X9");
    EXPECT_STREQ(C_Commodity("464,DJI").szGetCodeText(sz, sizeof sz), "DJI");
    EXPECT_STREQ(C_Commodity("TSE01", T_StockInfoKeys{}, true).szGetCodeText(sz, sizeof sz), "TSE01");

    N_ApKernel::vSetLookupManager(nullptr);  // index rows without kernel texts stay unresolved
    const struct {
        uint16_t wCode;
        bool bDigit;
        int iDigit;
    } aCases[] = {{0xFFE0, false, -1}, {0xFFE1, true, 1}, {0xFFE8, true, 8}, {0xFFE9, true, 0},
                  {0xFFEA, true, 9},   {0xFFEB, false, -1}};
    // Codes 0xFFE1 to 0xFFE8 give digits 1 to 8, then the order breaks: 0xFFE9 is 0 and 0xFFEA is
    // 9. The neighbours on both sides are refused.
    for (const auto& c : aCases) {
        T_CommodityLocator t;
        C_Commodity o(tCommodityOld(0, c.wCode));
        // Set to -1 before the call, so a refused code also shows that the output is left
        // untouched.
        int iDigit = -1;
        EXPECT_EQ(o.bGetIndexDigit(iDigit), c.bDigit) << c.wCode;
        EXPECT_EQ(iDigit, c.iDigit) << c.wCode;
    }
}

TEST_F(Commodity, OverLongKernelTextsAreCutWholeCharacters) {
    std::string sLong;
    for (int i = 0; i < 50; ++i) sLong += "長";
    // The single-byte "A" shifts the characters after it, so that the length limit falls inside
    // one of them. The cut then has to step back to the last whole character.
    oStock.m_mRecords[tCommodityOld(0, 2330)].sName = "A" + sLong;
    oStock.m_mRecords[tCommodityOld(0, 2330)].sCode = std::string(30, '9');
    C_Commodity o(tCommodityOld(0, 2330));
    EXPECT_EQ(o.sGetName(), "A" + sLong.substr(0, 78));  // 79 bytes: the 80th would split a character
    // Codes have their own limit of 20 bytes.
    EXPECT_EQ(o.sGetCode(), std::string(20, '9'));
}

TEST_F(Commodity, StrikeTextUsesTheStrikeDecimals) {
    T_StockInfoKeys tOption;
    // The strike is stored as a whole number with its decimals kept elsewhere. The contract
    // reports one decimal in field 49, so 182000 is shown as 18200, followed by a blank and the
    // side.
    tOption.vSet(0x81, 0x0001, 12, 182000, 'C');
    C_Commodity o(tOption);
    EXPECT_TRUE(o.bIsOption());
    char sz[32];
    EXPECT_EQ(o.sGetStrikeText(sz), "18200 C");
}

}  // namespace
