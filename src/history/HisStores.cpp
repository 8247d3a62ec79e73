// The program's stand-in for the stores of other parts that the clean-up
// touches. The borrowing and shareholding stores are opened as plain SQLite
// files when they exist; their own rules (which borrowing rows belong to
// delisted stocks, which shareholding table holds an id) come with those
// stores, so until then those row deletions are traced and skipped.
// Compaction needs no such rule and runs on the files as they are.
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "history/HisCheckStat.h"
#include "platform/WinPath.h"

namespace KIV {

namespace {

constexpr const char* kBorrowStore = "HIS\\OOW\\OIBro.DB";
constexpr const char* kShareholdingStore = "GHR\\GHR.db";
constexpr const char* kFundamentalsStore = "HIS\\BASIC\\BASIC.DB";

bool bOpenExisting(C_SQLiteDb& db, const char* pszPath) {
    return N_Platform::bPathExists(pszPath) && db.bOpen(pszPath);
}

class C_HisStores : public I_HisStores {
public:
    bool bOpenBorrowStore() override { return bOpenExisting(m_borrow, kBorrowStore); }
    void vBorrowExec(const char* pszSql) override {
        if (m_borrow.bIsOpen()) m_borrow.iExec(pszSql);
    }
    void vDeleteUnlistedBorrowRows() override {
        iBugOut(0, "[刪除無用歷史資料][融資融券]借券資料庫未提供下市股票的刪除，略過");
    }
    void vWriteBorrowDBInfo() override {}
    void vCloseBorrowStore() override { m_borrow.vClose(); }
    bool bOpenShareholding() override {
        m_bShareholdingTraced = false;
        return bOpenExisting(m_share, kShareholdingStore);
    }
    bool bDeleteShareholdingRows(const std::string&) override {
        if (!m_share.bIsOpen()) return true;
        if (!m_bShareholdingTraced)
            iBugOut(0, "[刪除無用歷史資料][股權結構]集保資料庫未提供逐檔刪除，略過");
        m_bShareholdingTraced = true;
        return true;
    }
    void vCloseShareholding() override { m_share.vClose(); }
    void vVacuumFundamentals() override { bVacuum(kFundamentalsStore); }
    void vVacuumShareholding(bool& bOpened, const std::function<void()>& fnOpened) override {
        bOpened = bVacuum(kShareholdingStore, fnOpened);
    }

private:
    static bool bVacuum(const char* pszPath, const std::function<void()>& fnOpened = {}) {
        C_SQLiteDb db;
        const bool bOpened = bOpenExisting(db, pszPath);
        if (fnOpened) fnOpened();
        if (!bOpened) return false;
        db.iExec("VACUUM");
        return true;
    }

    C_SQLiteDb m_borrow;
    C_SQLiteDb m_share;
    bool m_bShareholdingTraced = false;
};

}  // namespace

I_HisStores* pNewHisStores() {
    static C_HisStores s_stores;
    return &s_stores;
}

}  // namespace KIV
