/*
 * Reads a stock's dividend events from its file and lowers the prices of bars older than those
 * events. A caller loads the events, sets the base time from the newest bar and then passes bars
 * through the adjustment one at a time. Loading replaces the events but leaves the base time
 * alone, so it has to be set for each new series.
 */
#include "formula/data/ExRights.h"

#include "formula/data/SeriesFilePath.h"
#include "foundation/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace N_FormulaData {

void C_ExRights::vClear() {
    std::memset(m_szId, 0, sizeof(m_szId));
    m_vEvents.clear();
}

bool C_ExRights::bLoadExRights(const char* pszId) {
    vClear();
    if (pszId == nullptr) return false;
    // Seven characters at most, so the copy into the zeroed eight-byte m_szId always keeps a
    // terminator.
    const std::string sId(pszId, ::strnlen(pszId, 7));
    // Read-only: the file is never written here, and a read-only or shared
    // file must still adjust.
    FILE* pFile = pOpenSeriesFile("DIV\\", sId, "");
    if (pFile == nullptr) return false;
    unsigned char abyHeader[kHeaderSize];
    bool bOk = std::fread(abyHeader, 1, sizeof(abyHeader), pFile) == sizeof(abyHeader);
    int iCount = bOk ? N_LittleEndian::i16(abyHeader, 9) : 0;
    long lLength = 0;
    // The length stays 0 when the seek fails, and the check below then rejects the file. Two
    // events need 11 + 2 x 18 = 47 bytes.
    if (bOk && std::fseek(pFile, 0, SEEK_END) == 0) lLength = std::ftell(pFile);
    // A count above what the file holds is damage, never a longer read.
    if (iCount <= 0 || lLength < kHeaderSize + static_cast<long>(iCount) * kEventSize) bOk = false;
    std::string sEvents(bOk ? static_cast<size_t>(iCount) * kEventSize : 0, '\0');
    if (bOk)
        bOk = std::fseek(pFile, kHeaderSize, SEEK_SET) == 0 &&
              std::fread(sEvents.data(), 1, sEvents.size(), pFile) == sEvents.size();
    for (int i = 0; bOk && i < iCount; ++i) {
        const char* p = sEvents.data() + static_cast<size_t>(i) * kEventSize;
        T_ExRightsEvent e;
        e.lTime = N_LittleEndian::i32(p, 2);
        e.fStockDividend = std::bit_cast<float>(N_LittleEndian::u32(p, 6));
        e.fCashDividend = std::bit_cast<float>(N_LittleEndian::u32(p, 10));
        m_vEvents.push_back(e);
    }
    std::fclose(pFile);
    if (!bOk) {
        vClear();
        return false;
    }
    std::memcpy(m_szId, sId.data(), sId.size());
    std::stable_sort(m_vEvents.begin(), m_vEvents.end(),
                     [](const T_ExRightsEvent& a, const T_ExRightsEvent& b) { return a.lTime < b.lTime; });
    return true;
}

void C_ExRights::vAdjustBar(const T_AdjustBar& in, T_AdjustBar& out) const {
    out = in;
    // Moves a bar's 43200 second of the day to 18000, the scale of the base time. The newest bar
    // then equals the base and returns unchanged.
    const int32_t a = in.lTime - 25200;
    if (a >= m_lBaseTime) return;
    for (auto it = m_vEvents.rbegin(); it != m_vEvents.rend(); ++it) {
        const int32_t t = it->lTime;
        if (t <= a || t > m_lBaseTime) continue;
        const float fCash = it->fCashDividend, fStock = it->fStockDividend;
        // With cash 2 and stock 2.5, a price of 102 becomes (102 - 2) / 1.25 = 80.
        for (float& p : out.afPrice) p = (p - fCash) / (1.0f + fStock / 10.0f);
    }
}

}  // namespace N_FormulaData
