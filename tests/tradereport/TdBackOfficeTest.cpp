// The back office's text files found by account: first line, between two
// others, the last line also when it is cut short, the check-digit key rule,
// "70…" codes, the ratio's hundredths and damaged files.
#include "tradereport/TdBackOffice.h"

#include "platform/WinPath.h"

#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

class TdBackOffice : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        vWriteBkOffice();
    }
    void TearDown() override {
        vRemoveRoot();
    }
    // Returns the stock codes of the lines found for an account. The search result is dropped, so
    // a missing file and an unknown account both give an empty list. Deposit lines have their own
    // layout and are parsed by tBkHolding, the others by tBkPosition.
    static std::vector<std::string> vCodes(E_BkFile e, const std::string& sAccount, bool bCheckDigit) {
        std::vector<std::string> vLines, v;
        eFindBkLines(e, sAccount, bCheckDigit, vLines);
        for (const std::string& s : vLines)
            v.push_back(e == E_BkFile::kDeposit ? tBkHolding(s).sCode : tBkPosition(e, s).sCode);
        return v;
    }
};

TEST_F(TdBackOffice, FindsTheLinesOfAnAccount) {
    using V = std::vector<std::string>;
    // Without the check digit the account loses its last digit before the search: 00123456 becomes
    // 00012345, the key of the margin lines. With the check digit the key stays 00123456 and
    // matches no margin line. In the last two cases 00123457 and 00123458 shorten to the same key,
    // so both give the same two lines.
    struct T_Case {
        E_BkFile e;
        const char* pszAccount;
        bool bCheckDigit;
        V vCodes;
    } const cases[] = {
        {E_BkFile::kMarginBuy, "00123456", false, V{"2330  ", "H-1234"}},  // the first line, found whole; codes keep six characters
        {E_BkFile::kMarginBuy, "00123461", false, V{"2317  "}},            // between two others
        {E_BkFile::kMarginBuy, "00987650", false, V{"1101  "}},            // the last line
        {E_BkFile::kMarginBuy, "00123470", false, V{}},
        {E_BkFile::kMarginBuy, "00000001", false, V{}},                  // before the first line
        {E_BkFile::kMarginBuy, "99999999", false, V{}},                  // past the last line
        {E_BkFile::kMarginBuy, "00123456", true, V{}},                   // the full account is no key here
        {E_BkFile::kShortSale, "00123469", false, V{"2603  "}},            // a file of one line
        {E_BkFile::kDeposit, "00123456", true, V{"2317  "}},
        {E_BkFile::kDeposit, "00123458", true, V{"1101  "}},
        {E_BkFile::kDeposit, "00123457", true, V{}},
        {E_BkFile::kDeposit, "00987654", true, V{"2603  "}},
        // The back office's rule: without the check digit the last digit takes no part.
        {E_BkFile::kDeposit, "00123457", false, V{"2330  ", "H-1234"}},
        {E_BkFile::kDeposit, "00123458", false, V{"2330  ", "H-1234"}},
    };
    for (const T_Case& c : cases)
        EXPECT_EQ(c.vCodes, vCodes(c.e, c.pszAccount, c.bCheckDigit)) << pszBkFileName(c.e) << " " << c.pszAccount;
}

TEST_F(TdBackOffice, FieldsOfTheLines) {
    std::vector<std::string> v;
    ASSERT_EQ(E_BkSearch::kFound, eFindBkLines(E_BkFile::kMarginBuy, "00123456", false, v));
    const T_BkPosition p = tBkPosition(E_BkFile::kMarginBuy, v[0]);
    EXPECT_EQ(150102, p.iDate);
    EXPECT_EQ(2, p.iLots);
    EXPECT_EQ(123000, p.llAmount);
    // The same vector serves every search in this test, and v[0] is read after each. A search must
    // therefore replace the old lines and not append to them.
    ASSERT_EQ(E_BkSearch::kFound, eFindBkLines(E_BkFile::kShortSale, "00123460", false, v));
    EXPECT_EQ(5, tBkPosition(E_BkFile::kShortSale, v[0]).iLots);
    EXPECT_EQ(50000, tBkPosition(E_BkFile::kShortSale, v[0]).llAmount);
    ASSERT_EQ(E_BkSearch::kFound, eFindBkLines(E_BkFile::kDeposit, "00123458", true, v));
    EXPECT_EQ(4000, tBkHolding(v[0]).llShares);
    EXPECT_EQ(150105, tBkHolding(v[0]).iDate);

    struct T_Ratio {
        const char* pszAccount;
        double d;
    } const ratios[] = {{"00123450", 166.5}, {"00123460", 250.0}, {"00987650", 180.0}};  // 25000 is in hundredths
    for (const T_Ratio& r : ratios) {
        ASSERT_EQ(E_BkSearch::kFound, eFindBkLines(E_BkFile::kCustRate, r.pszAccount, false, v)) << r.pszAccount;
        EXPECT_DOUBLE_EQ(r.d, dBkRatio(v[0])) << r.pszAccount;
    }
}

