#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The conversion-date file of a kind (such as "His\DM.log"): one signed
// 32-bit day number, the last day the kind converted.
class C_ConvertDateLog {
public:
    C_ConvertDateLog() = default;
    ~C_ConvertDateLog();
    C_ConvertDateLog(const C_ConvertDateLog&) = delete;
    C_ConvertDateLog& operator=(const C_ConvertDateLog&) = delete;

    // Reads the day (0, or lInitialDay, when the file is empty; a short file
    // gives its bytes with the rest 0); a missing file is created empty.
    void Open(const std::string& sPath);
    void Open(const std::string& sPath, int32_t lInitialDay);
    // Writes the 4 bytes when the day was changed, then closes; false when
    // the write failed.
    bool Close();

    int32_t lDay() const { return m_lDay; }
    void vSetDay(int32_t lDay) {
        m_lDay = lDay;
        m_bDirty = true;
    }
    bool bOpen() const { return m_pFile != nullptr; }

private:
    int32_t m_lDay = 0;
    std::FILE* m_pFile = nullptr;
    bool m_bDirty = false;
};
