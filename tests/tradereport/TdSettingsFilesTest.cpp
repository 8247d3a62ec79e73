// The trade-report screens' small files: TD_CONF.DAT's defaults and
// writes, TDUSER.FNT, ACCOUNT.SAV, the fee rates of DEAL.INF and the column
// layout of DEAL.FMT with the deal query's tables.
#include "tradereport/TdSettingsFiles.h"

#include "support/GuiTestScreen.h"

#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Takes either separator, since the path goes through sNativePath. A missing file and an empty one
// both come back as "", so a test that must tell them apart asks for the file's existence instead.
std::string sReadRootFile(const std::string& sRelative) {
    std::ifstream f(N_Platform::sNativePath(sRelative), std::ios::binary);
    std::ostringstream o;
    o << f.rdbuf();
    return o.str();
}

// Gives each test a screen, an empty data root and a known node id. The node id names the folder
// that holds ACCOUNT.SAV, TDUSER.FNT and the node's own DEAL.FMT, which is why the tests spell out
// 0A1B2C3D in their paths.
class TdSettingsFiles : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024", true);
        vMakeRoot();
        // g_tLan is global: the id found here is put back in TearDown, also after a test that sets
        // another one.
        m_sSavedNode = g_tLan.sNodeId;
        g_tLan.sNodeId = "0A1B2C3D";
    }
    void TearDown() override {
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
        vDropScreen();
    }
    std::string m_sSavedNode;
};

// Checks the load of a damaged file first, then that a save compares the record with the one held
// at entry and writes only on a difference.
TEST_F(TdSettingsFiles, ScreenConfigDefaultsAndWrites) {
    struct T_Case {
        int iThirdFont, iExpected;
    } const fonts[] = {{16, 16}, {24, 24}, {32, 24}};
    // The default size follows the third font up to 24: 16 gives 16, 24 gives 24, and 32 still
    // gives 24.
    for (const T_Case& c : fonts) {
        ASSERT_TRUE(bSetThirdFontSize(c.iThirdFont));
        // A file of another size gives the defaults, written at once.
        vPutBackOfficeFile("SYSTEM/" + std::string(kTdConfigFile), std::string(40, '\x7F'));
        // The file just put there has 40 bytes, one short of the 41 a whole one takes, so the load
        // returns false and its bytes of 0x7F must not show up in any field below.
        T_TdScreenConfig t;
        EXPECT_FALSE(bLoadTdConfig(t));
        EXPECT_EQ(c.iExpected, t.nFontSize);
        EXPECT_EQ(1, t.nDealFormat);
        EXPECT_EQ(0, t.nDealModeKey);
        EXPECT_EQ(1, t.nKeepAccount);
        EXPECT_EQ(0, t.nQueryHighlight);
        EXPECT_EQ(1, t.nDepositCheckDigit);
        EXPECT_EQ(0, t.nMarginCheckDigit);
        // The braces make a copy, so the macro gets a plain value and not a reference into the
        // record.
        for (int i = 0; i < 5; ++i) EXPECT_EQ(1, int16_t{t.anDealSort[i]});
        EXPECT_EQ(0, t.cKeepSort + t.cLoanSort + t.cComboSort + t.cFutureSort);
        EXPECT_EQ(41u, sReadRootFile(sTaskFile(kTdConfigFile)).size());
        T_TdScreenConfig u;
        // The first load has already written the defaults, so this one finds a whole file, returns
        // true and must give the same record byte for byte.
        EXPECT_TRUE(bLoadTdConfig(u));
        EXPECT_EQ(0, std::memcmp(&t, &u, sizeof t));
    }
    T_TdScreenConfig tEntry;
    bLoadTdConfig(tEntry);
    // With the file gone, its absence after the next save proves that nothing was written; a file
    // left in place could not show that.
    std::filesystem::remove(N_Platform::sNativePath(sTaskFile(kTdConfigFile)));
    T_TdScreenConfig tNow = tEntry;
    EXPECT_FALSE(bSaveTdConfigIfChanged(tNow, tEntry));
    EXPECT_FALSE(N_Platform::bPathExists(sTaskFile(kTdConfigFile))) << "unchanged: nothing written";
    // cFutureSort is the record's last byte, so the new value must turn up at index 40 of the 41
    // bytes.
    tNow.cFutureSort = 3;
    EXPECT_TRUE(bSaveTdConfigIfChanged(tNow, tEntry));
    const std::string s = sReadRootFile(sTaskFile(kTdConfigFile));
    ASSERT_EQ(41u, s.size());
    EXPECT_EQ(3, s[40]);
    // The defaults have the deposit check digit on and the margin one off, which leaves bit 0
    // alone set.
    EXPECT_EQ(uint32_t(0x00000001), uTdCheckDigitFlags(tNow));
}

