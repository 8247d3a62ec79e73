#pragma once
// The result files of the all-stock statistics tables. Computing a table
// reads every stock's ring file, so each table keeps its computed rows in a
// small file per day range and reads that file back the next time the same
// range is asked for. C_TABLE_FILE finds, reads, writes and prunes these
// files and decides between reading and computing; each table derives one
// class and supplies the record check and copy, the file name of a range,
// the computation, the pruning pattern and the folder.
//
// A result file has no header: records of m_nRecordSize bytes in the order
// of the caller's array. It is well formed when its length is a whole,
// non-zero multiple of the record size and it holds no more records than
// the array. Reading one yields 10 ms per record so that the spinner turns
// and ESC can cancel it.
#include "screens/statistics/StatTableFormat.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace N_Platform {
struct T_CreationTime;
}

// The caller's array of result records, zero-filled, and its capacity in records.
struct T_ResultArray {
    void* pData = nullptr;
    int32_t iCapacity = 0;

    template <class T>
    static T_ResultArray tOf(std::vector<T>& v) {
        return T_ResultArray{v.data(), static_cast<int32_t>(v.size())};
    }
    template <class T>
    T* pAs() const {
        return static_cast<T*>(pData);
    }
};

class C_TABLE_FILE {
public:
    C_TABLE_FILE(int16_t nRecordSize, int16_t nKeepCount);
    virtual ~C_TABLE_FILE();
    C_TABLE_FILE(const C_TABLE_FILE&) = delete;
    C_TABLE_FILE& operator=(const C_TABLE_FILE&) = delete;

    // The records now in the array: read from the range's file, or computed
    // and written; 0 when there are none (or the computation was refused
    // during trading hours).
    int iGetResults(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray);

    bool bResultFileExists(const std::string& sName);
    // The records read, 0 on any failure (the file is left in place).
    int iReadResultFile(const std::string& sName, T_ResultArray& tArray);
    // True when all records were written; a count of 0 or less writes an empty file.
    bool bWriteResultFile(const std::string& sName, T_ResultArray& tArray, int iCount);
    // Keeps the m_nKeepCount newest files of the pattern (in the table's
    // folder), oldest by creation deleted first; returns 1.
    int iPruneResultFiles(const std::string& sPattern);
    void vShowReadSpinner(int iCounter);
    // The day range's result file, as the computation names it (empty for a
    // table kind without one).
    std::string sRangePath(int32_t iStartDay, int32_t iEndDay);
    // Deletes the range's result file, so that the next visit computes it
    // again; the path (empty: none) for the caller's trace.
    std::string sDeleteRangeFile(int32_t iStartDay, int32_t iEndDay);

    int16_t m_nRecordSize;
    int16_t m_nKeepCount;

protected:
    // Checks a record read from a file and, when it is acceptable, copies it into element i.
    virtual bool bAcceptRecord(const void* pRecord, T_ResultArray& tArray, int i) = 0;
    // Fills a record buffer of m_nRecordSize bytes from element i.
    virtual void vGetRecord(void* pRecord, const T_ResultArray& tArray, int i) = 0;
    // The file name (no folder) of a day range; nothing is written for a
    // table kind without one. The buffer holds iSize (60) bytes.
    virtual void vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) = 0;
    virtual int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) = 0;
    virtual int iDeleteOldFiles() = 0;
    virtual std::string sFullPath(const std::string& sName) = 0;
    // The creation time pruning orders by (N_Platform::bGetFileCreationTime).
    virtual bool bCreationTime(const std::string& sPath, N_Platform::T_CreationTime& tOut);

    // The tables of stocks share their record handling: a record read from a
    // file is taken into element i when its stock (the kind, its code word)
    // is a known one; element i out to a file (zeros past the array).
    static bool bIsKnownStock(int iKind, uint16_t wCode);
    template <class R>
    static bool bAcceptKnownStock(int iKind, const void* pRecord, T_ResultArray& tArray, int i) {
        if (i < 0 || i >= tArray.iCapacity) return false;
        R r;
        std::memcpy(static_cast<void*>(&r), pRecord, sizeof r);
        if (!bIsKnownStock(iKind, r.wCode)) return false;
        std::memcpy(static_cast<void*>(tArray.pAs<R>() + i), &r, sizeof r);
        return true;
    }
    template <class R>
    static void vCopyRecordOut(void* pRecord, const T_ResultArray& tArray, int i) {
        std::memset(pRecord, 0, sizeof(R));
        if (i >= 0 && i < tArray.iCapacity) std::memcpy(pRecord, tArray.pAs<R>() + i, sizeof(R));
    }
    // The listed (".TBX") and OTC (".TBO") result names: the two days' low 16
    // bits in hexadecimal; nothing for another kind.
    static void vMakeMarketFileName(int iKind, int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize);

