/*
 * Brings one day's fundamentals data from packed files into the SQLite database. Unpacking turns
 * the day's packages into up to four statement files, and the import then applies them line by
 * line: .SQ3, .SQL and .SQ2 through the parser for known tables, .SQ4 as raw SQL. The member
 * bCnsod tells the line handlers whether names mean the base tables or their "_CNSOD" twins, so it
 * has to be set before each file is applied. SQL text taken from a file runs through iExecLimited,
 * which confines it to the listed tables. Bad lines go to a dated error log that is removed once
 * it has gone unused.
 */
#include "fundamentals/BasicImport.h"

#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/Explode.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "foundation/SQLiteTableLimit.h"
#include "fundamentals/BasicSchema.h"
#include "fundamentals/BasicSql.h"
#include "history/HisFileSys.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sqlite3.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

namespace {

using namespace N_BasicSchema;

constexpr const char* kBasErrorLog = "BAS_ERR.TXT";
// fgets fills at most 999 bytes of this, so a statement line has to fit in that with its newline;
// a longer one would arrive in pieces, each taken for a line.
constexpr int kLineBuffer = 1000;

// The date follows the prefix with nothing between, so a folder prefix has to end in its
// separator: "BAS/" and "20240315" with ".SQL" give "BAS/20240315.SQL". A null prefix counts as
// empty, and the path is cut at 259 bytes.
std::string sBasPath(const char* pszPrefix, const std::string& sDate, const char* pszExt) {
    std::string s = pszPrefix ? pszPrefix : "";
    s += sDate;
    s += pszExt;
    return s.size() > 259 ? s.substr(0, 259) : s;
}

bool bBasFileExists(const std::string& sPath) { return bPathExists(sPath); }

// One attempt, a pause of 50 ms when it fails.
void vBasDelete(const std::string& sPath) { bDeleteFileRetry(sPath, 0); }

void vBasTeleMessage(const std::string& s) { vTeleMessage(s.size() > 99 ? s.substr(0, 99) : s); }

// Only the day's statement files leave an archive: "<date>.SQL", ".SQ2",
// ".SQ3", ".SQ4", compared without case.
bool bBasArchiveMember(const std::string& sDate, const std::string& sMember) {
    for (const char* pszExt : {".SQL", ".SQ2", ".SQ3", ".SQ4"})
        if (strcasecmp(sMember.c_str(), (sDate + pszExt).c_str()) == 0) return true;
    return false;
}

bool bBasUnzip(const std::string& sZip, const char* pszPrefix, const std::string& sDate) {
    if (!bBasFileExists(sZip)) return false;
    return bUnzipMembersTo(sZip, pszPrefix ? pszPrefix : "",
                           [&sDate](const std::string& s) { return bBasArchiveMember(sDate, s); });
}

// Days since 1970-01-01 of a civil date.
long lBasCivilDays(int y, int m, int d) {
    // January and February count as months of the year before, which puts the leap day at the end
    // of the counted year. For 1970-01-01 y becomes 1969, era 4, yoe 369, doy 306 and doe 135080;
    // 4 * 146097 + 135080 is 719468, so the result is 0.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

// The tables outside SQL may reach: the list, the twins and the date mark.
std::vector<std::string> vBasAllowedTables() {
    // Built from kTables, so a table added there can be reached by outside SQL too, and its twin
    // when bTwin is set.
    std::vector<std::string> v;
    for (const T_BasTable& t : kTables) {
        v.emplace_back(t.pszName);
        if (t.bTwin) v.push_back(std::string(t.pszName) + "_CNSOD");
    }
    v.emplace_back("BAS_INFO");
    return v;
}

// The underscore counts as part of a word, which keeps a table's name from being found inside its
// "_CNSOD" twin. The cast is needed because isalnum must not get the negative value a high byte
// can have as char.
bool bBasWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Does the name stand in the line as a whole word?
bool bBasHasWord(const char* pszLine, const std::string& sName) {
    for (const char* p = std::strstr(pszLine, sName.c_str()); p; p = std::strstr(p + 1, sName.c_str())) {
        const bool bBefore = p > pszLine && bBasWordChar(p[-1]);
        // At the end of the line this reads the closing null, which is no word character, so a
        // name standing last is found too.
        const bool bAfter = bBasWordChar(p[sName.size()]);
        if (!bBefore && !bAfter) return true;
    }
    return false;
}

}  // namespace

// The day number counts from 1970-01-01, and gmtime_r keeps the local time zone from shifting it:
// 19797 gives "20240315".
std::string sBasDateText(int iDay) {
    const time_t t = static_cast<time_t>(iDay) * 86400;
    struct tm tm {};
    gmtime_r(&t, &tm);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return sz;
}

// Needs the .PSY, the .PSX and one of .PSZ or .PSQ. Packages are deleted as they are used up, so a
// later call for the same day returns false at the first check, and bCheckBasSqlFiles then finds
// the statement files left by this one.
bool bUnpackBasFiles(const char* pszDate, const char* pszPrefix) {
    const std::string sDate = pszDate ? pszDate : "";
    const std::string X = sBasPath(pszPrefix, sDate, ".PSX"), Z = sBasPath(pszPrefix, sDate, ".PSZ"),
                      Q = sBasPath(pszPrefix, sDate, ".PSQ"), Y = sBasPath(pszPrefix, sDate, ".PSY"),
                      S1 = sBasPath(pszPrefix, sDate, ".SQL"), S2 = sBasPath(pszPrefix, sDate, ".SQ2"),
                      S3 = sBasPath(pszPrefix, sDate, ".SQ3"), S4 = sBasPath(pszPrefix, sDate, ".SQ4");
    iBugOut(0, "[基本分析] 先檢查中間檔 PSX、 PSQ、 PSZ, date[%s]", sDate.c_str());
    if (!bBasFileExists(Z) && !bBasFileExists(Q)) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", Z.c_str());
        return false;
    }
    // Old statement files go only after a main package was found; without one, the return above
    // leaves them for the caller to look for. The .SQ2 and .SQ3 follow once the .PSX is there too.
    vBasDelete(S1);
    if (!bBasFileExists(X)) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", X.c_str());
        return false;
    }
    vBasDelete(S2);
    vBasDelete(S3);
    if ((!bBasFileExists(Z) && !bBasFileExists(Q)) || !bBasFileExists(X) || !bBasFileExists(Y)) return false;
    if (!bBasUnzip(Y, pszPrefix, sDate)) return false;
    vBasDelete(Y);
    vTeleMessage("基本面解壓縮中...");
    // A .PSZ that is missing or does not unpack leads to the .PSQ below, so false is not final
    // here.
    if (bBasUnzip(Z, pszPrefix, sDate)) {
        if (bBasFileExists(Z)) vBasDelete(Z);
        if (!bBasUnzip(X, pszPrefix, sDate)) {
            iBugOut(0, "[基本分析] 中間檔 [%s] 解壓縮失敗", X.c_str());
            return false;
        }
        if (bBasFileExists(X)) vBasDelete(X);
        return bBasFileExists(S1) && bBasFileExists(S2) && bBasFileExists(S3) && bBasFileExists(S4);
    }
    iBugOut(0, "[基本分析] 中間檔 [%s] 解壓縮失敗", Z.c_str());
    if (!bBasFileExists(Q)) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 存取失敗", Q.c_str());
        return false;
    }
    // The .PSQ is a single compressed file, not an archive with members: it is expanded where it
    // stands and then renamed to become the .SQL.
    if (!W_PAK::bExplodeInPlace(Q)) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 解壓縮失敗", Q.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(N_Platform::sNativePath(Q), N_Platform::sNativePath(S1), ec);
    if (ec) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 解壓縮失敗", Q.c_str());
        return false;
    }
    if (bBasFileExists(Q)) vBasDelete(Q);
    if (!bBasUnzip(X, pszPrefix, sDate)) {
        iBugOut(0, "[基本分析] 中間檔 [%s] 解壓縮失敗", X.c_str());
        return false;
    }
    if (bBasFileExists(X)) vBasDelete(X);
    return true;
}

