#include "settings/SystemUtilities.h"

#include "foundation/IniKeeper.h"
#include "platform/WinPath.h"

#include <cstdio>

namespace N_Settings {

namespace {

const char* const kDamagedNames = "股名表有誤，請先連線更新股名表";
const char* const kLanRefused = "LAN版Client無法使用此功能";

void vDeleteChartFiles(I_UtilitiesHost& h, const char* const* ppNames) {
    if (!h.bYesNo("確定刪除嗎?")) return;
    for (int i = 0; i < 4; ++i) {
        const std::string sPath = h.sTaskFile(ppNames[i]);
        // Released first, so that the charts read the defaults and no
        // cached copy writes the file back.
        if (C_IniKeeper* pKeeper = pIniKeeper()) {
            pKeeper->vRemoveFile(C_IniKeeper::sFullPath(sPath.c_str()).c_str());
            pKeeper->vRemoveFile(sPath.c_str());
        }
        std::remove(N_Platform::sNativePath(sPath).c_str());
    }
}

bool bEnds(int k) { return k == 27 || k == kUtilitiesClosing; }

}  // namespace

const std::vector<T_UtilityEntry>& rUtilityEntries() {
    static const std::vector<T_UtilityEntry> v = {
        {" C 編修歷史資料", 'C'},     {" T 轉換成文字檔", 'T'},     {" E 系統設定", 'E'},
        {" D 執行清盤作業", 'D'},     {" R 遠端設定服務", 'R'},     {" S 遠端設定網路解析", 'S'},
        {" L 刪除畫線作業設定", 'L'}, {" P 刪除技術指標設定", 'P'}, {" J 重整週月線資料", 'J'},
        {" K 刪除無用歷史資料", 'K'}, {" V 重整壓縮資料庫", 'V'},   {" B 系統備份", 'B'},
        {" G 情境看盤", 'G'},         {" Q 離開", 'Q'},
    };
    return v;
}

const std::vector<T_UtilityEntry>& rChartSettingsEntries() {
    static const std::vector<T_UtilityEntry> v = {{" L 刪除畫線作業設定", 'L'}, {" P 刪除技術指標設定", 'P'}};
    return v;
}

void vDeleteLineSettings(I_UtilitiesHost& h) {
    static const char* const k[] = {"LINE.INI", "mline0.ini", "mline1.ini", "mline2.ini"};
    vDeleteChartFiles(h, k);
}

void vDeleteIndicatorSettings(I_UtilitiesHost& h) {
    static const char* const k[] = {"TEK.INI", "mtek0.ini", "mtek1.ini", "mtek2.ini"};
    vDeleteChartFiles(h, k);
}

namespace {

// The menu of screen 0 and the two-entry menu of any other screen: the
// chosen key code (27 for ESC, the closing code when the program closes).
int iMenuSystemUtilities(I_UtilitiesHost& h) { return h.iMenu(rUtilityEntries()); }
int iMenuChartSettingsReset(I_UtilitiesHost& h) { return h.iMenu(rChartSettingsEntries()); }

}  // namespace

T_UtilitiesOutcome tSystemUtilities(I_UtilitiesHost& h) {
    T_UtilitiesOutcome o;
    if (h.iScreenIndex() != 0) {
        for (int k; !bEnds(k = iMenuChartSettingsReset(h));) {
            if (h.bNameTablesDamaged()) {
                h.vErrorBox(kDamagedNames, 5);
                continue;
            }
            if (k == 'L') vDeleteLineSettings(h);
            if (k == 'P') vDeleteIndicatorSettings(h);
        }
        return o;
    }
    for (int k; !bEnds(k = iMenuSystemUtilities(h)) && k != 'Q';) {
        if (h.bNameTablesDamaged() && k != 'E' && k != 'R' && k != 'S') {
            h.vErrorBox(kDamagedNames, 5);
            continue;
        }
        if ((k == 'R' || k == 'S' || k == 'J' || k == 'K' || k == 'V') && h.bLanClient()) {
            h.vErrorBox(kLanRefused, 3);
            continue;
        }
        switch (k) {
            case 'E':
                o.iResult = static_cast<int16_t>(h.iRunTool(k));
                break;
            case 'R':
                o.iResult = static_cast<int16_t>(h.iRunTool(k));
                if (o.iResult) return o;
                break;
            case 'C':
            case 'T':
            case 'D':
            case 'S':
            case 'K':
            case 'V':
            case 'B':
                h.iRunTool(k);
                break;
            case 'L':
                vDeleteLineSettings(h);
                break;
            case 'P':
                vDeleteIndicatorSettings(h);
                break;
            case 'J':
                if (h.bYesNo("重整週月線資料將會耗費一段時間,是否要重整?")) h.vRebuildWeekMonth();
                break;
            case 'G': {
                const int i = h.iChooseLayoutScenario();
                if (i >= 0 && h.bSwitchLayoutScenario(i)) {
                    o.iNextScreen = 116;
                    return o;
                }
                break;
            }
            default:
                break;
        }
    }
    return o;
}

}  // namespace N_Settings