// The size is kept in two bytes, low byte first: 32 is 20 00. Zero is the answer for no usable
// size, whether the file is missing or has one byte.
TEST_F(TdSettingsFiles, FontSizeFile) {
    EXPECT_EQ(0, iReadTdFontSize()) << "missing";
    vPutBackOfficeFile("0A1B2C3D/TDUSER.FNT", "\x18");
    EXPECT_EQ(0, iReadTdFontSize()) << "short";
    ASSERT_TRUE(bSaveTdFontSize(32));
    EXPECT_EQ(std::string("\x20\x00", 2), sReadRootFile("0A1B2C3D\\TDUSER.FNT"));
    EXPECT_EQ(32, iReadTdFontSize());
    // The node id becomes a folder name, so an id with path parts must be refused for writing and
    // reading alike. The 32 saved before still lies in the old node's folder and must not be
    // found.
    g_tLan.sNodeId = "../../x1";
    EXPECT_FALSE(bSaveTdFontSize(20)) << "a node id that is no hexadecimal name names no file";
    EXPECT_EQ(0, iReadTdFontSize());
}

// The file is a two-byte count, low byte first, and then eight bytes for each account, filled up
// with zeros. An empty list is therefore two zero bytes and not an empty file.
TEST_F(TdSettingsFiles, AccountList) {
    EXPECT_EQ(std::string(2, '\0'), sBackOfficeBytes(vTdAccountListBytes({}).data(), 2));
    EXPECT_EQ(2u, vTdAccountListBytes({}).size());
    // The refused entry is left out of the count as well: three accounts remain, which makes 2 + 3
    // * 8 = 26 bytes.
    ASSERT_TRUE(bSaveTdAccountList({"1234", "AB12345Z", "../x", "00001234"}));
    const std::string s = sReadRootFile("0A1B2C3D\\ACCOUNT.SAV");
    // The literal is split after \x00 because a hexadecimal escape would otherwise take the digits
    // of 1234 into itself. The explicit length keeps the zeros inside the text.
    EXPECT_EQ(std::string("\x03\x00" "1234\0\0\0\0" "AB12345Z" "00001234", 26), s) << "../x is no account";
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadTdAccountList(v));
    EXPECT_EQ((std::vector<std::string>{"1234", "AB12345Z", "00001234"}), v);

    using V = std::vector<std::string>;
    // The parser takes what is whole and drops the rest. A count of 5 over 14 bytes leaves room
    // for one record, as 2 + 8 are used and the last 4 are no full entry; FF FF reads as -1 and
    // gives no accounts; a bad entry is skipped without losing the one after it.
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        V v;
    } const cases[] = {
        {"empty file", "", V{}},
        {"count past its bytes", std::string("\x05\x00" "1111\0\0\0\0" "2222", 14), V{"1111"}},
        {"negative count", std::string("\xFF\xFF" "1111\0\0\0\0", 10), V{}},
        {"a path in an entry", std::string("\x02\x00" "../x\0\0\0\0" "3333\0\0\0\0", 18), V{"3333"}},
    };
    for (const T_Case& c : cases)
        EXPECT_EQ(c.v, vParseTdAccountList(reinterpret_cast<const uint8_t*>(c.sBytes.data()), c.sBytes.size()))
            << c.pszName;
}