// Packages come first; without a usable set, statement files already unpacked will do. The loop
// goes on after a missing file so that the trace names each one.
bool bCheckBasSqlFiles(int16_t iDay, const char* pszPrefix) {
    const std::string sDate = sBasDateText(iDay);
    if (bUnpackBasFiles(sDate.c_str(), pszPrefix)) return true;
    iBugOut(0, "[基本分析] 檢查 SQL、SQ2、SQ3, date[%s]", sDate.c_str());
    bool bAll = true;
    for (const char* pszExt : {".SQL", ".SQ2", ".SQ3", ".SQ4"}) {
        const std::string s = sBasPath(pszPrefix, sDate, pszExt);
        if (!bBasFileExists(s)) {
            iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", s.c_str());
            bAll = false;
        }
    }
    return bAll;
}

// Counts newline bytes, so a last line without one is not counted. A file that does not open or
// fails while being read gives 0, even if some lines were counted before.
unsigned long iCountFileLines(const std::string& sPath) {
    FILE* f = std::fopen(N_Platform::sNativePath(sPath).c_str(), "rb");
    if (!f) return 0;
    vTeleMessage("計算資料筆數...");
    std::vector<char> v(65530);
    unsigned long n = 0;
    size_t uRead;
    while ((uRead = std::fread(v.data(), 1, v.size(), f)) > 0)
        for (size_t i = 0; i < uRead; ++i)
            if (v[i] == '\n') ++n;
    const bool bError = std::ferror(f) != 0;
    std::fclose(f);
    return bError ? 0 : n;
}

