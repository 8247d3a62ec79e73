/*
 * Exercises the table of commodity records: lookup and key order, its binary form, damaged input,
 * clearing of values, and files under the data root. Records are added by key, their fields are
 * filled with encoded bytes, and the table is saved and loaded into a second one for comparison. A
 * save carries only records flagged alive, so tests that save data must set that flag. File tests
 * redirect the process-wide data root to a temporary folder and put it back afterwards.
 */
#include "kernel/DyCommodityTable.h"

#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using T_Bytes = std::vector<uint8_t>;

std::string sSaved(const C_DyCommodityTable& t) {
    FILE* f = std::tmpfile();
    EXPECT_TRUE(t.bSave(f));
    std::string s;
    // Besides returning to the start, a reposition is required between writing and reading the
    // same stream. Appending by count keeps the zero bytes of the binary form.
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

void vSetInt(C_DyCurStatus& r, int32_t iField, int32_t iValue) {
    uint8_t a[5];
    const int32_t n = iEncodeDyInt32(iValue, a);
    // oGetValue adds the field when the record lacks it, so the helper works on a fresh record.
    // The encoded length varies with the value: 77 takes 2 bytes.
    r.oGetValue(iField)->bSetData(a, n);
}

void vSetText(C_DyCurStatus& r, int32_t iField, const char* psz) {
    uint8_t a[300];
    const int32_t n = iEncodeDyText(psz, a);
    r.oGetValue(iField)->bSetData(a, n);
}

TEST(DyCommodityTable, EmptyTableIsTenBytes) {
    C_DyCommodityTable t;
    const std::string s = sSaved(t);
    // The ten bytes are a four-byte begin mark, the count 0 as a length byte and one value byte,
    // and a four-byte end mark. The explicit length is needed because the zero byte would end the
    // string early.
    EXPECT_EQ(s, std::string("\x01\x02tb\x01\x00\x01\x02te", 10));
    C_DyCommodityTable back;
    // A record present before the load shows that loading replaces the contents and does not add
    // to them.
    back.bAddOrUpdate("X", 0, 1);
    std::istringstream in(s);
    back.vLoad(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(back.iSize(), 0);
    EXPECT_FALSE(t.bSave(nullptr));
}

TEST(DyCommodityTable, FindAddAndOrder) {
    C_DyCommodityTable t;
    EXPECT_TRUE(t.bAddOrUpdate("B", 0, 1));
    EXPECT_TRUE(t.bAddOrUpdate("A", 0, 0));
    // The lead byte 0xB3 has to compare as unsigned; as a signed char it would be negative and
    // sort before "A".
    EXPECT_TRUE(t.bAddOrUpdate("\xB3\x5C", 0, 1));  // a Big5 key sorts after ASCII, byte-wise
    ASSERT_TRUE(t.oFind("A"));
    EXPECT_FALSE(t.oFind("C"));
    EXPECT_EQ(t.oGetAt(0)->sGetName(), "A");
    EXPECT_EQ(t.oGetAt(1)->sGetName(), "B");
    EXPECT_EQ(t.oGetAt(2)->sGetName(), "\xB3\x5C");
    EXPECT_FALSE(t.oGetAt(3)) << "a position equal to the size";
    EXPECT_FALSE(t.oGetAt(-1));
    EXPECT_EQ(t.iCountValid(), 2);
    std::vector<std::string> v;
    t.vGetAliveNames(v);
    EXPECT_EQ(v, (std::vector<std::string>{"B", "\xB3\x5C"}));
    t.oFind("B")->vSetNumericId(7);
    // Updating an existing key overwrites its state: the numeric id 7 set just before goes back to
    // 0 and the alive flag is cleared.
    t.bAddOrUpdate("B", 0, 0);
    EXPECT_EQ(t.oFind("B")->iGetNumericId(), 0);
    EXPECT_FALSE(t.oFind("B")->bAlive());
    EXPECT_EQ(t.iSize(), 3) << "an update adds nothing";
    t.bClearFlags();
    EXPECT_EQ(t.iCountValid(), 0);
}

TEST(DyCommodityTable, SaveWritesAliveRecordsAndLoadsThemBack) {
    C_DyCommodityTable t;
    for (const char* k : {"34/1200/03", "94/1234/03/1000/C", "X"}) t.bAddOrUpdate(k, 0, 0);
    // The reference is good only while the table holds the record, since the pointer returned by
    // oFind is gone after this line.
    C_DyCurStatus& r = *t.oFind("94/1234/03/1000/C");
    // Of the three records only this one becomes alive, so one record is expected after the load.
    r.vSetAliveFlag(1);
    r.vSetNumericId(300);
    vSetInt(r, 7, 12345);
    vSetText(r, 1, "台指");
    // Asking for the field is enough to create it. It is saved as its id byte 9 followed by an
    // empty block, the 11 bytes searched for at the end, so presence without a value survives a
    // round trip.
    r.oGetValue(9);  // a field without a block
    const std::string s = sSaved(t);

    C_DyCommodityTable back;
    std::istringstream in(s);
    back.vLoad(in);
    ASSERT_TRUE(in.good());
    ASSERT_EQ(back.iSize(), 1);
    C_DyCurStatusPtr p = back.oFind("94/1234/03/1000/C");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->bAlive());
    EXPECT_EQ(p->iGetNumericId(), 300);
    // Both lookups must give the same object, so loading has to make records reachable by numeric
    // id as well as by key.
    EXPECT_EQ(back.oFindById(300).pGet(), p.pGet());
    EXPECT_EQ(p->oGetValue(7)->iGetInt32(), 12345);
    EXPECT_EQ(p->oGetValue(1)->sGetText(), "台指");
    ASSERT_TRUE(p->bHasField(9));
    EXPECT_FALSE(p->oGetValue(9)->bHasBlock());
    EXPECT_EQ(sSaved(back), s) << "a loaded table saves the same bytes";
    // The empty value block is S = 0.
    EXPECT_NE(s.find(std::string("\x09\x01\x02vb\x01\x00\x01\x02ve", 11)), std::string::npos);
}

TEST(DyCommodityTable, DamagedFilesKeepCompleteRecordsOnly) {
    C_DyCommodityTable t;
    for (const char* k : {"A", "B", "C"}) {
        t.bAddOrUpdate(k, 0, 1);
        vSetInt(*t.oFind(k), 4, 100);
    }
    const std::string s = sSaved(t);
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        int32_t iKept;
    };
    // Cutting 8 bytes removes the four-byte end mark and the tail of record C, which leaves A and
    // B. Cutting 4 removes only the end mark, so all three records are complete and kept, yet the
    // stream must still report failure.
    const T_Case cases[] = {
        {"last record cut", s.substr(0, s.size() - 8), 2},
        {"end mark missing", s.substr(0, s.size() - 4), 3},
        {"not a table", std::string("\x01\x02xb\x01\x00\x01\x02te", 10), 0},
        {"count byte above 8", std::string("\x01\x02tb\x09\x00", 6), 0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_DyCommodityTable back;
        std::istringstream in(c.sBytes);
        back.vLoad(in);
        EXPECT_FALSE(in.good());
        EXPECT_EQ(back.iSize(), c.iKept);
    }
}

TEST(DyCommodityTable, ManualClearKeepsTheTextsAfterTheFirstField) {
    struct T_Case {
        const char* pszName;
        std::vector<std::pair<int32_t, bool>> vFields;  // id, text
        std::vector<int32_t> vKept;
    };
    // In the first case the texts in the second to fourth fields survive while the one in the
    // fifth is cleared. In the second case the leading text is cleared and only the one after it
    // stays.
    const T_Case cases[] = {
        {"number then four texts", {{1, false}, {2, true}, {3, true}, {4, true}, {5, true}, {6, false}}, {2, 3, 4}},
        {"text text number", {{1, true}, {2, true}, {3, false}}, {2}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_DyCurStatus r;
        for (auto [id, bText] : c.vFields) {
            if (bText) {
                vSetText(r, id, "ab");
            } else {
                vSetInt(r, id, 77);
            }
        }
        r.oGetValue(9);  // a value without bytes stays without bytes
        r.vResetValues();
        for (auto [id, bText] : c.vFields) {
            C_DyValuePtr v = r.oGetValue(id);
            const bool bKept = std::find(c.vKept.begin(), c.vKept.end(), id) != c.vKept.end();
            if (bKept) {
                EXPECT_EQ(v->sGetText(), "ab") << id;
            } else {
                EXPECT_EQ(v->iGetInt32(), 0) << id;
                // Clearing zeroes the bytes in place: the text "ab" still occupies its 4 encoded
                // bytes and the number 77 its 2.
                EXPECT_EQ(v->iGetSize(), bText ? 4 : 2) << "length kept";
            }
        }
        EXPECT_FALSE(r.oGetValue(9)->bHasBlock());
    }
}

class DyTableFiles : public ::testing::Test {
protected:
    void SetUp() override {
        m_sRoot = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_dytable"));
        std::filesystem::create_directories(m_sRoot);
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void TearDown() override {
        // The old root is restored before the folder goes, so later tests in the process do not
        // point at a deleted path.
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::filesystem::remove_all(m_sRoot);
    }
    void vWrite(const std::string& sName, const std::string& sText) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(m_sRoot + "/" + sName, std::ios::binary) << sText;
    }
    std::string m_sRoot, m_sOldRoot;
};

TEST_F(DyTableFiles, WholeFileSaveAndLoad) {
    C_DyCommodityTable t;
    t.bAddOrUpdate("34/1200/03", 0, 1);
    vSetInt(*t.oFind("34/1200/03"), 9, 10000);
    ASSERT_TRUE(t.bSaveFile("DYCUR_TFE.DAT"));
    C_DyCommodityTable back;
    // The name differs in case from the saved one, so the lookup must ignore case even on a
    // case-sensitive file system.
    ASSERT_TRUE(back.bLoadFile("dycur_tfe.dat"));
    EXPECT_EQ(back.oFind("34/1200/03")->oGetValue(9)->iGetInt32(), 10000);
    EXPECT_FALSE(back.bLoadFile("DYCUR_NONE.DAT"));
    vWrite("EMPTY.DAT", "");
    EXPECT_FALSE(back.bLoadFile("EMPTY.DAT"));
}

TEST_F(DyTableFiles, KindIdsFromTheSectorIndex) {
    vWrite("SKINDIDX.XML",
           "<MARKETS><MARKET><MARKETNAME ETYPE=\"1\"/><KINDIDS>"
           "<KINDID P=\"B\" O=\"1000LI\"/><KINDID P=\"A\" O=\"\"/><KINDID P=\"0\" O=\"x\"/>"
           "</KINDIDS></MARKET><MARKET><KINDIDS><KINDID P=\"C\" O=\"4000LI\"/></KINDIDS></MARKET></MARKETS>");
    // "A" is taken for its empty O and "0" despite its O, while "B" and "C" must not appear among
    // the alive names. The result is in key order, not file order.
    C_DyCommodityTable t;
    t.vLoadKindIds();
    std::vector<std::string> v;
    t.vGetAliveNames(v);
    EXPECT_EQ(v, (std::vector<std::string>{"0", "A"}));
    C_DyCommodityTable none;
    none.vLoadKindIds("MISSING.XML");
    EXPECT_EQ(none.iSize(), 0);
}

}  // namespace
