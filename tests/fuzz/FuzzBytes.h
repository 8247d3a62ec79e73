#pragma once
// The input taken piece by piece, for targets that build their files from
// it: numbers, texts and database values. Past its end every piece is 0 or
// empty, so that any input builds something.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>
#include <vector>

class C_FuzzBytes {
public:
    C_FuzzBytes(const uint8_t* p, size_t n) : m_p(p), m_n(n) {}

    size_t uLeft() const { return m_n - m_i; }
    bool bEmpty() const { return m_i >= m_n; }
    uint8_t u8() { return m_i < m_n ? m_p[m_i++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    uint32_t u32() { return u16() | (static_cast<uint32_t>(u16()) << 16); }
    uint64_t u64() { return u32() | (static_cast<uint64_t>(u32()) << 32); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    double dBits() {
        const uint64_t u = u64();
        double d;
        std::memcpy(&d, &u, sizeof d);
        return d;
    }
    // A length byte (at most uMax) and as many bytes.
    std::string sText(size_t uMax) {
        size_t n = u8() % (uMax + 1);
        if (n > uLeft()) n = uLeft();
        std::string s(reinterpret_cast<const char*>(m_p + m_i), n);
        m_i += n;
        return s;
    }
    // One of the texts, or (the last choice) a text of the input.
    template <size_t N>
    std::string sPick(const char* const (&a)[N], size_t uMax = 12) {
        const size_t k = u8() % (N + 1);
        return k < N ? std::string(a[k]) : sText(uMax);
    }
    // The rest of the input.
    std::string sRest() {
        std::string s(reinterpret_cast<const char*>(m_p + m_i), uLeft());
        m_i = m_n;
        return s;
    }

    // A value for a database column as a server's file may hold one: mostly
    // plain numbers, and also their edges, any double, texts and NULL.
    void vBindValue(sqlite3_stmt* p, int iColumn) {
        switch (u8() % 8) {
        case 0:
        case 1: sqlite3_bind_int(p, iColumn, static_cast<int16_t>(u16())); break;
        case 2: sqlite3_bind_int64(p, iColumn, static_cast<int64_t>(u64())); break;
        case 3: sqlite3_bind_double(p, iColumn, dBits()); break;
        case 4: {
            static const double k[] = {1e300, -1e300, 2147483648.0, -2147483649.0, 9.3e18, 0.5, -0.5, 1e-300};
            sqlite3_bind_double(p, iColumn, k[u8() % 8]);
            break;
        }
        case 5: sqlite3_bind_double(p, iColumn, static_cast<double>(i32()) / 100.0); break;
        case 6: {
            const std::string s = sText(12);
            sqlite3_bind_text(p, iColumn, s.c_str(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            break;
        }
        default: sqlite3_bind_null(p, iColumn); break;
        }
    }

private:
    const uint8_t* m_p;
    size_t m_n;
    size_t m_i = 0;
};

// Rows of the input in every table of a database whose schema its program
// made: a column whose name names a code gets one of the codes (or a text
// of the input), one that names a date one of the dates (or any value),
// a column of mTexts one of its texts, every other column any value. At
// most uMaxRows rows a table.
inline void vFuzzFillTables(const std::string& sPath, C_FuzzBytes& in, const std::vector<std::string>& vCodes,
                            const std::vector<int64_t>& vDates,
                            const std::map<std::string, std::vector<std::string>>& mTexts = {}, size_t uMaxRows = 24) {
    sqlite3* db = nullptr;
    if (sqlite3_open(sPath.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    auto has = [](const std::string& s, std::initializer_list<const char*> l) {
        for (const char* p : l)
            if (s.find(p) != std::string::npos) return true;
        return false;
    };
    // Every table's columns in one statement; a table that gets no row has
    // no insert made (each statement made costs as much as its rows). The
    // columns of a schema met before are known by its text (a target's
    // stores mostly share a few schemas; the look-up costs more than a
    // table's rows).
    using T_Tables = std::vector<std::pair<std::string, std::vector<std::string>>>;
    static std::map<std::string, T_Tables> s_mKnown;
    std::string sSchema;
    bool bSchema = false;
    sqlite3_stmt* p = nullptr;
    if (sqlite3_prepare_v2(db,
                           "select group_concat(type || char(1) || name || char(1) || ifnull(sql, ''), char(2)) "
                           "from sqlite_master",
                           -1, &p, nullptr) == SQLITE_OK &&
        sqlite3_step(p) == SQLITE_ROW) {
        bSchema = true;
        if (const unsigned char* psz = sqlite3_column_text(p, 0)) sSchema = reinterpret_cast<const char*>(psz);
    }
    sqlite3_finalize(p);
    p = nullptr;
    T_Tables vTables;
    if (auto it = bSchema ? s_mKnown.find(sSchema) : s_mKnown.end(); it != s_mKnown.end()) {
        vTables = it->second;
    } else {
        if (sqlite3_prepare_v2(db,
                               "select m.name, c.name from sqlite_master m, pragma_table_info(m.name) c "
                               "where m.type='table' and m.name not like 'sqlite%' order by m.name, c.cid",
                               -1, &p, nullptr) == SQLITE_OK)
            while (sqlite3_step(p) == SQLITE_ROW) {
                const std::string sTable = reinterpret_cast<const char*>(sqlite3_column_text(p, 0));
                if (vTables.empty() || vTables.back().first != sTable) vTables.emplace_back(sTable, std::vector<std::string>());
                vTables.back().second.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(p, 1)));
            }
        const bool bWhole = sqlite3_errcode(db) == SQLITE_DONE || sqlite3_errcode(db) == SQLITE_OK;
        sqlite3_finalize(p);
        if (bSchema && bWhole && s_mKnown.size() < 64) s_mKnown.emplace(sSchema, vTables);
    }
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& [sTable, vColumns] : vTables) {
        const size_t n = in.u8() % (uMaxRows + 1);
        if (n == 0 || in.bEmpty()) continue;
        std::string sSql = "insert or replace into [" + sTable + "] values(?";
        for (size_t i = 1; i < vColumns.size(); ++i) sSql += ",?";
        sSql += ")";
        p = nullptr;
        if (sqlite3_prepare_v2(db, sSql.c_str(), -1, &p, nullptr) != SQLITE_OK) {
            sqlite3_finalize(p);
            continue;
        }
        for (size_t r = 0; r < n && !in.bEmpty(); ++r) {
            for (size_t c = 0; c < vColumns.size(); ++c) {
                const std::string& s = vColumns[c];
                const int i = static_cast<int>(c + 1);
                const uint8_t k = in.u8();
                const auto it = mTexts.find(s);
                if (k < 200 && it != mTexts.end() && !it->second.empty()) {
                    const std::string& sText = it->second[k % it->second.size()];
                    sqlite3_bind_text(p, i, sText.c_str(), static_cast<int>(sText.size()), SQLITE_TRANSIENT);
                } else if (k < 200 && has(s, {"代碼", "Id", "ID", "id", "Code", "code", "Stock"}) && !vCodes.empty()) {
                    const std::string& sCode = vCodes[k % vCodes.size()];
                    sqlite3_bind_text(p, i, sCode.c_str(), static_cast<int>(sCode.size()), SQLITE_TRANSIENT);
                } else if (k < 200 && has(s, {"日期", "Date", "date", "ym", "YM", "Ym", "day", "Day"}) && !vDates.empty()) {
                    sqlite3_bind_int64(p, i, vDates[k % vDates.size()]);
                } else {
                    in.vBindValue(p, i);
                }
            }
            sqlite3_step(p);
            sqlite3_reset(p);
        }
        sqlite3_finalize(p);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}
