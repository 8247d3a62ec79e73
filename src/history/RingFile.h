#pragma once
// Ring files of the daily statistics series (margin, foreign-investor and
// depository holdings): one file per stock and kind, a header and a ring of
// at most a configured capacity of day records (layout: RingFileFormat.h).
// Every operation that takes an id names the file from it, opens the file,
// and closes it before it returns (iCount keeps it open until the next open).
#include "history/RingFileFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The share-capital table of the fundamentals data: the foreign-investor
// ring hands it each stock's capital after a write.
class I_StockCapitalTable {
public:
    virtual ~I_StockCapitalTable() = default;
    virtual void vSetStockCapital(const std::string& sId, int32_t lCapital) = 0;
    virtual void vSetReady() = 0;
};
// The table in use; null until one is installed (a capital is then dropped
// and traced once).
void vSetStockCapitalTable(I_StockCapitalTable* pTable);
void vSetStockCapital(const std::string& sId, int32_t lCapital);
// At start: one trace line when no table is installed.
void vTraceStockCapitalTable();

class C_FILE_WITH_HEADER {
public:
    C_FILE_WITH_HEADER() = default;
    C_FILE_WITH_HEADER(const C_FILE_WITH_HEADER&) = delete;
    C_FILE_WITH_HEADER& operator=(const C_FILE_WITH_HEADER&) = delete;
    virtual ~C_FILE_WITH_HEADER();

    bool bSetHeaderLayout(int iHeaderSize, int iHeadPos, int iLastKeyPos);
    bool bOpen(const char* pszMode);
    void vClose();
    bool bReadHeader();
    bool bWriteHeader();
    // 0 unusable, -1 not full and not in time order, 2 longer than the
    // capacity, 1 good.
    int iCheckFile();
    // n records in time order, ending iStart records before the newest, put
    // at the end of the buffer; the records read, 0 on failure.
    int iReadRing(int iStart, int n, void* pBuffer, int iBufferSize);
    int iWriteRecordsAt(int iFirstSlot, int n, const void* pRecords);
    bool bReadLastKeys(int& iFirstKey, int& iLastKey);
    int iRead(int iStart, int n, void* pBuffer, int iBufferSize);

    int iReadFile(const char* pszId, int n, void* pBuffer, int iBufferSize);
    int iWriteFile(const char* pszId, int n, const void* pRecords);
    bool bGetLastKeys(const char* pszId, int& iFirstKey, int& iLastKey);
    int iCount(const char* pszId);
    int iReadNewest(const char* pszId, int n, void* pBuffer, int iBufferSize);
    bool bReorder(const char* pszId);
    bool bKeepNewest(const char* pszId);
    bool bTrimFrom(const char* pszId, int iPosition);

    // Each kind's day operations. bWriteRecord writes one day's record into
    // the ring, bNewFile a new file holding only it; iFindFrom gives the
    // time-order position of the first day not older than iDay, -2 when every
    // day is older, -1 when there is none or the file cannot be used.
    bool bWriteRecord(const char* pszId, const void* pRecord, int iDay);
    bool bNewFile(const char* pszId, const void* pRecord, int iDay);
    int iFindFrom(const char* pszId, int iDay);

