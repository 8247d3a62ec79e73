/*
 * Loads Mapping.TBL into the inherited data set and answers lookups by walking a named table row
 * by row. bLoad takes the whole file into memory and parses it through the LZO stream; the lookups
 * then find their table with pFindTable and compare cells as strings. A missing table gives false,
 * 0 or a default record. m_csLock is held only inside bLoad, so loading belongs before the
 * lookups.
 */
#include "shell/MappingTable.h"

#include "foundation/BugOut.h"
#include "foundation/DataSetRow.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

const char* const kHotKeyTable = "GlobalFuture_HOT_KEY_COrrespond";

std::string sCell(const C_DataSetRow& r, const char* pszColumn) { return r.tGetCell(pszColumn).sGetString(); }

}  // namespace

C_MappingTable::C_MappingTable() = default;
C_MappingTable::~C_MappingTable() = default;

bool C_MappingTable::bLoad() {
    std::lock_guard<std::mutex> lock(m_csLock);
    std::istringstream file;
    bOpenWholeNative(N_Platform::sNativePath("Mapping.TBL"), file);
    // This return comes before vClear, so when the file cannot be opened an earlier content and
    // its loaded flag stay as they were.
    if (!file) return false;
    vClear();
    N_System::N_IO::C_LzoInStream in(file.rdbuf());
    vRead(in);
    // The data set reader stops at the first fault with the stream failed;
    // half a store would answer wrong orders and routes, so nothing is kept.
    if (in.fail()) {
        iBugOut(0, "[C_MappingTable] Mapping.TBL 格式有誤");
        vClear();
        m_bLoaded = false;
        return false;
    }
    m_bLoaded = true;
    return true;
}

bool C_MappingTable::bGetGlobalFutureHotKey(const char* pszText) {
    if (!pszText) return false;
    C_DataSetTable* t = pFindTable(kHotKeyTable);
    if (!t) return false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (sCell(r, "OLD_HOTKEY") == pszText || sCell(r, "OLD_ID") == pszText) return true;
    return false;
}

T_GlobalFutureSymbol C_MappingTable::tFindSymbol(const char* pszText) {
    T_GlobalFutureSymbol t;
    C_DataSetTable* table = pszText ? pFindTable(kHotKeyTable) : nullptr;
    if (!table) return t;
    for (C_DataSetRow r = table->tBegin(); r.bIsValid(); ++r) {
        // Either column may match, and the first such row ends the search, so row order decides
        // between duplicates.
        if (sCell(r, "OLD_HOTKEY") == pszText || sCell(r, "OLD_ID") == pszText) {
            t.sSymbol = sCell(r, "SYMBOL_ID");
            // atoi gives 0 for an empty or non-numeric cell, the same value as when no row
            // matches; sSymbol tells more than iService.
            t.iService = std::atoi(sCell(r, "SERVICE").c_str());
            break;
        }
    }
    return t;
}

int C_MappingTable::iColumnList(const char* pszTable, const char* pszColumn, std::vector<std::string>& vOut) {
    C_DataSetTable* t = pFindTable(pszTable);
    // Without the table vOut keeps its old entries although 0 is returned; a table without rows
    // empties it and returns 0 too.
    if (!t) return 0;
    vOut.clear();
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) vOut.push_back(sCell(r, pszColumn));
    return static_cast<int>(vOut.size());
}

// Each row becomes one "ROUTE,INDEX" text, so ROUTE "A" with INDEX "3" gives "A,3". A missing
// table leaves vOut untouched, as in iColumnList.
int C_MappingTable::iRouteList(const char* pszTable, std::vector<std::string>& vOut) {
    C_DataSetTable* t = pFindTable(pszTable);
    if (!t) return 0;
    vOut.clear();
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        vOut.push_back(sCell(r, "ROUTE") + "," + sCell(r, "INDEX"));
    return static_cast<int>(vOut.size());
}

int C_MappingTable::iGetIntlIndexOrder(std::vector<std::string>& vOut) {
    return iColumnList("國際指數畫面順序表", "SYMBOL_ID", vOut);
}
int C_MappingTable::iGetIntlFinanceMap(std::vector<std::string>& vOut) { return iRouteList("國際金融畫面順序表", vOut); }
int C_MappingTable::iGetIndexFuturesMap(std::vector<std::string>& vOut) { return iRouteList("指數型期貨", vOut); }
int C_MappingTable::iGetStockFuturesMap(std::vector<std::string>& vOut) { return iRouteList("股票期貨", vOut); }
int C_MappingTable::iGetTekCtrlROrder(std::vector<std::string>& vOut) {
    return iColumnList("技術分析Ctrl_R順序表", "SYMBOL_ID", vOut);
}

bool C_MappingTable::bIntlIndexShowsVolume(const char* pszSymbol) {
    C_DataSetTable* t = pszSymbol ? pFindTable("國際指數技術分析取量取金額對應表") : nullptr;
    if (!t) return false;
    // The first row with the symbol decides; a symbol that is not listed counts as not showing
    // volume.
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (sCell(r, "SYMBOL_ID") == pszSymbol) return sCell(r, "SHOW_ITEM") == "V";
    return false;
}

bool C_MappingTable::bGetMainScreenParameter(const std::string& sName, std::string& sValue) {
    C_DataSetTable* t = pFindTable("主畫面參數設定");
    if (!t) return false;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        if (sCell(r, "參數名") == sName) {
            sValue = sCell(r, "參數值");
            return true;
        }
    return false;
}

C_MappingTable& rMappingTable() {
    // Built on the first call, which the language makes safe when several threads arrive together.
    static C_MappingTable s_tTable;
    return s_tTable;
}

T_GlobalFutureSymbol tFindGlobalFutureSymbol(const char* pszText) { return rMappingTable().tFindSymbol(pszText); }

void vSplitByComma(const std::string& sText, std::vector<std::string>& vOut) {
    // ',' is never a Big5 trail byte, so a byte search is safe here.
    size_t from = sText.find_first_not_of(',');
    // Runs of commas are skipped as one: ",A,,B," gives "A" and "B". vOut is not cleared, so the
    // pieces go behind what it already holds.
    while (from != std::string::npos) {
        size_t next = sText.find(',', from);
        vOut.push_back(sText.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos) break;
        from = sText.find_first_not_of(',', next);
    }
}
