#pragma once
// The record operations of the minute chart: one n-minute bar started from
// and merged with tick records (two tie rules for the close), and a K
// record filled from a minute history record, integer or float form.
#include "kernel/KRecord.h"

#include <cstdint>
#include <cstring>

struct T_MinuteBar {
    T_KRecord tBar;          // its time field holds the first order key
    int32_t iLastKey = 0;    // the largest order key merged so far

    T_MinuteBar() { vClear(); }
    ~T_MinuteBar() { vClear(); }
    void vClear();
    void vStart(int32_t iKey, const T_KRecord& tSource);
    // An order key equal to the last one keeps the close.
    void vMergeStrict(int32_t iKey, const T_KRecord& tSource);
    // An order key equal to the last one takes the source's close.
    void vMergeInclusive(int32_t iKey, const T_KRecord& tSource);
    int32_t iFirstKey() const { return tBar.iTime; }

private:
    void vMerge(int32_t iKey, const T_KRecord& tSource, bool bInclusive);
};

// The 32 bytes of a minute history record (key, seven values) into r:
// time = key x 60, close..volume from values 0-4 (signed integers rounded
// to the nearest float, or floats as they are), the second quantity the
// volume / 100. Nothing else of r changes.
void vFillFromMinuteRecord(const uint8_t* pbyRecord, bool bFloat, T_KRecord& r);

// The next record of a minute history file (integer form, or float form)
// into r; false, and r unchanged, unless exactly one record was read.
template <class File>
bool bReadMinHisRecord(File& f, T_KRecord& r) {
    typename File::RecordType tRecord{};
    static_assert(sizeof tRecord == 32);
    if (f.iReadRecords(&tRecord, 1) != 1) return false;
    vFillFromMinuteRecord(reinterpret_cast<const uint8_t*>(&tRecord), false, r);
    return true;
}
template <class File>
bool bReadMinFloatHisRecord(File& f, T_KRecord& r) {
    typename File::RecordType tRecord{};
    static_assert(sizeof tRecord == 32);
    if (f.iReadRecords(&tRecord, 1) != 1) return false;
    vFillFromMinuteRecord(reinterpret_cast<const uint8_t*>(&tRecord), true, r);
    return true;
}

// 43-byte tick keys ordered by their first 9 bytes (the commodity), as
// unsigned bytes; name, month and day are not compared.
bool bTickKeyIdentityLess(const uint8_t* pbyA, const uint8_t* pbyB);

// The sector-kind kernel's status save, run when its save timer runs out:
// in current-status mode 1 with a current-status table, the table writes
// itself to the kernel's status file (the answer is not used); nothing in
// any other case. Over the kernel's data: its m_iCurStatusMode, its table
// m_opCurStatus (a pointer, null before the kernel started) and the path
// m_sCurStatusFile; a template because the table type lives with the
// packet decoders.
template <class KernelData>
void vSaveCurStatusFile(KernelData& d) {
    if (d.m_iCurStatusMode == 1 && d.m_opCurStatus) (void)d.m_opCurStatus->bSaveFile(d.m_sCurStatusFile);
}

// The label column the chart view sizes from a chart document's answer
// (C_TEK_DOC::iLabelChars): characters, times the character width, halved.
// The minute document answers 10, the day document 8.
constexpr int32_t kMinuteDocLabelChars = 10;
constexpr int32_t kDayDocLabelChars = 8;
