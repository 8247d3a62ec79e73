#include "convert/DayCoreader.h"

#include "decode/KindPrefix.h"
#include "foundation/BugOut.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kIndexHeader = 24, kIndexRecord = 154;
constexpr int kPlainHeader = 6, kPlainRecord = 22;
constexpr int kMaxDayNumber = 24854;

// The number of decimal digits at the start of s (at most 9 read).
long lLeadingNumber(const std::string& s, size_t o) {
    long l = 0;
    for (size_t i = o; i < s.size() && i < o + 9 && s[i] >= '0' && s[i] <= '9'; ++i) l = l * 10 + (s[i] - '0');
    return l;
}

bool bIndexLayoutOf(const std::string& sPath) {
    int iScale = 0;
    return bIsIndexDayFile(sPath, iScale);
}

// The index header's tag and version; false when the file is shorter.
bool bIndexHeaderMatches(const std::string& sPath) {
    std::FILE* f = N_Platform::pOpenFile(sPath, "rb");
    if (!f) return false;
    uint8_t a[kIndexHeader] = {};
    const bool bRead = std::fread(a, 1, sizeof a, f) == sizeof a;
    std::fclose(f);
    return bRead && std::memcmp(a + 6, "DayData", 8) == 0 && N_LittleEndian::i16(a, 22) == 256;
}

}  // namespace

bool bIsIndexDayFile(const std::string& sPath, int& iScale) {
    const size_t uSlash = sPath.rfind('\\');
    const std::string sName = uSlash == std::string::npos ? sPath : sPath.substr(uSlash + 1);
    iScale = sName.rfind("7005", 0) == 0 || sName.rfind("7006", 0) == 0 ? 1000 : 100;
    int iKind = -1;
    const size_t u9000 = sPath.find("9000");
    if (u9000 != std::string::npos) {
        const long l = lLeadingNumber(sPath, u9000);
        if (l >= 9000 && l <= 9099 && iGetOldKindByCodePrefix(sPath.c_str() + u9000) == 3) return true;
    } else {
        const size_t u70 = sPath.find("70");
        if (u70 != std::string::npos) {
            const long l = lLeadingNumber(sPath, u70);
            if (l >= 7000 && l <= 7099) iKind = iGetOldKindByCodePrefix(sPath.c_str() + u70);
            if (iKind == 3) return true;
        }
    }
    return sPath.find("9001") != std::string::npos || iKind == 4;
}

C_FILE_DAY_COREADER::C_FILE_DAY_COREADER(const std::string& sPath, int)
    : C_FileArrReaderBase<short>(sPath, bIndexLayoutOf(sPath) ? kIndexRecord : kPlainRecord,
                                 bIndexLayoutOf(sPath) ? kIndexHeader : kPlainHeader),
      m_sPath(sPath) {
    m_bIndex = bIsIndexDayFile(sPath, m_iScale);
    if (!N_Platform::bPathExists(sPath)) return;
    // A damaged file (short header, count past its length, start past the
    // count) yields no day rather than records read from the wrong place.
    if (!bValid()) {
        iBugOut(0, "[日資料] %s 的表頭或長度不對，不讀", sPath.c_str());
        return;
    }
    if (m_bIndex && !bIndexHeaderMatches(sPath)) {
        iBugOut(0, "[日資料] %s 不是 DayData 256 版，不讀", sPath.c_str());
        return;
    }
    m_bOpen = true;
}

bool C_FILE_DAY_COREADER::bReadNextDay(T_CommonDayRecord& r) {
    if (!m_bOpen) return false;
    uint8_t a[kIndexRecord];
    for (;;) {
        if (!bReadNext(a)) return false;
        const int16_t sDay = N_LittleEndian::i16(a, 0);
        // Seconds since 1970 fit 32 bits for days up to 2038 and back to 1901.
        if (sDay > kMaxDayNumber || sDay < -kMaxDayNumber) {
            if (!m_bTracedOutOfRange)
                iBugOut(0, "[日資料] %s 有日期 %d 超出範圍的紀錄，略過", m_sPath.c_str(), static_cast<int>(sDay));
            m_bTracedOutOfRange = true;
            continue;
        }
        r.lTime = static_cast<int32_t>(sDay) * 86400 + 43200;
        if (m_bIndex) {
            for (int i = 0; i < 38; ++i) {
                const float f = static_cast<float>(N_LittleEndian::u32(a, 2 + 4 * i));
                r.afValue[i] = i == 4 || i == 6 ? f : f / static_cast<float>(m_iScale);
            }
        } else {
            for (int i = 0; i < 4; ++i) r.afValue[i] = static_cast<float>(N_LittleEndian::i32(a, 2 + 4 * i)) / 100.0f;
            r.afValue[4] = 0;
            r.afValue[5] = static_cast<float>(N_LittleEndian::i32(a, 18)) / 100.0f;
            r.afValue[6] = 0;
        }
        if (r.afValue[2] != 0) return true;
    }
}

bool bDayFileLastTwo(const std::string& sCode, double& dPrev, double& dLast) {
    C_FILE_DAY_COREADER f(".\\data\\" + sCode);
    T_CommonDayRecord r{};
    int n = 0;
    dPrev = dLast = 0;
    while (true) {
        std::memset(&r, 0, sizeof r);
        if (!f.bReadNextDay(r)) break;
        dPrev = dLast;
        dLast = r.afValue[0];
        ++n;
    }
    if (n == 1) dPrev = 0;
    return n > 0;
}
