/*
 * Keeps one process-wide table of cumulative volume per slot, taken from a binary file or, failing
 * that, computed from stored 5-minute records. bLoadGuessTable fills a private object first and
 * only then publishes it through g_pTable and g_bTable. Lookups go through pGetGuessTable, whose
 * returned copy keeps a table alive even if vFreeGuessTable runs meanwhile.
 */
#include "history/GuessTable.h"

#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstring>

namespace {

std::shared_ptr<const T_GuessTable> g_pTable;  // through the atomic free functions only
// Whether g_pTable holds a table, for the look without its lock.
std::atomic<bool> g_bTable{false};

}  // namespace

std::shared_ptr<const T_GuessTable> pGetGuessTable() { return std::atomic_load(&g_pTable); }

bool bHasGuessTable() { return g_bTable.load(std::memory_order_acquire); }

void vFreeGuessTable() {
    g_bTable.store(false, std::memory_order_release);
    std::atomic_store(&g_pTable, std::shared_ptr<const T_GuessTable>());
}

// The layout is a 16-bit slot count, a 32-bit day volume and then one 32-bit value per slot, in
// host byte order. A failed header leaves t unchanged.
bool bReadGuessFile(FILE* pFile, T_GuessTable& t) {
    if (!pFile) return false;
    int16_t n = 0;
    int32_t s = 0;
    const bool bHead = std::fread(&n, 2, 1, pFile) == 1 && std::fread(&s, 4, 1, pFile) == 1;
    if (!bHead || n <= 0) {
        std::fclose(pFile);
        return false;
    }
    t.iDayVolume = s;
    t.aiSlots.assign(static_cast<size_t>(n), 0);
    // A short file leaves the missing slots 0.
    const size_t uRead = std::fread(t.aiSlots.data(), 4, t.aiSlots.size(), pFile);
    (void)uRead;
    std::fclose(pFile);
    return true;
}

bool bBuildGuessTable(int iTradingMinutes, T_GuessTable& t) {
    KIV::MinHisFile oFile(true);
    if (!oFile.bOpen("1000", true)) return false;
    const uint32_t uRecords = oFile.m_iRecordCount;
    if (uRecords == 0) return false;
    const int L = iTradingMinutes > 0 ? iTradingMinutes : 270;
    const uint32_t c = static_cast<uint32_t>(L / 5);
    if (c == 0) return false;
    // Only whole days are asked for once the file is short. 270 minutes give c = 54 and d = 270;
    // with 130 records d drops to 54 * 2 = 108, and with fewer than 54 it becomes 0.
    uint32_t d = 5 * c;
    if (uRecords < d) d = c * (uRecords / c);
    if (d == 0) return false;
    using T_Record = KIV::MinHisFile::RecordType;
    std::vector<T_Record> v(d);
    const int iGot = oFile.iReadLast(v.data(), d);
    if (iGot <= 0) return false;
    v.resize(static_cast<size_t>(iGot));

    std::vector<float> afSlots;
    float fDaySum = 0.0f;
    int iDays = 0;
    size_t i = 0;
    while (i < v.size() && iDays < 5) {
        const int32_t iDay = v[i].m_Key / 1440;
        float fCumulative = 0.0f;
        size_t k = 0;
        for (; i < v.size() && v[i].m_Key / 1440 == iDay; ++i, ++k) {
            // The running total is added, not the single volume: 10, 20 and 5 in one day add 10,
            // 30 and 35 to slots 0 to 2.
            fCumulative += static_cast<float>(v[i].m_aValue[4]);
            if (k >= afSlots.size()) afSlots.push_back(0.0f);
            afSlots[k] += fCumulative;
        }
        fDaySum += fCumulative;
        ++iDays;
    }
    if (iDays == 0) return false;
    t.aiSlots.resize(afSlots.size());
    for (size_t k = 0; k < afSlots.size(); ++k)
        t.aiSlots[k] = static_cast<int32_t>(static_cast<double>(afSlots[k] / static_cast<float>(iDays)) + 0.5);
    t.iDayVolume = static_cast<int32_t>(static_cast<double>(fDaySum / static_cast<float>(iDays)) + 0.5);
    return true;
}

bool bLoadGuessTable(int iTradingMinutes, const char* pszFile) {
    if (pGetGuessTable()) return true;
    auto p = std::make_shared<T_GuessTable>();
    bool bOk = false;
    if (FILE* f = pszFile ? N_Platform::pOpenFile(pszFile, "rb") : nullptr) bOk = bReadGuessFile(f, *p);
    if (!bOk) bOk = bBuildGuessTable(iTradingMinutes, *p);
    if (!bOk) return false;
    // The pointer goes in before the flag is raised; the other way round a reader could see true
    // and still find no table.
    std::atomic_store(&g_pTable, std::shared_ptr<const T_GuessTable>(std::move(p)));
    g_bTable.store(true, std::memory_order_release);
    return true;
}

int32_t fGetEstVolumeFactor(int iSlot) {
    std::shared_ptr<const T_GuessTable> p = pGetGuessTable();
    if (!p || iSlot < 0 || iSlot >= static_cast<int>(p->aiSlots.size())) return 0;
    return p->aiSlots[static_cast<size_t>(iSlot)];
}
