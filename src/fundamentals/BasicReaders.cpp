// The per-stock readers of BASIC.DB into the fixed records of
// BasicRecords.h: one statement per call, the stock id bound, every cell
// converted from SQLite's text form.
#include "fundamentals/BasicSql.h"

#include "foundation/BugOut.h"
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "fundamentals/BasicRecords.h"
#include "fundamentals/BasicSchema.h"
#include "fundamentals/StockCapitalTable.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

// How a column turns into its field.
enum E_BasFieldKind : char { kRdShort, kRdInt, kRdDouble, kRdText, kRdEarn };

// One column's target in a record. The position of an entry in its list is the column number of
// "select *", so a list has to follow the table's column order. Only texts use uBytes: the numeric
// kinds write their own width (2, 4 or 8 bytes) at uOffset whatever the member's size, so a kind
// has to fit the member it is given for.
struct T_BasField {
    E_BasFieldKind eKind;
    size_t uOffset;
    size_t uBytes;  // texts: the field's size with its terminating zero
};

// Takes offset and size from the member itself, so a resized or moved record member needs no
// change here; a changed type needs another kind.
#define TQ_BAS_FIELD(kind, T, m) T_BasField{kind, offsetof(T, m), sizeof(T::m)}

// A figure past its field (a damaged database) reads as the field's mark;
// the first one of the process is traced.
void vRdTraceOutOfRange(const char* psz) {
    // Shared by all readers and threads. The exchange lets exactly one caller see false, so a
    // damaged table gives one trace line and not one per cell.
    static std::atomic<bool> s_bTraced{false};
    if (!s_bTraced.exchange(true)) iBugOut(0, "C_BAS_SQL 欄位值 %s 超出範圍, 以空值計", psz);
}

// Decimal text as strtol reads it: leading blanks and a sign, up to the
// first non-digit, 0 without digits. A cell stored as a real number is
// read as that number, truncated: its text "1.0e+300" would read as 1.
long long llRdInteger(sqlite3_stmt* p, int iCol, int iType, const char* psz) {
    // The bounds lie just inside the range of long long, since casting a double beyond it is
    // undefined. A figure past them becomes 2^40, a number that fails both the 16-bit and the
    // 32-bit check of the caller and so ends as the mark: a stored 1.0e+300 takes this way.
    if (iType == SQLITE_FLOAT) {
        const double d = sqlite3_column_double(p, iCol);
        return d > -9.2e18 && d < 9.2e18 ? static_cast<long long>(d) : (1LL << 40);
    }
    // Text too long for long long comes back as the largest or smallest value of the type, which
    // the caller's range check turns into the mark as well.
    return std::strtoll(psz, nullptr, 10);
}

// Writes one cell into the record at the field's offset. NULL gives the null mark for numbers and
// an empty string for texts. The record is addressed as bytes and filled with memcpy, so one
// routine serves all the record types.
void vRdConvertCell(sqlite3_stmt* p, int iCol, const T_BasField& f, char* pRecord) {
    // The type before the text is taken: converting may change it.
    const int iType = sqlite3_column_type(p, iCol);
    const bool bNull = iType == SQLITE_NULL;
    const unsigned char* pszText = bNull ? nullptr : sqlite3_column_text(p, iCol);
    // SQLite can also return no text for a cell that is not NULL, when memory runs out; the empty
    // string keeps strtod, strtoll and strlen off a null pointer. The text belongs to the
    // statement and lasts until its next step, so it is used up here.
    const char* psz = pszText ? reinterpret_cast<const char*>(pszText) : "";
    char* pField = pRecord + f.uOffset;
    switch (f.eKind) {
    case kRdShort: {
        long long ll = bNull ? kBasNullInt16 : llRdInteger(p, iCol, iType, psz);
        // Checked before the narrowing, which would otherwise wrap: 40000 would be stored as
        // -25536, and now becomes the mark.
        if (ll < -32768 || ll > 32767) {
            vRdTraceOutOfRange(psz);
            ll = kBasNullInt16;
        }
        const int16_t s = static_cast<int16_t>(ll);
        std::memcpy(pField, &s, sizeof s);
        return;
    }
    case kRdInt:
    case kRdEarn: {
        // The mark is the starting value for both kinds, so a NULL cell skips the two conversions
        // below and keeps it.
        long long ll = kBasNullInt32;
        if (!bNull && f.eKind == kRdInt) ll = llRdInteger(p, iCol, iType, psz);
        // The announced estimate in hundredths, rounded half up in
        // thousandths: 1.235 gives 124.
        if (!bNull && f.eKind == kRdEarn) {
            // Traced: "1.235" gives 1235 + 5 = 1240, divided by 10 is 124; "2.5" gives 2505 / 10 =
            // 250.5, cut to 250 by the cast below.
            const double d = (std::strtod(psz, nullptr) * 1000 + 5) / 10;
            // The cast drops the fraction, so the lower bound is one below the smallest int32:
            // -2147483648.9 still becomes a valid -2147483648. Anything outside becomes 2^40,
            // which the next check turns into the mark.
            ll = d > -2147483649.0 && d < 2147483648.0 ? static_cast<long long>(d) : (1LL << 40);
        }
        if (ll < INT32_MIN || ll > INT32_MAX) {
            vRdTraceOutOfRange(psz);
            ll = kBasNullInt32;
        }
        const int32_t l = static_cast<int32_t>(ll);
        std::memcpy(pField, &l, sizeof l);
        return;
    }
    case kRdDouble: {
        // Goes through the cell's text, so a text without a leading number reads as 0, not as the
        // mark. There is no range check or trace for this kind.
        const double d = bNull ? kBasNullDouble : std::strtod(psz, nullptr);
        std::memcpy(pField, &d, sizeof d);
        return;
    }
    case kRdText: {
        // At most b - 1 bytes, cut where they end (also inside a Big5 pair).
        std::memset(pField, 0, f.uBytes);
        // The field was cleared just before and its last byte is never copied to, so the result is
        // terminated even when cut: a field of 8 bytes keeps at most 7 of the text.
        std::memcpy(pField, psz, std::min(std::strlen(psz), f.uBytes - 1));
        return;
    }
    }
}

