#include "feed/RelayRecorder.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <vector>

std::string sRecordDate() {
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", t.iYear, t.iMonth, t.iDay);
    return sz;
}

bool C_RelayRecorder::bOpen(const std::string& sWinPath, const T_RecorderTexts& tTexts) {
    vClose();
    std::lock_guard<std::mutex> hold(m_lock);
    m_tTexts = tTexts;
    std::string sFolder, sName;
    N_Platform::vSplitWinPath(sWinPath, sFolder, sName);
    std::error_code ec;
    if (!sFolder.empty()) std::filesystem::create_directories(N_Platform::sNativePath(sFolder), ec);
    // Binary, created when missing, written at its end.
    m_pFile = N_Platform::pOpenFile(sWinPath, "a+b");
    if (!m_pFile) {
        iBugOut(0, m_tTexts.pszOpenFail, sWinPath.c_str());
        return false;
    }
    m_dwStart = N_Platform::dwGetTickCount();
    m_bDue = false;
    return true;
}

void C_RelayRecorder::vClose() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pFile) return;
    vWriteAll();
    std::fclose(m_pFile);
    m_pFile = nullptr;
}

bool C_RelayRecorder::bOn() {
    std::lock_guard<std::mutex> hold(m_lock);
    return m_pFile != nullptr;
}

void C_RelayRecorder::vQueue(const uint8_t* p, int n) {
    if (n < 0 || n > 0xFFFF || (n > 0 && !p)) return;
    std::vector<uint8_t> v(size_t(n) + 2);
    v[0] = static_cast<uint8_t>(n);
    v[1] = static_cast<uint8_t>(n >> 8);
    if (n > 0) std::copy(p, p + n, v.begin() + 2);
    std::lock_guard<std::mutex> hold(m_lock);
    if (m_pFile) m_fifo.bPush(v.data(), int(v.size()));
}

void C_RelayRecorder::vWriteIfDue() {
    std::lock_guard<std::mutex> hold(m_lock);
    if (!m_pFile) return;
    if (!m_bDue && !N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), m_dwStart, kFirstWriteMs)) return;
    m_bDue = true;
    vWriteAll();
}

void C_RelayRecorder::vWriteAll() {
    std::vector<uint8_t> v(2 + 0xFFFF);
    while (!m_fifo.bEmpty()) {
        const int n = m_fifo.iPop(int(v.size()), v.data());
        if (n <= 0) continue;
        if (std::fwrite(v.data(), 1, size_t(n), m_pFile) != size_t(n) || std::fflush(m_pFile) != 0) {
            std::clearerr(m_pFile);
            std::fseek(m_pFile, 0, SEEK_END);
            iBugOut(0, "%s", m_tTexts.pszWriteFail);
        }
    }
}