void vWriteBasErrorLog(const char* pszText) {
    if (!pszText) return;
    FILE* f = std::fopen(N_Platform::sNativePath(kBasErrorLog).c_str(), "a");
    if (!f) {
        iBugOut(0, "Cannot open error log file for basic analysis");
        return;
    }
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    std::fprintf(f, "<<%04d/%02d/%02d, %02d:%02d:%02d>>%s\n", t.iYear, t.iMonth, t.iDay, t.iHour, t.iMinute,
                 t.iSecond, pszText);
    std::fclose(f);
}

// Each entry written renews the file's time, so the log goes as a whole after more than 30 days
// without one: last written on 1 March, it stays on 31 March (30 days) and is removed on 1 April
// (31).
void vPurgeBasErrorLog() {
    const std::string sNative = N_Platform::sNativePath(kBasErrorLog);
    struct stat st {};
    if (::stat(sNative.c_str(), &st) != 0) return;
    // The change time as the local time of the market (UTC plus 8 hours),
    // against today's local date; counted in whole days.
    const time_t tChanged = st.st_mtime + 28800;
    struct tm tm {};
    gmtime_r(&tChanged, &tm);
    const N_Platform::T_LocalTime tNow = N_Platform::tGetLocalTime();
    const long lDays = lBasCivilDays(tNow.iYear, tNow.iMonth, tNow.iDay) -
                       lBasCivilDays(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    if (lDays > 30) std::remove(sNative.c_str());
}

// ---- the import of a day ----

int16_t C_BAS_SQL::bImportSqlFiles(int iDay, const char* pszPrefix) {
    // Gives -1 when a file was broken off, 1 when .SQL, .SQ2 and .SQ3 went in without a bad line,
    // else 0. The .SQ4 counts for the message and the date mark but not for this result.
    C_BAS_SQL db;
    const std::string sDate = sBasDateText(iDay);
    const std::string S1 = sBasPath(pszPrefix, sDate, ".SQL"), S2 = sBasPath(pszPrefix, sDate, ".SQ2"),
                      S3 = sBasPath(pszPrefix, sDate, ".SQ3"), S4 = sBasPath(pszPrefix, sDate, ".SQ4");
    const bool b1 = bBasFileExists(S1), b2 = bBasFileExists(S2), b3 = bBasFileExists(S3), b4 = bBasFileExists(S4);
    int r1 = 0, r2 = 0, r3 = 0;
    // These three go in together: with one missing none is applied, and r1 to r3 stay 0.
    if (b1 && b2 && b3) {
        // .SQ3 and .SQL address the base tables, .SQ2 the twins, hence the switch before the third
        // file. Each file has its own transaction, which is committed even when single lines
        // failed (result 0).
        db.bCnsod = false;
        db.bBeginTransaction();
        r3 = db.iApplySqlFile(S3);
        if (r3 == -1) return -1;
        db.bCommitTransaction();
        db.bBeginTransaction();
        r1 = db.iApplySqlFile(S1);
        if (r1 == -1) return -1;
        db.bCommitTransaction();
        db.bBeginTransaction();
        db.bCnsod = true;
        r2 = db.iApplySqlFile(S2);
        if (r2 == -1) return -1;
        db.bCommitTransaction();
    } else {
        if (!b1) iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", S1.c_str());
        if (!b2) iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", S2.c_str());
        if (!b3) iBugOut(0, "[基本分析] 中間檔 [%s] 不存在", S3.c_str());
    }
    // A missing .SQ4 counts as done. The file runs after the last commit above, outside those
    // transactions.
    const int r4 = b4 ? db.bApplyRawSqlFile(S4) : 1;
    if (r1 && r2 && r3 && r4) {
        vTeleMessage("基本面轉檔完成");
        // The date mark moves only when no part failed, so a partly imported day is not recorded
        // as the latest.
        db.bUpdateMaxDate(iDay);
    } else {
        vTeleMessage("基本面轉檔部分未轉入");
        KIV::vHisSleep(100);
        iBugOut(0, "基本面轉檔部分未轉入");
    }
    return (r1 && r2 && r3) ? 1 : 0;
}

// One statement a line. A failed line is logged and the next one is still tried, which gives 0 at
// the end; -1 from an insert closes the file and stops at once.
int C_BAS_SQL::iApplySqlFile(const std::string& sPath) {
    int iResult = 1;
    unsigned long n = iCountFileLines(sPath);
    std::string sName = sPath;
    {
        // Leading dots go first, or the cut at the first remaining dot would leave nothing of a
        // relative path: "../x/20240315.SQL" is shown as "/x/20240315".
        const size_t b = sName.find_first_not_of('.');
        sName = b == std::string::npos ? std::string() : sName.substr(b);
        const size_t e = sName.find('.');
        if (e != std::string::npos) sName.resize(e);
    }
    FILE* f = std::fopen(N_Platform::sNativePath(sPath).c_str(), "rb");
    if (!f) {
        vBasTeleMessage("<" + sPath + ">此檔內容有誤");
        return 0;
    }
    char szLine[kLineBuffer];
    unsigned uLine = 1;
    while (std::fgets(szLine, sizeof szLine, f)) {
        // n counts the lines still to do, so a file of 25 lines reports at 20 and at 10.
        if (n % 10 == 0) {
            char sz[128];
            std::snprintf(sz, sizeof sz, "%s轉檔中%lu", sName.c_str(), n);
            vBasTeleMessage(sz);
        }
        int r = 1;
        // The words are looked for anywhere in the line, in all capitals or all small letters;
        // another spelling such as "Insert" ends up in bApplyOther.
        if (std::strstr(szLine, "INSERT") || std::strstr(szLine, "insert")) {
            r = iApplyInsert(szLine);
            if (r == -1) {
                std::fclose(f);
                return -1;
            }
        } else if (std::strstr(szLine, "TRUNCATE") || std::strstr(szLine, "truncate")) {
            r = bApplyTruncate(szLine);
        } else {
            r = bApplyOther(szLine);
        }
        if (r == 0) {
            iResult = 0;
            char sz[400];
            std::snprintf(sz, sizeof sz, "SQL error in file %s, at line %u.", sPath.c_str(), uLine);
            vWriteBasErrorLog(sz);
        }
        // n is unsigned and is 0 when the count failed or the last line has no newline; the test
        // keeps it from wrapping round.
        if (n > 0) {
            --n;
            ++uLine;
        }
    }
    std::fclose(f);
    return iResult;
}

// Parses the line into m_tInsertInto, finds the table by name and hands the number of parsed items
// to that table's insert method, whose result is passed on. 0 marks a bad line: nothing parsed, no
// bracket, a name of 30 or more characters or an unknown table.
int16_t C_BAS_SQL::iApplyInsert(const char* pszLine) {
    const int iCount = m_tInsertInto.iParse(pszLine);
    if (iCount == 0) return 0;
    const char* pOpen = std::strchr(pszLine, '(');
    if (!pOpen) return 0;
    // The table name is the word before the first bracket: from "INSERT INTO T (a,b)" the blanks
    // before the bracket are skipped and "T" is left. The line therefore needs a column list, as
    // "T VALUES(1)" would yield "VALUES".
    const char* pEnd = pOpen;
    while (pEnd > pszLine && pEnd[-1] == ' ') --pEnd;
    const char* pBegin = pEnd;
    while (pBegin > pszLine && pBegin[-1] != ' ') --pBegin;
    const std::string sName(pBegin, pEnd);
    if (sName.size() >= 30) return 0;
    static const int kTwinPositions[] = {BAS_INCOME_STAT, BAS_BLNC_SHEET, BAS_FIN_ANALYSIS, BAS_FIN_SOLD,
                                         BAS_FIN_EARN, BAS_INCOME_STAT_CNSOD, BAS_BLNC_SHEET_CNSOD, BAS_CURRENCY_STAT};
    // A twin gets the position of its base table, so both lead to the same insert method below.
    int iPosition = -1;
    if (!bCnsod) {
        for (int i = 0; i < BAS_TABLE_COUNT && iPosition < 0; ++i)
            if (strcasecmp(sName.c_str(), kTables[i].pszName) == 0) iPosition = i;
    } else {
        for (int i : kTwinPositions)
            if (iPosition < 0 && strcasecmp(sName.c_str(), (std::string(kTables[i].pszName) + "_CNSOD").c_str()) == 0)
                iPosition = i;
    }
    const int16_t n = static_cast<int16_t>(iCount);
    switch (iPosition) {
    case BAS_CORBAS: return SQLite_InsertCompanyData(n);
    case BAS_BBSCOR: return SQLite_InsertCompanyData2(n);
    case BAS_INCOME_STAT: return SQLite_InsertIncomeStat(n);
    case BAS_BLNC_SHEET: return SQLite_InsertBalanceSheet(n);
    case BAS_FIN_ANALYSIS: return SQLite_InsertFinAnalysis(n);
    case BAS_FIN_SOLD: return SQLite_InsertFinSold(n);
    case BAS_FIN_EARN: return SQLite_InsertFinEarn(n);
    case BAS_FIC_DIV: return SQLite_InsertFicDiv(n);
    case BAS_FIC_CASH: return SQLite_InsertFicCash(n);
    case BAS_FIC_MET: return SQLite_InsertFicMet(n);
    case BAS_BLNC_SHEET_IFRS: return SQLite_InsertBalanceSheetIFRS(n);
    case BAS_CASH_FLOW_IFRS: return SQLite_InsertCashFlowIFRS(n);
    case BAS_INCOME_STAT_IFRS: return SQLite_InsertIncomeStatIFRS(n);
    case BAS_CURRENCY_STAT: return SQLite_InsertCurrencyStat(n);
    default: return 0;  // INCOME_STAT_CSIN and the consolidated IFRS tables come through other lines
    }
}

// SQLite has no TRUNCATE statement, so the line becomes a DELETE without a condition. The table
// name is taken from the candidate list, not from the line, and the first whole-word match in list
// order is emptied.
int C_BAS_SQL::bApplyTruncate(const char* pszLine) {
    if (!pszLine) return 0;
    static const int kTwinPositions[] = {BAS_INCOME_STAT, BAS_BLNC_SHEET, BAS_FIN_ANALYSIS, BAS_FIN_SOLD,
                                         BAS_FIN_EARN, BAS_INCOME_STAT_CSIN, BAS_INCOME_STAT_CNSOD,
                                         BAS_BLNC_SHEET_CNSOD, BAS_CURRENCY_STAT};
    std::vector<std::string> vCandidates;
    if (!bCnsod)
        for (const T_BasTable& t : kTables) vCandidates.emplace_back(t.pszName);
    else
        for (int i : kTwinPositions) vCandidates.push_back(std::string(kTables[i].pszName) + "_CNSOD");
    for (const std::string& s : vCandidates) {
        if (!bBasHasWord(pszLine, s)) continue;
        if (!m_bOpen) return 0;
        try {
            m_pDb->iExecDML(("DELETE FROM " + s + ";").c_str());
        } catch (const CppSQLite3Exception&) {
            return 0;
        }
        return 1;
    }
    // A line that names none of the candidates changes nothing and still counts as good.
    return 1;
}

int C_BAS_SQL::iExecLimited(const std::string& sSql, std::string& sError) {
    if (!m_bOpen) {
        sError = "database closed";
        return SQLITE_MISUSE;
    }
    // The limit has to be in place before the statement runs and lasts as long as this object, so
    // it must stay a named local in the same scope as sqlite3_exec.
    const C_SQLiteTableLimit tLimit(m_pDb->pHandle(), vBasAllowedTables());
    char* pszError = nullptr;
    const int rc = sqlite3_exec(m_pDb->pHandle(), sSql.c_str(), nullptr, nullptr, &pszError);
    if (rc != SQLITE_OK) sError = pszError ? pszError : sqlite3_errstr(rc);
    // The error text belongs to SQLite and is released with its own function, which accepts null;
    // sError has its copy by then.
    sqlite3_free(pszError);
    return rc;
}

int C_BAS_SQL::bApplyOther(const char* pszLine) {
    if (!pszLine) return 1;
    std::string s = pszLine;
    const size_t uValues = s.find("VALUES");
    const size_t uOpen = s.find('(');
    // Drops the column list: "REPLACE INTO T (a,b) VALUES (1,2)" becomes "REPLACE INTO T  VALUES
    // (1,2)". The values then go by the table's own column order, so a line has to supply them in
    // that order. Without a bracket before VALUES the line stays as it is.
    if (uValues != std::string::npos && uOpen < uValues) s = s.substr(0, uOpen) + " " + s.substr(uValues);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    s += ";";
    std::string sError;
    // A statement the limit refuses (another table, ATTACH, PRAGMA, a
    // trigger or view) is a bad line; every other failure is ignored.
    return iExecLimited(s, sError) == SQLITE_AUTH ? 0 : 1;
}

// Runs each line unchanged, unlike bApplyOther, and logs every failure instead of the refused
// statements alone. Failed lines do not alter the result: 1 means that the file could be opened.
int C_BAS_SQL::bApplyRawSqlFile(const std::string& sPath) {
    FILE* f = std::fopen(N_Platform::sNativePath(sPath).c_str(), "rb");
    if (!f) return 0;
    char szLine[kLineBuffer];
    while (std::fgets(szLine, sizeof szLine, f)) {
        std::string sError;
        if (iExecLimited(szLine, sError) == SQLITE_OK) continue;
        std::string sLine = szLine;
        while (!sLine.empty() && (sLine.back() == '\n' || sLine.back() == '\r')) sLine.pop_back();
        iBugOut(0, "轉檔出錯 %s,%s", sPath.c_str(), sLine.c_str());
        // Large enough for a path of 259 bytes from sBasPath, a line of 999 and the 19 characters
        // around them, 1277 in all.
        char sz[1400];
        std::snprintf(sz, sizeof sz, "SQL error in file %s %s", sPath.c_str(), sLine.c_str());
        vWriteBasErrorLog(sz);
    }
    std::fclose(f);
    return 1;
}
