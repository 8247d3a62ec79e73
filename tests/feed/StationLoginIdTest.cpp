// The login id the session sends: the station number of SYSTEM\USER_ID.DAT
// (assigned by the quote server), the one taken this run first, and 1 for
// a missing, short or unassigned station.
#include "feed/QuoteSession.h"

#include "support/TempRootFolder.h"

#include "foundation/ProgramFolders.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StationLoginId : public C_TempDataRoot {
protected:
    // The station numbers are process-wide, so they are emptied before the next test can see them.
    void TearDown() override {
        vSetStationNumbers(T_StationNumbers{});
        C_TempDataRoot::TearDown();
    }
};

// Writes three 16-bit numbers, low byte first, the station last: 517 is 0x0205 and becomes 05 02,
// -1 becomes FF FF.
std::string sStationBytes(int16_t a, int16_t b, int16_t c) {
    std::string s;
    for (int16_t n : {a, b, c}) {
        s.push_back(static_cast<char>(n & 0xFF));
        s.push_back(static_cast<char>((n >> 8) & 0xFF));
    }
    return s;
}

TEST_F(StationLoginId, FromTheStationFile) {
    struct Case {
        const char* pszWhat;
        bool bFile;
        std::string sBytes;
        uint16_t wWant;
    };
    // The cut row keeps 4 of 6 bytes and so holds no station number at all, unlike the rows with 0
    // and -1.
    const Case aCases[] = {
        {"no file", false, "", 1},
        {"an assigned station", true, sStationBytes(3, 4, 517), 517},
        {"unassigned", true, sStationBytes(3, 4, -1), 1},
        {"zero", true, sStationBytes(3, 4, 0), 1},
        {"rack and channel only", true, sStationBytes(3, 4, 0).substr(0, 4), 1},
        {"the largest station", true, sStationBytes(3, 4, 32767), 32767},
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.pszWhat);
        // A number already taken would win over the file, and a file left by the previous row
        // would spoil a row without one, so both are cleared first.
        vSetStationNumbers(T_StationNumbers{});
        std::remove(sAt("SYSTEM/USER_ID.DAT").c_str());
        if (k.bFile) vWrite("SYSTEM/USER_ID.DAT", k.sBytes);
        EXPECT_EQ(wStationLoginId(), k.wWant);
    }
}

TEST_F(StationLoginId, TheNumberTakenThisRunComesFirst) {
    vWrite("SYSTEM/USER_ID.DAT", sStationBytes(3, 4, 517));
    T_StationNumbers t;
    t.nStation = 42;
    // 42 now wins over the file's 517, and the last check shows that the file keeps its six bytes.
    vSetStationNumbers(t);
    EXPECT_EQ(wStationLoginId(), 42);
    EXPECT_EQ(sRead("SYSTEM/USER_ID.DAT"), sStationBytes(3, 4, 517)) << "the file is only read";
}

}  // namespace
