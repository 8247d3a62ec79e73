/*
 * Gives the international and foreign-exchange day files their key text, key order and day folder,
 * and passes the loading of a current-status file on to the commodity table.
 */
#include "tickfile/InternationalTickFiles.h"

#include "kernel/DyCommodityTable.h"

#include <cstdio>

namespace N_ApKernel::N_Kernel {

const char* T_InternationalalTickKey::szToText(char* pszBuffer, size_t uSize) const {
    if (!pszBuffer || uSize == 0) return nullptr;
    char id[kGlobalIDSize + 1] = {};
    std::memcpy(id, szID, kGlobalIDSize);
    char date[8];
    std::snprintf(date, sizeof date, "%02d%02d", byMonth, byDay);
    std::snprintf(pszBuffer, uSize, "%s %s", id, date);
    return pszBuffer;
}

bool T_InternationalalTickKey::bLess(const T_InternationalalTickKey& a, const T_InternationalalTickKey& b) {
    // The order is by raw bytes, so leftover bytes behind the ID would make two keys of one symbol
    // differ. Keys must be zero-filled first, as tMakeGlobalTickKey does.
    return std::memcmp(&a, &b, sizeof(T_InternationalalTickKey)) < 0;
}

std::string sTickDayFolder(const T_InternationalalTickKey& k) { return NTick::NKernel::sDayFolder(k.byMonth, k.byDay); }

std::string sTickKeyText(const T_InternationalalTickKey& k) {
    char buf[100];
    return k.szToText(buf, sizeof buf);
}

bool bLoadDyCurStatusFile(C_DyCommodityTable* pTable, const std::string& sPath) {
    return pTable && pTable->bLoadFile(sPath);
}

}  // namespace N_ApKernel::N_Kernel