TEST_F(TdBackOffice, AShortLastLineIsStillFound) {
    // The last line keeps only its first 80 characters, so the file is no whole number of lines
    // long. The search must still find that line by its key and read all six characters of the
    // code, and the full line before it must not be missed.
    const std::string sLast = sMarginLine("098765", "1101  ", "150105", "0004", "00040000");
    vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("012345", "2330  ", "150102", "0002", "00123000") +
                                                   sMarginLine("012346", "2317  ", "150104", "0003", "00030000") +
                                                   sLast.substr(0, 80));
    EXPECT_EQ(std::vector<std::string>{"1101  "}, vCodes(E_BkFile::kMarginBuy, "00987650", false));
    EXPECT_EQ(std::vector<std::string>{"2317  "}, vCodes(E_BkFile::kMarginBuy, "00123460", false));
}

TEST_F(TdBackOffice, MissingAndDamagedFiles) {
    std::vector<std::string> v;
    std::filesystem::remove(std::filesystem::path(m_sRoot) / "BKOFFICE/SHRTSALE.DAT");
    // A file that isn't there is reported as kMissing, apart from kNotFound, which means the file
    // was searched in vain.
    EXPECT_EQ(E_BkSearch::kMissing, eFindBkLines(E_BkFile::kShortSale, "00123460", false, v));
    struct T_Case {
        const char* pszName;
        std::string sBytes;
    } const cases[] = {
        {"empty", ""},
        {"one byte", "0"},
        {"no line end", std::string(300, '0')},
        {"a NUL stock code", sMarginLine("012345", std::string(6, '\0'), "150102", "0002", "00123000")},
        {"unsorted", sMarginLine("098765", "1101  ", "150105", "1", "1") + sMarginLine("012345", "2330  ", "150102", "1", "1")},
    };
    for (const T_Case& c : cases) {
        vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", c.sBytes);
        const E_BkSearch r = eFindBkLines(E_BkFile::kMarginBuy, "00123456", false, v);
        EXPECT_NE(E_BkSearch::kReadError, r) << c.pszName;
        EXPECT_LE(v.size(), 1u) << c.pszName;
    }
    // The loop left the unsorted file behind, so the NUL case is written again. Here the exact
    // answer is fixed: the key matches, yet a line whose stock code is all NULs counts as not
    // found.
    vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("012345", std::string(6, '\0'), "150102", "0002", "00123000"));
    EXPECT_EQ(E_BkSearch::kNotFound, eFindBkLines(E_BkFile::kMarginBuy, "00123456", false, v));
}

TEST(TdBackOfficeKeys, KeysAndCodes) {
    EXPECT_EQ("00123456", sBkSearchKey("00123456", true));
    // The last digit goes and a zero is put in front, so the key keeps eight digits.
    EXPECT_EQ("00012345", sBkSearchKey("00123456", false));
    // The first seven characters of the line are the account part, and a zero in front makes them
    // eight.
    EXPECT_EQ("00012345", sBkLineKey(E_BkFile::kCustRate, "0012345xxxxx"));
    // In a deposit line the account part begins after seven characters of stock code and blanks.
    EXPECT_EQ("00123456", sBkLineKey(E_BkFile::kDeposit, "2330   0123456"));
    // A leading 70 is replaced by "H-", so 701234 becomes H-1234. In 1270AB the 70 stands further
    // in and the code stays as it is.
    EXPECT_EQ("H-1234", sBkStockCode("701234", 0));
    EXPECT_EQ("1270AB", sBkStockCode("1270AB", 0));
    // Position 7 is past the end of a text of two characters: the answer is an empty code.
    EXPECT_EQ("", sBkStockCode("12", 7));
    // The last argument is the final column, not a length. Columns 0 to 5 hold the whole "  0042"
    // and give 42, whereas a length of 5 would stop at "  004" and give 4.
    EXPECT_EQ(42, llBkNumber("  0042", 0, 5));
    EXPECT_EQ(0, llBkNumber("abc", 10, 20));
}

}  // namespace
