#include "foundation/Record.h"
#include "foundation/RecordPlus.h"

#include "support/TableTestRoot.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class RecordFileTest : public TableTestRoot {};

// A header block of iBlock bytes: 'W', 'X', the size, then a pattern.
Bytes vHeader(int32_t iBlock, char cSecond = 'X') {
    Bytes h(static_cast<size_t>(std::max(iBlock, 6)), 0x48);
    h[0] = 'W';
    h[1] = static_cast<uint8_t>(cSecond);
    std::memcpy(h.data() + 2, &iBlock, 4);
    return h;
}

}  // namespace

TEST_F(RecordFileTest, RecordCountNeedsAnExactDivision) {
    vPutFile("R.DAT", Bytes(250, 1));
    W_Record r;
    ASSERT_TRUE(r.bOpenRead("R.DAT"));
    struct Case {
        int32_t size;
        int64_t count;
    };
    for (const Case& c : std::vector<Case>{{100, 0}, {50, 5}, {250, 1}, {1, 250}, {251, 0}})
        EXPECT_EQ(r.iRecordCount(c.size), c.count) << c.size;
    EXPECT_EQ(r.iRecordCount(0), 0);  // keeps 251 as the record size
    EXPECT_EQ(r.iRecordSize(), 251);
}

TEST_F(RecordFileTest, ThresholdDecidesBetweenEmptyingAndAppending) {
    struct Case {
        const char* what;
        int64_t threshold;
        int flags;
        int64_t length, position;
    };
    const std::vector<Case> cases = {
        {"threshold 1 with flags empties", 1, O_RDWR, 0, 0},
        {"threshold reached empties", 30, O_RDWR, 0, 0},
        {"threshold 0 appends", 0, O_RDWR, 30, 30},
        {"file below the threshold appends", 31, O_RDWR, 30, 30},
        {"no flags reads from the start", 0, O_RDONLY, 30, 0},
    };
    for (const auto& c : cases) {
        vPutFile("T.DAT", Bytes(30, 7));
        W_Record r;
        ASSERT_TRUE(r.bOpen("T.DAT", c.threshold, c.flags)) << c.what;
        EXPECT_EQ(r.iFileLength(), c.length) << c.what;
        EXPECT_EQ(r.iTell(), c.position) << c.what;
    }
    W_Record r;
    EXPECT_FALSE(r.bOpen("MISSING.DAT", 0, O_RDWR));
    EXPECT_TRUE(r.bOpen("NEW.DAT", 1, O_RDWR | O_CREAT));
    EXPECT_EQ(r.iFileLength(), 0);
}

TEST_F(RecordFileTest, RecordsByNumberAndShortReads) {
    W_Record r;
    ASSERT_TRUE(r.bOpen("N.DAT", 0, O_RDWR | O_CREAT));
    for (uint8_t i = 0; i < 4; ++i) {
        Bytes rec(16, i);
        ASSERT_TRUE(r.bWriteRecord(i, rec.data(), 16));
    }
    EXPECT_EQ(r.iFileLength(), 64);
    Bytes buf(16);
    ASSERT_TRUE(r.bReadRecord(2, buf.data(), 0));  // size kept from the writes
    EXPECT_EQ(buf, Bytes(16, 2));
    EXPECT_EQ(r.iTell(), 48);
    // Record 4 is beyond the end: the read fails, the position is the file's.
    EXPECT_FALSE(r.bReadRecord(4, buf.data(), 16));
    EXPECT_EQ(r.iTell(), 64);
    Bytes big(100);
    EXPECT_FALSE(r.bReadFromStart(big.data(), 100, true));
    EXPECT_EQ(r.iTell(), 64);
    EXPECT_TRUE(r.bReadFromStart(big.data(), 64, true));
    EXPECT_TRUE(r.bTruncate(20));
    EXPECT_EQ(r.iRecordCount(16), 0);
    EXPECT_EQ(r.iRewind(), 0);
    EXPECT_FALSE(r.bSeekRecord(-1, 16));
}

TEST(RecordClosed, EveryOperationFails) {
    W_Record r;
    uint8_t b[4] = {};
    EXPECT_EQ(r.iFileLength(), -1);
    EXPECT_EQ(r.iTell(), -1);
    EXPECT_FALSE(r.bReadFromStart(b, 4, true));
    EXPECT_FALSE(r.bWriteFromStart(b, 4, true));
    EXPECT_FALSE(r.bReadRecord(0, b, 4));
    EXPECT_FALSE(r.bWriteRecord(0, b, 4));
    EXPECT_FALSE(r.bTruncate(0));
    EXPECT_FALSE(r.bClose());
    EXPECT_EQ(r.iRecordCount(4), 0);
}

TEST_F(RecordFileTest, RecordZeroIsTheBlockAfterTheHeader) {
    W_RecordPlus f;
    Bytes head = vHeader(32);
    ASSERT_TRUE(f.bCreate("P.DAT", head.data()));
    Bytes rec(32, 0x31);
    ASSERT_TRUE(f.bWriteRecord(0, rec.data()));
    f.vClose();
    Bytes file = vFile("P.DAT");
    ASSERT_EQ(file.size(), 64u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 32), head);
    EXPECT_EQ(Bytes(file.begin() + 32, file.end()), rec);

    ASSERT_TRUE(f.bOpen("P.DAT", true));
    EXPECT_EQ(f.iBlockSize(), 32);
    EXPECT_EQ(Bytes(f.pHeader(), f.pHeader() + 32), head);
    Bytes back(32);
    ASSERT_TRUE(f.bReadRecord(0, back.data()));
    EXPECT_EQ(back, rec);
    EXPECT_FALSE(f.bReadRecord(1, back.data()));
}

