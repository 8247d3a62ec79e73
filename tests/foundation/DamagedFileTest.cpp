#include "foundation/DamagedFile.h"

#include "support/TraceCapture.h"
#include "support/TempRootFolder.h"

#include <algorithm>
#include <string>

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

// Which of ".bad" ... ".bad99" the copy goes to, by what the names before
// it hold: the first free one, or the first already holding these bytes; all
// taken by other bytes is no copy, and nothing is written.
TEST_F(DamagedFileTest, TheCopyGoesToTheFirstFreeNameOrTheOneHoldingItsBytes) {
    const std::string sBytes("damaged\x00bytes", 13);
    struct T_Case {
        const char* pszName;
        int iOthers;   // .bad, .bad2 ... holding other bytes
        int iSameAt;   // the name number already holding these bytes (0: none)
        int iCopy;     // the name number of the copy (0: no copy)
    } const kCases[] = {
        {"none taken", 0, 0, 1},           {"two taken", 2, 0, 3},
        {"the third holds them", 2, 3, 3}, {"the first holds them", 0, 1, 1},
        {"the last free", 98, 0, 99},      {"the last holds them", 98, 99, 99},
        {"all taken", 99, 0, 0},
    };
    auto suffix = [](int i) { return ".bad" + (i == 1 ? std::string() : std::to_string(i)); };
    int k = 0;
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszName);
        // A file of its own a case.
        const std::string sName = "C" + std::to_string(k++) + ".SET", sRel = "SYSTEM/" + sName,
                          sWin = "SYSTEM\\" + sName;
        vWrite(sRel, sBytes);
        for (int i = 1; i <= c.iOthers; ++i) vWrite(sRel + suffix(i), "other " + std::to_string(i));
        if (c.iSameAt) vWrite(sRel + suffix(c.iSameAt), sBytes);
        C_TraceCapture trace;
        EXPECT_EQ(sKeepDamagedCopy(sWin, "讀取不完整"), c.iCopy ? sWin + suffix(c.iCopy) : "");
        for (int i = 1; i <= c.iOthers; ++i) EXPECT_EQ(sRead(sRel + suffix(i)), "other " + std::to_string(i));
        if (c.iCopy) {
            EXPECT_EQ(sRead(sRel + suffix(c.iCopy)), sBytes);
            EXPECT_TRUE(trace.bHasLineStarting("檔案[" + sWin + "]讀取不完整，原檔存成[" + sWin + suffix(c.iCopy) + "]"));
        } else {
            EXPECT_TRUE(trace.bHasLineStarting("檔案[" + sWin + "]讀取不完整，無法存成[" + sWin + ".bad99]，不寫入"));
        }
        EXPECT_FALSE(bExists(sRel + suffix(std::max(c.iCopy, c.iOthers) + 1)));
        EXPECT_EQ(sRead(sRel), sBytes);
    }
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
