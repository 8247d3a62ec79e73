/*
 * Runs a clean-up check against a private folder tree and fake collaborators, so a test can
 * compare what the check did with what it set up. SetUp makes the root, fixes the time zone and
 * hands the fakes to the KIV hooks; the test then fills kernels, codes, name table and files, runs
 * a check, and looks at the disk, the recorded store calls and the trace lines. The hooks, the
 * trace list and the TZ variable belong to the whole process, so TearDown has to undo them before
 * the fixture and its fakes go away. Trade file and name table are optional: a test that writes
 * neither exercises the checks without a trade date or without names.
 */
#pragma once
// Throwaway data roots for the clean-up: files with set modification times,
// CVS_TI.DAT variants, a name table built for the case, fake kernels with
// their key lists, a fake market side and fake stores, and every trace line.
#include "decode/NameTableWriter.h"
#include "support/DefaultDataRoot.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/BugOut.h"
#include "history/HisCheck.h"
#include "history/HisCheckStat.h"
#include "history/HisFileSys.h"
#include "kernel/ApKernel.h"
#include "kernel/Kernel.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace his_check_test {

// 2014-01-01 00:00 UTC: trade day 16071, cut-off day 15981 (2013-10-03).
constexpr int32_t kTradeTime = 1388534400;
// 16071 - 90 = 15981. It must move together with kTradeTime, because the tests place their files
// relative to this day.
constexpr int32_t kCutOffDay = 15981;

// Noon UTC is 20:00 in Taipei, so the file has the same date in both zones. The product is widened
// first, since 32 bits overflow from day 24856 on.
inline int64_t llNoonOfDay(int32_t iDay) { return int64_t(iDay) * 86400 + 43200; }

// A day number of a UTC calendar date.
inline int32_t iDayOf(int y, int m, int d) {
    tm t{};
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    // timegm reads the fields as UTC whatever TZ says. Under the fixture's Asia/Taipei, mktime
    // would put midnight at 16:00 UTC of the day before and the division would give one day too
    // few. 2013-06-03 gives 15859.
    return static_cast<int32_t>(timegm(&t) / 86400);
}

class C_FakeListKernel : public N_ApKernel::C_Kernel {
public:
    explicit C_FakeListKernel(const char* pszName) : C_Kernel(pszName, 0, "1,TW") {}
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    // Appends to the caller's vector, so the keys of several kernels can be gathered in one list.
    // The two text arguments are ignored.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& v, const char*, const char*) override {
        v.insert(v.end(), m_vKeys.begin(), m_vKeys.end());
    }
    void vGetAllNameIDs(std::vector<T_NameID>& v, const char*, const char*) override {
        v.insert(v.end(), m_vNameIDs.begin(), m_vNameIDs.end());
    }
    std::vector<T_StockInfoKeys> m_vKeys;
    std::vector<T_NameID> m_vNameIDs;
};

class C_FakeKernelManager : public N_ApKernel::C_ApKernel {
public:
    // The base class's list gets a raw pointer while m_vOwned keeps the object alive. Because the
    // kernel sits behind a unique_ptr, the returned reference stays good when later calls make the
    // vectors grow.
    C_FakeListKernel& rAdd(const char* pszName) {
        m_vOwned.push_back(std::make_unique<C_FakeListKernel>(pszName));
        m_vKernels.push_back(m_vOwned.back().get());
        return *m_vOwned.back();
    }

private:
    std::vector<std::unique_ptr<C_FakeListKernel>> m_vOwned;
};

// Keys resolve to codes through a table of the test's own.
class C_FakeMarket : public KIV::I_HisCheckMarket {
public:
    const N_ApKernel::C_ApKernel* pKernels() override { return m_bManager ? &m_kernels : nullptr; }
    // The first matching entry wins, and s is left untouched when the key is unknown.
    bool bCodeOfKey(const T_StockInfoKeys& k, std::string& s) override {
        for (const auto& [sCode, key] : m_vCodes)
            if (key == k) {
                s = sCode;
                return true;
            }
        return false;
    }
    bool bKeyOfCode(const std::string& s, T_StockInfoKeys& k) override {
        for (const auto& [sCode, key] : m_vCodes)
            if (sCode == s) {
                k = key;
                return true;
            }
        return false;
    }
    // An id is valid unless the test has listed it, written as the decimal market, a comma and the
    // id, such as "1584,GONE".
    bool bIntlValid(int32_t iMarket, const std::string& sId) override {
        return !m_setInvalidIntl.count(std::to_string(iMarket) + "," + sId);
    }
    void vIntlMarketMap(std::map<std::string, std::string>& m, bool bStocks) override {
        m = bStocks ? m_mapIntlStocks : m_mapIntlMaterials;
    }
    void vStatus(const std::string& s) override { m_vStatus.push_back(s); }

    // A code with its key; returns the key.
    T_StockInfoKeys tAdd(const std::string& sCode, const T_StockInfoKeys& k) {
        m_vCodes.emplace_back(sCode, k);
        return k;
    }