    const std::string& sName() const { return m_sName; }
    int iRecordSize() const { return m_iRecordSize; }
    int iCapacity() const { return m_iCapacity; }
    int iHead() const;
    int iLastKey() const;
    int m_iN = 0;  // records found by the last check

protected:
    virtual void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) = 0;
    // Names the file from the id (empty when the id is refused) and sets the
    // record layout and the capacity.
    virtual void vSetName(const char* pszId) = 0;
    virtual void vPrepare(void* /*pRecords*/, int /*n*/) {}
    virtual void vAfterRead(void* /*pBuffer*/, int /*nRead*/, int /*nAsked*/) {}

    // The stored form of a record handed in, with its day set.
    virtual std::vector<uint8_t> vStored(const void* pRecord, int iDay) = 0;
    struct T_DayWrite {
        const uint8_t* pRecord;  // stored form, day set
        int iDay;
    };
    bool bNewFileWith(const char* pszId, const T_DayWrite& w);

    // Kind hooks of the one-day write: the record is about to be stored with
    // its day newer than (iCmp > 0), equal to (0) or older than (< 0) the
    // last key; the file held no record yet when bEmpty.
    virtual void vOnStore(const uint8_t* /*pRecord*/, int /*iCmp*/, bool /*bEmpty*/) {}
    virtual void vSetCount(int /*iCount*/) {}
    // OI: a find needs a positive header count.
    virtual bool bHeaderUsable() const { return true; }
    // TWF and GHR: the newest record's day must equal the header's last key.
    virtual bool bNewestMustMatch() const { return false; }
    // A record replacing one of the same day takes over what the kind keeps
    // of the replaced one (pOld); bKeepsFromReplaced says whether it keeps any.
    virtual bool bKeepsFromReplaced() const { return false; }
    virtual void vMergeReplaced(uint8_t* /*pNew*/, const uint8_t* /*pOld*/) const {}
    // A file that fails the check: true salvages its whole records, false
    // sets it aside (".BAD") for a new file holding only the day written.
    virtual bool bSalvagesDamaged() const { return true; }
    virtual void vAfterWrite(const char* /*pszId*/) {}

    void vSetFileName(const std::string& sFolderAndId, const char* pszExt);
    void vSetRecord(int iRecordSize, const char* pszCapacityKey);
    int16_t sHeaderField(int iPos) const;
    void vSetHeaderField(int iPos, int16_t s);
    void vSetHead(int iHead) { vSetHeaderField(m_iHeadPos, static_cast<int16_t>(iHead)); }
    void vSetLastKey(int iKey) { vSetHeaderField(m_iLastKeyPos, static_cast<int16_t>(iKey)); }
    int iDayOf(const uint8_t* pRecord) const;

    std::string m_sName;
    int m_iHeaderSize = 0;
    int m_iHeadPos = 0;
    int m_iLastKeyPos = 0;
    int m_iKeyPos = 0;
    int m_iRecordSize = 0;
    int m_iCapacity = 0;
    int m_iWorkSize = 0;
    FILE* m_pFile = nullptr;
    std::vector<uint8_t> m_vHeader;

private:
    // Opens for the one-day write and brings the file to a ring it can
    // write into: a not-full ring out of order is reordered, an overlong one
    // cut, a damaged one salvaged or kept aside. 1 ready, 0 no usable file
    // (write a new one), -1 failure (write nothing).
    int iOpenForWrite(const char* pszId, bool bSalvageDamaged, bool bWriting);
    bool bSalvage();
    bool bKeepAside();
    bool bWriteDay(const char* pszId, const T_DayWrite& w);
    bool bWriteOlder(const T_DayWrite& w);
    bool bReadAllInOrder(std::vector<uint8_t>& v);

protected:
    // Writes the header buffer and n records as the whole file, through a
    // side file renamed over it, so a failed write leaves the old file.
    bool bRewrite(const uint8_t* pRecords, int n);
};

class C_FILE_OI : public C_FILE_WITH_HEADER {
public:
    // The record is 62 bytes, 124 for the ids "1000" and "4000".
    C_FILE_OI();
    // Converts the old margin files (XLOAN, else LOAN) of "1000" and of every
    // listed stock of the name table once, while YLOAN\ holds no ".TOI" file
    // yet; nothing before a name table is loaded.
    bool bConvertOldFormat();
    bool m_bBigRecord = false;

protected:
    void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) override;
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
    void vOnStore(const uint8_t* pRecord, int iCmp, bool bEmpty) override;
    void vSetCount(int iCount) override;
    bool bHeaderUsable() const override;

