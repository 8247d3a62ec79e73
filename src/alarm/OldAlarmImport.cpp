// The one-time conversion of the old alarm thresholds (ALARM3.DAT) into a
// group of built-in conditions, and the kernel start that runs it.
#include "alarm/AlarmManager.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/FolderUtil.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <fstream>
#include <iterator>
#include <sstream>

namespace N_Alarm {

namespace {

// Ties one column of the old table to the condition it becomes. bPlain is tested before bScaled,
// so a row with both flags false is the divide-by-100 case.
struct T_OldAlarmColumn {
    const char* pszColumn;
    const char* pszCondition;
    bool bScaled;    // by the commodity's decimal places, else by 100
    bool bPlain;     // the value itself
};

// In table order. "low" is offered as "最低價高於", which is no built-in
// kind: the session refuses it, so the column is not imported.
const T_OldAlarmColumn kaOldAlarmColumns[20] = {
    {"Buy0", "委買價低於", true, false},     {"Buy1", "委買價高於", true, false},
    {"Sell0", "委賣價低於", true, false},    {"Sell1", "委賣價高於", true, false},
    {"Trade0", "成交價低於", true, false},   {"Trade1", "成交價高於", true, false},
    {"UpDown0", "漲跌低於", true, false},    {"UpDown1", "漲跌高於", true, false},
    {"UpDownR0", "漲跌幅低於", false, false}, {"UpDownR1", "漲跌幅高於", false, false},
    {"InoutRate0", "買賣氣小於", false, false}, {"InoutRate1", "買賣氣大於", false, false},
    {"volume", "總量大於", false, true},     {"volinc", "現量大於", false, true},
    {"high", "最高價高於", true, false},     {"low", "最低價高於", true, false},
    {"volRate", "量增率大於", false, false}, {"osc", "振幅高於", false, false},
    {"buyVol", "委買量大於", false, true},   {"sellVol", "委賣量大於", false, true},
};

const char* const kszImportGroup = "警示股設定";

}  // namespace

C_OldAlarmImporter::C_OldAlarmImporter(T_AlarmManagerSession& rSession, I_OldAlarmCommodities& rCommodities)
    : m_rSession(rSession), m_rCommodities(rCommodities) {}

// An ALARM.SET already in the manager's folder stops both import entries, so conditions are not
// added a second time over it. An invalid session also gives false here.
bool C_OldAlarmImporter::bAlarmSetExists() {
    return m_rSession.bValid() && bPathExists(m_rSession->sAlarmManFolder() + "ALARM.SET");
}

// Checks for ALARM.SET before reading, so the old file is not even opened when there is nothing to
// convert. An unreadable file gives false and adds no group.
bool C_OldAlarmImporter::bImportOldAlarmFile(const std::string& sPath) {
    if (bAlarmSetExists()) return false;
    std::string sBytes;
    if (eReadWholeFile(sPath, sBytes) != E_FileRead::kRead) return false;
    return bImportOldAlarmBytes(sBytes);
}

// Repeats the ALARM.SET check because it can be called without the file step. True means that the
// table was found and walked, not that a condition was added: rows may all be skipped, and without
// a valid session nothing is stored.
bool C_OldAlarmImporter::bImportOldAlarmBytes(const std::string& sBytes) {
    if (bAlarmSetExists()) return false;
    C_DataSet tSet;
    {
        std::istringstream in(sBytes);
        tSet.vRead(in);  // a cut file keeps only its complete tables
    }
    C_DataSetTable* pTable = tSet.pFindTable("ALARM_TABLE");
    if (!pTable || !pTable->pBody()) return false;
    C_DataSetTableBody& rBody = *pTable->pBody();
    // The group is added before any row is looked at, so a table with no usable row still leaves
    // an empty group. vAddImportedCondition relies on m_iGroup being set here.
    if (m_rSession.bValid()) m_iGroup = m_rSession->iAlarmManAddGroup(kszImportGroup, 2);
    const int iIdColumn = rBody.iFindColumn("InfoTypeId");
    int aiColumns[20];
    // Columns are looked up by name once, ahead of the rows. A negative index marks a column this
    // file lacks, and the row loop passes over it.
    for (int i = 0; i < 20; ++i) aiColumns[i] = rBody.iFindColumn(kaOldAlarmColumns[i].pszColumn);
    int iVisited = 0;
    for (int iRow = rBody.iFirstRow(); iRow >= 0 && iVisited < kMaxRows; iRow = rBody.iNextRow(iRow)) {
        if (!rBody.bIsRowValid(iRow)) continue;
        ++iVisited;  // every live row counts toward the limit, used or not
        if (iIdColumn < 0) continue;
        const std::string sStockID = C_DataSetCell(pTable, iIdColumn, iRow).sGetString();
        std::string sCode;
        int32_t iDecimals = 0;
        // The old stock id must be known to the commodity source, which also supplies the decimal
        // places used for scaling. A code under four characters or equal to "0000" is dropped as
        // well.
        if (!m_rCommodities.bFind(sStockID, sCode, iDecimals)) continue;
        if (sCode.size() < 4 || sCode == "0000") continue;
        // Ten to the power of the decimal places, held to nine steps: 2 decimals give 100, while 0
        // or fewer leave 1.
        float fScale = 1.0f;
        for (int32_t i = 0; i < iDecimals && i < 9; ++i) fScale *= 10.0f;
        for (int i = 0; i < 20; ++i) {
            if (aiColumns[i] < 0) continue;
            const int32_t iValue = C_DataSetCell(pTable, aiColumns[i], iRow).lGetInt32();
            // Zero and negative cells add no condition, so a row yields conditions only for the
            // thresholds filled in.
            if (iValue < 1) continue;
            const T_OldAlarmColumn& c = kaOldAlarmColumns[i];
            // With 2 decimals a stored 12345 in Buy0 becomes 123.45. UpDownR0 ignores the
            // decimals, so 350 becomes 3.5, and volume keeps 500 as 500.
            float fValue;
            if (c.bPlain)
                fValue = static_cast<float>(iValue);
            else if (c.bScaled)
                fValue = static_cast<float>(iValue) / fScale;
            else
                fValue = static_cast<float>(static_cast<double>(iValue) / 100.0);
            vAddImportedCondition(c.pszCondition, fValue, sCode);
        }
    }
    // Saved once after the last row, so the whole group is written together rather than condition
    // by condition.
    if (m_rSession.bValid()) m_rSession.bSaveSequence();
    return true;
}

// Adds one condition with a single argument and a single stock, in the group made by
// bImportOldAlarmBytes. Does nothing when the session is invalid or the group could not be added.
void C_OldAlarmImporter::vAddImportedCondition(const char* pszName, float fValue, const std::string& sCode) {
    if (!m_rSession.bValid() || m_iGroup < 0) return;
    C_AlarmManager& r = m_rSession.rManager();
    const uint32_t uGroup = static_cast<uint32_t>(m_iGroup);
    const int i = r.iAlarmManAddCondition(uGroup, "", pszName);
    // A negative index means the name was refused. Returning here keeps it from being cast to a
    // huge unsigned index in the calls below.
    if (i < 0) return;
    const uint32_t u = static_cast<uint32_t>(i);
    r.vAlarmManSetConditionArgs(uGroup, u, {static_cast<double>(fValue)});
    r.vAlarmManSetConditionStocks(uGroup, u, {"0" + sCode});
    r.vAlarmManSetAlarmMode(uGroup, u, "連續警示");
}

// Sets the root folder before the session and the import, then restarts. The import's result is
// ignored, so a missing old file or an existing ALARM.SET does not hold up the start; only
// bRestart decides the return value.
bool bStartAlarmKernel(const std::string& sRoot, I_AlarmKernelStart& rStart, I_AlarmManagerKernel& rKernel,
                       I_OldAlarmCommodities& rCommodities, const std::string& sOldAlarmFile) {
    rStart.vSetRootFolder(sRoot);
    // The import's session stays open while the restarted routine loads.
    T_AlarmManagerSession tSession(&rKernel);
    C_OldAlarmImporter tImporter(tSession, rCommodities);
    tImporter.bImportOldAlarmFile(sOldAlarmFile);
    return rStart.bRestart();
}

}  // namespace N_Alarm
