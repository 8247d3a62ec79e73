// The formulas' commodity key over sources the test gives: every text form
// parsed and rebuilt, the kinds, the symbol and emerging maps and their
// order against the name table, and the refused texts.
#include "formula/data/FormulaStockKey.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using N_FormulaData::C_StockIDKey;
using N_FormulaData::I_StockKeySources;

T_StockInfoKeys tStockKey(uint16_t wMarket, uint16_t wCode) {
    T_StockInfoKeys k;
    k.vSetWord(0, wCode);
    k.vSetWord(2, wMarket);
    return k;
}

// A small registry: codes "2330" (market 0, code 2330) and "1101", the
// emerging "6666", the name-table code "5555" also listed as emerging, and
// two international symbols.
class C_Sources : public I_StockKeySources {
public:
    bool bNameTableKnows(const char* psz) override {
        ++m_iNameTableAsks;
        const std::string s = psz;
        return s == "2330" || s == "1101" || s == "5555";
    }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>& m) override {
        ++m_iListAsks;
        ++m_iEmergingAsks;
        m["6666"] = tStockKey(0x0B, 6666);
        m["5555"] = tStockKey(0x0B, 5555);
    }
    void vInternationalSymbols(std::map<std::string, T_NameID>& m) override {
        ++m_iListAsks;
        m["DJI"] = T_NameID{1, "DJI"};        // listed by the index kernel
        m["USDJPY"] = T_NameID{7, "USDJPY"};  // listed by the exchange kernel
    }
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        for (const auto& [sCode, tKey] : m_mCodes)
            if (tKey == k) {
                s = sCode;
                return true;
            }
        return false;
    }
    bool bResolveCode(const char* psz, std::string& s, T_StockInfoKeys& k) override {
        const auto it = m_mCodes.find(psz);
        if (it == m_mCodes.end()) return false;
        s = it->first;
        k = it->second;
        return true;
    }
    std::map<std::string, T_StockInfoKeys> m_mCodes{{"2330", tStockKey(0, 2330)},
                                                    {"1101", tStockKey(0, 1101)},
                                                    {"6666", tStockKey(0x0B, 6666)},
                                                    {"5555", tStockKey(0, 5555)},
                                                    {"TX99", tStockKey(0x0002, 0x0304)}};
    int m_iNameTableAsks = 0;
    int m_iListAsks = 0;  // whole emerging or international lists copied
    int m_iEmergingAsks = 0;
};

struct ParseCase {
    const char* pszText;
    bool bValid;
    int iKind;
    const char* pszText2;  // the text after the parse
    int iRoute, iIndex, iMonth;
    uint32_t dwStrike;
    char cLetter;
};

TEST(FormulaStockKey, ParsesEveryFormAndRebuildsItsText) {
    const ParseCase cases[] = {
        {"R0A0001", true, 1, "R0A000100", 0x0A, 1, 0, 0, 0},
        {"R0A000103", true, 1, "R0A000103", 0x0A, 1, 3, 0, 0},
        {"RFF1234AB", true, 1, "RFF1234AB", 0xFF, 0x1234, 0xAB, 0, 0},
        {"O0A000103C12345", true, 2, "O0A000103C12345", 0x0A, 1, 3, 12345, 'C'},
        // Six digits are written in full, so they read in full.
        {"O0A000103C123456", true, 2, "O0A000103C123456", 0x0A, 1, 3, 123456, 'C'},
        {"O0A000103P4294967295", true, 2, "O0A000103P4294967295", 0x0A, 1, 3, 4294967295u, 'P'},
        // Fields without hex digits read 0: the route stays 0 and the key is a
        // stock key nothing resolves.
        {"RZZ0001", false, 0, "", 0, 1, 0, 0, 0},
        {"R0AZZZZ", true, 1, "R0A000000", 0x0A, 0, 0, 0, 0},
        {"T00020304", true, 0, "TX99", 0, 0, 0, 0, 0},
        {"T00000000", false, -1, "", 0, 0, 0, 0, 0},
        {"2330", true, 0, "2330", 0, 0, 0, 0, 0},
        {"9999", false, -1, "", 0, 0, 0, 0, 0},
        {"DJI", true, 3, "DJI", 0, 0, 0, 0, 0},
        {"USDJPY", true, 3, "USDJPY", 0, 0, 0, 0, 0},
        {"6666", true, 0, "6666", 0, 0, 0, 0, 0},
        // An option text without strike digits reads strike 0: a futures key.
        {"O0A000103C", true, 1, "R0A000103", 0x0A, 1, 3, 0, 'C'},
        // Refused: an option text without its letter, a strike past 32 bits,
        // a negative field.
        {"O0A0001", false, -1, "", 0, 0, 0, 0, 0},
        {"O0A000103C99999999999", false, -1, "", 0, 0, 0, 0, 0},
        {"R-10001", false, -1, "", 0, 0, 0, 0, 0},
    };
    for (const ParseCase& c : cases) {
        C_Sources s;
        C_StockIDKey k(&s);
        k.bParse(c.pszText);
        SCOPED_TRACE(c.pszText);
        EXPECT_EQ(c.bValid, k.bValid());
        EXPECT_EQ(c.iKind, k.iKind());
        EXPECT_STREQ(c.pszText2, k.pszStockID());
        if (k.iKind() == 1 || k.iKind() == 2 || c.iIndex) {
            EXPECT_EQ(c.iRoute, k.byRoute());
            EXPECT_EQ(c.iIndex, k.wIndex());
            EXPECT_EQ(c.iMonth, k.byMonth());
            EXPECT_EQ(c.dwStrike, k.dwStrike());
            EXPECT_EQ(c.cLetter, static_cast<char>(k.byCallPut()));
        }
    }
}