// Zero-fills the record and converts every field from its column.
void vRdConvertRow(sqlite3_stmt* p, const std::vector<T_BasField>& vFields, void* pRecord, size_t uSize) {
    // Padding and members without a column become zero too, and whatever the caller had in the
    // record is lost. A cell that is to be added to the record separately therefore has to be
    // converted after this call.
    std::memset(pRecord, 0, uSize);
    // Reads columns 0 to vFields.size() - 1, so the list may be shorter than the row but not
    // longer. The callers compare the column count first.
    for (size_t i = 0; i < vFields.size(); ++i)
        vRdConvertCell(p, static_cast<int>(i), vFields[i], static_cast<char*>(pRecord));
}

// type, id, yqtr and N figures.
template <typename T, int N>
std::vector<T_BasField> vRdQuarterFields() {
    // The three leading columns shared by the quarterly tables. T has to name its members sType,
    // szId, sYqtr and ad.
    std::vector<T_BasField> v{TQ_BAS_FIELD(kRdShort, T, sType), TQ_BAS_FIELD(kRdText, T, szId),
                              TQ_BAS_FIELD(kRdShort, T, sYqtr)};
    // Column 3 + k goes to ad[k], so N is the table's column count less 3 (11 figures for 14
    // columns) and ad needs room for at least N doubles.
    for (int k = 0; k < N; ++k)
        v.push_back({kRdDouble, offsetof(T, ad) + static_cast<size_t>(k) * sizeof(double), sizeof(double)});
    return v;
}

// The field lists are function-local statics: built on the first call, with that first build
// guarded against other threads by the language, and then constant. Their address stays valid,
// which lets the readers hand them on as plain pointers.
const std::vector<T_BasField>& vRdCorbas() {
    using T = T_BAS_CORBAS;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, type),   TQ_BAS_FIELD(kRdText, T, id),      TQ_BAS_FIELD(kRdText, T, ct_code),
        TQ_BAS_FIELD(kRdText, T, nm),      TQ_BAS_FIELD(kRdText, T, nm_e),    TQ_BAS_FIELD(kRdText, T, tsecode),
        TQ_BAS_FIELD(kRdText, T, otccode), TQ_BAS_FIELD(kRdShort, T, fin_rmk), TQ_BAS_FIELD(kRdShort, T, acc_mm)};
    return v;
}

// Eleven entries, the count iGetCompanyData2 passes. iReadCompany compares that number with the
// table only, not with this list, so the two have to be changed together.
const std::vector<T_BasField>& vRdBbscor() {
    using T = T_BAS_BBSCOR;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, type), TQ_BAS_FIELD(kRdText, T, id),  TQ_BAS_FIELD(kRdText, T, ct_code),
        TQ_BAS_FIELD(kRdText, T, nm_c),  TQ_BAS_FIELD(kRdInt, T, est_date), TQ_BAS_FIELD(kRdText, T, pre),
        TQ_BAS_FIELD(kRdText, T, gel),   TQ_BAS_FIELD(kRdText, T, addr), TQ_BAS_FIELD(kRdText, T, tel),
        TQ_BAS_FIELD(kRdText, T, fax),   TQ_BAS_FIELD(kRdText, T, note)};
    return v;
}

