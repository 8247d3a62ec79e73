/*
 * Gives each test a fresh temporary folder as data root, a sink that collects the messages, and
 * the formula store of window 0 opened on that folder. SetUp remembers the root and the sink it
 * replaces and TearDown puts both back. Expressions, result caches and REG tables live outside the
 * fixture, so vResetAll clears them on both sides of a test.
 */
#pragma once
// A data root of its own (one window: SYSTEM\) with FORMULA.TXT and
// CONDITIO.TXT written by the test, every first-generation message caught,
// and the registry, the REG tables and the caches emptied around each test.
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace N_FsRunTest {

class C_FsCaught : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override { m_vTexts.push_back(sText); }
    std::vector<std::string> m_vTexts;
};

class C_FsRunFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_sOldRoot = N_Platform::sDataRoot();
        char tmpl[] = "/tmp/tq_fsrun_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_sRoot = tmpl;
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        N_Platform::vSetDataRoot(m_sRoot);
        // The call returns the sink it replaces; m_tCaught dies with the fixture, so TearDown has
        // to hand the old one back.
        m_pOldSink = pSetFsErrorSink(&m_tCaught);
        vResetAll();
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }
    void TearDown() override {
        vResetAll();
        // The release rewrites the name files, so it comes before the old root returns and the
        // folder goes.
        vReleaseFormulaStore();
        pSetFsErrorSink(m_pOldSink);
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    static void vResetAll() {
        vFSClearExprs();
        vCloseResultCaches();
        rFSRegTable(0) = T_FSRegFile{};
        rFSRegTable(1) = T_FSRegFile{};
    }
    std::string sNative(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    void vPut(const std::string& sRel, const std::string& sBytes) const {
        std::filesystem::create_directories(std::filesystem::path(sNative(sRel)).parent_path());
        std::ofstream(sNative(sRel), std::ios::binary) << sBytes;
    }
    std::string sGet(const std::string& sRel) const {
        std::ifstream f(sNative(sRel), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool bExists(const std::string& sRel) const { return std::filesystem::exists(sNative(sRel)); }
    // Lines 1, 2, ... of FORMULA.TXT (bFormula) or CONDITIO.TXT.
    void vItems(bool bFormula, const std::vector<std::string>& vLines) const {
        std::string s;
        for (const std::string& l : vLines) s += l + "\r\n";
        vPut(bFormula ? "SYSTEM/FORMULA.TXT" : "SYSTEM/CONDITIO.TXT", s);
    }

    C_FsCaught m_tCaught;
    I_FsErrorSink* m_pOldSink = nullptr;
    std::string m_sOldRoot, m_sRoot;
};

} // namespace N_FsRunTest
