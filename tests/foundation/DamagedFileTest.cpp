#include "foundation/DamagedFile.h"

#include "support/TraceCapture.h"
#include "support/TempRootFolder.h"

namespace {

class DamagedFileTest : public C_TempDataRoot {};

TEST_F(DamagedFileTest, TheCopyIsTheFileByteForByteAndAnOlderOtherCopyIsKept) {
    C_TraceCapture trace;
    const std::string sBytes("\x78\x9c\x00\xff damaged\r\n", 14);
    vWrite("SYSTEM/A.SET", sBytes);
    EXPECT_EQ(sKeepDamagedCopy("SYSTEM\\A.SET", "讀取不完整"), "SYSTEM\\A.SET.bad");
    EXPECT_EQ(sRead("SYSTEM/A.SET.bad"), sBytes);
    EXPECT_EQ(sRead("SYSTEM/A.SET"), sBytes) << "the file itself is left as it is";
    EXPECT_TRUE(trace.bHasLineStarting("檔案[SYSTEM\\A.SET]讀取不完整，原檔存成[SYSTEM\\A.SET.bad]"));

    // The same damage met again (every start) is the same copy.
    EXPECT_EQ(sKeepDamagedCopy("SYSTEM\\A.SET", "讀取不完整"), "SYSTEM\\A.SET.bad");
    EXPECT_FALSE(bExists("SYSTEM/A.SET.bad2"));

    // Another damage later never replaces the first copy.
    vWrite("SYSTEM/A.SET", "");
    EXPECT_EQ(sKeepDamagedCopy("SYSTEM\\A.SET", "讀取不完整"), "SYSTEM\\A.SET.bad2");
    EXPECT_EQ(sRead("SYSTEM/A.SET.bad"), sBytes);
    EXPECT_TRUE(bExists("SYSTEM/A.SET.bad2"));
    EXPECT_EQ(sRead("SYSTEM/A.SET.bad2"), "");
}

TEST_F(DamagedFileTest, AMissingFileHasNoCopyAndNoTrace) {
    C_TraceCapture trace;
    EXPECT_EQ(sKeepDamagedCopy("SYSTEM\\NONE.SET", "讀取不完整"), "");
    EXPECT_EQ(sKeepDamagedCopy("", "讀取不完整"), "");
    EXPECT_TRUE(trace.vLines().empty());
}

TEST_F(DamagedFileTest, TheNameShownIsTheLastPartOfThePath) {
    EXPECT_EQ(sDamagedFileName("SYSTEM\\01\\NQUOSCRN.SET.bad"), "NQUOSCRN.SET.bad");
    EXPECT_EQ(sDamagedFileName("UserAlam/ALARM.SET"), "ALARM.SET");
    EXPECT_EQ(sDamagedFileName("ALARM.SET"), "ALARM.SET");
    // A Big5 trail byte 0x5C is no separator.
    EXPECT_EQ(sDamagedFileName("USER\\許.SET"), "許.SET");
}

}  // namespace
