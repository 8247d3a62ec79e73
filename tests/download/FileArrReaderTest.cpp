// The record-array reader: the ring walked oldest first from its start
// slot, files that are missing, empty, of the wrong size or with a start
// at or past their count yield nothing, and the linear writer's files read back.
#include "download/FileArrReader.h"

#include "support/TempRootFolder.h"

#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

class FileArrReader : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override { vMakeRoot(); }
    void TearDown() override { vRemoveRoot(); }
    // A file of the header and 4-byte records {key, value}, as given.
    static void vWrite(const char* pszName, int16_t sCount, int16_t sStart, const std::vector<int16_t>& vWords) {
        std::FILE* f = N_Platform::pOpenFile(pszName, "wb");
        ASSERT_NE(f, nullptr);
        const int16_t h[3] = {sCount, sStart, 0};
        std::fwrite(h, 2, 3, f);
        if (!vWords.empty()) std::fwrite(vWords.data(), 2, vWords.size(), f);
        std::fclose(f);
    }
    static std::vector<int16_t> vKeys(const char* pszName) {
        C_FileArrReaderBase<short> r(pszName, 4, 6);
        std::vector<int16_t> v;
        int16_t a[2];
        while (r.bReadNext(a) && v.size() < 20) v.push_back(a[0]);
        return v;
    }
};

TEST_F(FileArrReader, TheRingIsWalkedOldestFirstFromItsStart) {
    // Slots hold keys 4, 5, 1, 2, 3; the oldest is at slot 2.
    vWrite("ring.dat", 5, 2, {4, 40, 5, 50, 1, 10, 2, 20, 3, 30});
    EXPECT_EQ(vKeys("ring.dat"), (std::vector<int16_t>{1, 2, 3, 4, 5}));
    C_FileArrReaderBase<short> r("ring.dat", 4, 6);
    int16_t a[2];
    ASSERT_TRUE(r.bReadAt(0, a));
    EXPECT_EQ(a[0], 1);
    ASSERT_TRUE(r.bReadAt(4, a));
    EXPECT_EQ(a[1], 50);
    EXPECT_FALSE(r.bReadAt(5, a));
}

TEST_F(FileArrReader, BadFilesYieldNoRecords) {
    struct Case {
        const char* pszName;
        int16_t sCount, sStart;
        std::vector<int16_t> vWords;
    };
    const Case cases[] = {
        {"empty.dat", 0, 0, {}},
        {"short.dat", 3, 0, {1, 10, 2, 20}},              // a record missing: in the middle of an update
        {"start.dat", 2, 3, {1, 10, 2, 20}},              // start past the count
        {"start-at-count.dat", 2, 2, {1, 10, 2, 20}},     // no slot: the walk never met it again
        {"negative.dat", -1, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWrite(c.pszName, c.sCount, c.sStart, c.vWords);
        EXPECT_TRUE(vKeys(c.pszName).empty());
    }
    EXPECT_TRUE(vKeys("missing.dat").empty());
    EXPECT_FALSE(C_FileArrReaderBase<short>("missing.dat", 4, 6).bValid());
}

TEST_F(FileArrReader, TheLinearWriterReadsBackWithTheNewestKeyInTheHeader) {
    const std::vector<int16_t> v{7, 70, 8, 80, 9, 90};
    ASSERT_TRUE(bWriteLinearFileArr("lin.dat", v.data(), 3, 4));
    EXPECT_EQ(vKeys("lin.dat"), (std::vector<int16_t>{7, 8, 9}));
    C_FileArrReaderBase<short> r("lin.dat", 4, 6);
    EXPECT_EQ(r.sCount(), 3);
    EXPECT_EQ(r.sStart(), 0);
    EXPECT_EQ(r.sLastKey(), 9);
    EXPECT_FALSE(bWriteLinearFileArr("big.dat", v.data(), 40000, 4));
}

}  // namespace
