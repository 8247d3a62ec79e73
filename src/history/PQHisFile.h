#pragma once
// One commodity's price-volume history: the (price, volume) pairs of each of
// its last 180 trading days. An object lives for one operation: it reads the
// file whole and closes it at once; a writer's object rewrites the file at
// destruction when a day was put or deleted. Readers open the file read-only
// and never create or write it.
#include "history/PQHisFileFormat.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One day in memory; sCount always equals vItems.size().
struct T_PQ_DAY {
    int16_t sCount = 0;
    std::vector<T_PQ_ITEM> vItems;
};

class PQHisFile {
public:
    enum E_Mode { WRITER, READER };
    // The code names the file; a code that is not a safe file name of at
    // least two characters names none (the object is invalid).
    explicit PQHisFile(const std::string& sCode, E_Mode eMode = WRITER);
    ~PQHisFile();
    PQHisFile(const PQHisFile&) = delete;
    PQHisFile& operator=(const PQHisFile&) = delete;

    // "HIS\PQL\2\3\2330" for 2330; empty for a code that names no file.
    static std::string sPathOf(const std::string& sCode);

    // Index of the first day not below iDay (the count when all are older).
    int iFindDay(int iDay) const;
    // The day's pairs into v (cleared first); their number, 0 when absent.
    int iGetDayPQ(int iDay, std::vector<T_PQ_ITEM>& v) const;
    // Adds the day's pairs, weighted, into an accumulation list; false when absent.
    bool bAddDayPQ(int iDay, T_PQ_ITEM* pList, int& iCount, float fWeight) const;
    void putDayPQ(int iDay, const std::vector<T_PQ_ITEM>& v);
    void putDayPQ(int iDay, const T_PQ_ITEM* p, int n);
    // Keeps the days from iDay on; false when the file was new.
    bool bDeleteBefore(int iDay);

    int iGetDayCount() const { return m_tHeader.sCount; }
    int iGetDay(int i) const { return i >= 0 && i < m_tHeader.sCount ? m_tHeader.atEntry[i].sDay : 0; }
    bool bIsValid() const { return m_bValid; }
    bool bIsNew() const { return m_bNew; }
    bool bIsModified() const { return m_bModified; }
    // The file held more than was read: a header shorter than its size, an
    // index count beyond the index, or days whose blocks did not read.
    bool bIsDamaged() const { return m_bDamaged; }
    const std::string& sGetPath() const { return mp_filename; }

private:
    void vLoad();
    void vLoadDays(std::FILE* pFile, int64_t llLength, int iCount);
    void vPut(int iDay, std::vector<T_PQ_ITEM>&& v, int& iStep);
    void vWrite();

    std::string mp_filename;
    T_PQ_HEADER m_tHeader{};
    std::vector<T_PQ_DAY> m_vDays;
    E_Mode m_eMode;
    bool m_bModified = false;
    bool m_bNew = false;
    bool m_bValid = false;
    bool m_bDamaged = false;
};

// Adds (P, V) into an accumulation list of at most MAX_ACCU_ITEM pairs in
// descending price, each price once: a known price sums the volume; a new
// price goes in its place (a full list drops its lowest first) or, below all,
// at the end while there is room.
void vAccumulateItem(const T_PQ_ITEM& t, T_PQ_ITEM* pList, int& iCount);
// The same with the volume, as an unsigned number, times the weight, rounded.
void vAccumulateWeighted(const T_PQ_ITEM& t, T_PQ_ITEM* pList, int& iCount, float fWeight);
