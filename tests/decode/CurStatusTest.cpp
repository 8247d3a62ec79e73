/*
 * Checks the status objects, which hold a 76-byte record with an extension behind it, and the
 * small file functions beneath them. One table of classes drives the shared tests: it tells how
 * many extension bytes travel through bReadExt and bWriteExt and how many exist in memory. The
 * other tests take up single points: a word cleared on reading, a clear that spares the record, an
 * extension read separately, and masks at odd addresses.
 */
#include "support/DecodeTestRoot.h"

#include "decode/CurStatus.h"
#include "decode/LegacyFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>

namespace {

class CurStatusTest : public DecodeTestRoot {
protected:
    // Opened for reading and writing, so a test can write, seek back and read through one handle.
    // An existing file is emptied first, which keeps older bytes out of the length and position
    // checks.
    int iCreate(const char* pszName) { return iOpenFile(pszName, O_RDWR | O_CREAT | O_TRUNC); }
};

struct T_ClassCase {
    const char* pszName;
    std::function<std::unique_ptr<C_CUR_STATUS>()> fMake;
    int iStored;       // bytes through slots 2 and 3
    int iInMemory;     // the whole extension
};

// Where the two numbers differ, as 0 and 12 for kind0, the extension exists in memory but bReadExt
// and bWriteExt move none of it.
const T_ClassCase kClasses[] = {
    {"kind0", [] { return std::make_unique<C_NEW_CUR_STATUS>(); }, 0, 12},
    {"kind5", [] { return std::make_unique<C_TDR_CUR_STATUS>(); }, 0, 12},
    {"kind1", [] { return std::make_unique<C_OTC_CUR_STATUS>(); }, 10, 10},
    {"kind6", [] { return std::make_unique<C_TIGER_CUR_STATUS>(); }, 10, 10},
    {"kind2", [] { return std::make_unique<C_SUBS_CUR_STATUS>(); }, 26, 26},
    {"kind3", [] { return std::make_unique<C_TWI_CUR_STATUS>(); }, 6, 6},
    {"kind4", [] { return std::make_unique<C_TFE_CUR_STATUS>(); }, 127, 127},
    {"latest", [] { return std::make_unique<C_STK_CUR_STATUS>(); }, 8, 8},
    {"trade", [] { return std::make_unique<C_NEWTRADE_STATUS>(); }, 0, 14},
};

class CurStatusClassTest : public CurStatusTest, public ::testing::WithParamInterface<T_ClassCase> {};

TEST_P(CurStatusClassTest, SlotsTwoAndThreeMoveExactlyTheStoredExtension) {
    const T_ClassCase& c = GetParam();
    std::unique_ptr<C_CUR_STATUS> a = c.fMake(), b = c.fMake();
    EXPECT_EQ(a->iExtSize(), c.iStored);
    ASSERT_EQ(a->iExtBytes(), c.iInMemory);
    // The extension follows the record in the object, as in a table block.
    EXPECT_EQ(a->pExt() - reinterpret_cast<uint8_t*>(&a->rRecord()), 76);
    // Byte i gets i + 1, so no byte is 0 and neighbours differ: a byte that is lost or shifted
    // shows. The largest extension ends at 127, which still fits.
    for (int i = 0; i < c.iInMemory; ++i) a->pExt()[i] = static_cast<uint8_t>(i + 1);
    const int fd = iCreate("EXT.BIN");
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(a->bWriteExt(fd));
    EXPECT_EQ(iTellFile(fd), c.iStored);
    ASSERT_EQ(iSeekFile(fd, 0), 0);
    ASSERT_TRUE(b->bReadExt(fd));
    EXPECT_EQ(iTellFile(fd), c.iStored);
    iCloseFile(fd);
    for (int i = 0; i < c.iInMemory; ++i) {
        // Bytes past the stored size were not in the file, so the second object must still have
        // the 0 it was made with.
        const uint8_t want = i < c.iStored ? static_cast<uint8_t>(i + 1) : 0;
        if (c.iStored == 127 && (i == 123 || i == 124)) continue;  // kind 4's cleared word
        EXPECT_EQ(b->pExt()[i], want) << "byte " << i;
    }
    a->vClear();
    for (int i = 0; i < c.iInMemory; ++i) EXPECT_EQ(a->pExt()[i], 0) << "byte " << i;
}

TEST_P(CurStatusClassTest, AShortFileOrABadHandleReadsNothing) {
    const T_ClassCase& c = GetParam();
    std::unique_ptr<C_CUR_STATUS> a = c.fMake();
    if (c.iStored == 0) {
        // Nothing travels through the slots: they succeed on any handle.
        EXPECT_TRUE(a->bReadExt(-1));
        EXPECT_TRUE(a->bWriteExt(-1));
        return;
    }
    // One byte less than the extension needs, so a read that accepted a partial result would be
    // caught.
    vPutFile("SHORT.BIN", std::vector<uint8_t>(static_cast<size_t>(c.iStored - 1), 7));
    const int fd = iOpenFile("SHORT.BIN", O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(a->bReadExt(fd));
    iCloseFile(fd);
    errno = 0;
    EXPECT_FALSE(a->bReadExt(-1));
    // An extension read reports a bad handle as EINVAL, while the plain file functions tested
    // further down report EBADF for -1.
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(a->bWriteExt(-1));
}

INSTANTIATE_TEST_SUITE_P(Classes, CurStatusClassTest, ::testing::ValuesIn(kClasses),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST_F(CurStatusTest, ReadingAKind4ExtensionAlwaysZeroesItsWordAt123) {
    std::vector<uint8_t> bytes(127, 0xAB);
    vPutFile("TFE.BIN", bytes);
    C_TFE_CUR_STATUS t;
    const int fd = iOpenFile("TFE.BIN", O_RDONLY);
    ASSERT_TRUE(t.bReadExt(fd));
    iCloseFile(fd);
    EXPECT_EQ(t.pExt()[123], 0);
    EXPECT_EQ(t.pExt()[124], 0);
    EXPECT_EQ(t.pExt()[122], 0xAB);
    EXPECT_EQ(t.pExt()[125], 0xAB);
    // The mask is a different word from the cleared one, so it keeps the bytes of the file.
    EXPECT_EQ(+t.m_tExt.wExtMask, 0xABAB);
}

TEST_F(CurStatusTest, ClearingAKind0ObjectLeavesTheRecord) {
    C_NEW_CUR_STATUS o;
    o.lRefPrice = 5000;
    o.vSetChangeMask(0x200);
    o.m_tExt = {10, 20, 3, 4, 0x55};
    o.vClear();
    EXPECT_EQ(+o.lRefPrice, 5000);
    EXPECT_EQ(o.wGetChangeMask(), 0x200);
    EXPECT_EQ(+o.m_tExt.lBidVolume, 0);
    EXPECT_EQ(+o.m_tExt.lAskVolume, 0);
    EXPECT_EQ(+o.m_tExt.byStatus, 0);
    EXPECT_EQ(+o.m_tExt.byReserved, 0);
    EXPECT_EQ(o.wGetExtMask(), 0);
}

TEST_F(CurStatusTest, RecordsAndSeparateExtensionsReadOnlyWhole) {
    C_NEW_CUR_STATUS w;
    w.lPrice = 1234;
    w.wChangeMask = 77;
    const int fd = iCreate("CUR.BIN");
    ASSERT_TRUE(bWriteExact(fd, &w.rRecord(), 76));
    const T_NewCurExt ext{1, 2, 3, 0, 99};
    ASSERT_TRUE(bWriteExact(fd, &ext, sizeof ext));
    ASSERT_EQ(iSeekFile(fd, 0), 0);
    C_NEW_CUR_STATUS r;
    // No extension byte travels with this class's record, so the read stops at 76. The 12 bytes of
    // the extension begin there, and bReadSideFile has to follow on the same handle to find them.
    ASSERT_TRUE(r.bReadWithExt(fd));
    EXPECT_EQ(+r.lPrice, 1234);
    EXPECT_EQ(+r.wChangeMask, 77);
    ASSERT_TRUE(r.bReadSideFile(fd));
    EXPECT_EQ(+r.m_tExt.wExtMask, 99);
    C_NEWTRADE_STATUS t;
    EXPECT_FALSE(t.bReadSideFile(fd));  // at the end
    iCloseFile(fd);

    C_NEW_CUR_STATUS copy;
    copy.vCopyFrom(r);
    EXPECT_EQ(+copy.lPrice, 1234);
    EXPECT_EQ(+copy.m_tExt.lBidVolume, 1);
}

TEST_F(CurStatusTest, FileFunctionsRefuseBadHandlesAndBuffers) {
    char b[4];
    struct T_Case {
        std::function<int()> f;
        int iErrno;
    };
    // A negative handle gives EBADF. Handles 0 and 1 are plausible, so those rows test the buffer
    // alone: a null pointer or a length of 0 gives EINVAL.
    const T_Case cases[] = {
        {[&] { return iReadFile(-1, b, 4); }, EBADF},  {[&] { return iWriteFile(-2, b, 4); }, EBADF},
        {[&] { return iReadFile(0, nullptr, 4); }, EINVAL}, {[&] { return iWriteFile(1, b, 0); }, EINVAL},
        {[&] { return iFileLength(-1); }, EBADF},      {[&] { return iSeekFile(-1, 0); }, EBADF},
        {[&] { return iTellFile(-1); }, EBADF},        {[&] { return iCloseFile(-1); }, EBADF},
    };
    for (const T_Case& c : cases) {
        // Cleared before each call, so the value left by an earlier row cannot pass for this
        // one's.
        errno = 0;
        EXPECT_EQ(c.f(), -1);
        EXPECT_EQ(errno, c.iErrno);
    }
}

TEST_F(CurStatusTest, MasksAtOddOffsetsKeepTheirBits) {
    C_TFE_CUR_STATUS t;  // its mask word lies at an odd address
    t.vAddExtChange(0x10);
    t.vAddExtChange(0x1000);
    // The second change is added to the first and does not replace it: 0x10 | 0x1000 = 0x1010.
    EXPECT_EQ(t.wGetExtMask(), 0x1010);
    T_OcsStatus o{};
    vOrMask32(&o.dwChangeMask, 0x3);
    vOrMask32(&o.dwChangeMask, 0x100);
    EXPECT_EQ(dwLoadMask32(&o.dwChangeMask), 0x103u);
}

}  // namespace
