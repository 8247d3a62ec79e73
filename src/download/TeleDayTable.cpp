#include "download/TeleDayTable.h"

#include "download/TeleFileFormat.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

std::string sTeleDayIdKey(const uint8_t* pRow) {
    return std::string(reinterpret_cast<const char*>(pRow), ::strnlen(reinterpret_cast<const char*>(pRow), N_TeleFormat::kRowIdLookup));
}

uint32_t uTeleDayLe32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool C_TeleDayTable::bLoadFile(const std::string& sPath) {
    m_vRows.clear();
    m_vOrder.clear();
    std::string s;
    if (eReadWholeFile(sPath, s) != E_FileRead::kRead) {
        iBugOut(0, "[日線中間檔] %s 無法開啟", sPath.c_str());
        return false;
    }
    return bLoadBytes(reinterpret_cast<const uint8_t*>(s.data()), s.size(), sPath);
}

bool C_TeleDayTable::bLoadBytes(const uint8_t* p, size_t n, const std::string& sName) {
    using namespace N_TeleFormat;
    m_vRows.clear();
    m_vOrder.clear();
    if (n < static_cast<size_t>(kDayHeadBytes)) {
        iBugOut(0, "[日線中間檔] %s 檔頭不足 (%zu bytes)", sName.c_str(), n);
        return false;
    }
    const uint64_t uK = uTeleDayLe32(p + kDayHeadKeyLength);
    const int64_t lR = static_cast<int32_t>(uTeleDayLe32(p + kDayHeadRecordLength));
    const uint64_t uN = uTeleDayLe32(p + kDayHeadRowCount);
    if (lR <= 0 || static_cast<uint64_t>(lR) < uK || n % static_cast<uint64_t>(lR) != 0 ||
        n / static_cast<uint64_t>(lR) != uN + 1) {
        iBugOut(0, "[日線中間檔] %s 檔頭有誤 K[%llu] R[%lld] N[%llu] 長度[%zu]", sName.c_str(),
                static_cast<unsigned long long>(uK), static_cast<long long>(lR), static_cast<unsigned long long>(uN), n);
        return false;
    }
    // The header record alone must hold the 14 header bytes.
    if (lR < kDayHeadBytes) {
        iBugOut(0, "[日線中間檔] %s 紀錄長度[%lld]太短", sName.c_str(), static_cast<long long>(lR));
        return false;
    }
    const size_t uR = static_cast<size_t>(lR);
    const size_t uKey = std::min<size_t>(uK, kRowKeyPart);
    const size_t uValue = std::min<size_t>(uR - uK, kRowValuePart);
    m_vRows.assign(static_cast<size_t>(uN) * kRowBytes, 0);
    for (size_t i = 0; i < uN; ++i) {
        const uint8_t* pRec = p + (i + 1) * uR;
        uint8_t* pRow = m_vRows.data() + i * kRowBytes;
        std::memcpy(pRow, pRec, uKey);
        std::memcpy(pRow + kRowKeyPart, pRec + uK, uValue);
    }
    // Id order; a later row of the same id stands behind the first.
    m_vOrder.resize(static_cast<size_t>(uN));
    for (size_t i = 0; i < uN; ++i) m_vOrder[i] = static_cast<int>(i);
    std::stable_sort(m_vOrder.begin(), m_vOrder.end(), [this](int a, int b) {
        return sTeleDayIdKey(m_vRows.data() + size_t(a) * kRowBytes) < sTeleDayIdKey(m_vRows.data() + size_t(b) * kRowBytes);
    });
    return true;
}

const uint8_t* C_TeleDayTable::pFindRow(const char* pszId) const {
    if (!pszId) return nullptr;
    const std::string sKey(pszId, ::strnlen(pszId, N_TeleFormat::kRowIdLookup));
    auto it = std::lower_bound(m_vOrder.begin(), m_vOrder.end(), sKey, [this](int a, const std::string& s) {
        return sTeleDayIdKey(m_vRows.data() + size_t(a) * N_TeleFormat::kRowBytes) < s;
    });
    if (it == m_vOrder.end()) return nullptr;
    const uint8_t* pRow = m_vRows.data() + size_t(*it) * N_TeleFormat::kRowBytes;
    return sTeleDayIdKey(pRow) == sKey ? pRow : nullptr;
}

std::string C_TeleDayTable::sRowId(const uint8_t* pRow) { return sRowText(pRow, N_TeleFormat::kRowId, 10); }

std::string C_TeleDayTable::sRowText(const uint8_t* pRow, int iOffset, int iMax) {
    const char* psz = reinterpret_cast<const char*>(pRow + iOffset);
    return std::string(psz, ::strnlen(psz, static_cast<size_t>(iMax)));
}

uint16_t C_TeleDayTable::wRow16(const uint8_t* pRow, int iOffset) {
    return static_cast<uint16_t>(pRow[iOffset] | pRow[iOffset + 1] << 8);
}

int16_t C_TeleDayTable::sRow16(const uint8_t* pRow, int iOffset) { return static_cast<int16_t>(wRow16(pRow, iOffset)); }

int32_t C_TeleDayTable::lRow32(const uint8_t* pRow, int iOffset) {
    return static_cast<int32_t>(uTeleDayLe32(pRow + iOffset));
}
