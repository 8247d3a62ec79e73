// The other-items day files: header rules, the groups' extensions, records
// into each stock's other-data ring under the file's day, and bad files.
#include "convert/OtherItemsConvert.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "download/TeleHistory.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int16_t kOthDay = 20450;

// 40 bytes of other items made from a seed.
std::string sOthItems(int iSeed) {
    // Byte k is iSeed + k, so seed 1 gives 1 to 40 and seed 3 gives 3 to 42. Two seeds differ at
    // each position, which shows whose bytes a stored record holds.
    std::string s(40, '\0');
    for (int k = 0; k < 40; ++k) s[static_cast<size_t>(k)] = static_cast<char>(iSeed + k);
    return s;
}

// The header is four bytes, the day and then the record count. The count is signed, so a test can
// also write a negative one.
std::string sOthHead(int16_t sDay, int16_t n) {
    std::string s(4, '\0');
    std::memcpy(&s[0], &sDay, 2);
    std::memcpy(&s[2], &n, 2);
    return s;
}

// A row is 42 bytes, the code word and 40 bytes of items, so a sound file of n rows has 4 + 42 * n
// bytes.
std::string sOthRow(uint16_t wCode, int iSeed) {
    std::string s(2, '\0');
    std::memcpy(&s[0], &wCode, 2);
    return s + sOthItems(iSeed);
}

// Each test gets a fresh root folder and a name table made from m_market. The stock pointers refer
// to m_market's stocks, so the codes written into a file are ones the converter can look up.
class OtherItemsConvert : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        const std::vector<uint8_t> v = m_market.vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // The installer takes a raw pointer, so the unique_ptr lets go of the table here, after
        // the load has succeeded; TearDown frees it through vFreeNameTables.
        vInstallStockNameTable(p.release());
        for (const auto& s : m_market.vStocks()) {
            if (s.byType == 'S') continue;
            if (s.bOtc && !m_pOtc) m_pOtc = &s;
            if (!s.bOtc && !m_pListed) m_pListed = &s;
            // The line above may have just set m_pListed to this same stock; the comparison with
            // &s keeps the second listed stock a different one.
            if (!s.bOtc && m_pListed && m_pListed != &s && !m_pListed2) m_pListed2 = &s;
        }
        ASSERT_TRUE(m_pListed && m_pListed2 && m_pOtc);
    }
    void TearDown() override {
        vFreeNameTables();
        vRemoveRoot();
    }
    // The stream truncates an older file of that name and closes on return, so a conversion called
    // next finds the complete bytes.
    void vPut(const std::string& sName, const std::string& sBytes) {
        std::ofstream f(N_Platform::sNativePath(sName), std::ios::binary);
        f << sBytes;
    }
    // The ring's records (day + 40 bytes), oldest first.
    std::vector<std::string> vRing(const std::string& sCode) {
        // There is room for ten records, more than a case here stores, so a surplus record would
        // show up in the comparison.
        std::vector<uint8_t> v(10 * C_FILE_OTHER::kRecordSize);
        const int n = C_FILE_OTHER().iReadLast(sCode.c_str(), v.data(), 10);
        std::vector<std::string> vOut;
        for (int i = 0; i < n; ++i)
            vOut.emplace_back(reinterpret_cast<const char*>(&v[static_cast<size_t>(i) * 42]), 42);
        return vOut;
    }
    // Only the first two bytes of the header, the day, go before the items: a stored record has
    // the day where the file's row has the code.
    std::string sRecord(int16_t sDay, int iSeed) { return sOthHead(sDay, 0).substr(0, 2) + sOthItems(iSeed); }

    const N_QuoteServer::C_MarketData m_market{7};
    const N_QuoteServer::C_MarketData::T_Stock* m_pListed = nullptr;
    const N_QuoteServer::C_MarketData::T_Stock* m_pListed2 = nullptr;
    const N_QuoteServer::C_MarketData::T_Stock* m_pOtc = nullptr;
    C_TraceCapture m_trace;
};

TEST_F(OtherItemsConvert, GroupsHaveTheirExtensions) {
    struct {
        int iType;
        const char* pszExt;
    } aCases[] = {{0, ".OTH"}, {1, ".OTT"}, {6, ".OTI"}, {2, nullptr}, {7, nullptr}, {-1, nullptr}};
    // A null extension is compared as "-", because a std::string must not be made from a null
    // pointer.
    for (const auto& c : aCases) {
        const char* p = pszOtherItemsExtension(c.iType);
        EXPECT_EQ(std::string(c.pszExt ? c.pszExt : "-"), std::string(p ? p : "-")) << c.iType;
    }
    EXPECT_FALSE(bConvertOtherItems(kOthDay, 2, ""));
    EXPECT_TRUE(m_trace.bHasLineStarting("[三大法人] 傳進來的type[2]並不允許"));
}