// Follows the rates from a missing file through a save to texts edited by hand.
TEST_F(TdSettingsFiles, FeeRates) {
    T_TdColumnFormat f;
    // Zeros first, so that the default rates seen below can only come from the load.
    f.fBrokerFee = f.fTaxFee = 0;
    f.vLoadFees();
    EXPECT_FLOAT_EQ(0.001425f, f.fBrokerFee);
    EXPECT_FLOAT_EQ(0.003f, f.fTaxFee);
    EXPECT_EQ("BrokerFee = 0.001425\r\nTaxFee = 0.003\r\n", sReadRootFile("DEALSYS\\DEAL.INF")) << "created";
    // A save writes six decimals, so the tax rate changes from 0.003 in the created file to
    // 0.003000, while 0.001425 looks the same in both.
    f.vSaveFees();
    EXPECT_EQ("BrokerFee = 0.001425\r\nTaxFee = 0.003000\r\n", sReadRootFile("DEALSYS\\DEAL.INF"));

    // Keys match whole and in any case, blanks before them are skipped, and the number ends at the
    // first character that does not belong to it. BrokerFees is another key, and a key without a
    // number counts as absent.
    struct T_Case {
        const char* pszText;
        float fBroker, fTax;
    } const cases[] = {
        {"brokerfee=0.002\r\n", 0.002f, 0.003f},
        {"  TAXFEE = 0.004 and more\r\n", 0.001425f, 0.004f},
        {"BrokerFee = 0.0015\r\nTaxFee = 0.0015\r\n", 0.0015f, 0.0015f},
        {"Other = 0.5\r\nBrokerFees = 0.5\r\n", 0.001425f, 0.003f},
        {"BrokerFee = x\r\nTaxFee\r\n=\r\n", 0.001425f, 0.003f},
    };
    for (const T_Case& c : cases) {
        vPutBackOfficeFile("DEALSYS/DEAL.INF", c.pszText);
        // The same object serves all rows, so a rate without a line must go back to its default:
        // the second row expects 0.001425 although the first one loaded 0.002.
        f.vLoadFees();
        EXPECT_FLOAT_EQ(c.fBroker, f.fBrokerFee) << c.pszText;
        EXPECT_FLOAT_EQ(c.fTax, f.fTaxFee) << c.pszText;
    }
}

// DEAL.INF the user may not read: the default rates hold for the run, and
// neither the load nor a save of the rates writes over the user's file.
TEST_F(TdSettingsFiles, AnUnreadableFeeFileIsNotWrittenOver) {
    const std::string sFees = "BrokerFee = 0.0015\r\nTaxFee = 0.002\r\n";
    vPutBackOfficeFile("DEALSYS/DEAL.INF", sFees);
    const std::filesystem::path p(N_Platform::sNativePath("DEALSYS\\DEAL.INF"));
    // Write permission stays on while read permission goes, so a save that did not look at the
    // failed read could really replace the file.
    std::filesystem::permissions(p, std::filesystem::perms::owner_write | std::filesystem::perms::others_write);
    // Opens the folders from the file's own up to the data root, so the unprivileged run can reach
    // the file and fails at its read permission alone. The loop ends once the path is shorter than
    // the root's.
    for (std::filesystem::path d = p.parent_path(); d.string().size() >= m_sRoot.size(); d = d.parent_path())
        std::filesystem::permissions(d, std::filesystem::perms::all);
    // The body runs without privileges because the superuser reads a file whatever its permission
    // bits say. It returns a number, 0 for the default rate in force, as its result to the test.
    const int iFailed = iRunUnprivileged([] {
        T_TdColumnFormat f;
        f.vLoadFees();
        int iBad = f.fBrokerFee != 0.001425f;
        // A rate that differs from both the file and the default, so a save that went through
        // would change the text compared at the end.
        f.fBrokerFee = 0.001f;
        f.vSaveFees();
        return iBad;
    });
    EXPECT_EQ(iFailed, 0);
    // Read access must be back before the comparison below opens the file.
    std::filesystem::permissions(p, std::filesystem::perms::owner_all);
    EXPECT_EQ(sFees, sReadRootFile("DEALSYS\\DEAL.INF"));
}