    // Set to false, pKernels returns null, as when no kernel manager is running.
    bool m_bManager = true;
    C_FakeKernelManager m_kernels;
    std::vector<std::pair<std::string, T_StockInfoKeys>> m_vCodes;
    std::set<std::string> m_setInvalidIntl;
    std::map<std::string, std::string> m_mapIntlStocks, m_mapIntlMaterials;
    std::vector<std::string> m_vStatus;
};

// Stands in for the stores and writes down the calls in order, so a test can compare the whole
// sequence with one vector.
class C_FakeStores : public KIV::I_HisStores {
public:
    // The comma expression logs the call and yields true. With m_bBorrow off the right side is
    // skipped, so a refused open leaves no entry in m_vCalls.
    bool bOpenBorrowStore() override { return m_bBorrow && (m_vCalls.push_back("borrow open"), true); }
    void vBorrowExec(const char* psz) override { m_vCalls.push_back(std::string("borrow ") + psz); }
    void vDeleteUnlistedBorrowRows() override { m_vCalls.push_back("borrow delete unlisted"); }
    void vWriteBorrowDBInfo() override { m_vCalls.push_back("borrow dbinfo"); }
    void vCloseBorrowStore() override { m_vCalls.push_back("borrow close"); }
    bool bOpenShareholding() override { return m_bShare && (m_vCalls.push_back("share open"), true); }
    bool bDeleteShareholdingRows(const std::string& s) override {
        m_vCalls.push_back("share delete " + s);
        // The call is already logged at this point, so a test sees the attempt as well as the
        // failure.
        return !m_bShareFails;
    }
    void vCloseShareholding() override { m_vCalls.push_back("share close"); }
    void vVacuumFundamentals() override {
        m_vCalls.push_back("vacuum basic");
        if (m_bThrowBasic) throw std::runtime_error("basic");
    }
    void vVacuumShareholding(bool& bOpened, const std::function<void()>& fnOpened) override {
        m_vCalls.push_back("vacuum ghr");
        // Thrown after the log entry but before bOpened is set or the callback runs.
        if (m_bThrowGhr) throw std::runtime_error("ghr");
        bOpened = m_bShare;
        fnOpened();
        // Takes the last status text right after the callback, which lets a test check what was
        // shown at that moment. Without m_pStatus the string stays empty.
        if (m_pStatus && !m_pStatus->empty()) m_sStatusAtVacuum = m_pStatus->back();
    }
    const std::vector<std::string>* m_pStatus = nullptr;  // the status texts shown so far
    std::string m_sStatusAtVacuum;
    bool m_bBorrow = true, m_bShare = true, m_bShareFails = false, m_bThrowBasic = false, m_bThrowGhr = false;
    std::vector<std::string> m_vCalls;
};

// One stock of a name table built for a test: kind, code, effective day.
struct T_NameRow {
    uint8_t byKind;
    const char* pszCode;
    // Days since 1970, with 0 for a row that has no effective day.
    int32_t iEffectiveDay = 0;
};

