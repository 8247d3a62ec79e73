#pragma once
// The day volumes of the stocks in HIS\BROKER\StkVol.DB: one writer per
// converted day collects (date, id, volume) rows and writes them at its end
// with "INSERT OR REPLACE INTO [StkVol] VALUES(?,?,?)" inside one
// BEGIN/COMMIT. A missing table is created with its key, its index and the
// DBInfo row; a table found without the key gets the row of the same date
// and id deleted before the insert, in the same transaction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SQLiteDb;

class C_StkVolWriter {
public:
    C_StkVolWriter();
    ~C_StkVolWriter();
    C_StkVolWriter(const C_StkVolWriter&) = delete;
    C_StkVolWriter& operator=(const C_StkVolWriter&) = delete;

    // One row: the day as "yyyy-mm-dd", at most 9 characters of the id.
    void vAddStock(const char* pszId, int32_t lDay, int32_t lVolume);
    // Writes the collected rows (the destructor does it too); the rows written.
    int iFlush();
    bool bOpened() const { return m_bReady; }

private:
    bool bCreateTables();
    struct T_Row {
        std::string sDate, sId;
        int32_t lVolume;
    };
    std::unique_ptr<C_SQLiteDb> m_pDb;
    std::vector<T_Row> m_vRows;
    bool m_bReady = false;
    bool m_bKeyed = true;
};
