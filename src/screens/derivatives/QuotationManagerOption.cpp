#include "screens/derivatives/QuotationManagerOption.h"

#include "display/KeyFilter.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "frame/LayoutScenario.h"
#include "shell/IniRef.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void vErrorBox(const char* pszFormat, const char* a, const char* b = nullptr) {
    char sz[400];
    std::snprintf(sz, sizeof sz, pszFormat, a, b);
    vShowErrorMessage(0, sz, 0);
    iWaitKey();
}

// The value of a key; an empty value counts as missing.
bool bValue(C_IniFile* f, const char* pszKey, std::string& s) {
    const char* p = f ? f->pGetValue(pszKey, C_QuotationManagerOption::kSetupSection) : nullptr;
    if (!p || !*p) return false;
    s = p;
    return true;
}

// A decimal key inside [lo, hi], else the fallback (also when missing).
int32_t iRanged(C_IniFile* f, const char* pszKey, int32_t lo, int32_t hi, int32_t iFallback) {
    std::string s;
    if (!bValue(f, pszKey, s)) return iFallback;
    const long long v = std::strtoll(s.c_str(), nullptr, 10);
    return v >= lo && v <= hi ? static_cast<int32_t>(v) : iFallback;
}

}  // namespace

void C_QuotationManagerOption::vReadWriteSetup(bool bWrite) {
    // The per-sub-screen keys in the order they are written.
    static const struct {
        const char* pszFormat;
        int32_t (T_OptionSetup::*pArray)[2];
        int32_t iMax;
        int32_t iFallback;
    } kIndexed[] = {{"HalfScreenFlag[%d]", &T_OptionSetup::aiHalfScreenFlag, 1, 0},
                    {"StockType[%d]", &T_OptionSetup::aiStockType, 49, 13},
                    {"StockCurPos[%d]", &T_OptionSetup::aiStockCurPos, 5000, 0},
                    {"StockCursorPos[%d]", &T_OptionSetup::aiStockCursorPos, 50, 0},
                    {"TitleCurPos[%d]", &T_OptionSetup::aiTitleCurPos, 100, 0},
                    {"TitleCursorPos[%d]", &T_OptionSetup::aiTitleCursorPos, 100, 0},
                    {"SortFlag[%d]", &T_OptionSetup::aiSortFlag, 1, 0},
                    {"SortItem[%d]", &T_OptionSetup::aiSortItem, 100, 0}};
    if (bWrite && N_Frame::bLayoutReloadPending()) return;
    const std::string sPath = sTaskFile(m_szSetupFile);
    C_IniRef ref(sPath.c_str(), true);
    if (!ref.bUsable()) {
        vErrorBox(" Open file %s fail !!! ", sPath.c_str());
        if (bWrite) return;
    }
    C_IniFile* f = ref.pFile();
    T_OptionSetup& t = m_tSetup;
    char szKey[64];
    if (!bWrite) {
        t = T_OptionSetup();
        std::string s;
        if (bValue(f, "LowerStatus", s)) {
            t.byLowerMode = s == "LOWER_NEWS" ? 4 : s == "LOWER_LOWER" ? 2 : s == "LOWER_NONE" ? 0 : 15;
        }
        t.iScreenNumber = iRanged(f, "ScreenNumber", 0, 1, 0);
        t.iActiveScreen = iRanged(f, "ActiveScreen", 0, t.iScreenNumber, 0);
        t.iShowOptionDetail = iRanged(f, "ShowOptionDetail", 0, 1, 0);
        for (int i = 0; i <= t.iScreenNumber; ++i)
            for (const auto& k : kIndexed) {
                std::snprintf(szKey, sizeof szKey, k.pszFormat, i);
                (t.*k.pArray)[i] = iRanged(f, szKey, 0, k.iMax, k.iFallback);
            }
        m_iUserFontSize = m_iSavedFontSize = 16;
        if (bValue(f, "UserFontSize", s)) m_iUserFontSize = m_iSavedFontSize = std::atoi(s.c_str());
        bSetThirdFontSize(m_iUserFontSize);
        return;
    }
    const char* pszWord = t.byLowerMode == 0   ? "LOWER_NONE"
                          : t.byLowerMode == 2 ? "LOWER_LOWER"
                          : t.byLowerMode == 4 ? "LOWER_NEWS"
                                               : "LOWER_ALL";
    auto bSet = [&](const char* pszKey, const std::string& sValue) {
        if (f && f->bSetValue(pszKey, sValue.c_str(), kSetupSection)) return true;
        vErrorBox(" Write %s file, item [%s] fail !!! ", sPath.c_str(), pszKey);
        return false;
    };
    if (!bSet("LowerStatus", pszWord) || !bSet("ScreenNumber", std::to_string(t.iScreenNumber)) ||
        !bSet("ActiveScreen", std::to_string(t.iActiveScreen)) ||
        !bSet("ShowOptionDetail", std::to_string(t.iShowOptionDetail)))
        return;
    for (int i = 0; i <= t.iScreenNumber && i < 2; ++i)
        for (const auto& k : kIndexed) {
            std::snprintf(szKey, sizeof szKey, k.pszFormat, i);
            if (!bSet(szKey, std::to_string((t.*k.pArray)[i]))) return;
        }
    if (!bSet("UserFontSize", std::to_string(iGetThirdFontSize()))) return;
    // A release does not create a missing file: the first write would be lost.
    f->bSave();
}