// Serves both the per-stock and the all-stocks reader of FIN_SOLD, so a change of the list reaches
// both.
const std::vector<T_BasField>& vRdFinSold() {
    using T = T_BAS_FIN_SOLD;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, sType),     TQ_BAS_FIELD(kRdText, T, szId),        TQ_BAS_FIELD(kRdInt, T, lYm),
        TQ_BAS_FIELD(kRdShort, T, sKind),     TQ_BAS_FIELD(kRdInt, T, lSales),       TQ_BAS_FIELD(kRdInt, T, lAccSales),
        TQ_BAS_FIELD(kRdInt, T, lAccSalesFis), TQ_BAS_FIELD(kRdInt, T, lExpense),    TQ_BAS_FIELD(kRdInt, T, lAccExpense)};
    return v;
}

// EARN_ANNOUNCE is the one column of kind kRdEarn: the table holds a decimal figure and the record
// an integer in hundredths.
const std::vector<T_BasField>& vRdFinEarn() {
    using T = T_BAS_FIN_EARN;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, type),         TQ_BAS_FIELD(kRdText, T, id),     TQ_BAS_FIELD(kRdInt, T, ym),
        TQ_BAS_FIELD(kRdInt, T, EARN_CT),        TQ_BAS_FIELD(kRdEarn, T, EARN_ANNOUNCE),
        TQ_BAS_FIELD(kRdInt, T, ACC_EARN),       TQ_BAS_FIELD(kRdInt, T, ACC_EARN_FIS)};
    return v;
}

const std::vector<T_BasField>& vRdFicDiv() {
    using T = T_BAS_FIC_DIV;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, type),     TQ_BAS_FIELD(kRdText, T, id),         TQ_BAS_FIELD(kRdShort, T, div_year),
        TQ_BAS_FIELD(kRdInt, T, risu_b_date), TQ_BAS_FIELD(kRdDouble, T, RISU_DATE), TQ_BAS_FIELD(kRdDouble, T, TOTAL_DIV),
        TQ_BAS_FIELD(kRdDouble, T, EARN_DIV), TQ_BAS_FIELD(kRdDouble, T, CAP_DIV)};
    return v;
}

// Used for T_BAS_FIC_CASH by the per-stock reader and by the map reader of the same table.
const std::vector<T_BasField>& vRdFicCash() {
    using T = T_BAS_FIC_CASH;
    static const std::vector<T_BasField> v{TQ_BAS_FIELD(kRdShort, T, type), TQ_BAS_FIELD(kRdText, T, id),
                                           TQ_BAS_FIELD(kRdInt, T, cash_date), TQ_BAS_FIELD(kRdShort, T, div_year),
                                           TQ_BAS_FIELD(kRdDouble, T, cash_div)};
    return v;
}

// iGetFicMet with a row number picks entries 2 and 3 (meet_date, meet_time) by index, so inserting
// a column before them means changing that method too.
const std::vector<T_BasField>& vRdFicMet() {
    using T = T_BAS_FIC_MET;
    static const std::vector<T_BasField> v{
        TQ_BAS_FIELD(kRdShort, T, type),       TQ_BAS_FIELD(kRdText, T, id),          TQ_BAS_FIELD(kRdInt, T, meet_date),
        TQ_BAS_FIELD(kRdText, T, meet_time),   TQ_BAS_FIELD(kRdText, T, meet_place),  TQ_BAS_FIELD(kRdDouble, T, meet_desti),
        TQ_BAS_FIELD(kRdDouble, T, ele_drt_no), TQ_BAS_FIELD(kRdDouble, T, ele_sup_no), TQ_BAS_FIELD(kRdDouble, T, re_drt_no),
        TQ_BAS_FIELD(kRdDouble, T, re_sup_no), TQ_BAS_FIELD(kRdDouble, T, trn_bgn_dt), TQ_BAS_FIELD(kRdDouble, T, trn_end_dt),
        TQ_BAS_FIELD(kRdText, T, trn_lst_dt),  TQ_BAS_FIELD(kRdText, T, trn_place),   TQ_BAS_FIELD(kRdText, T, info_dept),
        TQ_BAS_FIELD(kRdText, T, info_tel),    TQ_BAS_FIELD(kRdText, T, note)};
    return v;
}

