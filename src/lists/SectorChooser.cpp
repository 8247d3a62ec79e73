/*
 * Builds and runs the menu from which a sector is chosen. iChooseKind has bBuildKindMenu collect
 * category rows from the name table and append the user sectors, passes the items to the runner,
 * and turns the answer into its return code. An item's value is a table row or, for a user sector,
 * a number from 301 to 400, and the answer is told apart by that range.
 */
#include "lists/SectorChooser.h"

#include "foundation/BugOut.h"
#include "foundation/AppFolders.h"
#include "gui/UserPortfolioMeun.h"
#include "lists/ListNameTable.h"
#include "lists/StockList.h"
#include "platform/Big5.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// As int32_t both are positive (64536 and 65456), so a test for r < 0 would not catch them;
// iChooseKind compares them by value.
constexpr int32_t kEnded = 0xFC18, kOutside = 0xFFB0;
constexpr size_t kTextBytes = 80;

int32_t iRunHelpWindow(const std::vector<N_GUI::T_HelpEntry>& v) {
    N_GUI::C_HelpWindow w(v.data(), static_cast<int32_t>(v.size()));
    return w.iRun(true);
}

std::atomic<PFN_RunKindMenu> g_pfnSectorChooserRun{nullptr};

// An item of at most 80 bytes, cut back to a whole Big5 character.
N_GUI::T_HelpEntry tItem(const std::string& sText, int32_t iValue) {
    N_GUI::T_HelpEntry e;
    const size_t n = N_Platform::uBig5CutPos(sText, kTextBytes);
    std::memcpy(e.szText, sText.data(), n);
    e.iResult = iValue;
    e.iValue = iValue;
    return e;
}

std::string sJoin(const std::string& a, const std::string& b) {
    char s[kTextBytes * 2 + 2];
    std::snprintf(s, sizeof s, "%s %s", a.c_str(), b.c_str());
    return s;
}

// A failed step here just returns, and the menu is then offered without user sectors.
void vAddUserSectors(T_KindMenu& t) {
    I_ListNameTable& names = rListNameTable();
    C_StockList l;
    if (!l.bAlloc(names.iStockRecordCount(), 0)) return;
    // A menu reads the lists; a moved contract key is rewritten by the list screens.
    l.m_File.m_byNoRewrite = 1;
    if (!N_Platform::bPathExists(sFirstWindowFile("USERKIND.DAT", true))) return;
    if (!l.m_File.bLoadDataSet("KINDSTK.DAT")) return;
    N_DialogBoxes::C_UserClassName tNames;
    if (!tNames.bLoadNames()) return;
    for (size_t n = 0; n < tNames.m_vNames.size() && n < 100; ++n) {
        // The list and its keys are emptied first, so that the stocks of the previous table do not
        // count for this one.
        l.vClear();
        l.m_File.m_vKeys.clear();
        char szTable[32];
        std::snprintf(szTable, sizeof szTable, "KINDST%d.DAT", static_cast<int>(n));
        l.m_File.vParseTable(-1, szTable);
        l.vBuildRecords();
        if (l.m_iCount < 1) continue;
        // The stored names begin with their number and a blank ("301 ").
        const std::string& s = tNames.m_vNames[n];
        std::string sName = s.size() > 4 ? s.substr(4) : std::string();
        sName.resize(N_Platform::uBig5CutPos(sName, 24));
        // The number comes from the place among the stored names, not from the place in the menu:
        // with table 0 empty, table 1 is still 302. The loop's bound of 100 keeps it at 400 or
        // less, the end of the range iChooseKind tests.
        const int32_t v = 301 + static_cast<int32_t>(n);
        t.vItems.push_back(tItem(sJoin(std::to_string(v), sName), v));
    }
}

}  // namespace

void vSetKindMenuRunner(PFN_RunKindMenu pfn) { g_pfnSectorChooserRun = pfn; }

bool bBuildKindMenu(T_KindMenu& t) {
    t = T_KindMenu();
    I_ListNameTable& names = rListNameTable();
    std::vector<int32_t> vRows, v;
    for (const auto& [iMarket, iGroup] : {std::pair{0, 11}, std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}}) {
        names.iCollectCategories(iMarket, v, iGroup);
        vRows.insert(vRows.end(), v.begin(), v.end());
    }
    const int32_t iCount = names.iCategoryCount();
    for (int32_t r : vRows) {
        if (r < 0 || r >= iCount) {
            iBugOut(0, "[iChooseKind] 類股列[%d]超過類股數[%d]", static_cast<int>(r), static_cast<int>(iCount));
            return false;
        }
        const std::string sCode = names.sCategoryCode(r);
        const std::string sName = names.sCategoryName(r);
        if (sCode == "007") t.iRow007 = r;
        if (sCode == "008") t.iRow008 = r;
        t.vItems.push_back(tItem(sCode.empty() ? sName : sJoin(sCode, sName), r));
    }
    vAddUserSectors(t);
    return true;
}

int32_t iChooseKind(int32_t& iRow) {
    T_KindMenu t;
    if (!bBuildKindMenu(t)) return 0;
    if (t.vItems.empty()) {
        iBugOut(0, "[iChooseKind] 無類股可選");
        return 0;
    }
    iBugOut(0, "[iChooseKind] 類股選單 %d 項", static_cast<int>(t.vItems.size()));
    // The runner is loaded once, so the null test and the call use the same pointer.
    PFN_RunKindMenu pfn = g_pfnSectorChooserRun.load();
    const int32_t r = (pfn ? pfn : &iRunHelpWindow)(t.vItems);
    if (r >= 301 && r <= 400) return r;
    if (r == kEnded || r == kOutside) return 0;
    // The window's other answers (its redraw key) are no category.
    if (r < 0 || r >= rListNameTable().iCategoryCount()) {
        iBugOut(0, "[iChooseKind] 選單結果[%d]不是類股", static_cast<int>(r));
        return 0;
    }
    iRow = r;
    // r is at least 0 here, so the -1 of an absent category cannot match.
    if (r == t.iRow007) return 7;
    if (r == t.iRow008) return 8;
    return 1;
}
