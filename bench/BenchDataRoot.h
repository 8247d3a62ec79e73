#pragma once
// A benchmark's data root of its own: a fresh temporary folder while the
// object lives, removed afterwards (the data root goes back to ".").
#include "platform/WinPath.h"

#include <unistd.h>

#include <filesystem>
#include <string>

class C_BenchDataRoot {
public:
    // sTemplate ends in "XXXXXX".
    explicit C_BenchDataRoot(std::string sTemplate) : m_sRoot(std::move(sTemplate)) {
        if (::mkdtemp(m_sRoot.data())) N_Platform::vSetDataRoot(m_sRoot);
        else m_sRoot.clear();
    }
    ~C_BenchDataRoot() {
        if (m_sRoot.empty()) return;
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    C_BenchDataRoot(const C_BenchDataRoot&) = delete;
    C_BenchDataRoot& operator=(const C_BenchDataRoot&) = delete;
    bool bOk() const { return !m_sRoot.empty(); }
    // Makes this root the data root again (after another benchmark's).
    void vUse() const {
        if (!m_sRoot.empty()) N_Platform::vSetDataRoot(m_sRoot);
    }

private:
    std::string m_sRoot;
};