TEST_F(RecordFileTest, LargeBlocksCarryEightyThreeBytesAndZeros) {
    W_RecordPlus f;
    Bytes head = vHeader(120);
    ASSERT_TRUE(f.bCreate("BIG.DAT", head.data()));
    Bytes rec(120, 0x77);  // only the first 83 count
    ASSERT_TRUE(f.bWriteRecord(1, rec.data()));
    Bytes back(83);
    ASSERT_TRUE(f.bReadRecord(1, back.data()));
    EXPECT_EQ(back, Bytes(83, 0x77));
    f.vClose("BIG.DAT");
    Bytes file = vFile("BIG.DAT");
    ASSERT_EQ(file.size(), 360u);
    EXPECT_EQ(Bytes(file.begin() + 240, file.begin() + 323), Bytes(83, 0x77));
    EXPECT_EQ(Bytes(file.begin() + 323, file.end()), Bytes(37, 0));
}

TEST_F(RecordFileTest, OpenRefusesDamagedHeaders) {
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    };
    auto withSize = [](int32_t b, size_t fileLen) {
        Bytes f(fileLen, 0);
        f[0] = 'W';
        f[1] = 'X';
        std::memcpy(f.data() + 2, &b, 4);
        return f;
    };
    const std::vector<Case> cases = {
        {"block size 6", withSize(6, 12), true},
        {"block size equal to the file", withSize(40, 40), true},
        {"block size 5", withSize(5, 40), false},
        {"block size 0", withSize(0, 40), false},
        {"block size negative", withSize(-100, 40), false},
        {"block size beyond the file", withSize(41, 40), false},
        {"wrong mark", Bytes{'W', 'Y', 6, 0, 0, 0, 0, 0}, false},
        {"five bytes", Bytes{'W', 'X', 5, 0, 0}, false},
        {"empty", Bytes{}, false},
    };
    for (const auto& c : cases) {
        vPutFile("H.DAT", c.file);
        W_RecordPlus f;
        EXPECT_EQ(f.bOpen("H.DAT", true), c.ok) << c.what;
        EXPECT_EQ(f.bIsOpen(), c.ok) << c.what;
        EXPECT_EQ(f.pHeader() != nullptr, c.ok) << c.what;
    }
}

TEST_F(RecordFileTest, CreateNeedsAValidHeaderAndOpensAnExistingFile) {
    W_RecordPlus f;
    Bytes bad = vHeader(5);
    EXPECT_FALSE(f.bCreate("C.DAT", bad.data()));
    Bytes notX = vHeader(16, 'Y');
    EXPECT_FALSE(f.bCreate("C.DAT", notX.data()));
    EXPECT_TRUE(vEntries().empty());
    Bytes head = vHeader(16);
    ASSERT_TRUE(f.bCreate("C.DAT", head.data()));
    Bytes rec(16, 9);
    ASSERT_TRUE(f.bWriteRecord(0, rec.data()));
    f.vClose();
    // An existing file keeps its own header and records.
    Bytes other = vHeader(64);
    ASSERT_TRUE(f.bCreate("C.DAT", other.data()));
    EXPECT_EQ(f.iBlockSize(), 16);
    EXPECT_EQ(f.iRecordCount(), 1);
}

TEST_F(RecordFileTest, AnEmptyFileIsCreatedAgainAndDeletedOnClose) {
    vPutFile("E.DAT", {});
    W_RecordPlus f;
    EXPECT_FALSE(f.bOpen("E.DAT", false));
    Bytes head = vHeader(16);
    ASSERT_TRUE(f.bCreate("E.DAT", head.data()));
    EXPECT_EQ(vFile("E.DAT"), head);
    f.vClose("E.DAT");
    EXPECT_EQ(vEntries(), std::vector<std::string>{"E.DAT"});  // not empty: kept

    EXPECT_FALSE(f.bOpen("NEW.DAT", false));  // created empty, refused
    f.vClose("NEW.DAT");
    EXPECT_EQ(vEntries(), std::vector<std::string>{"E.DAT"});
}

TEST_F(RecordFileTest, HeaderWritesReachTheFileAndMemory) {
    W_RecordPlus f;
    Bytes head = vHeader(16);
    ASSERT_TRUE(f.bCreate("W.DAT", head.data()));
    Bytes next = head;
    next[10] = 0x99;
    ASSERT_TRUE(f.bWriteHeader(next.data()));
    EXPECT_EQ(f.pHeader()[10], 0x99);
    f.vClose();
    EXPECT_EQ(vFile("W.DAT"), next);
}

TEST_F(RecordFileTest, ThreadsShareOneFile) {
    W_RecordPlus f;
    Bytes head = vHeader(32);
    ASSERT_TRUE(f.bCreate("S.DAT", head.data()));
    auto worker = [&f](uint8_t base) {
        Bytes rec(32), back(32);
        for (int i = 0; i < 200; ++i) {
            std::fill(rec.begin(), rec.end(), static_cast<uint8_t>(base + i % 2));
            ASSERT_TRUE(f.bWriteRecord(base, rec.data()));
            ASSERT_TRUE(f.bReadRecord(base, back.data()));
            // Another thread's write never lands between the seek and the
            // transfer of this one.
            ASSERT_EQ(back, rec);
        }
    };
    std::thread a(worker, 0), b(worker, 10);
    a.join();
    b.join();
    EXPECT_EQ(f.iRecordCount(), 11);  // records 0 to 10
}
