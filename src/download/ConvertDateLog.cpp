#include "download/ConvertDateLog.h"

#include "platform/WinPath.h"

#include <cstring>

C_ConvertDateLog::~C_ConvertDateLog() { Close(); }

void C_ConvertDateLog::Open(const std::string& sPath) { Open(sPath, 0); }

void C_ConvertDateLog::Open(const std::string& sPath, int32_t lInitialDay) {
    Close();
    m_lDay = lInitialDay;
    m_bDirty = false;
    m_pFile = N_Platform::pOpenFile(sPath, "r+b");
    if (m_pFile) {
        // The bytes the file has go over the day in place: a file shorter
        // than 4 bytes leaves the initial day's upper bytes.
        uint8_t a[4];
        std::memcpy(a, &m_lDay, 4);
        if (std::fread(a, 1, 4, m_pFile) > 0) std::memcpy(&m_lDay, a, 4);
        return;
    }
    m_pFile = N_Platform::pOpenFile(sPath, "a+b");
}

bool C_ConvertDateLog::Close() {
    if (!m_pFile) return true;
    bool bOk = true;
    if (m_bDirty) {
        std::rewind(m_pFile);
        bOk = std::fwrite(&m_lDay, 1, 4, m_pFile) == 4;
        m_bDirty = false;
    }
    bOk = std::fclose(m_pFile) == 0 && bOk;
    m_pFile = nullptr;
    return bOk;
}
