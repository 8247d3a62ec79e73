#pragma once
// The back-office program's side of the request exchange for the tests: a
// scripted input host whose sleeps move the clock and, once the request
// file holds a record and the answer's time has come, write the answer file
// <node>\<code>.RST of the working folder with the bytes chosen (none:
// silence), where the back office answers.
#include "support/GuiTestScreen.h"

#include "platform/WinPath.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace N_TdTest {

class C_TdResponderHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        guitest::C_ScriptedHost::vSleep(ms);
        if (!m_osAnswer || m_clock.m_dwTick < m_dwAnswerAt) return;
        const std::filesystem::path q = N_Platform::sNativePath("DEALQRY\\" + m_sNode + ".QRY");
        std::error_code ec;
        if (std::filesystem::file_size(q, ec) < 29 || ec) return;
        const std::filesystem::path a = std::filesystem::path(N_Platform::sNativePath(m_sNode)) /
                                        (std::to_string(m_iCode) + ".RST");
        std::ofstream(a, std::ios::binary).write(m_osAnswer->data(), std::streamsize(m_osAnswer->size()));
        m_osAnswer.reset();
        ++m_iAnswers;
    }
    std::string m_sNode = "0A1B2C3D";
    int m_iCode = 0;
    std::optional<std::string> m_osAnswer;
    uint32_t m_dwAnswerAt = 0;
    int m_iAnswers = 0;
};

}  // namespace N_TdTest
