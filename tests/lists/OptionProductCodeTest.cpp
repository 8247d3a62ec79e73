// Typed option product codes: the index products, the stock option products
// of the name table, the month forms and the year digit by a set date.
#include "lists/OptionProductCode.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeRecordLink.h"
#include "kernel/CurValueReader.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The futures kernel's near month as the link maps the near pseudo key.
class C_NearMonthLink : public C_FakeLink {
public:
    bool bMapNearFarKey(int32_t iType, const T_StockInfoKeys& k, T_StockInfoKeys& out) override {
        if (iType != RT_FUTURES || k.abyKey[0] != 255 || k.abyKey[3] != 148 || m_iMonth < 0) return false;
        out = k;
        out.abyKey[0] = static_cast<uint8_t>(0x60 | m_iMonth);
        return true;
    }
    int m_iMonth = -1;
};

class OptionProductCode : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetClock(&m_clock);
        vSetDate(2026, 6);
        vSetKernelRecordLink(&m_link);
        // 2330 has two option products, 2317 none; the near-month entry of
        // the futures says H (March).
        m_dir.vAdd(0, 2330, "2330", "台積電");
        m_dir.vAdd(0, 2317, "2317", "鴻海");
        m_dir.vAdd(4, 0xFF8D, "TXFH", "台指近");
        m_dir.vAdd(7, 0x1001, "CDO", "台積選", 0, 0, 2330);
        m_dir.vAdd(7, 0x1002, "GXO", "鴻海選", 0, 0, 2317);
        m_dir.vAdd(7, 0x1003, "CDX", "台積選二", 0, 0, 2330);
    }
    void TearDown() override {
        vSetKernelRecordLink(nullptr);
        N_Platform::vSetClock(nullptr);
    }
    void vSetDate(int iYear, int iMonth) {
        m_clock.m_tLocal.iYear = iYear;
        m_clock.m_tLocal.iMonth = iMonth;
        m_clock.m_tLocal.iDay = 17;
    }
    // The key text as a string (its 6 characters) and the parse's answer.
    std::string sParse(const char* pszText, int iIndex = 0, std::string* pLetters = nullptr) {
        char a[kOptionKeyTextSize];
        char l[10];
        std::memset(a, 0x55, sizeof a);
        m_bParsed = bParseOptionProduct(pszText, a, iIndex, l);
        if (pLetters) *pLetters = std::string(l, strnlen(l, sizeof l));
        return std::string(a, 6);
    }
    N_Platform::C_ManualClock m_clock;
    C_NearMonthLink m_link;
    C_FakeNameDirectory m_dir;
    bool m_bParsed = false;
};

TEST_F(OptionProductCode, IndexProductsAreRightAlignedWithTheMonthAndTheYearDigit) {
    struct T_Case {
        int iMonth;
        const char* pszText;
        const char* pszKey;
        const char* pszLetters;
    } kCases[] = {
        {6, "7003F", " MTXF7", "MTX"},   // January is past in June: next year
        {6, "7000M", "  TXM6", "TX"},    // the current month: this year
        {6, "7000Z", "  TXZ6", "TX"},
        {12, "7001F", "  TEF7", "TE"},   // December: January is next year's
        {12, "7002Z", "  TFZ6", "TF"},   // and December this year's
        {12, "7007z", " GDFz6", "GDF"},  // a lower-case letter is the letter itself
        {1, "7008Q ignored", " MSFQ6", "MSF"},
    };
    for (const T_Case& c : kCases) {
        vSetDate(2026, c.iMonth);
        std::string sLetters;
        EXPECT_EQ(sParse(c.pszText, 0, &sLetters), c.pszKey) << c.pszText << " in month " << c.iMonth;
        EXPECT_TRUE(m_bParsed) << c.pszText;
        EXPECT_EQ(sLetters, c.pszLetters) << c.pszText;
    }
}

TEST_F(OptionProductCode, NearAndNextMonthComeFromTheFuturesKernelThenTheNameTable) {
    m_link.m_iMonth = 12;
    EXPECT_EQ(iNearMonth(), 12);
    EXPECT_EQ(sParse("7000A").substr(4, 1), "Z");
    EXPECT_EQ(sParse("7000b").substr(4, 1), "F");
    // Without the kernel's contract the name table's near-month entry (H).
    m_link.m_iMonth = -1;
    EXPECT_EQ(iNearMonth(), 3);
    EXPECT_EQ(sParse("7000B").substr(4, 1), "J");
    // Neither: no month to give, so no product, and nothing indexed by -1.
    m_dir.m_bLoaded = false;
    EXPECT_EQ(iNearMonth(), -1);
    EXPECT_EQ(sParse("7000A"), std::string(6, '\0'));
    EXPECT_FALSE(m_bParsed);
}

TEST_F(OptionProductCode, FourCharactersGiveTheNoMonthFormAndMonthCodeZero) {
    const std::string s = sParse("7000");
    EXPECT_TRUE(m_bParsed);
    EXPECT_EQ(s, "  TXY ");
    EXPECT_EQ(cMonthCode(s.c_str()), 0);
    EXPECT_EQ(sParse("7003 小台"), " MTXY ");
}

TEST_F(OptionProductCode, StockOptionProductsAreTakenByIndexInTableOrder) {
    EXPECT_EQ(sParse("2330M", 0), " CDOM6");
    EXPECT_EQ(sParse("2330M", 1), " CDXM6");
    EXPECT_EQ(sParse("2330M", 2), std::string(6, '\0'));
    EXPECT_FALSE(m_bParsed);
    EXPECT_EQ(sParse("2317", 0), " GXOY ");
    // No stock of that code, and no product of a stock.
    EXPECT_EQ(sParse("9999M"), std::string(6, '\0'));
    m_dir.vAdd(0, 1101, "1101", "台泥");
    EXPECT_EQ(sParse("1101M"), std::string(6, '\0'));
}

TEST_F(OptionProductCode, AProductCodeLongerThanFourCharactersIsNone) {
    m_dir.m_vRecords[3].sCode = "CDOXX";
    EXPECT_EQ(sParse("2330M", 0), std::string(6, '\0'));
    EXPECT_EQ(sParse("2330M", 1), " CDXM6");  // the second product is still the second
}

TEST_F(OptionProductCode, WithoutTheNameTableNoStockOptionIsFound) {
    m_dir.m_bLoaded = false;
    EXPECT_EQ(sParse("2330M"), std::string(6, '\0'));
    EXPECT_FALSE(m_bParsed);
    EXPECT_EQ(sParse("7000M"), "  TXM6");  // the index products need no table
}

TEST_F(OptionProductCode, MonthCodeHoldsTheYearDigitAboveTheMonthNumber) {
    struct T_Case {
        const char* pszKey;
        uint8_t byCode;
    } kCases[] = {{"  TXF7", 0x71}, {"  TXZ6", 0x6C}, {"  TXV0", 0x0A}, {"  TXA9", 0x90}, {"  TXY ", 0x00}};
    for (const T_Case& c : kCases) EXPECT_EQ(cMonthCode(c.pszKey), c.byCode) << c.pszKey;
}

TEST_F(OptionProductCode, YearDigitOfALetterOutsideTheFirstElevenCountsAsDecember) {
    vSetDate(2029, 12);
    EXPECT_EQ(cContractYearDigit('z'), '9');
    EXPECT_EQ(cContractYearDigit('?'), '9');
    EXPECT_EQ(cContractYearDigit('x'), '0');  // November is past in December
    vSetDate(2029, 1);
    EXPECT_EQ(cContractYearDigit('F'), '9');
}

}  // namespace
