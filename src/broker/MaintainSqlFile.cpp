/*
 * Applies a maintenance script to existing broker stores. bLoad reads the XML and must succeed
 * before bApply, which walks the FILE elements, turns the name into a known store through
 * bBrokerStoreOfScript, checks the version with bCheckDbVersion and runs the SQL pieces in one
 * transaction. An element that fails one of these tests is passed over and the next one is tried.
 */
#include "broker/MaintainSqlFile.h"

#include "broker/BrokerSchema.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteTableLimit.h"
#include "foundation/XmlDocument.h"
#include "platform/WinPath.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Ties the file name a script may write to the path that is opened and the tables its SQL may use.
struct T_ScriptStore {
    const char* pszFile;
    const char* pszPath;
    std::vector<std::string> vTables;
};

const std::vector<T_ScriptStore>& vScriptStores() {
    static const std::vector<T_ScriptStore> v{
        {"INFO.DB", N_BrokerSchema::kInfoDb, {"BrokerInfo"}},
        {"TOP.DB", N_BrokerSchema::kTopDb, {"Top", "DBInfo"}},
        {"TURNOVER.DB", N_BrokerSchema::kTurnoverDb, {"Turnover"}},
        {"StkVol.DB", N_BrokerSchema::kStkVolDb, {"StkVol", "DBInfo"}},
    };
    return v;
}

}  // namespace

// Appends to vOut without clearing it; "a;;b;" split at ';' adds "a" and "b", and a null text adds
// nothing.
void vSplitText(const char* pszText, const char* pszDelimiters, std::vector<std::string>& vOut) {
    if (!pszText) return;
    const std::string s(pszText);
    size_t a = s.find_first_not_of(pszDelimiters);
    while (a != std::string::npos) {
        const size_t b = s.find_first_of(pszDelimiters, a);
        vOut.push_back(s.substr(a, b == std::string::npos ? std::string::npos : b - a));
        if (b == std::string::npos) break;
        a = s.find_first_not_of(pszDelimiters, b);
    }
}

bool bBrokerStoreOfScript(const std::string& sName, std::string& sPath, std::vector<std::string>& vTables) {
    // Only the form HIS\BROKER\<store>, with an optional leading ".\"; both
    // separators, any letter case.
    std::vector<std::string> v;
    // ".\HIS\Broker\top.db" splits into four parts, loses the dot and matches TOP.DB. The path
    // handed back comes from the table, not from the script's text.
    vSplitText(sName.c_str(), "\\/", v);
    if (!v.empty() && v[0] == ".") v.erase(v.begin());
    if (v.size() != 3 || strcasecmp(v[0].c_str(), "HIS") != 0 || strcasecmp(v[1].c_str(), "BROKER") != 0) return false;
    for (const T_ScriptStore& t : vScriptStores())
        if (strcasecmp(v[2].c_str(), t.pszFile) == 0) {
            sPath = t.pszPath;
            vTables = t.vTables;
            return true;
        }
    return false;
}

bool bCheckDbVersion(C_SQLiteDb& db, const std::string& sCondition) {
    if (!db.bIsOpen()) return false;
    if (sCondition.empty()) return true;
    // A store without a DBInfo table counts as version 0.
    int iVersion = 0;
    // The last row's Version, whatever type its column was declared with.
    if (db.bTableExists("DBInfo")) iVersion = db.iQueryInt("SELECT Version FROM DBInfo ORDER BY rowid DESC LIMIT 1");
    if (sCondition.size() < 5) return false;
    iBugOut(0, "_strVerSionInfo.size(%d)", static_cast<int>(sCondition.size()));
    const std::string sWord = sCondition.substr(0, 4);
    const int iNumber = std::atoi(sCondition.c_str() + 4);
    if (sWord == "大於") return iVersion > iNumber;
    if (sWord == "小於") return iVersion < iNumber;
    if (sWord == "等於") return iVersion == iNumber;
    return false;
}

C_MaintainSqlFile::C_MaintainSqlFile() : m_pDoc(std::make_unique<C_XmlDocument>()) {}
// Defined here because the header only forward-declares C_XmlDocument, and unique_ptr needs the
// full type to delete it.
C_MaintainSqlFile::~C_MaintainSqlFile() = default;

bool C_MaintainSqlFile::bLoad(const std::string& sPath) {
    m_bReady = m_pDoc->bLoad(sPath);
    return m_bReady;
}

const char* C_MaintainSqlFile::pszSpinnerFrame(int iState) {
    static const char* const kFrames[4] = {"修檔中  ﹨  ", "修檔中  ｜  ", "修檔中  ∕  ", "修檔中 －－ "};
    // The mask maps a number of any size to 0-3: 5 gives frame 1.
    return kFrames[iState & 3];
}

void C_MaintainSqlFile::vStepSpinner() {
    vShowStatusBox(pszSpinnerFrame(m_iSpinner));
    m_iSpinner = (m_iSpinner + 1) % 4;
}

// True means the script was walked to its end, even if elements were skipped; false means it was
// not loaded or has no MAINTAINSQL root.
bool C_MaintainSqlFile::bApply() {
    if (!m_bReady) return false;
    m_pDoc->vResetPos();
    if (!m_pDoc->bFindElement("MAINTAINSQL")) return false;
    m_pDoc->bIntoElement();
    while (m_pDoc->bFindElement("FILE")) {
        const int iElem = m_pDoc->iElement();
        const std::string sVersion = m_pDoc->sGetElementAttribute(iElem, "version");
        const std::string sName = m_pDoc->sGetElementAttribute(iElem, "name");
        std::string sPath;
        std::vector<std::string> vTables;
        if (!bBrokerStoreOfScript(sName, sPath, vTables)) {
            iBugOut(0, "[券商進出] 修檔檔案[%s]不是券商資料庫，略過", sName.c_str());
            continue;
        }
        // A script repairs stores; it never creates one.
        if (!N_Platform::bPathExists(sPath)) continue;
        C_SQLiteDb db;
        if (!db.bOpen(sPath.c_str(), false)) continue;
        if (!bCheckDbVersion(db, sVersion)) continue;
        std::vector<std::string> vPieces;
        vSplitText(m_pDoc->sGetElementData(iElem).c_str(), ";", vPieces);
        // Set before the first piece runs, and declared after db so that it is destroyed while the
        // connection is still open.
        C_SQLiteTableLimit tLimit(db.pHandle(), vTables);
        db.iExec("BEGIN");
        for (const std::string& s : vPieces) {
            vStepSpinner();
            db.iExec(s.c_str());
        }
        db.iExec("COMMIT");
    }
    return true;
}

void vApplyBrokerMaintainSql() {
    C_FindFile f;
    if (f.bFindFirst("cvstrans\\*.SMX")) {
        const std::string sPath = "cvstrans\\" + f.sFileName();
        // The search ends before the script is opened, since one file is applied per call.
        f.vFindClose();
        C_MaintainSqlFile t;
        if (t.bLoad(sPath)) t.bApply();
    }
    vClearStatusBox();
}