// The settings files that do not read whole (bytes flipped, cut, emptied)
// are kept as NAME.bad, byte for byte, before a write replaces them; the
// copy outlives the write.
TEST_F(TdSettingsFiles, ADamagedSettingsFileIsKeptAsideBeforeItIsReplaced) {
    T_TdScreenConfig tConfig;
    vDefaultTdConfig(tConfig);
    // A whole TD_CONF.DAT is the record's plain bytes, so the same text serves as the sound file
    // and as the base for the damaged ones.
    const std::string sConfig(reinterpret_cast<const char*>(&tConfig), sizeof tConfig);
    const std::vector<uint8_t> vAccounts = vTdAccountListBytes({"1111", "2222", "3333"});
    const std::string sAccounts(vAccounts.begin(), vAccounts.end());
    const std::string sFees = "BrokerFee = 0.0015\r\nTaxFee = 0.003\r\n";
    // One kind of file with the calls that read and replace it, so that a single loop can run all
    // kinds through the same steps.
    struct T_Family {
        const char* pszFile;  // under the data root
        std::function<void()> fnRead, fnWrite;
    };
    const T_Family aFamilies[] = {
        {"SYSTEM/TD_CONF.DAT", [] { T_TdScreenConfig t; bLoadTdConfig(t); },
         [] {
             // The save compares its two records and writes nothing when they are equal, so b must
             // differ from a in a field for the write to happen at all.
             T_TdScreenConfig a, b;
             vDefaultTdConfig(a);
             b = a;
             b.cKeepSort = 2;
             bSaveTdConfigIfChanged(b, a);
         }},
        {"0A1B2C3D/ACCOUNT.SAV", [] { std::vector<std::string> v; bLoadTdAccountListWhole(v); },
         [] { bSaveTdAccountList({"4444"}); }},
        {"DEALSYS/DEAL.INF", [] { T_TdColumnFormat f; f.vLoadFees(); }, [] { T_TdColumnFormat f; f.vSaveFees(); }},
        {"0A1B2C3D/TDUSER.FNT", [] { (void)iReadTdFontSize(); }, [] { bSaveTdFontSize(20); }},
    };
    struct T_Case {
        const char* pszFile;
        const char* pszDamage;
        std::string sBytes;
    };
    std::string sCountFlipped = sAccounts;
    sCountFlipped[0] ^= 0x04;  // 7 accounts listed, 3 there
    std::string sCountLowered = sAccounts;
    sCountLowered[0] = 2;  // 2 accounts listed, 3 there: the third would go at the save
    std::string sRateFlipped = sFees;
    // "BrokerFee = " is 12 characters long, so index 12 is the first digit of the rate: '0' is
    // 0x30, and with 0x40 flipped it is 0x70, a 'p'.
    sRateFlipped[12] ^= 0x40;  // "0.0015" starts with 'p'
    // Length and content both count as damage. The 26 bytes of the account list cut in half leave
    // 13: a count of 3, one record and 3 bytes. An emptied list is damaged too, because a sound
    // empty one still has its two count bytes.
    const T_Case aCases[] = {
        {"SYSTEM/TD_CONF.DAT", "cut in half", sConfig.substr(0, sConfig.size() / 2)},
        {"SYSTEM/TD_CONF.DAT", "emptied", ""},
        {"SYSTEM/TD_CONF.DAT", "a byte over", sConfig + "x"},
        {"0A1B2C3D/ACCOUNT.SAV", "count flipped", sCountFlipped},
        {"0A1B2C3D/ACCOUNT.SAV", "cut in half", sAccounts.substr(0, sAccounts.size() / 2)},
        {"0A1B2C3D/ACCOUNT.SAV", "emptied", ""},
        {"0A1B2C3D/ACCOUNT.SAV", "count lowered", sCountLowered},
        {"0A1B2C3D/ACCOUNT.SAV", "part of a record over", sAccounts + "55"},
        {"DEALSYS/DEAL.INF", "a rate flipped", sRateFlipped},
        {"0A1B2C3D/TDUSER.FNT", "cut in half", "\x18"},
        {"0A1B2C3D/TDUSER.FNT", "emptied", ""},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pszFile) + ": " + c.pszDamage);
        // The result is used without a check, so a new row must name a file that aFamilies has.
        // The name is compared as a string because two char pointers would compare addresses.
        const T_Family& f = *std::find_if(std::begin(aFamilies), std::end(aFamilies),
                                          [&](const T_Family& t) { return std::string(t.pszFile) == c.pszFile; });
        const std::string sBad = m_sRoot + "/" + c.pszFile + ".bad";
        // Both orders matter. The load of TD_CONF.DAT already writes the defaults over a file of a
        // wrong size, so the copy must be made there; without a read before it, the write has to
        // find the damage itself.
        for (const bool bReadFirst : {true, false}) {
            // The copy of the pass before must go, or its presence would prove nothing about this
            // one.
            std::filesystem::remove(sBad);
            vPutBackOfficeFile(c.pszFile, c.sBytes);
            if (bReadFirst) f.fnRead();
            f.fnWrite();
            ASSERT_TRUE(std::filesystem::exists(sBad)) << bReadFirst;
            std::ifstream in(sBad, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), c.sBytes)
                << bReadFirst;
        }
    }
    // While no copy can be made (every name of one taken by other bytes),
    // the damaged file is not replaced, read first or not.
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::string(c.pszFile) + ": " + c.pszDamage + ", no copy");
        const T_Family& f = *std::find_if(std::begin(aFamilies), std::end(aFamilies),
                                          [&](const T_Family& t) { return std::string(t.pszFile) == c.pszFile; });
        // Takes the 99 names a copy could have: NAME.bad for 1, then NAME.bad2 up to NAME.bad99.
        // Their bytes differ from the damaged file's, so none of them can pass for its copy.
        for (int i = 1; i < 100; ++i)
            vPutBackOfficeFile(std::string(c.pszFile) + ".bad" + (i == 1 ? "" : std::to_string(i)), "other bytes");
        for (const bool bReadFirst : {true, false}) {
            // Put back for each pass, so the second one starts from the same damaged bytes
            // whatever the first one did.
            vPutBackOfficeFile(c.pszFile, c.sBytes);
            if (bReadFirst) f.fnRead();
            f.fnWrite();
            EXPECT_EQ(sReadRootFile(c.pszFile), c.sBytes) << bReadFirst;
        }
        // Several rows share a file, and the loop after this one checks that no .bad exists, so
        // the names are freed again.
        for (int i = 1; i < 100; ++i)
            std::filesystem::remove(m_sRoot + "/" + c.pszFile + ".bad" + (i == 1 ? "" : std::to_string(i)));
    }
    // Whole files are no damage.
    for (const T_Family& f : aFamilies) {
        SCOPED_TRACE(f.pszFile);
        const std::string sFile = f.pszFile;
        // The sound bytes of each kind; the font size is 24 in its two bytes. The write that
        // follows replaces them with other settings and still must leave no copy behind.
        vPutBackOfficeFile(sFile, sFile == "SYSTEM/TD_CONF.DAT"    ? sConfig
                                  : sFile == "DEALSYS/DEAL.INF"     ? sFees
                                  : sFile == "0A1B2C3D/TDUSER.FNT" ? std::string("\x18\x00", 2)
                                                                   : sAccounts);
        std::filesystem::remove(m_sRoot + "/" + sFile + ".bad");
        f.fnRead();
        f.fnWrite();
        EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/" + sFile + ".bad"));
    }
}