private:
    bool bDeleteResultFile(const std::string& sName);
};

struct T_StockNameRecord;
class C_StockNameTable;

// The stocks of one kind in the name table's order, as a computation walks
// them: the name table's row and its code as text.
class C_KindStockWalk {
public:
    C_KindStockWalk(const C_StockNameTable* pTable, int iKind) : m_pTable(pTable), m_iKind(iKind) {}
    // The next stock of the kind; false after the last.
    bool bNext();
    const T_StockNameRecord& rRow() const { return *m_pRow; }
    const std::string& sCode() const { return m_sCode; }
    // The stock in the status box.
    void vShowBox() const;

private:
    const C_StockNameTable* m_pTable;
    int m_iKind;
    int32_t m_iRow = 0;
    const T_StockNameRecord* m_pRow = nullptr;
    std::string m_sCode;
};

// A table's result file of one record R per stock of a kind: a record of a
// stock the name table does not know is passed over; the files lie in
// pszFolder under the market result names (".TBX" listed, ".TBO" OTC, no
// other kind) unless a table names its own.
template <class R>
class C_KindTableFile : public C_TABLE_FILE {
public:
    C_KindTableFile(int iKind, const char* pszFolder)
        : C_TABLE_FILE(sizeof(R), 6), m_iKind(iKind), m_pszFolder(pszFolder) {}

    int m_iKind;

protected:
    bool bAcceptRecord(const void* pRecord, T_ResultArray& tArray, int i) override {
        return bAcceptKnownStock<R>(m_iKind, pRecord, tArray, i);
    }
    void vGetRecord(void* pRecord, const T_ResultArray& tArray, int i) override {
        vCopyRecordOut<R>(pRecord, tArray, i);
    }
    void vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) override {
        vMakeMarketFileName(m_iKind, iStartDay, iEndDay, pBuffer, iSize);
    }
    // Only the result files: a table's folder also holds the stocks' own files.
    int iDeleteOldFiles() override {
        if (m_iKind != 0 && m_iKind != 1) return 0;
        return iPruneResultFiles(m_iKind == 0 ? "*.TBX" : "*.TBO");
    }
    std::string sFullPath(const std::string& sName) override { return std::string(m_pszFolder) + "\\" + sName; }

private:
    const char* m_pszFolder;
};

// The depository holdings table: one T_GhrTableRecord per stock of a kind,
// computed from the stocks' ring files "GHR\<code>.GHR", cached in "GHR\"
// under the week numbers of the two days.
class C_TABLE_FILE_GHR : public C_KindTableFile<T_GhrTableRecord> {
public:
    // iKind: the old kind word (0 listed, 1 OTC, 2 warrants; 5 and 6 too).
    explicit C_TABLE_FILE_GHR(int iKind);

    // The week of a day number: weeks run from Sunday to Saturday.
    static int32_t iWeekOf(int32_t iDay) { return (iDay + 4) / 7; }
    // ".TBX" for kind 0 and so on; null for a kind without result files.
    static const char* pszExtension(int iKind);

protected:
    void vMakeFileName(int32_t iStartDay, int32_t iEndDay, char* pBuffer, int iSize) override;
    int iCompute(int32_t iStartDay, int32_t iEndDay, T_ResultArray& tArray) override;
    int iDeleteOldFiles() override;
};
