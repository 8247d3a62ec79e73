#include "decode/FutOpenCloseTable.h"

#include "foundation/BugOut.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/LittleEndian.h"

#include <cstring>

bool L_FutOpenCloseTable::bPut(const uint8_t* r, int32_t iLength) {
    const int32_t n = r[4] & 7;
    if (iLength < n * 4 + 5) return false;
    const uint32_t dwKey = N_LittleEndian::u32(r);
    if (n == 0) {
        m_mRecords.erase(dwKey);
        return true;
    }
    std::vector<uint8_t>& v = m_mRecords[dwKey];
    v.assign(r, r + n * 4 + 5);
    v[4] &= 0x7F;
    return true;
}

bool L_FutOpenCloseTable::bApply(const uint8_t* p, int32_t iLength) {
    if (!p || iLength < 7) return false;
    if ((p[0] | p[1] << 8) != 323) return false;
    if (iLength != (p[6] & 7) * 4 + 7) return false;
    return bPut(p + 2, iLength - 2);
}

bool L_FutOpenCloseTable::bLoad(const std::string& sPath) {
    m_mRecords.clear();
    W_DataLink list;
    if (!W_DyTableDataFileIO::bRead(sPath, list, "Fut_OCT.dat")) return false;
    int32_t iBad = 0, iRead = 0;
    for (W_DataNode* n = list.pHead(); n; n = n->pNext)
        if (n->iLength < 5 || !bPut(n->pBlock, n->iLength)) ++iBad;
        else ++iRead;
    if (iBad) iBugOut(0, "[FutOpenCloseTable] %s: %d short records skipped", sPath.c_str(), iBad);
    // A file that gives no record is no table: the caller falls back to the older file.
    return iRead > 0;
}

int32_t L_FutOpenCloseTable::iFind(uint32_t dwKey, uint8_t* pOut) const {
    // Month, then code, then market; each step keeps the ones before.
    static constexpr uint32_t kWild[] = {0x000000FF, 0x00FFFF00, 0xFF000000};
    uint32_t k = dwKey;
    for (int i = 0;; ++i) {
        auto it = m_mRecords.find(k);
        if (it != m_mRecords.end()) {
            const int32_t n = static_cast<int32_t>(it->second.size());
            if (pOut) std::memcpy(pOut, it->second.data(), static_cast<size_t>(n));
            return n;
        }
        while (i < 3 && (k & kWild[i]) == kWild[i]) ++i;  // already wild: the next step
        if (i >= 3) return 0;
        k |= kWild[i];
    }
}
