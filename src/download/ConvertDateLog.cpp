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
        uint8_t a[4] = {0, 0, 0, 0};
        const size_t n = std::fread(a, 1, 4, m_pFile);
        if (n > 0) {
            int32_t l = 0;
            std::memcpy(&l, a, 4);
            m_lDay = l;
        }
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