TEST_F(OtherItemsConvert, RecordsGoToTheirStocksUnderTheFilesDay) {
    struct T_Case {
        const char* pszName;
        int16_t sFileDay;
        bool bOtc;
        int16_t sExpectedDay;
    } aCases[] = {
        {"the requested day, listed", kOthDay, false, kOthDay},
        {"another day with records is stored under its own day", kOthDay - 3, false, kOthDay - 3},
        {"the OTC group, its stock twice: the second replaces the first but its last four bytes", kOthDay, true,
         kOthDay},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // The rings of the case before are dropped; otherwise its record for the listed stock
        // would still be there and the one-record comparison would fail.
        std::filesystem::remove_all(N_Platform::sNativePath("OTHER"));
        const auto* pStock = c.bOtc ? m_pOtc : m_pListed;
        const int iType = c.bOtc ? 1 : 0;
        // The name carries the requested day in each case, while the header carries sFileDay. In
        // the second case they differ by 3, and the header's day is the one stored.
        const std::string sFile = sTeleDayText(kOthDay) + (c.bOtc ? ".OTT" : ".OTH");
        // A code no stock of the group has is skipped; the next record still converts.
        vPut(sFile, sOthHead(c.sFileDay, 3) + sOthRow(pStock->wCode, 1) + sOthRow(0xFFF0, 2) +
                        sOthRow(c.bOtc ? pStock->wCode : m_pListed2->wCode, 3));
        ASSERT_TRUE(bConvertOtherItems(kOthDay, iType, ""));
        if (c.bOtc) {
            // Offset 38 of the record is item 36, after the two day bytes. So the kept record has
            // 3 to 38 from the second row and then 37 to 40 from the first.
            std::string sKept = sRecord(c.sExpectedDay, 3);
            sKept.replace(38, 4, sRecord(c.sExpectedDay, 1).substr(38, 4));
            EXPECT_EQ(std::vector<std::string>{sKept}, vRing(pStock->sCode));
        } else {
            EXPECT_EQ(std::vector<std::string>{sRecord(c.sExpectedDay, 1)}, vRing(pStock->sCode));
            // This stock's row comes after the one with the unknown code, so finding it shows that
            // the conversion went on.
            EXPECT_EQ(std::vector<std::string>{sRecord(c.sExpectedDay, 3)}, vRing(m_pListed2->sCode));
        }
        EXPECT_TRUE(N_Platform::bPathExists(sFile));  // the caller deletes it
    }
}

TEST_F(OtherItemsConvert, EmptyFileOfTheDayConvertsNothingAndSucceeds) {
    // The header's day is the requested one, which makes a count of 0 a success; the same count
    // under another day is refused in the malformed cases.
    vPut(sTeleDayText(kOthDay) + ".OTH", sOthHead(kOthDay, 0));
    EXPECT_TRUE(bConvertOtherItems(kOthDay, 0, ""));
    EXPECT_FALSE(N_Platform::bPathExists("OTHER"));
}

TEST_F(OtherItemsConvert, DayFilesInAFolderAreRead) {
    std::filesystem::create_directories(N_Platform::sNativePath("cvstrans"));
    // The folder is put straight before the file name, so it has to bring its own trailing
    // backslash.
    vPut("cvstrans\\" + sTeleDayText(kOthDay) + ".OTI", sOthHead(kOthDay, 0));
    EXPECT_TRUE(bConvertOtherItems(kOthDay, 6, "cvstrans\\"));
    // The same file is not found without the folder, and the trace then gives the bare file name.
    EXPECT_FALSE(bConvertOtherItems(kOthDay, 6, ""));
    EXPECT_TRUE(m_trace.bHasLineStarting("[三大法人] 中間檔案[" + sTeleDayText(kOthDay) + ".OTI] 不存在"));
}

TEST_F(OtherItemsConvert, MalformedFilesAreDeletedAndStoreNothing) {
    // One full row of 42 bytes. With a count of 2 the file should have 88 bytes and has 46; cut to
    // 30 bytes under a count of 1 it has 34 where 46 are due.
    const std::string sGood = sOthRow(0, 1);
    struct T_Case {
        const char* pszName;
        std::string sBytes;
        const char* pszTrace;
    } aCases[] = {
        {"a short header", std::string("\x01\x02", 2), "讀取中間檔案[%s]檔頭失敗"},
        {"another day without records", sOthHead(kOthDay - 1, 0), "中間檔案[%s]檔頭有問題"},
        {"the day's file of no records with extra bytes", sOthHead(kOthDay, 0) + "xx", "中間檔案[%s]檔案大小有錯"},
        {"fewer records than the header says", sOthHead(kOthDay, 2) + sGood, "中間檔案[%s]檔案大小有錯"},
        {"a cut record", sOthHead(kOthDay, 1) + sGood.substr(0, 30), "中間檔案[%s]檔案大小有錯"},
        {"a negative count", sOthHead(kOthDay, -1) + sGood, "中間檔案[%s]檔案大小有錯"},
    };
    const std::string sFile = sTeleDayText(kOthDay) + ".OTH";
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vPut(sFile, c.sBytes);
        EXPECT_FALSE(bConvertOtherItems(kOthDay, 0, ""));
        // A refused file is removed by the converter itself, unlike a converted one, which stays
        // for the caller.
        EXPECT_FALSE(N_Platform::bPathExists(sFile));
        std::string sTrace = std::string("[三大法人] ") + c.pszTrace;
        sTrace.replace(sTrace.find("%s"), 2, sFile);
        EXPECT_TRUE(m_trace.bHasLineStarting(sTrace)) << sTrace;
    }
    EXPECT_FALSE(N_Platform::bPathExists("OTHER"));
}

}  // namespace