// Goes through the places a layout can come from: the DEALSYS folder, the node's own folder and,
// when neither gives an entry, the built-in table. An entry takes 22 bytes, and a rest shorter
// than that is ignored.
TEST_F(TdSettingsFiles, DealFormatFile) {
    // 45 bytes: two entries and a byte left over.
    vPutBackOfficeFile("DEALSYS/DEAL.FMT", sDealFmtEntry('R', 1, "", "", 0) +
                                               sDealFmtEntry(19, 2, "        ", "成交金額", 14) + "X");
    T_TdColumnFormat f;
    ASSERT_TRUE(f.bResetDealFormat());
    EXPECT_EQ(1, f.nCount) << "R is a setting, no column";
    EXPECT_EQ(1, f.nR);
    // Widths from a file are adjusted for some codes: 14 for code 19 becomes 11. A code without a
    // column has width 0.
    EXPECT_EQ(11, f.iColumnWidth(19));
    EXPECT_EQ(0, f.iColumnWidth(11));

    // The node folder's file wins; code 11 is widened by one.
    vPutBackOfficeFile("0A1B2C3D/DEAL.FMT", sDealFmtEntry(11, 2, "股票", "代碼", 4) + sDealFmtEntry('S', 2, "", "", 0) +
                                                sDealFmtEntry('S', 0, "", "", 0) + sDealFmtEntry('T', 1, "", "", 0));
    // The same object is loaded again, so what the first file set must be gone and not mixed with
    // the second file's entries.
    ASSERT_TRUE(f.bResetDealFormat());
    EXPECT_EQ(1, f.nCount);
    EXPECT_EQ(5, f.iColumnWidth(11));
    EXPECT_EQ(0, f.nS) << "a later entry of the same letter wins";
    EXPECT_EQ(1, f.nT);
    EXPECT_EQ(0, f.nR) << "the reset puts R back";

    // 7 bytes hold no entry: the default table.
    std::filesystem::remove(N_Platform::sNativePath("0A1B2C3D\\DEAL.FMT"));
    vPutBackOfficeFile("DEALSYS/DEAL.FMT", "1234567");
    // The load alone reports that the file gave nothing; the reset below still succeeds, because
    // it falls back to the built-in table with its 14 columns.
    EXPECT_FALSE(f.bLoadDealFmt());
    ASSERT_TRUE(f.bResetDealFormat());
    EXPECT_EQ(14, f.nCount);
    EXPECT_EQ(1, f.nP);
}

