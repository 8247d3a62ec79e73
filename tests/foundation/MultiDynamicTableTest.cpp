#include "foundation/MultiDynamicTable.h"

#include "support/TableTestRoot.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/DynamicTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class MultiTableTest : public TableTestRoot {
protected:
    L_VexaUniKey_TableCenter c;
};

}  // namespace

TEST_F(MultiTableTest, SameNameGivesTheSameTableAndCaseMatters) {
    W_DynamicTable* a = c.pFindOrAddTable("TXF");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(c.pFindOrAddTable("TXF"), a);
    W_DynamicTable* b = c.pFindOrAddTable("txf");
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(c.iTableCount(), 2);
    EXPECT_STREQ(c.pszNameOf(a), "TXF");
    EXPECT_STREQ(c.pszNameOf(b), "txf");
    EXPECT_EQ(c.pFindOrAddTable(nullptr), nullptr);
    // A Big5 name whose trail byte is '\'.
    W_DynamicTable* big5 = c.pFindOrAddTable("許");
    EXPECT_EQ(c.pFindTable("許"), big5);
    EXPECT_FALSE(c.bCreateKeyTable());
}

TEST_F(MultiTableTest, SaveWithoutAPathNamesTheFileAfterTheTable) {
    W_DynamicTable* t = c.pFindOrAddTable("Fut_Fil1.dat");
    ASSERT_TRUE(t->bCreateIndexes(1));
    ASSERT_TRUE(t->pIndex(0)->bBuild(&t->Link(), 4, 0, 4));
    std::vector<uint8_t> shortRec = {1, 0, 0, 0, 'a', 'b'};
    std::vector<uint8_t> longRec(60, 0x42);
    std::memset(longRec.data(), 0, 4);
    longRec[0] = 2;
    ASSERT_TRUE(t->bInsert(shortRec.data(), 6));
    ASSERT_TRUE(t->bInsert(longRec.data(), 60));
    ASSERT_TRUE(c.bSaveTable(t));

    // The name is the tag.
    W_DataLink raw;
    EXPECT_FALSE(W_DyTableDataFileIO::bRead("Fut_Fil1.dat", raw));
    EXPECT_TRUE(W_DyTableDataFileIO::bRead("Fut_Fil1.dat", raw, "Fut_Fil1.dat"));
    EXPECT_EQ(raw.iCount(), 2);

    ASSERT_TRUE(t->bRebuildIndexes());
    ASSERT_TRUE(c.bLoadTable(t));
    EXPECT_EQ(t->iCount(), 2);
    uint32_t k = 1;
    W_DataEntry* e = t->pFind(&k, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->pNode->iLength, 40);
    std::vector<uint8_t> padded = shortRec;
    padded.resize(40, 0);
    EXPECT_EQ(std::vector<uint8_t>(e->pNode->pBlock, e->pNode->pBlock + 40), padded);
    k = 2;
    ASSERT_NE(t->pFind(&k, 0), nullptr);
    EXPECT_EQ(t->pFind(&k, 0)->pNode->iLength, 60);

    ASSERT_TRUE(c.bSaveTable(t, "OTHER\\COPY.DAT"));
    EXPECT_FALSE(vFile("OTHER/COPY.DAT").empty());
}

TEST_F(MultiTableTest, DeleteClearsEveryIndexAndTheNameComesBackEmpty) {
    W_DynamicTable* keep = c.pFindOrAddTable("A");
    W_DynamicTable* t = c.pFindOrAddTable("B");
    ASSERT_TRUE(t->bCreateIndexes(1));
    ASSERT_TRUE(t->pIndex(0)->bBuild(&t->Link(), 0, 0, 1));
    ASSERT_TRUE(t->bInsert("row", 0));
    const char* name = c.pszNameOf(t);
    W_DynamicTable* holder = t;
    ASSERT_TRUE(c.bDeleteTable(holder));
    EXPECT_EQ(holder, nullptr);
    W_DynamicTable* keyTable = c.pKeyTable();
    EXPECT_EQ(keyTable->pFind("B", W_MultiDyTableBase::kByName), nullptr);
    EXPECT_EQ(keyTable->pFind(&t, W_MultiDyTableBase::kByTable), nullptr);
    EXPECT_EQ(keyTable->pFind(&name, W_MultiDyTableBase::kByNamePointer), nullptr);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(keyTable->pIndex(i)->iCount(), 1);
    EXPECT_EQ(c.pFindTable("A"), keep);

    W_DynamicTable* again = c.pFindOrAddTable("B");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->iCount(), 0);
    EXPECT_FALSE(c.bDeleteTable(holder));
}

TEST_F(MultiTableTest, ABig5NameWithABackslashTrailByteIsOneFileName) {
    W_DynamicTable* t = c.pFindOrAddTable("許.DAT");
    ASSERT_TRUE(c.bSaveTable(t));
    EXPECT_EQ(vEntries(), std::vector<std::string>{"\xB3\x5C.DAT"});
    EXPECT_TRUE(c.bLoadTable(t));
}

TEST_F(MultiTableTest, TablesOutsideTheCentreAreRefused) {
    W_DynamicTable stranger;
    W_DynamicTable* p = &stranger;
    EXPECT_FALSE(c.bSaveTable(&stranger));
    EXPECT_FALSE(c.bLoadTable(&stranger));
    EXPECT_FALSE(c.bDeleteTable(p));
    EXPECT_EQ(p, &stranger);
    EXPECT_TRUE(vEntries().empty());
}

TEST_F(MultiTableTest, ANameFromTheServerCannotLeaveTheDataRoot) {
    for (const char* name : {"..\\escape.dat", "/tmp/escape.dat", "C:\\escape.dat"}) {
        W_DynamicTable* t = c.pFindOrAddTable(name);
        ASSERT_NE(t, nullptr);
        EXPECT_FALSE(c.bSaveTable(t)) << name;
        EXPECT_FALSE(c.bLoadTable(t)) << name;
    }
    EXPECT_TRUE(vEntries().empty());
}

TEST_F(MultiTableTest, FailedLoadKeepsWhatWasRead) {
    W_DynamicTable* t = c.pFindOrAddTable("CUT.DAT");
    // "ab" then a record cut by the end of the file.
    vPutFile("CUT.DAT", {19, 0, 0, 0, 8, 0, 0, 0, 'C', 'U', 'T', '.', 'D', 'A', 'T', 0, 2, 'a', 'b'});
    EXPECT_TRUE(c.bLoadTable(t));
    EXPECT_EQ(t->iCount(), 1);
    vPutFile("CUT.DAT", {21, 0, 0, 0, 8, 0, 0, 0, 'C', 'U', 'T', '.', 'D', 'A', 'T', 0, 2, 'a', 'b', 9, 'c'});
    EXPECT_FALSE(c.bLoadTable(t));
    EXPECT_EQ(t->iCount(), 2);
}

TEST_F(MultiTableTest, WalksTablesInNameOrder) {
    for (const char* n : {"c", "a", "b"}) ASSERT_NE(c.pFindOrAddTable(n), nullptr);
    std::string order;
    c.vForEachTable([&](const char* name, W_DynamicTable* t) {
        order += name;
        EXPECT_EQ(c.pFindTable(name), t);
    });
    EXPECT_EQ(order, "abc");
}