// Holds the fakes as members while the hooks keep plain pointers to them, so the hooks must be
// cleared before the object dies.
class C_HisCheckTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The old value is copied before setenv, which may invalidate the pointer from getenv. The
        // flag tells an unset TZ from an empty one, so that TearDown can restore either.
        const char* psz = std::getenv("TZ");
        m_sOldTz = psz ? psz : "";
        m_bHadTz = psz != nullptr;
        ::setenv("TZ", "Asia/Taipei", 1);
        ::tzset();
        KIV::vSetHisSleep(&vNoSleep);
        KIV::vSetHisCheckMarket(&m_market);
        KIV::vSetHisStores(&m_stores);
        // The list is static and still holds the previous test's lines; it is emptied before the
        // tap can add new ones.
        vTraceLines().clear();
        N_Platform::vSetTraceTap(&vTap, nullptr);
    }
    void TearDown() override {
        // The tap goes first, so the steps below add no lines to the list.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        KIV::vSetHisStores(nullptr);
        KIV::vSetHisCheckMarket(nullptr);
        KIV::vSetHisSleep(nullptr);
        vFreeNameTables();
        if (m_bHadTz)
            ::setenv("TZ", m_sOldTz.c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
        vRemoveRoot();
        vRestoreDefaultTestDataRoot();
    }

    static void vNoSleep(uint32_t) {}
    // The tap is a plain function without an object, so the list it fills has to be static too.
    static std::vector<std::string>& vTraceLines() {
        static std::vector<std::string> v;
        return v;
    }
    static std::mutex& rTraceLock() {
        static std::mutex m;
        return m;
    }
    static void vTap(void*, const N_Platform::T_TraceMessage& msg) {
        std::string s = msg.sData;
        // Drops one closing NUL from the message and then the first kBugOutPrefix characters. A
        // text no longer than the prefix is stored whole, and bTraced can therefore compare with
        // the bare line.
        if (!s.empty() && s.back() == '\0') s.pop_back();
        std::lock_guard<std::mutex> h(rTraceLock());
        vTraceLines().push_back(s.size() > kBugOutPrefix ? s.substr(kBugOutPrefix) : s);
    }
    // Returns a copy made under the lock, so a caller can walk it while other threads still trace.
    std::vector<std::string> vTraces() {
        std::lock_guard<std::mutex> h(rTraceLock());
        return vTraceLines();
    }
    bool bTraced(const std::string& sLine) {
        const auto v = vTraces();
        return std::find(v.begin(), v.end(), sLine) != v.end();
    }
    bool bTracedPart(const std::string& sPart) {
        for (const auto& s : vTraces())
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }

    std::string sNative(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    // A file (path with '/') of the bytes, last written at noon UTC of a day.
    void vFile(const std::string& sRel, int32_t iDay, const std::string& sBytes = "x") {
        std::filesystem::create_directories(std::filesystem::path(sNative(sRel)).parent_path());
        {
            std::ofstream f(sNative(sRel), std::ios::binary | std::ios::trunc);
            f.write(sBytes.data(), std::streamsize(sBytes.size()));
        }
        // The stream is closed by the block above. Setting the time earlier would be undone when
        // the buffered bytes reach the file.
        vSetDay(sRel, iDay);
    }
    void vSetDay(const std::string& sRel, int32_t iDay) {
        timespec t[2];
        t[0].tv_sec = t[1].tv_sec = static_cast<time_t>(llNoonOfDay(iDay));
        t[0].tv_nsec = t[1].tv_nsec = 0;
        ::utimensat(AT_FDCWD, sNative(sRel).c_str(), t, 0);
    }
    void vFolder(const std::string& sRel) { std::filesystem::create_directories(sNative(sRel)); }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sNative(sRel)); }
    // CVS_TI.DAT: the time value and as many bytes as asked.
    void vTradeFile(int32_t iTime = kTradeTime, size_t uSize = 6) {
        std::string s(uSize, '\0');
        // Low byte first: 1388534400 is 0x52C35A80 and gives 80 5A C3 52, with zeros after it. A
        // size below 4 cuts the value short.
        for (size_t i = 0; i < 4 && i < uSize; ++i) s[i] = char(uint32_t(iTime) >> (8 * i));
        std::ofstream f(sNative("CVS_TI.DAT"), std::ios::binary | std::ios::trunc);
        f.write(s.data(), std::streamsize(s.size()));
    }
    std::vector<std::string> vFiles() const {
        std::vector<std::string> v;
        for (auto& e : std::filesystem::recursive_directory_iterator(m_sRoot))
            if (e.is_regular_file()) v.push_back(std::filesystem::relative(e.path(), m_sRoot).string());
        std::sort(v.begin(), v.end());
        return v;
    }
    // Installs a name table of the rows (kinds 0 上市, 1 上櫃, 2 權證, 112 興櫃).
    void vNameTable(const std::vector<T_NameRow>& vRows) {
        C_NameTableWriter w;
        w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
        std::vector<T_StockNameRecord> vRecords;
        std::vector<std::vector<int32_t>> vMembership;
        // Codes run from 1 in row order, so the second row has code 2 whatever its text id is.
        uint16_t wCode = 1;
        for (const T_NameRow& r : vRows) {
            T_StockNameRecord rec = C_NameTableWriter::tStock(r.byKind, wCode++, r.pszCode, "名稱");
            // The record holds seconds, hence the factor 86400.
            rec.iEffective = r.iEffectiveDay * 86400;
            vRecords.push_back(rec);
            // The category follows the kind: 1 and 2 have their own, and the rest, 112 included,
            // fall into category 0.
            vMembership.push_back({r.byKind == 1 ? 1 : r.byKind == 2 ? 2 : 0});
        }
        w.vAddStocks(vRecords);
        w.vAddCategoryBits(vMembership, 4);
        w.vAddCategories({C_NameTableWriter::tCategory(0, "上市", "K0", "0"),
                          C_NameTableWriter::tCategory(1, "櫃檯", "K1", "1"),
                          C_NameTableWriter::tCategory(2, "權證", "K2", "2")});
        const std::vector<uint8_t> a = w.aImage();
        auto p = std::make_unique<C_StockNameTable>();
        ASSERT_TRUE(p->bLoadImage(a.data(), int64_t(a.size()), 8));
        // Ownership passes to the installed slot; TearDown lets go of it through vFreeNameTables.
        vInstallStockNameTable(p.release());
        ASSERT_NE(nullptr, pGetStockNameTable());
    }

    std::string m_sOldTz;
    bool m_bHadTz = false;
    C_FakeMarket m_market;
    C_FakeStores m_stores;
};

// A futures key: route byte 3, contract word at 1-2, month byte 0.
inline T_StockInfoKeys tFutureKey(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    T_StockInfoKeys k;
    // tFutureKey(0x94, 0x0102, 0x31) belongs to the file 94\0102\31 below a future folder.
    k.vSetNew(byRoute, wIndex, byMonth);
    return k;
}
// The kind uses the name table's numbers, so tStockKey(2, 3001) is a warrant and kind 112 an
// emerging stock.
inline T_StockInfoKeys tStockKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    k.vSetCode(wCode);
    k.vSetKind(wKind);
    return k;
}

}  // namespace his_check_test