// A statement finalized on every path.
class C_RdStatement {
public:
    // The SQL text has to hold exactly one parameter, the id. SQLITE_TRANSIENT makes SQLite take
    // its own copy, so the caller's string need not outlive the constructor.
    C_RdStatement(CppSQLite3DB& db, const std::string& sSql, const std::string& sId)
        : m_pDb(db.pHandle()), m_p(db.pCompile(sSql.c_str())) {
        sqlite3_bind_text(m_p, 1, sId.c_str(), static_cast<int>(sId.size()), SQLITE_TRANSIENT);
    }
    ~C_RdStatement() { sqlite3_finalize(m_p); }
    // A copy would finalize the same statement twice.
    C_RdStatement(const C_RdStatement&) = delete;
    C_RdStatement& operator=(const C_RdStatement&) = delete;
    sqlite3_stmt* p() const { return m_p; }
    int iColumns() const { return sqlite3_column_count(m_p); }
    // True on a row, false at the end; a database error throws.
    bool bStep() {
        const int rc = sqlite3_step(m_p);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // The message belongs to the connection and is fetched here, before unwinding finalizes
        // the statement.
        throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb));
    }

private:
    sqlite3* m_pDb;
    sqlite3_stmt* m_p;
};

// Table and order are pasted into the text because SQL parameters cannot stand for names; they
// come from the schema list or from literals in this file. The id is a parameter.
std::string sRdSelect(const std::string& sTable, const char* pszOrder) {
    return "select * from " + sTable + " where id=? order by " + pszOrder + ";";
}

}  // namespace

// An index outside the schema list gives an empty name, which iReadStockArray answers with 0
// before any SQL is built.
std::string C_BAS_SQL::sTableOf(int iTable, bool bTwinRule) const {
    if (iTable < 0 || iTable >= N_BasicSchema::BAS_TABLE_COUNT) return {};
    std::string s = N_BasicSchema::kTables[iTable].pszName;
    // Only these four follow the switch bCnsod, and only if the caller asks for it: with the
    // switch on, BAS_FIN_EARN gives the name in the list plus "_CNSOD". Callers passing false have
    // already chosen their table by its index.
    const bool bTwin = iTable == N_BasicSchema::BAS_INCOME_STAT || iTable == N_BasicSchema::BAS_BLNC_SHEET ||
                       iTable == N_BasicSchema::BAS_FIN_ANALYSIS || iTable == N_BasicSchema::BAS_FIN_EARN;
    if (bTwinRule && bTwin && bCnsod) s += "_CNSOD";
    return s;
}

// Fills up to n records, uSize bytes apart, from the stock's rows in ascending order of pszOrder.
// Returns 1 when the read went through, 0 when the database is closed, the table unknown or its
// layout different, -1 on a database error. pszTrace is a format with one %s for the id. pFields
// has to point to a vector of T_BasField, a type local to this file.
int C_BAS_SQL::iReadStockArray(const char* pszTrace, const std::string& sTable, const char* pszOrder,
                               int iColumns, const std::string& sId, int n, void* pRecords, size_t uSize,
                               const void* pFields) {
    if (!m_bOpen || sTable.empty()) return 0;
    const auto& vFields = *static_cast<const std::vector<T_BasField>*>(pFields);
    try {
        C_RdStatement q(*m_pDb, sRdSelect(sTable, pszOrder), sId);
        // With "select *" the columns are matched by position alone. A table with another number
        // of columns, or a list that does not fit it, would put figures into the wrong members, so
        // nothing is read then.
        if (q.iColumns() != iColumns || static_cast<int>(vFields.size()) != iColumns) return 0;
        // The limit is tested before the step, so no row is fetched that has no place. A stock
        // with 3 rows and n = 8 fills records 0 to 2, leaves the other five as the caller had them
        // and still returns 1; the count of rows is not reported, so the caller has to prepare the
        // array.
        for (int i = 0; i < n && q.bStep(); ++i)
            vRdConvertRow(q.p(), vFields, static_cast<char*>(pRecords) + static_cast<size_t>(i) * uSize, uSize);
        return 1;
    } catch (const CppSQLite3Exception&) {
        iBugOut(0, pszTrace, sId.c_str());
        // Records converted before the error stay in the array.
        return -1;
    }
}

