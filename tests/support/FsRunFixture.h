#pragma once
// A data root of its own (one window: SYSTEM\) with FORMULA.TXT and
// CONDITIO.TXT written by the test, every first-generation message caught,
// and the registry, the REG tables and the caches emptied around each test.
#include "formula/firstgen/FsCompiler.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsStore.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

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

class C_FsRunFixture : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        m_pOldSink = pSetFsErrorSink(&m_tCaught);
        vResetAll();
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }
    void TearDown() override {
        vResetAll();
        vReleaseFormulaStore();
        pSetFsErrorSink(m_pOldSink);
        vRemoveRoot();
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
};

} // namespace N_FsRunTest