private:
    T_OIHeader tHeader() const;
    bool bConvertOne(const std::string& sId);
};

class C_FILE_TWF : public C_FILE_WITH_HEADER {
public:
    // Records are handed in as the 20-byte converter record (T_TWFInput).
    C_FILE_TWF();
    int32_t lCapital() const;

protected:
    void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) override;
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
    void vOnStore(const uint8_t* pRecord, int iCmp, bool bEmpty) override;
    bool bNewestMustMatch() const override { return true; }
    void vAfterWrite(const char* pszId) override;

private:
    int32_t m_lPendingCapital = 0;
};

class C_FILE_GHR : public C_FILE_WITH_HEADER {
public:
    C_FILE_GHR();

protected:
    void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) override;
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
    bool bNewestMustMatch() const override { return true; }
};

// The other-data ring file of a stock, "OTHER\<code>.OTH": a 6-byte header
// {record count, ring index of the oldest record, day of the newest} and
// 42-byte records keyed by their day (PE x 100 at 2, the dividend yield x
// 100 at 10 with -1 for none, PB x 100 at 14).
class C_FILE_OTHER : public C_FILE_WITH_HEADER {
public:
    static constexpr int kRecordSize = 42;
    C_FILE_OTHER();
    // The day's record (its first two bytes become the day): a newer day is
    // appended, the ring's oldest going when it is full; a day held already
    // is replaced but keeps the old record's bytes 38-41; an older day is
    // put in its place. A file that fails the check is set aside, traced,
    // and a new one holds only this record. A day older than every record
    // of a full ring is refused, the ring unchanged.
    bool bAppend(const char* pszId, const void* pRecord, int iDay) { return bWriteRecord(pszId, pRecord, iDay); }
    // A new file (replacing any) holding only the record.
    bool bCreate(const char* pszId, const void* pRecord, int iDay) { return bNewFile(pszId, pRecord, iDay); }
    // -1 missing, unusable or empty file, or a negative day; -2 when the
    // newest day is older than iDay; else the time-order position of the
    // first record not older than iDay (count - 1 for the newest day).
    int iFindDay(const char* pszId, int iDay) { return iFindFrom(pszId, iDay); }
    // The newest n records (fewer when the ring holds fewer), oldest first,
    // into the buffer of n records; the number read, 0 when the file is
    // missing or invalid or n is not positive.
    int iReadLast(const char* pszId, void* pBuffer, int n);
    // The header's record count; -1 when the file is missing or invalid.
    int iHeaderCount(const char* pszId);

protected:
    void vSetHeader(int iHead, int iLastKey, int iCount, const void* pLast, bool bTakeValue) override;
    void vSetName(const char* pszId) override;
    std::vector<uint8_t> vStored(const void* pRecord, int iDay) override;
    void vSetCount(int iCount) override;
    bool bKeepsFromReplaced() const override { return true; }
    void vMergeReplaced(uint8_t* pNew, const uint8_t* pOld) const override;
    bool bSalvagesDamaged() const override { return false; }
};

// Read-only streams for the charts.
class C_ISTREAM_OI : public C_FILE_OI {
public:
    explicit C_ISTREAM_OI(const char* pszId);
    // The next day, oldest first; false after the newest.
    bool bNext(T_OIChartRecord& out);
    // The header's 32-bit value at offset 6 (0 without a usable file).
    int32_t lHeaderValue() const;
    int m_iPosition = 0;

private:
    bool m_bFirst = true;
    float m_fPrevF5 = 0, m_fPrevF10 = 0;
};

class C_ISTREAM_TWF : public C_FILE_TWF {
public:
    explicit C_ISTREAM_TWF(const char* pszId);
    int m_iCount = 0;
    int32_t m_lCapital = 0;
};

class C_ISTREAM_GHR : public C_FILE_GHR {
public:
    explicit C_ISTREAM_GHR(const char* pszId);
    int m_iCount = 0;
};
