#include "decode/LegacyData.h"

#include "decode/MemoryCurrentBest5.h"
#include "decode/OldKindCount.h"
#include "decode/OldNameList.h"
#include "decode/StockNameLookup.h"
#include "foundation/BugOut.h"

#include <cstdio>

namespace {
std::string g_sFolder;
bool g_bWriter = false;
bool g_bTraced = false;
}  // namespace

bool bLegacyDataWriter() { return g_bWriter; }

int32_t iInitLegacyData(const std::string& sDataFolder, bool bWriter) {
    g_sFolder = sDataFolder;
    g_bWriter = bWriter;
    if (!g_bTraced) {
        iBugOut(0, "[LegacyData] no fixed-record status tables, market statistics or old tick manager in this build");
        g_bTraced = true;
    }
    bool names = bLoadStockNameTables();
    bool old = bLoadOldNameList(".\\");
    if (!names && !old) return -1;
    if (pGetStockNameTable()) {
        std::string path = g_sFolder + "CUR_BST5.DAT";
        if (!L_MemoryCurrent_Best5::rInstance().bBuild(path)) {
            std::printf("Load %s faild!!\n", path.c_str());
            return -1;
        }
    }
    return iGetOldKindCount(0);
}

void vExitLegacyData(uint32_t dwFlags) {
    L_MemoryCurrent_Best5& best5 = L_MemoryCurrent_Best5::rInstance();
    if ((dwFlags & 2) && g_bWriter && best5.bBuilt()) best5.bSave(g_sFolder + "CUR_BST5.DAT");
    best5.vFree();
    vFreeNameTables();
    vFreeOldNameList();
}
