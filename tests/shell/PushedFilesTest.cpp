/*
 * Checks what is done with a file pushed to the user's folder, first by its name and then by its
 * content. sAlteredNamePart answers with an empty string for a name that can be used as it stands,
 * or with a phrase saying what stands in the way. tMergePushedConfig takes the paths of the user's
 * CONFIG.DAT and of the pushed .part file and returns the merged text, the pushed keys it did not
 * take and, on refusal, the reason.
 */
#include "shell/PushedFiles.h"

#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

namespace {

TEST(PushedFiles, ANameThePathMappingWouldAlterIsNamed) {
    // Both slashes separate parts. The NUL case gives its length of 12, since a plain literal
    // would end at the NUL. "CON\x7F" is split from "FIG.DAT" because the F would otherwise be
    // read as part of the hex escape. A tab at the end counts as a blank, not as a control byte.
    const struct {
        std::string sName;
        const char* pszAltered;
    } aCases[] = {
        {"CONFIG.DAT", ""},
        {"SYSTEM\\01\\NQUOSCRN.SET", ""},
        {"a/b.dat", ""},
        {"CONFIG.DAT\\", "an empty part"},
        {"\\CONFIG.DAT", "an empty part"},
        {"A\\\\B", "an empty part"},
        {"A//B", "an empty part"},
        {"CONFIG.DAT\\.", "a \".\" part"},
        {".\\CONFIG.DAT", "a \".\" part"},
        {" CONFIG.DAT", "blanks at a part's end"},
        {"SYSTEM \\CONFIG.DAT", "blanks at a part's end"},
        {"CONFIG.DAT\t", "blanks at a part's end"},
        {std::string("CONFIG.DAT\0x", 12), "a NUL"},
        {"CONFIG.DAT\x7F", "a control byte"},
        {"CON\x7F" "FIG.DAT", "a control byte"},
        {"CONFIG.DAT\x1F", "a control byte"},
        // A Big5 character whose trail byte is '\' is no separator.
        {"\xA5\\\\A.DAT", ""},
    };
    for (const auto& c : aCases) EXPECT_EQ(sAlteredNamePart(c.sName), c.pszAltered) << c.sName;
}

using PushedConfig = C_TempDataRoot;

TEST_F(PushedConfig, PushedKeysAreLaidOverTheUsersFileExceptTheKeptOnes) {
    const struct {
        const char* pszWhat;
        std::string sUser, sPushed, sMerged;
        std::vector<std::string> vChanged;
    } aCases[] = {
        {"keys in another case and with blanks", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nremote_exec=N\r\nBLINK=Y\r\n",
         "[SYSTEM]\r\n Ip_Addr = 9.9.9.9\r\nREMOTE_EXEC=Y\r\nBLINK=N\r\n",
         "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nremote_exec=N\r\nBLINK=N\r\n", {"Ip_Addr", "REMOTE_EXEC"}},
        {"a kept key the user lacks is not taken", "[SYSTEM]\r\nBLINK=Y\r\n",
         "[SYSTEM]\r\nREMOTE_SHELL=Y\r\nBLINK=N\r\n", "[SYSTEM]\r\nBLINK=N\r\n", {"REMOTE_SHELL"}},
        {"the user's keys the push lacks stay", "[SYSTEM]\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nISOCKET=14442\r\n",
         "[SYSTEM]\r\nISOCKET=14442\r\nHIS_DAYMAX=500\r\n",
         "[SYSTEM]\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nISOCKET=14442\r\nHIS_DAYMAX=500\r\n", {}},
        {"a push without a section is the program's", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n",
         "IP_ADDR=9.9.9.9\r\nHIS_DAYMAX=5\r\n", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nHIS_DAYMAX=5\r\n", {"IP_ADDR"}},
        {"kept keys of another section are not taken either", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n",
         "[DISPLAY]\r\nFONT=16\r\nIP_ADDR=9.9.9.9\r\n", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n[DISPLAY]\r\nFONT=16\r\n",
         {"IP_ADDR"}},
        {"no user's file", "", "[SYSTEM]\r\nIP_ADDR=9.9.9.9\r\nBLINK=N\r\n", "[SYSTEM]\r\nBLINK=N\r\n", {"IP_ADDR"}},
        {"whom it serves stays the user's", "[SYSTEM]\r\nNETWARE(Y/N)=N\r\n",
         "[SYSTEM]\r\nDATASERVER(Y/N)=Y\r\nHAVEDOSCLIENT=Y\r\nNETWARE(Y/N)=Y\r\nClientRecordPacket=Y\r\nBLINK=N\r\n",
         "[SYSTEM]\r\nNETWARE(Y/N)=N\r\nBLINK=N\r\n",
         {"DATASERVER(Y/N)", "HAVEDOSCLIENT", "NETWARE(Y/N)", "ClientRecordPacket"}},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // The case without a user's file writes none, so the file of the case before must be gone.
        std::filesystem::remove(sAt("CONFIG.DAT"));
        if (!c.sUser.empty()) vWrite("CONFIG.DAT", c.sUser);
        vWrite("CONFIG.DAT.part", c.sPushed);
        const T_PushedConfig t = tMergePushedConfig(sAt("CONFIG.DAT"), sAt("CONFIG.DAT.part"));
        EXPECT_EQ(t.sWhyNot, "");
        EXPECT_EQ(t.sMerged, c.sMerged);
        EXPECT_EQ(t.vChanged, c.vChanged);
    }
}

TEST_F(PushedConfig, AUsersFileThatDoesNotReadWholeIsKeptAsideBeforeTheMerge) {
    // "=lost" has no key name. The merge goes on without that line, and the original bytes are
    // saved as CONFIG.DAT.bad so that nothing of the user's is lost.
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n=lost\r\n";
    vWrite("CONFIG.DAT", sUser);
    vWrite("CONFIG.DAT.part", "[SYSTEM]\r\nBLINK=N\r\n");
    const T_PushedConfig t = tMergePushedConfig(sAt("CONFIG.DAT"), sAt("CONFIG.DAT.part"));
    EXPECT_EQ(t.sWhyNot, "");
    EXPECT_EQ(t.sMerged, "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nBLINK=N\r\n");
    EXPECT_EQ(sRead("CONFIG.DAT.bad"), sUser);
}

TEST_F(PushedConfig, AUsersFileThereButUnreadableRefusesThePush) {
    // A folder of that name gives a path that exists but cannot be read as a file. Treating it
    // like a missing file would drop the user's settings, so the push is refused; bPushedDamaged
    // stays false because the pushed file is not to blame.
    std::filesystem::create_directories(sAt("CONFIG.DAT"));
    vWrite("CONFIG.DAT.part", "[SYSTEM]\r\nBLINK=N\r\n");
    const T_PushedConfig t = tMergePushedConfig(sAt("CONFIG.DAT"), sAt("CONFIG.DAT.part"));
    EXPECT_EQ(t.sWhyNot, "the user's file cannot be read");
    EXPECT_FALSE(t.bPushedDamaged);
}

}  // namespace
