#include "history/HisSettings.h"

#include "foundation/BugOut.h"
#include "foundation/IniFile.h"

#include <atomic>
#include <cstdlib>

namespace KIV {
namespace {

std::atomic<I_HisSettings*> g_pSettings{nullptr};
std::atomic<bool> g_bMissingTraced{false};

int iClamped(const char* pszKey, int iMax, int iOut) {
    int iValue = 0;
    I_HisSettings* p = g_pSettings.load();
    if (!p) {
        if (!g_bMissingTraced.exchange(true))
            iBugOut(0, "[HisSetting]CONFIG.DAT reader not installed, history limits use their defaults");
        return iOut;
    }
    if (!p->bGetInt(pszKey, iValue) || iValue < 1 || iValue > iMax) return iOut;
    return iValue;
}

}  // namespace

bool C_IniHisSettings::bGetInt(const char* pszKey, int& iValue) {
    const char* pszValue = m_ini.pGetValue(pszKey, "SYSTEM");
    if (!pszValue) return false;
    char* pEnd = nullptr;
    long l = std::strtol(pszValue, &pEnd, 10);
    if (pEnd == pszValue) return false;
    iValue = (l > 0x7FFFFFFFL || l < -0x7FFFFFFFL) ? -1 : static_cast<int>(l);  // out of range either way
    return true;
}

void vSetHisSettings(I_HisSettings* pSettings) { g_pSettings.store(pSettings); }

int iHisDayMax() { return iClamped("HIS_DAYMAX", 32766, 32767); }
int iHisMinMax() { return iClamped("HIS_MINMAX", 545, 546); }
int iHisTfeMin1Count() { return iClamped("HIS_TFEMIN1COUNT", 32766, 32767); }

int iRingCapacity(const char* pszKey) { return iClamped(pszKey, 32767, 32767); }

}  // namespace KIV