// Pins the built-in tables entry by entry, then checks that the default layout is made from them.
TEST(TdColumnTables, CatalogueAndDefaultOrder) {
    struct T_Entry {
        int iCode;
        const char* psz1;
        const char* psz2;
        int iWidth;
    } const catalogue[] = {
        {0, "      ", "委託量", 7},     {1, "      ", "委託價", 7},     {3, "買", "賣", 8},
        {4, "    ", "資券", 4},         {5, "委託", "市場", 4},         {6, "    ", "異動", 4},
        {7, "客戶", "帳號", 7},         {8, "        ", "委託日期", 8}, {10, "      ", "委託號", 6},
        {11, "股票", "代碼", 5},        {12, "        ", "股    名", 16}, {13, "        ", "委託時間", 8},
        {14, "營業員", "代  號", 4},    {15, "      ", "成交量", 7},     {16, "券商成", "交序號", 4},
        {17, "交易所", "序  號", 6},    {18, "      ", "成交價", 7},     {19, "        ", "成交金額", 11},
        {20, "        ", "成交日期", 8}, {21, "        ", "成交時間", 8}, {22, "      ", "買賣別", 6},
        {23, "      ", "手續費", 6},    {24, "  ", "稅", 6},
    };
    // An assertion and not an expectation, since the loop below indexes both tables with one
    // counter.
    ASSERT_EQ(std::size(catalogue), std::size(kTdDealCatalogue));
    for (size_t i = 0; i < std::size(catalogue); ++i) {
        EXPECT_EQ(catalogue[i].iCode, kTdDealCatalogue[i].cCode);
        EXPECT_STREQ(catalogue[i].psz1, kTdDealCatalogue[i].pszTitle1);
        EXPECT_STREQ(catalogue[i].psz2, kTdDealCatalogue[i].pszTitle2);
        EXPECT_EQ(catalogue[i].iWidth, kTdDealCatalogue[i].cWidth);
    }
    const std::vector<int> vOrder1 = {10, 12, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11};
    // Orders 1, 3 and 4 are the same sequence; 0 swaps its first two codes and 2 is an order of
    // its own.
    const std::vector<std::vector<int>> vOrders = {
        {12, 10, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11}, vOrder1,
        {12, 22, 18, 15, 19, 23, 24, 10, 0, 1, 13, 21, 6, 11}, vOrder1, vOrder1};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(vOrders[size_t(k)], std::vector<int>(kTdDealOrders[k], kTdDealOrders[k] + kTdOrderLength)) << k;

    T_TdColumnFormat f;
    ASSERT_TRUE(f.bDefaultDealColumns());
    ASSERT_EQ(14, f.nCount);
    std::vector<int> vCodes;
    // The default layout must follow order 1, with each column shown and its second title in use.
    for (const T_TdColumn& c : f.vEntries) {
        vCodes.push_back(c.cCode);
        EXPECT_EQ(2, c.cTitleKind);
        EXPECT_EQ(1, c.cShown);
    }
    EXPECT_EQ(vOrder1, vCodes);
    EXPECT_STREQ("股    名", f.vEntries[1].szTitle2);
    EXPECT_EQ(16, f.iColumnWidth(12));
    // The catalogue already holds the final width 11 for code 19; the adjustment that turns a
    // file's 14 into 11 must not be applied to it.
    EXPECT_EQ(11, f.iColumnWidth(19)) << "built-in widths are not adjusted";
}