// Reads the first row of one stock. Unlike the array readers it catches nothing: a
// CppSQLite3Exception reaches the caller. On 0 the record is left untouched.
int C_BAS_SQL::iReadCompany(const std::string& sTable, int iColumns, const std::string& sId, void* pRecord,
                            size_t uSize, const void* pFields) {
    if (!m_bOpen) return 0;
    const auto& vFields = *static_cast<const std::vector<T_BasField>*>(pFields);
    {
        // The count is taken in its own block, so this statement is finalized before the second
        // one is compiled.
        C_RdStatement q(*m_pDb, "select count(*) from " + sTable + " where id=?;", sId);
        if (!q.bStep() || sqlite3_column_int(q.p(), 0) == 0) return 0;
    }
    C_RdStatement q(*m_pDb, sRdSelect(sTable, "id"), sId);
    if (q.iColumns() != iColumns || !q.bStep()) return 0;
    vRdConvertRow(q.p(), vFields, pRecord, uSize);
    return 1;
}

int C_BAS_SQL::iGetCompanyData(const std::string& sId, T_BAS_CORBAS& r) {
    return iReadCompany("CORBAS", 9, sId, &r, sizeof r, &vRdCorbas());
}

int C_BAS_SQL::iGetCompanyData2(const std::string& sId, T_BAS_BBSCOR& r) {
    return iReadCompany("BBSCOR", 11, sId, &r, sizeof r, &vRdBbscor());
}

// The list is a static per method because it depends on the record type. 14 is the 3 leading
// columns plus the 11 figures; the other quarterly readers follow the same sum, for example 16 = 3
// + 13 for the balance sheet.
int C_BAS_SQL::iGetIncomeStat(const std::string& sId, uint16_t n, T_BAS_INCOME_STAT* p) {
    static const auto v = vRdQuarterFields<T_BAS_INCOME_STAT, 11>();
    return iReadStockArray("C_BAS_SQL::iGetIncomeStat 資料庫內容異常[%s]!!!", sTableOf(N_BasicSchema::BAS_INCOME_STAT, true),
                           "yqtr", 14, sId, n, p, sizeof *p, &v);
}

int C_BAS_SQL::iGetBalanceSheet(const std::string& sId, uint16_t n, T_BAS_BLNC_SHEET* p) {
    static const auto v = vRdQuarterFields<T_BAS_BLNC_SHEET, 13>();
    return iReadStockArray("C_BAS_SQL::iGetBalanceSheet 資料庫內容異常[%s]!!!", sTableOf(N_BasicSchema::BAS_BLNC_SHEET, true),
                           "yqtr", 16, sId, n, p, sizeof *p, &v);
}

int C_BAS_SQL::iGetFinEarn(const std::string& sId, uint16_t n, T_BAS_FIN_EARN* p) {
    return iReadStockArray("C_BAS_SQL::iGetFinEarn 資料庫內容異常[%s]!!!", sTableOf(N_BasicSchema::BAS_FIN_EARN, true), "ym",
                           7, sId, n, p, sizeof *p, &vRdFinEarn());
}

// Sorted by year and then by date, so several rows of one year keep a fixed order.
int C_BAS_SQL::iGetFicDiv(const std::string& sId, uint16_t n, T_BAS_FIC_DIV* p) {
    return iReadStockArray("C_BAS_SQL::iGetFicDiv 資料庫內容異常[%s]!!!", "FIC_DIV", "div_year, risu_b_date", 8, sId, n, p,
                           sizeof *p, &vRdFicDiv());
}

int C_BAS_SQL::iGetFicCash(const std::string& sId, uint16_t n, T_BAS_FIC_CASH* p) {
    return iReadStockArray("C_BAS_SQL::iGetFicCash 資料庫內容異常[%s]!!!", "FIC_CASH", "cash_date", 5, sId, n, p, sizeof *p,
                           &vRdFicCash());
}

int C_BAS_SQL::iGetFicMet(const std::string& sId, uint16_t n, T_BAS_FIC_MET* p) {
    return iReadStockArray("C_BAS_SQL::iGetFicMet 資料庫內容異常[%s]!!!", "FIC_MET", "meet_date", 17, sId, n, p, sizeof *p,
                           &vRdFicMet());
}

