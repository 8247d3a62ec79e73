#pragma once
// The conversion thread: after a download run it turns the received files
// into history files and stores at the lowest priority, one run at a time,
// while the trader keeps watching quotes.
#include "download/TeleHistory.h"
#include "foundation/Thread.h"

#include <atomic>
#include <cstdint>
#include <string>

// What a conversion run touches outside the kinds: packages, programs, the
// drop folder, the id table, the alarms, the LAN and the screen. The
// program's is rProgramTeleConvertEnv; tests give a spy.
class I_TeleConvertEnv {
public:
    virtual ~I_TeleConvertEnv() = default;
    virtual void vCleanSubsFolder() = 0;
    virtual void vUnpackPkz() = 0;
    virtual void vUnpackPlz() = 0;
    // Verifies the downloaded program (EMERGY.EXE, EMERGY1.EXE) and runs it
    // to its end; false when it was not run.
    virtual bool bRunDownloadedProgram(const std::string& sName) = 0;
    virtual void vConvertDropFolder() = 0;
    // "iduno.stk" read again; false when no table remains.
    virtual bool bReloadIdTable() = 0;
    // The record count and last day of "1000"'s day history (untouched when
    // it has no record).
    virtual void vReadIndexLastDay(int& iCount, int32_t& lDay) = 0;
    virtual bool bCheckAlarmHistoryUpdate(int iCount, int32_t lDay) = 0;
    virtual void vRefreshAlarmSettings(const char* pszText) = 0;
    // "DS_TELE_START"/"DS_TELE_END" on a LAN data server.
    virtual void vAnnounce(const char* pszName) = 0;
    virtual void vTeleMessage(const std::string& sText) = 0;
    virtual void vTeleTransType(const std::string& sText) = 0;
    // The transfer type, message and stock message lines cleared.
    virtual void vClearTeleLines() = 0;
    // The download screen's pending-start mark.
    virtual void vClearStartMark() = 0;
};
I_TeleConvertEnv& rProgramTeleConvertEnv();

namespace N_TeleHistory {

class C_TeleData : public N_System::N_Thread::C_Thread {
public:
    // Null: the program's.
    explicit C_TeleData(I_TeleConvertEnv* pEnv = nullptr);
    ~C_TeleData() override;

    C_AllHisData m_AllHisData;
    // 1 after a run that ended normally; the download screen clears it.
    std::atomic<uint8_t> m_bDone{0};

    // The conversion of every chosen kind, then the alarm-history check.
    void vConvertAll();
    // The run itself, on the calling thread.
    void vRunOnce();

protected:
    void vRun() override;

private:
    void vRunProgramIfArrived(std::atomic<bool>& bMark, const char* pszName);
    I_TeleConvertEnv& m_rEnv;
};

// The program's one conversion thread (built at first use).
C_TeleData& rTeleData();

}  // namespace N_TeleHistory

// The lowest priority the thread base knows (THREAD_PRIORITY_LOWEST).
constexpr int kTeleThreadLowest = -2;
