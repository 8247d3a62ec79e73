#pragma once
// Adding the current commodity to a self-select group (USERST0.DAT to
// USERST9.DAT of the user's self-select list file) within the SelfStockNO
// limit, removing one from a group, and reading or editing a potential-stock
// group (FS_STK.DAT, FS_STK01.dat ...). Every change rewrites the whole
// group and refreshes the alarm settings, which may watch groups.
#include "lists/StockListFile.h"

#include <string>
#include <vector>

// What the edits show: the group pick and the limit message.
class I_UserGroupUi {
public:
    virtual ~I_UserGroupUi() = default;
    // The self-select portfolio dialog: the chosen group, negative when left.
    virtual int iPickUserGroup() = 0;
    // The timed message box (18 ticks).
    virtual void vShowLimitMessage(const std::string& sText) = 0;
};
// Null restores the program's (the portfolio dialog and the timed box).
void vSetUserGroupUi(I_UserGroupUi* p);

class C_UserGroupEdit {
public:
    // Group n of the list (default "USERSTK.DAT"): the name with its seventh
    // character replaced by the digit n. n < 0 loads nothing.
    bool bLoadUserGroup(int n, const char* pszListName = nullptr);
    // False when the group is full or the file could not be written; a key
    // already there changes nothing and is no failure.
    bool bAddKey(const T_StockInfoKeys& tKey);
    // Rewrites the group without the key, also when it was not there.
    bool bRemoveKey(const T_StockInfoKeys& tKey);

    std::string m_sListName;  // up to 19 characters
    C_StockListFile m_File;
    std::vector<T_StockInfoKeys> m_vKeys;
};

// Adds the key to self-select group n; n < 0 lets the user pick the group
// first (nothing is added when the pick is left, and that is no failure).
bool bAddToUserStockGroup(C_UserGroupEdit& rEdit, const T_StockInfoKeys& tKey, int n,
                          const char* pszListName = nullptr);

// Adds the key to the emerging stocks' own self-select list OCSSELF.DAT
// (a list not there yet starts empty), with the same limit and rules.
bool bAddToOtcSelfList(C_UserGroupEdit& rEdit, const T_StockInfoKeys& tKey);

// The name of self-select group n (0-9) of a list; empty for another n.
std::string sUserGroupListName(int n, const char* pszListName = nullptr);
// The name of potential-stock group n: "FS_STK.DAT", then "FS_STK%02d.dat".
std::string sPotentialGroupListName(int n);

class C_AddUserSelfFS {
public:
    // Clears the object, then loads potential-stock group n; the loaded flag.
    bool bLoadGroup(int n);
    bool bReadGroup(int n) { return bLoadGroup(n); }
    void vGetKeys(std::vector<T_StockInfoKeys>& vOut) const;
    // Nothing without a loaded group.
    bool bRemoveKey(const T_StockInfoKeys& tKey);

    bool m_bLoaded = false;
    std::string m_sListName;
    C_StockListFile m_File;
    std::vector<T_StockInfoKeys> m_vKeys;  // expanded

private:
    std::vector<T_StockInfoKeys> m_vStoredKeys;  // as the group holds them
};
