#include "shell/PushedFiles.h"

#include <gtest/gtest.h>

namespace {

TEST(PushedFiles, TheManifestIsRefusedInAnyFolderAndCaseAndCONFIGDATIsFiltered) {
    const struct {
        const char* pszName;
        E_PushedFile e;
    } aCases[] = {
        {"PROGRAMS.SHA256", E_PushedFile::kRefuse},   {"SYSTEM\\programs.sha256", E_PushedFile::kRefuse},
        {"a/b/Programs.Sha256", E_PushedFile::kRefuse}, {"CONFIG.DAT", E_PushedFile::kMergeConfig},
        {"N01\\config.dat", E_PushedFile::kMergeConfig}, {"PROGRAMS.SHA256.TXT", E_PushedFile::kTake},
        {"KIVPRNT.EXE", E_PushedFile::kTake},          {"SYSTEM\\CONFIG.DAT.OLD", E_PushedFile::kTake},
    };
    for (const auto& c : aCases) EXPECT_EQ(ePushedFileKind(c.pszName), c.e) << c.pszName;
}

TEST(PushedFiles, TheKeptKeysAreTheUsersWhateverThePushSays) {
    const struct {
        const char* pszWhat;
        std::string sUser, sPushed, sMerged;
        std::vector<std::string> vChanged;
    } aCases[] = {
        {"keys in another case and with blanks", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nremote_exec=N\r\nBLINK=Y\r\n",
         "[SYSTEM]\r\n Ip_Addr = 9.9.9.9\r\nREMOTE_EXEC=Y\r\nBLINK=N\r\n",
         "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nremote_exec=N\r\nBLINK=N\r\n", {"Ip_Addr", "REMOTE_EXEC"}},
        {"a key the user lacks is not taken", "[SYSTEM]\r\nBLINK=Y\r\n", "[SYSTEM]\r\nREMOTE_SHELL=Y\r\nBLINK=N\r\n",
         "[SYSTEM]\r\nBLINK=N\r\n", {"REMOTE_SHELL"}},
        {"the same value changes nothing", "[SYSTEM]\r\nISOCKET=14442\r\n", "[SYSTEM]\r\nISOCKET=14442\r\nAUTO=Y\r\n",
         "[SYSTEM]\r\nISOCKET=14442\r\nAUTO=Y\r\n", {}},
        {"a push without a section", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n", "IP_ADDR=9.9.9.9\r\nHIS_DAYMAX=5\r\n",
         "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nHIS_DAYMAX=5\r\n", {"IP_ADDR"}},
        {"the push's first section is another: the user's keys go under the program's",
         "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\n",
         "[DISPLAY]\r\nFONT=16\r\nIP_ADDR=9.9.9.9\r\n[system]\r\nREMOTE_EXEC=Y\r\nBLINK=N\r\n",
         "[DISPLAY]\r\nFONT=16\r\n[system]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\nBLINK=N\r\n",
         {"IP_ADDR", "REMOTE_EXEC"}},
        {"a push of other sections only", "[SYSTEM]\r\nISOCKET=14442\r\n", "[DISPLAY]\r\nFONT=16\r\n",
         "[DISPLAY]\r\nFONT=16\r\n[SYSTEM]\r\nISOCKET=14442\r\n", {}},
        {"a user's key outside the program's section is not made one of it",
         "[OLD]\r\nREMOTE_EXEC=Y\r\n[SYSTEM]\r\nBLINK=Y\r\n", "[SYSTEM]\r\nBLINK=N\r\n", "[SYSTEM]\r\nBLINK=N\r\n", {}},
    };
    for (const auto& c : aCases) {
        std::vector<std::string> vChanged;
        EXPECT_EQ(sMergePushedConfig(c.sUser, c.sPushed, vChanged), c.sMerged) << c.pszWhat;
        EXPECT_EQ(vChanged, c.vChanged) << c.pszWhat;
    }
}

}  // namespace
