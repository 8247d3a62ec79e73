#pragma once
// The read-write accessor of a record-array file (FileArrFormat.h): it adds
// or replaces one record by key at a time, keeping at most a capacity of
// records as a ring, newest last. An accessor lives for one update: open,
// one or more bWrite, vClose. The header is held in memory and reaches the
// disk with a write of the oldest record and at vClose, so a reader must not
// open the file before the accessor is closed.
#include "download/FileArrFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

template <class K>
class C_FileArrAccessorBase;

template <>
class C_FileArrAccessorBase<short> {
public:
    // Opens the file, created when missing; throws EXP_OpenFileArr when it
    // can be neither. A file whose size or start does not fit its header is
    // traced "轉檔失敗" and its writes are refused.
    C_FileArrAccessorBase(const std::string& sPath, int iRecordSize, uint16_t usCapacity);
    // Tries vClose and traces a failure; never throws.
    virtual ~C_FileArrAccessorBase();
    C_FileArrAccessorBase(const C_FileArrAccessorBase&) = delete;
    C_FileArrAccessorBase& operator=(const C_FileArrAccessorBase&) = delete;

    // Adds or replaces the record with its key. True when stored, or dropped
    // as older than a whole full ring; false for a refused file, a capacity
    // of 0 or a short disk (with the disk-space box "日分線轉檔"). Throws
    // EXP_WriteFileArr when a record cannot be read while placing an older day.
    bool bWrite(const void* pRecord);
    // Writes the header back when it changed and closes the file; throws
    // EXP_OpenFileArr when the header cannot be written. Further calls do nothing.
    void vClose();

    // The ring walk, oldest first, as the reader's.
    void vRewind();
    bool bReadNext(void* pRecord);
    bool bReadAt(int j, void* pRecord);
    // The record of the key, else the first with a greater key (false when
    // none); the walk is left after the record read.
    bool bSeekKey(int16_t sKey, void* pRecord);

    // Drops the records whose key is not negative and below sDay and keeps
    // the others in their order; the file is rewritten only when one was
    // dropped. The records dropped, -1 when the file does not read whole (it
    // is then left as it is). Throws EXP_OpenFileArr when the rewrite fails.
    int iDropBefore(int16_t sDay);

    virtual int16_t sGetKey(const void* pRecord) const;
    virtual void vSetLastKey(const void* pRecord);

    const T_FileArrHeader& tHeader() const { return m_tHeader; }
    // False when the file was found not to fit its header.
    bool bValid() const { return m_bValidFile; }

private:
    bool bFileFits();
    bool bReadSlot(int iSlot, void* pRecord);
    bool bWriteSlot(int iSlot, const void* pRecord);
    bool bWriteHeader();
    bool bWriteAt(int j, const void* pRecord);
    void vRepack();
    void vInsert(const void* pRecord, int j);
    void vRewrite(const std::vector<std::vector<uint8_t>>& vList);

    bool m_bExtraHeader = true;
    std::string m_sPath;
    std::FILE* m_pFile = nullptr;
    T_FileArrHeader m_tHeader;
    int m_iRecSize;
    uint16_t m_usCapacity;
    bool m_bDirty = false;
    bool m_bValidFile = true;
    uint16_t m_usPos = 0;
    bool m_bStarted = false;
};

// One accessor per record type.
template <class T, class K>
class C_FileArrAccessor : public C_FileArrAccessorBase<K> {
public:
    C_FileArrAccessor(const std::string& sPath, uint16_t usCapacity)
        : C_FileArrAccessorBase<K>(sPath, static_cast<int>(sizeof(T)), usCapacity) {}
    bool bWrite(const T& tRecord) { return C_FileArrAccessorBase<K>::bWrite(&tRecord); }
};

// The clean-up's cut of an institutional record file JP\<id>.JP at an
// effective day, through the accessor its download writes with: the
// records dropped, 0 when none was older, -1 when the file is missing or
// does not read whole (left as it is, traced).
int iTrimJpRecordFile(const std::string& sPath, int32_t lDay);
