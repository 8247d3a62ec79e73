// The history clean-up's view of the shareholding store: one code's rows
// deleted from the table its length picks, and the compaction of the file.
#include "download/GHRTransManger.h"

#include "history/HisCheckStat.h"
#include "platform/WinPath.h"

namespace {

// Answers the shareholding calls itself and passes the others to rBase, which it does not own and
// which must outlive it.
class C_GhrHisStores : public KIV::I_HisStores {
public:
    explicit C_GhrHisStores(KIV::I_HisStores& rBase) : m_rBase(rBase) {}
    bool bOpenBorrowStore() override { return m_rBase.bOpenBorrowStore(); }
    void vBorrowExec(const char* pszSql) override { m_rBase.vBorrowExec(pszSql); }
    void vDeleteUnlistedBorrowRows() override { m_rBase.vDeleteUnlistedBorrowRows(); }
    void vWriteBorrowDBInfo() override { m_rBase.vWriteBorrowDBInfo(); }
    void vCloseBorrowStore() override { m_rBase.vCloseBorrowStore(); }
    // Only a store that exists: the clean-up never creates one.
    bool bOpenShareholding() override {
        // Closes an earlier connection first, so a missing file leaves no store behind.
        m_pStore.reset();
        if (!N_Platform::bPathExists(kGhrStoreFile)) return false;
        m_pStore = std::make_unique<GHRTransManger>();
        return m_pStore->bIsOpen();
    }
    bool bDeleteShareholdingRows(const std::string& sId) override {
        // No open store means nothing to delete and counts as success; only a failed delete gives
        // false.
        return !m_pStore || !m_pStore->bIsOpen() || m_pStore->bDeleteStock(sId);
    }
    void vCloseShareholding() override { m_pStore.reset(); }
    void vVacuumFundamentals() override { m_rBase.vVacuumFundamentals(); }
    void vVacuumShareholding(bool& bOpened, const std::function<void()>& fnOpened) override {
        // Set before fnOpened is called, so the callback can already read the outcome. It is
        // called once on either path, ahead of the compaction.
        bOpened = false;
        if (!N_Platform::bPathExists(kGhrStoreFile)) {
            if (fnOpened) fnOpened();
            return;
        }
        // A connection of its own, independent of m_pStore and closed on return, also when vVacuum
        // throws through to the caller.
        GHRTransManger store;
        bOpened = store.bIsOpen();
        if (fnOpened) fnOpened();
        if (bOpened) store.vVacuum();
    }

private:
    KIV::I_HisStores& m_rBase;
    std::unique_ptr<GHRTransManger> m_pStore;
};

}  // namespace

std::unique_ptr<KIV::I_HisStores> pNewGhrHisStores(KIV::I_HisStores& rBase) {
    return std::make_unique<C_GhrHisStores>(rBase);
}
