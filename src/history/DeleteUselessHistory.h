#pragma once
// The two housekeeping commands of the history store: deleting the history
// of commodities that no longer trade (the thirteen checks, a sweep of the
// HIS folder and the expired-commodity deletion) and compacting the history
// databases.
// Both ask first, run on the calling screen's thread and report through the
// status box and the trace.
#include "history/HisCheckBroker.h"
#include "history/HisCheckPrice.h"
#include "history/HisCheckStat.h"

#include <memory>
#include <set>
#include <string>

namespace KIV {

class C_DeleteUselessHistoryData {
public:
    C_DeleteUselessHistoryData();
    virtual ~C_DeleteUselessHistoryData();
    C_DeleteUselessHistoryData(const C_DeleteUselessHistoryData&) = delete;
    C_DeleteUselessHistoryData& operator=(const C_DeleteUselessHistoryData&) = delete;

    bool bRun();
    // The recursive sweep of a folder relative to the data root, ending in '\'.
    bool bDeleteUnregisteredFiles(const std::string& sFolder);

    std::set<std::string> m_setKeepFiles;
    int32_t m_iCutOffDay = 0;
    bool m_bTradeDateKnown = false;

private:
    std::string m_sCutOffDate;
    // Constructed in the clean-up's order, destroyed in reverse.
    C_CheckFutureHistoryFile m_oFuture;
    C_CheckOptionHistoryFile m_oOption;
    C_CheckSubsHistoryFile m_oSubs;
    C_CheckJPHistoryFile m_oJP;
    C_CheckYLOANHistoryFile m_oYLoan;
    C_CheckGHRHistoryFile m_oGHR;
    C_CheckPQLHistoryFile m_oPQL;
    C_CheckTWFHistoryFile m_oTWF;
    C_CheckBrokerHistoryFile m_oBroker;
    C_CheckNewsHistoryFile m_oNews;
    C_CheckOtherHistoryFile m_oOther;
    C_CheckDMHistoryFile m_oDM;
    C_CheckIMDHistoryFile m_oIMD;
};

// The stores under HIS\ that no check registers but that must never be
// swept: the large-trader store, the fundamentals store, the expiry record
// and the other stores of the history databases (upper case).
const std::set<std::string>& rProtectedHisStores();

// The whole compaction of the eight databases; true.
bool bCompactAllDatabases();
// Steps 1 to 4: the broker-branch databases; true.
bool bCompactBrokerDatabases();

// The question the commands ask: true for yes. Tests install their own.
using F_HisAsk = bool (*)(const std::string& sText);
void vSetHisAsk(F_HisAsk pfnAsk);

void vDeleteDelistedHistory();
void vCompactDatabases();

// The expired-commodity deletion that the delete command runs last.
void vDeleteInvalidFiles();

}  // namespace KIV
