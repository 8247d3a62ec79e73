#include "download/TeleData.h"

#include "download/DailyDownload.h"
#include "foundation/BugOut.h"
#include "shell/ExitCheck.h"

#include <exception>

namespace N_TeleHistory {

C_TeleData::C_TeleData(I_TeleConvertEnv* pEnv) : m_rEnv(pEnv ? *pEnv : rProgramTeleConvertEnv()) {}

C_TeleData::~C_TeleData() { vStop(); }

void C_TeleData::vRun() { vRunOnce(); }

void C_TeleData::vRunProgramIfArrived(std::atomic<bool>& bMark, const char* pszName) {
    if (!bMark.exchange(false)) return;
    m_rEnv.vTeleMessage("檔案處理中請稍後");
    m_rEnv.bRunDownloadedProgram(pszName);
    m_rEnv.vTeleMessage("檔案處理完成");
}

void C_TeleData::vConvertAll() {
    g_bTeleConverting = true;
    g_bTeleSubs = m_AllHisData.pFindKind("SUBS")->bChosen;
    g_bTeleStockOption = m_AllHisData.pFindKind("STOCK_OPTION")->bChosen;
    g_bTeleReserve = m_AllHisData.pFindKind("RESERVE")->bChosen;
    g_bTeleUserTick = m_AllHisData.pFindKind("USER_TICK")->bChosen;
    m_rEnv.vConvertDropFolder();
    m_rEnv.bReloadIdTable();
    const bool bDelete = !g_bTeleReserve;
    for (int i = 0; i < m_AllHisData.iCount(); ++i) {
        T_TeleKindItem& r = m_AllHisData.rRow(i);
        if (!r.bChosen || !r.pHisData) continue;
        m_rEnv.vClearTeleLines();
        r.pHisData->bConvertDays(r.lStartDay, r.lEndDay, bDelete);
        r.bResult = r.pHisData->bRaiseTeleDate();
    }
    int iCount = 0;
    int32_t lDay = 0;
    m_rEnv.vReadIndexLastDay(iCount, lDay);
    g_bAlarmRefresh = m_rEnv.bCheckAlarmHistoryUpdate(iCount, lDay);
}

void C_TeleData::vRunOnce() {
    iBugOut(0, "轉檔thread開始");
    if (!bStopFlag()) {
        try {
            g_bTeleConverting = true;
            m_rEnv.vAnnounce("DS_TELE_START");
            m_rEnv.vCleanSubsFolder();
            m_rEnv.vUnpackPkz();
            vRunProgramIfArrived(g_bEmergyExeArrived, "EMERGY.EXE");
            vConvertAll();
            m_rEnv.vUnpackPlz();
            vRunProgramIfArrived(g_bEmergy1ExeArrived, "EMERGY1.EXE");
            if (g_bAlarmRefresh.exchange(false)) m_rEnv.vRefreshAlarmSettings("即時警示重整中...");
            g_bTeleConverting = false;
            m_rEnv.vAnnounce("DS_TELE_END");
            m_rEnv.vTeleTransType("電傳轉檔完畢");
            m_bDone = 1;
        } catch (...) {
            g_bTeleConverting = false;
            iBugOut(0, "◢█◣轉檔thread有問題");
        }
    }
    iBugOut(0, "轉檔thread結束");
    m_rEnv.vClearStartMark();
}

C_TeleData& rTeleData() {
    static C_TeleData s_tData;
    return s_tData;
}

}  // namespace N_TeleHistory