TEST(FormulaStockKey, SymbolsTakeTheInternationalKindWhicheverKernelListedThem) {
    for (const char* psz : {"DJI", "USDJPY"}) {
        C_Sources s;
        C_StockIDKey k(&s);
        k.bParse(psz);
        EXPECT_EQ(C_StockIDKey::kSymbolKind, k.rIdName().iID) << psz;
        EXPECT_EQ(psz, k.rIdName().sName);
    }
}

TEST(FormulaStockKey, NameTableCodeNeverReachesTheEmergingMap) {
    C_Sources s;
    C_StockIDKey k(&s);
    k.bParse("5555");
    EXPECT_TRUE(k.bValid());
    EXPECT_EQ(0, k.rKey().wWord(2));  // the registry's key, not the emerging one
    C_StockIDKey e(&s);
    e.bParse("6666");
    EXPECT_EQ(0x0B, e.rKey().wWord(2));
    EXPECT_EQ(6666, e.rKey().wWord(0));
}

TEST(FormulaStockKey, KindsAndTextsFromKeys) {
    C_Sources s;
    C_StockIDKey k(&s);
    EXPECT_EQ(-1, k.iKind());
    EXPECT_FALSE(k.bSetStock(0, 0));
    EXPECT_EQ(-1, k.iKind());
    EXPECT_FALSE(k.bValid());

    EXPECT_TRUE(k.bSetStock(0, 2330));
    EXPECT_EQ(0, k.iKind());
    EXPECT_STREQ("2330", k.pszStockID());
    EXPECT_TRUE(k.bValid());

    C_StockIDKey u(&s);
    EXPECT_FALSE(u.bSetStock(0, 4321));  // unresolved: the text stays
    EXPECT_STREQ("", u.pszStockID());

    C_StockIDKey f(&s);
    f.vSetFuture(0x0A, 1, 3);
    EXPECT_EQ(1, f.iKind());
    EXPECT_STREQ("R0A000103", f.pszStockID());

    C_StockIDKey o(&s);
    o.vSetOption(0x1B, 0xABCD, 0x0C, 123456, 'P');
    EXPECT_EQ(2, o.iKind());
    EXPECT_STREQ("O1BABCD0CP123456", o.pszStockID());
    // And back.
    C_StockIDKey b(&s);
    b.bParse(o.pszStockID());
    EXPECT_TRUE(b.rKey() == o.rKey());
}

// The whole lists are the costly part of a key (a copy of every emerging
// stock and international record): a key that is set and makes its text
// never asks for them, a key that parses asks once however often it parses.
TEST(FormulaStockKey, OnlyAParseAsksForTheWholeListsAndOnlyOnce) {
    C_Sources s;
    {
        C_StockIDKey k(&s);
        k.m_oKey = tStockKey(0, 2330);
        EXPECT_TRUE(k.bMakeIDText());
        EXPECT_TRUE(k.bSetStock(0, 1101));
        k.vSetOption(0x1B, 0xABCD, 0x0C, 123456, 'P');
    }
    EXPECT_EQ(0, s.m_iListAsks) << "a key that only makes its text";
    C_StockIDKey p(&s);
    p.bParse("6666");
    EXPECT_EQ(0x0B, p.rKey().wWord(2));
    p.bParse("DJI");
    EXPECT_EQ(2, s.m_iListAsks) << "each list once for the parsing key";
    EXPECT_EQ(C_StockIDKey::kSymbolKind, p.rIdName().iID);
}

// The real-time reader parses a stock's text at every refresh: a code the
// name table knows never needs the emerging market's copy.
TEST(FormulaStockKey, ANameTableCodeDoesNotCopyTheEmergingMarket) {
    C_Sources s;
    for (const char* psz : {"2330", "5555"}) {
        C_StockIDKey k(&s);
        k.bParse(psz);
        EXPECT_TRUE(k.bValid()) << psz;
        EXPECT_EQ(0, k.rKey().wWord(2)) << psz;
    }
    EXPECT_EQ(0, s.m_iEmergingAsks);
    C_StockIDKey e(&s);
    e.bParse("6666");
    EXPECT_EQ(1, s.m_iEmergingAsks) << "a code the name table does not know";
}

TEST(FormulaStockKey, NullTextChangesNothing) {
    C_Sources s;
    C_StockIDKey k(&s);
    k.vSetFuture(1, 2, 3);
    k.bParse(nullptr);
    EXPECT_STREQ("R01000203", k.pszStockID());
    EXPECT_TRUE(k.bValid());
}

}  // namespace
