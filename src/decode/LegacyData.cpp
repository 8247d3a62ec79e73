/*
 * Brings the legacy tables, statistics, ticks and best-five store up in a fixed order and takes
 * them down again. iInitLegacyData sets the folder and trade date first, then builds the tables,
 * fills them from files and opens the tick manager, which reaches the tables through
 * C_LegacyTickNames. vExitLegacyData writes what its flags ask for before it frees the stores. The
 * folder, writer flag and ready flag are shared by the whole process.
 */
#include "decode/LegacyData.h"

#include "decode/CurTables.h"
#include "decode/MarketStats.h"
#include "decode/MemoryCurrentBest5.h"
#include "decode/NameTableRecords.h"
#include "decode/OldKindCount.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "foundation/StockInfoKeys.h"
#include "tickfile/OldTickManager.h"

#include <atomic>
#include <cstdio>

namespace {
std::string g_sFolder = ".\\";
bool g_bWriter = false;
std::atomic<bool> g_bReady{false};

// The old tick manager's view of the tables.
class C_LegacyTickNames : public I_OldTickNames {
public:
    // sCode stays untouched when the stock is unknown.
    bool bCodeText(uint16_t wCode, uint16_t wKind, std::string& sCode) override {
        const T_StockNameRecord* r = pFindStockByKindCode(wKind, wCode);
        if (!r) return false;
        // The stored code may fill its field without a terminating zero, so the length is counted,
        // up to 7 characters.
        size_t n = 0;
        while (n < sizeof r->szCode && n < 7 && r->szCode[n]) ++n;
        sCode.assign(r->szCode, n);
        return true;
    }
    int32_t iGlobalIndex(uint16_t wCode, uint16_t wKind) override { return iGlobalRow(wCode, wKind); }
    // Takes the day from the trade date in force, not from the clock, so a clearing that sets a
    // new date changes the answer.
    void vMarketDay(uint8_t& byMonth, uint8_t& byDay) override {
        T_PacketDate d{};
        T_PacketTime t{};
        vSecondsToDateTime(g_lTradeDate.load(std::memory_order_relaxed), d, t);
        byMonth = d.byMonth;
        byDay = d.byDay;
    }
};
C_LegacyTickNames g_tTickNames;

// Logs the reason and gives the -1 that the start-up returns.
int32_t iFail(const char* pszWhy) {
    iBugOut(0, "[LegacyData] %s", pszWhy);
    return -1;
}
}  // namespace

bool bLegacyDataWriter() { return g_bWriter; }
const std::string& sLegacyDataPath() { return g_sFolder; }
bool bLegacyDataReady() { return g_bReady.load(); }

// vExitLegacyData frees the store without calling this, so a save belongs before it. A failed
// write is only logged.
void vSaveBest5Store() {
    L_MemoryCurrent_Best5& best5 = L_MemoryCurrent_Best5::rInstance();
    if (best5.bBuilt() && !best5.bSave(g_sFolder + "CUR_BST5.DAT"))
        iBugOut(0, "[LegacyData] CUR_BST5.DAT cannot be written");
}

int32_t iInitLegacyData(const std::string& sDataFolder, bool bWriter) {
    g_bReady = false;
    g_sFolder = sDataFolder;
    if (!bAllocStatTables()) return iFail("no memory for the market statistics");
    // Set before bInitTick, because vMarketDay derives the tick manager's month and day from it.
    g_lTradeDate.store(lTodayStartSeconds(), std::memory_order_relaxed);
    g_bWriter = bWriter;
    if (!bBuildCurTables()) return iFail("no name table: no current-status tables");
    // Missing or damaged files do not stop the start; the result only adds a note to the log line
    // below.
    const bool all = bLoadAllTables();
    vLoadStatFiles();
    if (pGetStockFlags()) vLoadStockFlags();
    vSetOldTickNames(&g_tTickNames);
    if (!bInitTick(g_sFolder + "TICK\\", bWriter)) {
        std::fprintf(stderr, "Something wrong when Init Tick!\n");
        return iFail("the old tick manager did not open");
    }
    g_bReady = true;
    if (iInitIndexSeries() < 0) return iFail("no memory for the index day series");
    iLoadSectorVolume(g_sFolder + "CVS_KVOL.DAT");
    // Without a name table the best-five store is not built, and the start still succeeds.
    if (pGetStockNameTable()) {
        std::string path = g_sFolder + "CUR_BST5.DAT";
        if (!L_MemoryCurrent_Best5::rInstance().bBuild(path)) {
            std::fprintf(stderr, "Load %s faild!!\n", path.c_str());
            return -1;
        }
    }
    const int32_t mode = NTick::NKernel::TICKMODE_WRITE;
    iBugOut(0, "[LegacyData] tables loaded from %s: kinds 0-6 %d/%d/%d/%d/%d/%d/%d rows, 112 %d rows%s; ticks %s",
            g_sFolder.c_str(), iGetOldKindCount(0), iGetOldKindCount(1), iGetOldKindCount(2), iGetOldKindCount(3),
            iGetOldKindCount(4), iGetOldKindCount(5), iGetOldKindCount(6), iGetOldKindCount(112),
            all ? "" : " (some files missing or damaged)",
            rOldTickManager().iTickMode() == mode ? "written" : "read only");
    // Zero rows is a valid result; only a negative value means failure.
    return iGetOldKindCount(0);
}

// Flag 1 alone saves the reference files, 2 or 3 save the statistics and tables as well, and 0
// saves none of these. The sector volume depends on the writer flag alone.
void vExitLegacyData(uint32_t dwFlags) {
    // Lowered first, so that whoever asks bLegacyDataReady is turned away before the tables go; it
    // does not wait for a reader already inside.
    g_bReady = false;
    if (g_bWriter) vSaveSectorVolume(g_sFolder + "CVS_KVOL.DAT");
    vFreeIndexSeries();
    if (dwFlags & 2) {
        vSaveStatFiles();
        vSaveAllTables();
    }
    if (dwFlags & 3) vSaveRefFiles();
    vFreeTickSelection();
    L_MemoryCurrent_Best5::rInstance().vFree();
    vFreeCurTables();
    vFreeStatTables();
}
