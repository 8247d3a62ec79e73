#pragma once
// Applying a day's downloaded fundamentals files to BASIC.DB: the archives
// (.PSY, .PSZ or the imploded .PSQ, .PSX) unpacked into the day's four
// statement files (.SQ3, .SQL, .SQ2, .SQ4), the check that they are there
// and the error log BAS_ERR.TXT. The callers rebuild the summary tables after
// their days (bBuildBasSummary, BrieflyResultSql.h).
// The import itself is C_BAS_SQL::bImportSqlFiles (BasicSql.h). Paths are
// program paths under the data root: the prefix ("cvstrans\" or empty),
// the date text "%04d%02d%02d" and the extension.
#include <cstdint>
#include <string>

// The date text of a day number (days since 1970-01-01, as UTC).
std::string sBasDateText(int iDay);

// Unpacks the day's archives and checks the four statement files.
bool bCheckBasSqlFiles(int16_t iDay, const char* pszPrefix);
bool bUnpackBasFiles(const char* pszDate, const char* pszPrefix);

// The LF bytes of a file; 0 when it cannot be read.
unsigned long iCountFileLines(const std::string& sPath);

// One line "<<yyyy/mm/dd, hh:mm:ss>>text" appended to BAS_ERR.TXT, with the
// local time of the program clock.
void vWriteBasErrorLog(const char* pszText);
// Start-up: BAS_ERR.TXT goes when its last change is more than 30 days old.
void vPurgeBasErrorLog();
