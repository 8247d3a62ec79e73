/*
 * Runs C_StockListFile against real list files in a temporary data root, with a fake folder
 * environment and fake list services in place of the program's own. A typical test writes data-set
 * files with vWriteList, loads or migrates them, changes keys, saves, and reads the stored ID
 * texts back with vIds. The fakes are plain members that a test fills before the call under test,
 * and the list file reaches them through pointers installed in SetUp and cleared in TearDown. The
 * current screen is a static, so a test that moves it affects path choice until it is set back.
 * Keys are compared as bytes and file rows as key texts, which lets a test tell a change in memory
 * from a change on disk.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/StockIDKey.h"
#include "lists/StockListFile.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

T_StockInfoKeys tStockListFileStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}
T_StockInfoKeys tFuture(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    T_StockInfoKeys k;
    vSetRouteKey(k, byRoute, wIndex, byMonth);
    return k;
}
std::string sText(const T_StockInfoKeys& k) { return T_StockInfoKeys::sKeyText(k); }
// Compares the first 11 bytes of the key array and nothing else in the structure, so two keys that
// differ elsewhere still count as the same.
bool bSame(const T_StockInfoKeys& a, const T_StockInfoKeys& b) { return std::memcmp(a.abyKey, b.abyKey, 11) == 0; }

// Answers the list file's questions from containers the test fills, and records the registration
// calls so their number and contents can be checked.
class C_FakeListServices : public I_StockListServices {
public:
    // On a miss the output key is left untouched, so a caller must look at the result before using
    // it. Mapping one key's text to a different key plays a contract that has moved to a new
    // month.
    bool bFindPresentKey(const std::string& s, T_StockInfoKeys& t) override {
        auto it = mPresent.find(s);
        if (it == mPresent.end()) return false;
        t = it->second;
        return true;
    }
    // A negative iCollectResult turns the answer into -1, but the vector is filled all the same,
    // so a caller has to go by the return value. Any other setting returns the number of
    // commodities, not the setting itself.
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v = vCommodities;
        return iCollectResult >= 0 ? static_cast<int32_t>(v.size()) : -1;
    }
    // A name with no entry gives an empty list, and operator[] adds that empty entry to the map as
    // a side effect.
    void vKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override { v = mKernels[psz]; }
    bool bIsIndexFutures(const T_StockInfoKeys& k) override {
        return std::any_of(vIndexFutures.begin(), vIndexFutures.end(), [&](auto& x) { return bSame(x, k); });
    }
    // Each call appends its whole list as one element, so the outer size counts calls and the
    // inner vectors hold the keys of each call.
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vRegistered.push_back(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vUnregistered.push_back(v); }
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        v = vCollected;
        return !v.empty();
    }
    int32_t iFsStockItemOf(int32_t) override { return iFsItem; }
    std::vector<T_StockInfoKeys> vCollected;

    std::map<std::string, T_StockInfoKeys> mPresent;
    std::vector<T_ListCommodity> vCommodities;
    int32_t iCollectResult = 0;
    std::map<std::string, std::vector<T_StockInfoKeys>> mKernels;
    std::vector<T_StockInfoKeys> vIndexFutures;
    std::vector<std::vector<T_StockInfoKeys>> vRegistered, vUnregistered;
    // Stays -1 unless a test picks a page; the quote block test sets 3 to have FS_STK03.dat read.
    int32_t iFsItem = -1;
};

class StockListFileTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        // The base goes first, because the files of each test live under the root it prepares.
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 2;
        vSetFolderEnvironment(&m_env);
        // This static outlives a test object, so it is put back to the first screen here in case
        // an earlier test ended while on another.
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_svc);
    }
    void TearDown() override {
        // The global pointers are cleared while m_svc and m_env still exist; left set, they would
        // dangle once the fixture is destroyed.
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Writes a list file with one table per list of ID texts.
    void vWriteList(const std::string& sRel, const std::map<std::string, std::vector<std::string>>& lists) {
        C_DataSet set;
        // The map hands out tables in name order, whatever order the test wrote them in, so
        // USERST1.DAT is stored ahead of USERST5.DAT. A name with an empty list still gets a table
        // with its ID column.
        for (auto& [name, ids] : lists) {
            C_DataSetTable* p = set.pTable(name);
            C_DataSetTableRef(p).bAddStringColumn("ID", "");
            for (const std::string& id : ids) {
                C_DataSetRow r(p);
                r.iAppendRow();
                r.tGetCell("ID").vSetString(id);
            }
        }
        std::filesystem::create_directories(std::filesystem::path(sAt(sRel)).parent_path());
        // A failed ASSERT in a helper returns from the helper alone; the test records the failure
        // and carries on after the call.
        ASSERT_TRUE(bSaveDataSetFile(sAt(sRel).c_str(), set, ""));
    }
    std::vector<std::string> vIds(const std::string& sRel, const std::string& sTable) {
        C_DataSet set;
        std::vector<std::string> v;
        // A file that does not load yields an empty list, the same result as a table without rows,
        // so an expected empty list would not tell the two apart.
        if (!bLoadDataSetFile(sAt(sRel).c_str(), set, "")) return v;
        for (C_DataSetRow r(set.pFindTable(sTable)); r.bIsValid(); ++r) v.push_back(r.tGetCell("ID").sGetString());
        return v;
    }
    // Turns backslashes into slashes so that one expected path ending fits either separator.
    static std::string sNorm(std::string s) {
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }
    C_FakeFolderEnvironment m_env;
    C_FakeListServices m_svc;
};

TEST_F(StockListFileTest, ListNamesResolveToTheirFiles) {
    struct T_Case {
        const char* pszName;
        // The index counts from 0 and the folders from 1, so index 1 gives folder 02; -1 names no
        // window and gives folder 01 while the current screen is 0.
        int32_t iWindow;
        int32_t iWindows;
        const char* pszEnd;   // "" for no path
    };
    // The window count matters for OCSSELF.DAT, which lies in SYSTEM with one window and in
    // TASK/01 with two. KINDST12.DAT stays in SYSTEM/01 even for window index 1, and numbered
    // names such as FS_STK05.dat share the file of their base name.
    const T_Case cases[] = {
        {"USERSTK.DAT", -1, 2, "SYSTEM/01/USERID.DAT"}, {"USERST3.DAT", 1, 2, "SYSTEM/02/USERID.DAT"},
        {"FS_STK05.dat", -1, 1, "SYSTEM/01/FS_ID.DAT"}, {"FS_STK.DAT", 1, 2, "SYSTEM/02/FS_ID.DAT"},
        {"OCSSELF.DAT", -1, 1, "SYSTEM/OCSSELF.DAT"},   {"OCSSELF.DAT", -1, 2, "TASK/01/OCSSELF.DAT"},
        {"KINDST12.DAT", 1, 2, "SYSTEM/01/USERKIND.DAT"}, {"KINDSTK.DAT", -1, 1, "SYSTEM/01/USERKIND.DAT"},
        {"MYLIST.DAT", -1, 1, ""},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The fake environment is changed before the path is asked for, since the expected folder
        // depends on this count.
        m_env.m_iScreens = c.iWindows;
        C_StockListFile f;
        const std::string s = sNorm(f.sGetPath(c.iWindow, false, c.pszName));
        if (!*c.pszEnd) {
            EXPECT_EQ(s, "");
            EXPECT_FALSE(f.bLoad(-1, c.pszName));
        } else {
            // Without this check a path shorter than the expected ending would make the
            // subtraction below wrap, and substr would throw instead of reporting a failure. Just
            // the ending is compared because the temporary root differs.
            ASSERT_GE(s.size(), std::strlen(c.pszEnd));
            EXPECT_EQ(s.substr(s.size() - std::strlen(c.pszEnd)), c.pszEnd) << s;
        }
    }
}

TEST_F(StockListFileTest, GroupsAndTheirTableNames) {
    // USERST3.DAT is written with no rows on purpose: bHasGroup(3) must then answer false although
    // the table is in the file.
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {sText(tStockListFileStock(0, 2330))}},
                                         {"USERST2.DAT", {sText(tStockListFileStock(0, 1101))}},
                                         {"USERST3.DAT", {}}});
    vWriteList("SYSTEM/01/FS_ID.DAT", {{"FS_STK.DAT", {sText(tStockListFileStock(0, 1))}}, {"FS_STK07.dat", {sText(tStockListFileStock(0, 2))}},
                                        {"FS_STK08.DAT", {sText(tStockListFileStock(0, 3))}}});
    C_StockListFile u, f;
    ASSERT_TRUE(u.bLoadDataSet("USERSTK.DAT"));
    ASSERT_TRUE(f.bLoadDataSet("FS_STK.DAT"));
    struct T_Case {
        const C_StockListFile* p;
        int32_t n;
        const char* pszName;
        bool bHas;
    };
    // Group 0 is the base list itself. Group 8 is false because the stored name ends in .DAT while
    // the name built for potential lists ends in .dat.
    const T_Case cases[] = {{&u, 2, "USERSTK.DAT", true}, {&u, 3, "USERSTK.DAT", false},
                            {&u, 0, "USERSTK.DAT", true}, {&f, 0, "FS_STK.DAT", true},
                            {&f, 7, "FS_STK.DAT", true},  {&f, 8, "FS_STK.DAT", false}};   // names compare exactly
    for (const T_Case& c : cases) EXPECT_EQ(c.p->bHasGroup(c.n, c.pszName), c.bHas) << c.pszName << c.n;
    // The two families number differently: USERSTK.DAT gives a single digit, so 4 becomes
    // USERST4.DAT, while FS_STK.DAT gives two digits and a lower-case extension, FS_STK04.dat.
    EXPECT_EQ(C_StockListFile::sGroupTableName(4, "USERSTK.DAT"), "USERST4.DAT");
    EXPECT_EQ(C_StockListFile::sGroupTableName(4, "FS_STK.DAT"), "FS_STK04.dat");
}

TEST_F(StockListFileTest, ReadingSkipsBadRowsAndFollowsContractKeys) {
    const T_StockInfoKeys oldMonth = tFuture(1, 0x20, 5), newMonth = tFuture(1, 0x20, 6), gone = tFuture(1, 0x30, 5);
    // The stored month 5 text now leads to the month 6 key, while gone gets no entry and so must
    // end up pending.
    m_svc.mPresent[sText(oldMonth)] = newMonth;
    const std::vector<std::string> ids = {sText(tStockListFileStock(0, 2330)), "ZZ?", sText(oldMonth), sText(gone),
                                          sText(tStockListFileStock(1, 6488))};
    for (uint8_t byNoRewrite : {1, 0}) {
        SCOPED_TRACE(byNoRewrite);
        // Written anew in each pass, so that the rewriting pass starts from the old month's text
        // too.
        vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", ids}});
        C_StockListFile f;
        f.m_byNoRewrite = byNoRewrite;
        ASSERT_TRUE(f.bLoad(-1, "USERSTK.DAT"));
        // Five rows give three keys: the two stocks and the followed contract. ZZ? lands neither
        // among the keys nor in m_vPending, and the unknown contract waits as text.
        ASSERT_EQ(f.m_vKeys.size(), 3u);
        EXPECT_TRUE(bSame(f.m_vKeys[0], tStockListFileStock(0, 2330)));
        EXPECT_TRUE(bSame(f.m_vKeys[1], newMonth));
        EXPECT_TRUE(bSame(f.m_vKeys[2], tStockListFileStock(1, 6488)));
        EXPECT_EQ(f.m_vPending, (std::vector<std::string>{sText(gone)}));
        // Row 2 is the old contract's row. With m_byNoRewrite set it keeps the month 5 text
        // although the key in memory is month 6; with 0 the load itself stores the new text.
        const std::string sStored = vIds("SYSTEM/01/USERID.DAT", "USERSTK.DAT")[2];
        EXPECT_EQ(sStored, byNoRewrite ? sText(oldMonth) : sText(newMonth));
    }
}

TEST_F(StockListFileTest, PendingTextsGoBackToTheFileTheyCameFrom) {
    const T_StockInfoKeys gone = tFuture(1, 0x30, 5), found = tFuture(1, 0x30, 6);
    vWriteList("SYSTEM/02/USERID.DAT", {{"USERSTK.DAT", {sText(gone)}}});
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {sText(tStockListFileStock(0, 2330))}}});
    // Keeps the bytes of window 1's file, so the later comparison shows that resolving a row of
    // window 2 wrote nothing there.
    const std::string sOwn = sRead("SYSTEM/01/USERID.DAT");
    // The commodity's code equals the pending text while its key is month 6, so here the match is
    // made by code and the row takes the new key.
    m_svc.vCommodities = {{sText(gone), found}};
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(1, "USERSTK.DAT"));   // window 2's list, read from window 1's thread
    ASSERT_EQ(f.m_vPending.size(), 1u);
    ASSERT_TRUE(f.bResolvePending());
    EXPECT_TRUE(f.m_vPending.empty());
    ASSERT_EQ(f.m_vKeys.size(), 1u);
    EXPECT_TRUE(bSame(f.m_vKeys[0], found));
    EXPECT_EQ(vIds("SYSTEM/02/USERID.DAT", "USERSTK.DAT"), (std::vector<std::string>{sText(found)}));
    EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT"), sOwn);

    // The fake still fills in the matching commodity, so it is the -1 alone that must stop the
    // pending row from being resolved.
    m_svc.iCollectResult = -1;
    C_StockListFile g;
    vWriteList("SYSTEM/02/USERID.DAT", {{"USERSTK.DAT", {sText(gone)}}});
    ASSERT_TRUE(g.bLoad(1, "USERSTK.DAT"));
    EXPECT_FALSE(g.bResolvePending());
    std::vector<T_StockInfoKeys> out;
    // With its one row still pending the object has no key to expand, so the call answers false.
    EXPECT_FALSE(g.bExpandKeys(out));
}

// A pending row is a contract's key text: the collected commodity of that
// key resolves it, whatever its code (a contract's code is its shown one).
TEST_F(StockListFileTest, APendingContractIsResolvedByItsKey) {
    const T_StockInfoKeys gone = tFuture(1, 0x30, 5), absent = tFuture(1, 0x31, 5);
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {sText(gone), sText(absent)}}});
    // Neither code resembles the pending text, so the second entry can match by its key alone; the
    // first is there to be passed over.
    m_svc.vCommodities = {{"7000H", tFuture(1, 0x32, 5)}, {"7001H", gone}};
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "USERSTK.DAT"));
    ASSERT_EQ(f.m_vPending.size(), 2u);
    // Resolving succeeds even though one of the two rows finds no commodity. That row stays in
    // m_vPending and keeps its place in the file.
    ASSERT_TRUE(f.bResolvePending());
    ASSERT_EQ(f.m_vKeys.size(), 1u);
    EXPECT_TRUE(bSame(f.m_vKeys[0], gone));
    EXPECT_EQ(f.m_vPending, (std::vector<std::string>{sText(absent)}));
    EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERSTK.DAT"), (std::vector<std::string>{sText(gone), sText(absent)}));
}

TEST_F(StockListFileTest, PotentialListOfAnotherWindowFollowsItsQuoteBlockPage) {
    vWriteList("SYSTEM/02/FS_ID.DAT", {{"FS_STK.DAT", {sText(tStockListFileStock(0, 1))}}, {"FS_STK03.dat", {sText(tStockListFileStock(0, 3))}}});
    // The caller still asks for FS_STK.DAT, but page 3 of the other window redirects the load to
    // FS_STK03.dat, so key (0, 3) is expected and not (0, 1).
    m_svc.iFsItem = 3;
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(1, "FS_STK.DAT"));
    ASSERT_EQ(f.m_vKeys.size(), 1u);
    EXPECT_TRUE(bSame(f.m_vKeys[0], tStockListFileStock(0, 3)));
}

TEST_F(StockListFileTest, ExpandingKeys) {
    const T_StockInfoKeys a = tStockListFileStock(0, 2330), b = tStockListFileStock(2, 5), e1 = tStockListFileStock(0x70, 7), e2 = tStockListFileStock(0x70, 8);
    const T_StockInfoKeys dynFuture = tFuture(3, 1, 0), dynOther = tFuture(9, 1, 0);
    m_svc.vIndexFutures = {dynFuture};
    struct T_Case {
        const char* pszWhat;
        std::vector<T_StockInfoKeys> keys;
        std::vector<T_StockInfoKeys> emerging;
        std::vector<T_StockInfoKeys> out;
        // Keys still in m_vKeys after the call, followed by the number of keys gathered in
        // m_vKind2Keys; a nonzero second number also means exactly one registration call.
        size_t uLeft;
        size_t uKind2;
    };
    // In the second case the listed stock a is absent from the output and yet nothing is left in
    // m_vKeys. In the third, dynFuture goes out because the services call it an index future, and
    // dynOther remains as the one key left. In the fourth, e1 is known to the kernels, so both
    // keys go out and both also remain.
    const T_Case cases[] = {
        {"listed only: every key out and taken", {a, b}, {}, {a, b}, 0, 1},
        {"mixed emerging: only the emerging stocks", {e1, a, e2}, {}, {e1, e2}, 0, 0},
        {"other dynamic keys stay", {a, dynFuture, dynOther}, {}, {a, dynFuture}, 1, 0},
        {"known to the kernels: as listed", {e1, b}, {e1}, {e1, b}, 2, 1},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        m_svc.mKernels["興櫃"] = c.emerging;
        // The fake appends over the whole test, so the record is emptied for each case to make the
        // expected count of 0 or 1 hold.
        m_svc.vRegistered.clear();
        C_StockListFile f;
        f.m_byPush = 1;
        f.m_vKeys = c.keys;
        std::vector<T_StockInfoKeys> out;
        ASSERT_TRUE(f.bExpandKeys(out));
        ASSERT_EQ(out.size(), c.out.size());
        for (size_t i = 0; i < out.size(); ++i) EXPECT_TRUE(bSame(out[i], c.out[i])) << i;
        EXPECT_EQ(f.m_vKeys.size(), c.uLeft);
        EXPECT_EQ(f.m_vKind2Keys.size(), c.uKind2);
        EXPECT_EQ(m_svc.vRegistered.size(), c.uKind2 ? 1u : 0u);
    }
    // The registrations end with the object.
    m_svc.vUnregistered.clear();
    {
        C_StockListFile f;
        f.m_byPush = 1;
        f.m_vKeys = {b};
        std::vector<T_StockInfoKeys> out;
        f.bExpandKeys(out);
    }
    ASSERT_EQ(m_svc.vUnregistered.size(), 1u);
    EXPECT_TRUE(bSame(m_svc.vUnregistered[0][0], b));
    C_StockListFile empty;
    std::vector<T_StockInfoKeys> out;
    EXPECT_FALSE(empty.bExpandKeys(out));
}

TEST_F(StockListFileTest, WritingAListKeepsTheOtherLists) {
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {sText(tStockListFileStock(0, 1))}}, {"USERST5.DAT", {sText(tStockListFileStock(0, 5))}}});
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "USERSTK.DAT"));
    // Three keys go in and one row is gained: (0, 1) is listed already, and the
    // default-constructed key is not stored.
    f.vAddKeys({tStockListFileStock(0, 1), tStockListFileStock(0, 2), T_StockInfoKeys()});
    ASSERT_TRUE(f.bSave("USERSTK.DAT"));
    EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERSTK.DAT"),
              (std::vector<std::string>{sText(tStockListFileStock(0, 1)), sText(tStockListFileStock(0, 2))}));
    EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERST5.DAT"), (std::vector<std::string>{sText(tStockListFileStock(0, 5))}));

    // A damaged list file is kept aside before the save replaces it.
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    vWrite("SYSTEM/01/USERID.DAT", "not a data set");
    C_StockListFile g;
    // A file with no readable data set still counts as loaded, with an empty list, so a user can
    // go on and save.
    EXPECT_TRUE(g.bLoad(-1, "USERSTK.DAT"));
    EXPECT_TRUE(g.m_vKeys.empty());
    g.m_sListName = "USERSTK.DAT";
    g.vSetGroupKeys({tStockListFileStock(0, 9)});
    EXPECT_TRUE(g.bSave("USERSTK.DAT"));
    EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT.bad"), "not a data set");
    EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERSTK.DAT"), (std::vector<std::string>{sText(tStockListFileStock(0, 9))}));
    EXPECT_TRUE(trace.bWaitForLine("檔案["));
}

// A list file that does not read whole (bytes flipped, cut, emptied, bytes
// after its end) gives the lists read before the damage, is kept as
// USERID.DAT.bad byte for byte before anything replaces it, and the copy
// outlives the save.
TEST_F(StockListFileTest, ADamagedListFileIsKeptAsideAndWhatReadsIsKept) {
    std::vector<std::string> vMany;
    // The 200 rows make the second list far longer than the first. As USERST1.DAT is stored first,
    // it lies wholly within the half that the cut leaves.
    for (uint16_t w = 1; w <= 200; ++w) vMany.push_back(sText(tStockListFileStock(0, static_cast<uint16_t>(1000 + w))));
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERST1.DAT", {sText(tStockListFileStock(0, 2330))}}, {"USERST5.DAT", vMany}});
    const std::string sGood = sRead("SYSTEM/01/USERID.DAT");
    struct {
        const char* pszName;
        std::string sBytes;
        bool bFirstListRead;
    } const cases[] = {
        {"the end marker flipped", sGood.substr(0, sGood.size() - 1) + char(sGood.back() ^ 0x20), true},
        {"cut in half", sGood.substr(0, sGood.size() / 2), true},
        // The set reads whole, then bytes no save of the program leaves.
        {"bytes after the end mark", sGood + std::string("\x01\x02tb\0", 5), true},
        {"emptied", std::string(), false},
        {"the start flipped", char(sGood[0] ^ 0x01) + sGood.substr(1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Removes the copy left by the previous case, so the one checked below can come from this
        // case alone.
        std::filesystem::remove(sAt("SYSTEM/01/USERID.DAT.bad"));
        vWrite("SYSTEM/01/USERID.DAT", c.sBytes);
        C_TraceCapture trace;
        C_StockListFile f;
        ASSERT_TRUE(f.bLoad(-1, "USERST1.DAT"));
        EXPECT_EQ(sNorm(f.m_sDamagedCopy).substr(sNorm(f.m_sDamagedCopy).rfind('/') + 1), "USERID.DAT.bad");
        EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT.bad"), c.sBytes);
        EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT"), c.sBytes) << "a load replaces nothing";
        EXPECT_TRUE(trace.bHasLineStarting("檔案[")) << "the copy is traced";
        // One key if the first list was read before the damage, none otherwise. Adding a stock
        // makes that 2 or 1, which is what the reload at the end of the case must find.
        ASSERT_EQ(f.m_vKeys.size(), c.bFirstListRead ? 1u : 0u);
        // The user's next change is saved over the file, the copy stays.
        f.vAddKeys({tStockListFileStock(0, 2454)});
        ASSERT_TRUE(f.bSave("USERST1.DAT"));
        EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT.bad"), c.sBytes);
        EXPECT_FALSE(bExists("SYSTEM/01/USERID.DAT.bad2")) << "one copy of one damage";
        C_StockListFile g;
        ASSERT_TRUE(g.bLoad(-1, "USERST1.DAT"));
        EXPECT_EQ(g.m_sDamagedCopy, "") << "the saved file reads whole";
        EXPECT_EQ(g.m_vKeys.size(), c.bFirstListRead ? 2u : 1u);
    }
    // A damaged file found first by a writer is kept aside the same way.
    std::filesystem::remove(sAt("SYSTEM/01/USERID.DAT.bad"));
    vWrite("SYSTEM/01/USERID.DAT", sGood.substr(0, 40));
    C_StockListFile h;
    h.m_sListName = "USERST1.DAT";
    // The file is saved directly, with no load before it, so the copy has to be made by
    // bSaveUserDataSetFile itself.
    ASSERT_TRUE(bSaveUserDataSetFile(h.sGetPath(-1, false, "USERST1.DAT"), C_DataSet()));
    EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT.bad"), sGood.substr(0, 40));
}

// An entry of no known form in a file that reads whole is traced once and
// kept as it is through a rewrite.
TEST_F(StockListFileTest, AnUnreadableEntryIsTracedOnceAndKept) {
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERST2.DAT", {"ZZ?once", sText(tStockListFileStock(0, 2330))}}});
    C_TraceCapture trace;
    for (int i = 0; i < 2; ++i) {
        // Each pass uses a new object, so a single trace line for both loads means that the memory
        // of what was traced outlives the object.
        C_StockListFile f;
        ASSERT_TRUE(f.bLoad(-1, "USERST2.DAT"));
        EXPECT_EQ(f.m_vKeys.size(), 1u);
    }
    // The lines are taken before the third load below, so the count covers the two loads of the
    // loop.
    const std::vector<std::string> vLines = trace.vLines();
    EXPECT_EQ(std::count_if(vLines.begin(), vLines.end(),
                            [](const std::string& s) { return s.rfind("[C_StockListFile]", 0) == 0 && s.find("ZZ?once") != std::string::npos; }),
              1);
    C_StockListFile f;
    ASSERT_TRUE(f.bLoad(-1, "USERST2.DAT"));
    f.vAddKeys({tStockListFileStock(0, 1101)});
    ASSERT_TRUE(f.bSave("USERST2.DAT"));
    // The unreadable text had no row before it and stays first, while the added stock goes to the
    // end.
    EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERST2.DAT"),
              (std::vector<std::string>{"ZZ?once", sText(tStockListFileStock(0, 2330)), sText(tStockListFileStock(0, 1101))}));
    EXPECT_FALSE(bExists("SYSTEM/01/USERID.DAT.bad")) << "a file that reads whole is no damage";
}

// Rows the program cannot read now (a contract whose market is not loaded,
// a text of no known form) are the user's entries: a rewrite of the list
// keeps them, as stored, after the nearest row before them still listed.
TEST_F(StockListFileTest, RewritingAListKeepsTheRowsItCannotReadNow) {
    const T_StockInfoKeys a = tStockListFileStock(0, 1101), b = tStockListFileStock(0, 2330), c = tStockListFileStock(1, 6488);
    const T_StockInfoKeys gone = tFuture(1, 0x30, 5), later = tFuture(1, 0x30, 6);
    // Two kinds of row that give no key sit among readable ones: a contract after a, and a text of
    // no known form after b.
    const std::vector<std::string> stored = {sText(a), sText(gone), sText(b), "ZZ?"};
    struct T_Case {
        const char* pszWhat;
        bool bLoadFirst;                 // load, then add; else a new object sets the keys
        std::vector<T_StockInfoKeys> keys;
        bool bContractKnown;             // the contract's market is loaded at the rewrite
        std::vector<std::string> rows;
    };
    // In the third case a is gone, so the contract has no listed row before it and moves to the
    // front. In the fourth the caller passes the contract itself, which must give one row and not
    // two. In the last its market is loaded, so leaving it out counts as a removal, while ZZ?
    // still stays behind b.
    const T_Case cases[] = {
        {"added to the loaded list", true, {c}, false, {sText(a), sText(gone), sText(b), "ZZ?", sText(c)}},
        {"the shown keys saved anew", false, {a, b, c}, false, {sText(a), sText(gone), sText(b), "ZZ?", sText(c)}},
        {"the row before removed", false, {b, c}, false, {sText(gone), sText(b), "ZZ?", sText(c)}},
        {"the contract added again", false, {a, gone, b}, false, {sText(a), sText(gone), sText(b), "ZZ?"}},
        {"a known contract left out is gone", false, {a, b}, true, {sText(a), sText(b), "ZZ?"}},
    };
    for (const T_Case& k : cases) {
        SCOPED_TRACE(k.pszWhat);
        // Drops the contract's entry, so a case that expects it to be unknown does not depend on
        // the cases before it.
        m_svc.mPresent.clear();
        vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", stored}, {"USERST5.DAT", {sText(a)}}});
        C_StockListFile f;
        if (k.bLoadFirst) {
            ASSERT_TRUE(f.bLoad(-1, "USERSTK.DAT"));
            ASSERT_EQ(f.m_vPending, (std::vector<std::string>{sText(gone)}));
            ASSERT_EQ(f.m_vKeys.size(), 2u);
        } else {
            // No load has named the list here, so the name is set by hand before the keys are.
            f.m_sListName = "USERSTK.DAT";
        }
        // Comes after the load, which had to see the contract as unknown and leave it pending, and
        // before the save that decides which rows to keep.
        if (k.bContractKnown) m_svc.mPresent[sText(gone)] = later;
        if (k.bLoadFirst) f.vAddKeys(k.keys);
        else f.vSetGroupKeys(k.keys);
        ASSERT_TRUE(f.bSave("USERSTK.DAT"));
        EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERSTK.DAT"), k.rows);
        EXPECT_EQ(vIds("SYSTEM/01/USERID.DAT", "USERST5.DAT"), (std::vector<std::string>{sText(a)}));
    }
    // The kept contract is found once its market is loaded.
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", stored}});
    m_svc.mPresent[sText(gone)] = later;
    C_StockListFile g;
    ASSERT_TRUE(g.bLoad(-1, "USERSTK.DAT"));
    EXPECT_TRUE(g.m_vPending.empty());
    ASSERT_EQ(g.m_vKeys.size(), 3u);
    EXPECT_TRUE(bSame(g.m_vKeys[0], a));
    // The contract comes back in its stored place between a and b, but as month 6, the key the
    // services now give for its text.
    EXPECT_TRUE(bSame(g.m_vKeys[1], later));
}

TEST_F(StockListFileTest, OldFourByteFiles) {
    // Each record is two little-endian 16-bit numbers, kind and then code: 1A 09 is 0x091A, or
    // 2330. The length is passed because the zero bytes would end a plain literal at once.
    const std::string s8 = std::string("\x00\x00\x1A\x09\x01\x00\xB0\x19", 8);   // (0, 2330), (1, 6576)
    vWrite("TASK/01/OLD8.DAT", s8);
    vWrite("TASK/01/OLD10.DAT", s8 + std::string("\x00\x00", 2));
    C_StockListFile f;
    f.vImportOldFile("OLD8.DAT");
    f.vImportOldFile("OLD10.DAT");
    f.vImportOldFile("");
    C_DataSetTableRef r8(f.m_tDataSet.pFindTable("OLD8.DAT")), r10(f.m_tDataSet.pFindTable("OLD10.DAT"));
    EXPECT_EQ(r8.iRowCount(), 2);
    // Ten bytes are not a multiple of four, and the import then takes no rows at all, not even the
    // two complete records at the start.
    EXPECT_EQ(r10.iRowCount(), 0);
    C_DataSetRow row(f.m_tDataSet.pFindTable("OLD8.DAT"));
    EXPECT_EQ(row.tGetCell("ID").sGetString(), sText(tStockListFileStock(0, 2330)));
}

TEST_F(StockListFileTest, MigrationOfOldListsHasThreeWays) {
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    // Self-select: a new file exists and is never overwritten.
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {sText(tStockListFileStock(0, 1))}}});
    // Holds stock 2 where the new file holds stock 1, so any overwriting would show in the byte
    // comparison below.
    vWriteList("TASK/01/USERID.DAT", {{"USERSTK.DAT", {sText(tStockListFileStock(0, 2))}}});
    // Potential stocks: the old data-set file is copied.
    vWriteList("TASK/01/FS_ID.DAT", {{"FS_STK.DAT", {sText(tStockListFileStock(0, 3))}}});
    const std::string sNewSelf = sRead("SYSTEM/01/USERID.DAT");
    C_StockListFile().vMigrateOldFiles();
    EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT"), sNewSelf);
    EXPECT_EQ(sRead("SYSTEM/01/FS_ID.DAT"), sRead("TASK/01/FS_ID.DAT"));
    EXPECT_TRUE(trace.bWaitForLine("[舊潛力股路徑→潛力股路徑], ["));

    // Window 2: rebuilt from the old single-list files.
    C_FakeFolderEnvironment::s_iScreen = 1;
    // One record per file: 1A 09 is code 2330 and 4D 04 is 0x044D, or 1101. The differing codes
    // show which old file each rebuilt table came from.
    vWrite("TASK/02/USERST3.DAT", std::string("\x00\x00\x1A\x09", 4));
    vWrite("TASK/02/USERSTK.DAT", std::string("\x00\x00\x4D\x04", 4));
    vWrite("TASK/02/FS_STK00.DAT", std::string("\x00\x00\x4D\x04", 4));
    vWrite("TASK/02/FS_STK04.DAT", std::string("\x00\x00\x1A\x09", 4));
    C_StockListFile().vMigrateOldFiles();
    C_FakeFolderEnvironment::s_iScreen = 0;
    EXPECT_EQ(vIds("SYSTEM/02/USERID.DAT", "USERST3.DAT"), (std::vector<std::string>{sText(tStockListFileStock(0, 2330))}));
    EXPECT_EQ(vIds("SYSTEM/02/USERID.DAT", "USERSTK.DAT"), (std::vector<std::string>{sText(tStockListFileStock(0, 1101))}));
    // The old page file FS_STK00.DAT becomes the base table FS_STK.DAT, and FS_STK04.DAT becomes
    // FS_STK04.dat with the lower-case extension that group names use.
    EXPECT_EQ(vIds("SYSTEM/02/FS_ID.DAT", "FS_STK.DAT"), (std::vector<std::string>{sText(tStockListFileStock(0, 1101))}));
    EXPECT_EQ(vIds("SYSTEM/02/FS_ID.DAT", "FS_STK04.dat"), (std::vector<std::string>{sText(tStockListFileStock(0, 2330))}));
    EXPECT_TRUE(trace.bWaitForLine("[舊自選股路徑→新自選股路徑], ["));
}

TEST_F(StockListFileTest, KeyTexts) {
    C_StockIDKey id;
    EXPECT_TRUE(id.bSetStock(0, 2330));
    EXPECT_EQ(id.m_sText, sText(tStockListFileStock(0, 2330)));
    C_StockIDKey back;
    // Text made from a stock has to parse back to the same key, because the list files store
    // nothing but these texts in their ID column.
    ASSERT_TRUE(back.bParse(id.m_sText));
    EXPECT_TRUE(bSame(back.m_tKey, tStockListFileStock(0, 2330)));
    EXPECT_FALSE(back.bParse(""));
    // A default-constructed key has no ID text, so the call reports false.
    EXPECT_FALSE(back.bMakeIDText(T_StockInfoKeys()));
    // The same object is used again after the two failed calls, so a failure must not spoil a
    // later parse. Route, index and month all have to survive the round trip.
    ASSERT_TRUE(back.bParse(sText(tFuture(1, 0x20, 5))));
    EXPECT_TRUE(bSame(back.m_tKey, tFuture(1, 0x20, 5)));
}

}  // namespace