// Gives date and time of the stock's n-th meeting, counted from 1 by ascending date; n below 1
// counts as 1. With two rows, n = 2 gives the second and n = 3 the null mark and an empty time.
// The result is 1 in both cases, so the caller has to look at meet_date to tell whether there was
// a row.
int C_BAS_SQL::iGetFicMet(const std::string& sId, int n, T_BAS_FIC_MET& r) {
    if (!m_bOpen) return 0;
    try {
        C_RdStatement q(*m_pDb, sRdSelect("FIC_MET", "meet_date"), sId);
        if (q.iColumns() != 17) return 0;
        bool bRow = q.bStep();
        for (int i = 1; bRow && i < n; ++i) {
            // Stop on the last row: n past the rows keeps no row current.
            bRow = q.bStep();
        }
        // Only the date and time: the other fields keep the caller's values.
        const std::vector<T_BasField>& v = vRdFicMet();
        if (bRow) {
            // The single cells are converted directly because vRdConvertRow would clear the whole
            // record first.
            vRdConvertCell(q.p(), 2, v[2], reinterpret_cast<char*>(&r));
            vRdConvertCell(q.p(), 3, v[3], reinterpret_cast<char*>(&r));
        } else {
            r.meet_date = kBasNullInt32;
            std::memset(r.meet_time, 0, sizeof r.meet_time);
        }
        return 1;
    } catch (const CppSQLite3Exception&) {
        iBugOut(0, "C_BAS_SQL::iGetFicMet 資料庫內容異常[%s]!!!", sId.c_str());
        return -1;
    }
}

// The caller chooses the table by its index and the switch bCnsod plays no part. An index outside
// the list ends in 0.
int C_BAS_SQL::iGetBalanceSheetIFRS(const std::string& sId, uint16_t n, T_BAS_BLNC_SHEET_IFRS* p, int iTable) {
    static const auto v = vRdQuarterFields<T_BAS_BLNC_SHEET_IFRS, 17>();
    return iReadStockArray("C_BAS_SQL::iGetBalanceSheetIFRS 資料庫內容異常[%s]!!!", sTableOf(iTable, false), "yqtr", 20, sId,
                           n, p, sizeof *p, &v);
}

int C_BAS_SQL::iGetCashFlowIFRS(const std::string& sId, uint16_t n, T_BAS_CASH_FLOW_IFRS* p) {
    static const auto v = vRdQuarterFields<T_BAS_CASH_FLOW_IFRS, 5>();
    return iReadStockArray("C_BAS_SQL::iGetCashFlowIFRS 資料庫內容異常[%s]!!!", "CASH_FLOW_IFRS", "yqtr", 8, sId, n, p,
                           sizeof *p, &v);
}

// ---- all stocks -----------------------------------------------------------------

int C_BAS_SQL::iReadAllStocks(const char* pszReader, const char* pszTable, const char* pszOrder, int iColumns,
                              size_t uSize, const void* pFields, const std::function<void(const void*)>& fnRecord) {
    if (!m_bOpen) return 0;
    const auto& vFields = *static_cast<const std::vector<T_BasField>*>(pFields);
    // Null until compiled, so that the catch block may finalize in every case: sqlite3_finalize
    // does nothing with a null pointer.
    sqlite3_stmt* p = nullptr;
    try {
        const std::string sSql = std::string("select * from ") + pszTable + " order by " + pszOrder + ";";
        p = m_pDb->pCompile(sSql.c_str());
        if (sqlite3_column_count(p) != iColumns || static_cast<int>(vFields.size()) != iColumns) {
            sqlite3_finalize(p);
            return 0;
        }
        // One buffer for all rows, overwritten by the next one: fnRecord has to copy what it
        // keeps.
        std::vector<unsigned char> vRecord(uSize);
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(p)) == SQLITE_ROW) {
            vRdConvertRow(p, vFields, vRecord.data(), uSize);
            fnRecord(vRecord.data());
        }
        // The loop also ends on an error, so a scan that broke off is told from a complete one
        // here. The rows delivered before it stay with the receiver.
        if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb->pHandle()));
        sqlite3_finalize(p);
        return 1;
    } catch (const CppSQLite3Exception&) {
        sqlite3_finalize(p);
        iBugOut(0, "C_BAS_SQL::%s 資料庫內容異常!!!", pszReader);
        return -1;
    }
}

namespace {

// Appends the record to its stock's vector (an empty id is a key too).
template <typename T>
std::function<void(const void*)> fnRdAppend(std::map<std::string, std::vector<T>>& m, const char* (*pfnId)(const T&)) {
    // The map is held by reference, so the function must not outlive it; here it lives only for
    // the reader's call. Rows are appended in the order of the SQL, so each stock's vector keeps
    // that order, and a map that already has entries grows instead of being replaced.
    return [&m, pfnId](const void* p) {
        T r;
        std::memcpy(static_cast<void*>(&r), p, sizeof r);
        m[pfnId(r)].push_back(r);
    };
}

// The record types name their id member differently (szId or id), so each gets a small accessor
// that fnRdAppend can call.
const char* pszRdQuarterId(const T_BAS_INCOME_STAT_IFRS& r) { return r.szId; }
const char* pszRdAnalysisId(const T_BAS_FIN_ANALYSIS& r) { return r.szId; }
const char* pszRdFlowId(const T_BAS_CASH_FLOW_IFRS& r) { return r.szId; }
const char* pszRdSoldId(const T_BAS_FIN_SOLD& r) { return r.szId; }
const char* pszRdCashId(const T_BAS_FIC_CASH& r) { return r.id; }

}  // namespace

