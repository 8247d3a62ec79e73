#pragma once
// The server's SQL maintenance scripts (cvstrans\*.SMX): XML with the root
// "MAINTAINSQL" and "FILE" elements, each naming one broker store ("name")
// and guarded by a condition on its DBInfo version ("version": empty, or
// "大於", "小於" or "等於" and a number); the element's text is the SQL,
// statements split at ';'. A script reaches only the four broker stores of
// HIS\BROKER, never creates one, and its SQL may touch only that store's
// own tables: no ATTACH, PRAGMA, trigger or other table.
#include <memory>
#include <string>
#include <vector>

class C_SQLiteDb;
class C_XmlDocument;

class C_MaintainSqlFile {
public:
    C_MaintainSqlFile();
    ~C_MaintainSqlFile();
    C_MaintainSqlFile(const C_MaintainSqlFile&) = delete;
    C_MaintainSqlFile& operator=(const C_MaintainSqlFile&) = delete;

    bool bLoad(const std::string& sPath);
    bool bApply();
    void vStepSpinner();

    // The spinner's frame of a state 0-3 (12 bytes each).
    static const char* pszSpinnerFrame(int iState);

private:
    std::unique_ptr<C_XmlDocument> m_pDoc;
    bool m_bReady = false;
    int m_iSpinner = 0;
};

// True when the store's version meets the condition; an empty condition
// always, a condition shorter than five bytes or of another word never.
bool bCheckDbVersion(C_SQLiteDb& db, const std::string& sCondition);
// The pieces of a text between delimiter characters; no empty piece.
void vSplitText(const char* pszText, const char* pszDelimiters, std::vector<std::string>& vOut);
// The canonical path of a broker store named by a script, and the tables
// its SQL may use; false for any other name.
bool bBrokerStoreOfScript(const std::string& sName, std::string& sPath, std::vector<std::string>& vTables);
// Applies the first cvstrans\*.SMX; the caller deletes it afterwards.
void vApplyBrokerMaintainSql();
