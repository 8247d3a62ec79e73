#pragma once
// The clean-up checks of the per-stock statistics files and stores:
// institutional investors (JP\, OTHER\), margin trading (YLOAN\) with the
// borrowing store, per-stock news, depository holdings (GHR\) with the
// shareholding store, the price-volume table and foreign-investor analysis.
// The stores belong to other parts of the program and are reached through
// I_HisStores.
#include "history/HisCheck.h"

#include <functional>

namespace KIV {

// The stores of other parts of the program that the clean-up and the
// compaction touch. Each operation traces its own failures; the VACUUM of
// the fundamentals and shareholding stores may throw, like their database
// objects do.
class I_HisStores {
public:
    virtual ~I_HisStores() = default;
    // The borrowing store "HIS\OOW\OIBro.DB".
    virtual bool bOpenBorrowStore() = 0;
    virtual void vBorrowExec(const char* pszSql) = 0;
    // Deletes the rows of the stocks that are no longer listed.
    virtual void vDeleteUnlistedBorrowRows() = 0;
    virtual void vWriteBorrowDBInfo() = 0;
    virtual void vCloseBorrowStore() = 0;
    // The shareholding store "GHR\GHR.db": the rows of one id (bound).
    virtual bool bOpenShareholding() = 0;
    virtual bool bDeleteShareholdingRows(const std::string& sId) = 0;
    virtual void vCloseShareholding() = 0;
    // Compaction of the fundamentals store (BASIC.DB) and the shareholding
    // store; bOpened tells whether a database was there to compact, and
    // fnOpened runs once after the store's open, opened or not, before the
    // compaction.
    virtual void vVacuumFundamentals() = 0;
    virtual void vVacuumShareholding(bool& bOpened, const std::function<void()>& fnOpened) = 0;
};

I_HisStores& rHisStores();
// Tests and the program; null restores the default.
void vSetHisStores(I_HisStores* pStores);

// The walk shared by the statistics checks; each kind gives its rules.
class C_CheckStatHistory : public C_CheckHistory {
public:
    bool bCheckFolder(const std::string& sFolder);

protected:
    struct T_Rules {
        const char* pszCategory;
        const char* pszDateLine;  // path, day
        bool bFourCharIds = false;
        bool bKeepSurvivors = false;  // a file that survives the date rule enters the keep-set
    };
    virtual const T_Rules& rRules() const = 0;
    virtual bool bPassOver(const std::string&) const { return false; }
    virtual bool bDeleteAtOnce(const std::string&) const { return false; }
    // The id of a file name; false when it gives none.
    virtual bool bIdOf(const std::string& sName, std::string& sId) const;
    // After a deletion by the date rule, successful or not.
    virtual void vAfterDateDeletion(const std::string&) {}
};

class C_CheckJPHistoryFile : public C_CheckStatHistory {
public:
    C_CheckJPHistoryFile();
    bool bCheckFolder(const std::string& sFolder);

protected:
    const T_Rules& rRules() const override;
    bool bPassOver(const std::string& sName) const override;
    bool bDeleteAtOnce(const std::string& sName) const override;
};

class C_CheckOtherHistoryFile : public C_CheckStatHistory {
protected:
    const T_Rules& rRules() const override;
    bool bDeleteAtOnce(const std::string& sName) const override;
};

class C_CheckYLOANHistoryFile : public C_CheckStatHistory {
public:
    void vCheckBorrowStore();

protected:
    const T_Rules& rRules() const override;
    bool bPassOver(const std::string& sName) const override;
    bool bDeleteAtOnce(const std::string& sName) const override;
};

class C_CheckNewsHistoryFile : public C_CheckStatHistory {
protected:
    const T_Rules& rRules() const override;
    bool bIdOf(const std::string& sName, std::string& sId) const override;
};

class C_CheckGHRHistoryFile : public C_CheckStatHistory {
public:
    bool bCheckFolder(const std::string& sFolder);

protected:
    const T_Rules& rRules() const override;
    bool bPassOver(const std::string& sName) const override;
    bool bDeleteAtOnce(const std::string& sName) const override;
    void vAfterDateDeletion(const std::string& sId) override;
};

class C_CheckPQLHistoryFile : public C_CheckStatHistory {
protected:
    const T_Rules& rRules() const override;
    bool bIdOf(const std::string& sName, std::string& sId) const override;
};

class C_CheckTWFHistoryFile : public C_CheckStatHistory {
protected:
    const T_Rules& rRules() const override;
    bool bPassOver(const std::string& sName) const override;
    bool bDeleteAtOnce(const std::string& sName) const override;
};

// Compaction steps of the institutional and the borrowing store.
bool bVacuumInstitutionalStore();
void vVacuumBorrowStore();

}  // namespace KIV