// Sorted by ym alone: rows of one month that differ in kind come in no fixed order, unlike in the
// per-stock reader, which sorts by kind too.
int C_BAS_SQL::iGetFinSold(std::map<std::string, std::vector<T_BAS_FIN_SOLD>>& m) {
    return iReadAllStocks("iGetFinSold", "FIN_SOLD", "ym", 9, sizeof(T_BAS_FIN_SOLD), &vRdFinSold(),
                          fnRdAppend(m, &pszRdSoldId));
}

int C_BAS_SQL::iGetIncomeStatCSIN(std::map<std::string, std::vector<T_BAS_INCOME_STAT_IFRS>>& m) {
    static const auto v = vRdQuarterFields<T_BAS_INCOME_STAT_IFRS, 11>();
    return iReadAllStocks("iGetIncomeStatCSIN", "INCOME_STAT_CSIN", "yqtr", 14, sizeof(T_BAS_INCOME_STAT_IFRS), &v,
                          fnRdAppend(m, &pszRdQuarterId));
}

int C_BAS_SQL::iGetFinAnalysis(std::map<std::string, std::vector<T_BAS_FIN_ANALYSIS>>& m) {
    static const auto v = vRdQuarterFields<T_BAS_FIN_ANALYSIS, 17>();
    // The consolidated ratios, whatever the switch.
    return iReadAllStocks("iGetFinAnalysis", "FIN_ANALYSIS_CNSOD", "yqtr", 20, sizeof(T_BAS_FIN_ANALYSIS), &v,
                          fnRdAppend(m, &pszRdAnalysisId));
}

int C_BAS_SQL::iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_BAS_CASH_FLOW_IFRS>>& m) {
    static const auto v = vRdQuarterFields<T_BAS_CASH_FLOW_IFRS, 5>();
    return iReadAllStocks("iGetvectCashFlowIFRS", "CASH_FLOW_IFRS", "yqtr", 8, sizeof(T_BAS_CASH_FLOW_IFRS), &v,
                          fnRdAppend(m, &pszRdFlowId));
}

// Chosen by the value type of the map. This overload reads FIC_CASH, and its error trace carries
// the same reader name as the one for CASH_FLOW_IFRS.
int C_BAS_SQL::iGetvectCashFlowIFRS(std::map<std::string, std::vector<T_BAS_FIC_CASH>>& m) {
    return iReadAllStocks("iGetvectCashFlowIFRS", "FIC_CASH", "cash_date", 5, sizeof(T_BAS_FIC_CASH), &vRdFicCash(),
                          fnRdAppend(m, &pszRdCashId));
}

// ---- the share-capital loader ---------------------------------------------------