// A reorder moves the entries an order names to the front, in that order, and keeps the rest
// behind them.
TEST(TdColumnTables, Reorder) {
    auto vCodes = [](const T_TdColumnFormat& f) {
        std::vector<int> v;
        for (const T_TdColumn& c : f.vEntries) v.push_back(c.cCode);
        return v;
    };
    T_TdColumnFormat f;
    ASSERT_TRUE(f.bDefaultDealColumns());
    ASSERT_TRUE(f.bReorderDealColumns(2));
    EXPECT_EQ((std::vector<int>{12, 22, 18, 15, 19, 23, 24, 10, 0, 1, 13, 21, 6, 11}), vCodes(f));
    // The orders run from 0 to 4, so 5 is refused.
    EXPECT_FALSE(f.bReorderDealColumns(5));

    // Sixteen entries: the order's fourteen codes, then the others as they were.
    std::vector<T_TdColumn> v = f.vEntries;
    // Code 7 goes into the middle and code 3 to the end. Neither is in order 0, so both come out
    // behind its fourteen codes, still with 7 before 3.
    v.insert(v.begin() + 3, tTdColumn(7, "客戶", "帳號", 7));
    v.push_back(tTdColumn(3, "買", "賣", 8));
    f.vSetEntries(v);
    ASSERT_TRUE(f.bReorderDealColumns(0));
    EXPECT_EQ((std::vector<int>{12, 10, 0, 1, 22, 13, 6, 15, 18, 21, 19, 23, 24, 11, 7, 3}), vCodes(f));

    // Codes without an entry are skipped; nothing is lost or doubled.
    f.vSetEntries({tTdColumn(11, "", "", 5), tTdColumn(4, "", "", 4), tTdColumn(12, "", "", 16)});
    // Order 1 names 12 early and 11 last, so these two come first in that sequence; 4 is not in it
    // and follows.
    ASSERT_TRUE(f.bReorderDealColumns(1));
    EXPECT_EQ((std::vector<int>{12, 11, 4}), vCodes(f));
}

}  // namespace