int C_BAS_SQL::iGetBalanceSheetIFRS() {
    if (!m_bOpen) return 0;
    iBugOut(0, "C_BAS_SQL::iGetBalanceSheetIFRS 開始讀取股本!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
    try {
        sqlite3_stmt* p = m_pDb->pCompile("select * from BLNC_SHEET_IFRS order by yqtr;");
        // Finalizes on each way out: the early return for another layout, the normal end and the
        // exception.
        struct T_Finalize {
            sqlite3_stmt* p;
            ~T_Finalize() { sqlite3_finalize(p); }
        } tFinalize{p};
        // Another layout: the table and its ready mark stay as they were.
        if (sqlite3_column_count(p) != 20) return 0;
        // The full list is built and cut to its first three entries, so the 16 figures that are
        // not needed are not converted for every row of the table.
        static const std::vector<T_BasField> vFields = [] {
            auto v = vRdQuarterFields<T_BAS_BLNC_SHEET_IFRS, 17>();
            v.resize(3);  // type, id, yqtr; CAPITAL_STOCK_IFRS below
            return v;
        }();
        // ad[11] belongs to column 3 + 11 = 14, the column number used in the loop; the two have
        // to change together.
        const T_BasField tCapital{kRdDouble, offsetof(T_BAS_BLNC_SHEET_IFRS, ad) + 11 * sizeof(double), sizeof(double)};
        int rc = SQLITE_ROW;
        // Oldest quarter first: each stock ends with its newest capital.
        while ((rc = sqlite3_step(p)) == SQLITE_ROW) {
            T_BAS_BLNC_SHEET_IFRS r;
            vRdConvertRow(p, vFields, &r, sizeof r);
            // Has to come after vRdConvertRow, which sets the whole record to zero.
            vRdConvertCell(p, 14, tCapital, reinterpret_cast<char*>(&r));
            if (r.szId[0] == '\0') continue;
            // In ten thousands, truncated; a NULL (the mark) gives 0, and a
            // negative figure, which has no unsigned value, 0 too.
            const double d = r.ad[11] / 10000;
            // Example: 12345678 / 10000 = 1234.5678 is stored as 1234. The upper bound keeps the
            // cast defined; a figure of 2^32 or more gives 0.
            const uint32_t u = d > 0 && d < 4294967296.0 ? static_cast<uint32_t>(d) : 0;
            N_Fundamentals::vSetStockCapital(r.szId, static_cast<int32_t>(u));
        }
        if (rc != SQLITE_DONE) throw CppSQLite3Exception(rc, sqlite3_errmsg(m_pDb->pHandle()));
        // Set only after the last row was read without an error. If the scan fails, the capitals
        // stored so far remain but this call does not set the mark.
        N_Fundamentals::vSetStockCapitalReady();
        iBugOut(0, "C_BAS_SQL::iGetBalanceSheetIFRS 結束讀取股本!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");
        return 1;
    } catch (const CppSQLite3Exception&) {
        iBugOut(0, "C_BAS_SQL::iGetBalanceSheetIFRS 資料庫內容異常!!!");
        return -1;
    }
}

// ---- the day chart's readers (I_BAS_STOCK_READER) ------------------------------

int C_BAS_SQL::iGetIncomeStatIFRS(const std::string& sId, int n, T_BAS_INCOME_ROW* pRows, int iTable) {
    static const auto v = vRdQuarterFields<T_BAS_INCOME_STAT_IFRS, 11>();
    // Only these three tables are accepted; another index gives -1, the value of a database error,
    // and is not traced.
    if (iTable != N_BasicSchema::BAS_INCOME_STAT && iTable != N_BasicSchema::BAS_INCOME_STAT_IFRS &&
        iTable != N_BasicSchema::BAS_INCOME_STAT_CNSOD)
        return -1;
    // Caps n at 65535, the most the uint16_t parameters of the other readers can ask for. A
    // negative n reads no row and still returns 1.
    return iReadStockArray("C_BAS_SQL::iGetIncomeStatIFRS 資料庫內容異常[%s]!!!", sTableOf(iTable, false), "yqtr", 14, sId,
                           std::min(n, 65535), pRows, sizeof *pRows, &v);
}

int C_BAS_SQL::iGetFinAnalysis(const std::string& sId, int n, T_BAS_FIN_ANALYSIS_ROW* pRows) {
    static const auto v = vRdQuarterFields<T_BAS_FIN_ANALYSIS, 17>();
    return iReadStockArray("C_BAS_SQL::iGetFinAnalysis 資料庫內容異常!!![%s]", sTableOf(N_BasicSchema::BAS_FIN_ANALYSIS, true),
                           "yqtr", 20, sId, std::min(n, 65535), pRows, sizeof *pRows, &v);
}

// Sorted by month and then kind, so rows of the same month arrive in a fixed order.
int C_BAS_SQL::iGetFinSold(const std::string& sId, int n, T_BAS_FIN_SOLD_ROW* pRows) {
    return iReadStockArray("C_BAS_SQL::iGetFinSold 資料庫內容異常[%s]!!!", "FIN_SOLD", "ym, kind", 9, sId,
                           std::min(n, 65535), pRows, sizeof *pRows, &vRdFinSold());
}

// Takes all rows of the stock, oldest quarter first, and appends them: vOut is not cleared, and
// rows added before a database error stay in it although the result is -1.
int C_BAS_SQL::iGetIncomeStatCSIN(const std::string& sId, std::vector<T_BAS_INCOME_ROW>& vOut) {
    static const auto vFields = vRdQuarterFields<T_BAS_INCOME_STAT_IFRS, 11>();
    if (!m_bOpen) return 0;
    try {
        C_RdStatement q(*m_pDb, sRdSelect("INCOME_STAT_CSIN", "yqtr"), sId);
        if (q.iColumns() != 14) return 0;
        while (q.bStep()) {
            T_BAS_INCOME_STAT_IFRS r;
            vRdConvertRow(q.p(), vFields, &r, sizeof r);
            vOut.push_back(r);
        }
        return 1;
    } catch (const CppSQLite3Exception&) {
        iBugOut(0, "C_BAS_SQL::iGetIncomeStatCSIN 資料庫內容異常!!!");
        return -1;
    }
}
