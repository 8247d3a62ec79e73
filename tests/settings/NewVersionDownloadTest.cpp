// The new-version download: the free-space limit, at most three sessions,
// ESC, the entries of a failed attempt dropped, and an install that counts
// only with a valid package signature; and one whole session through the
// transfer and the remote commands.
#include "settings/NewVersionDownload.h"
#include "settings/RemoteCommands.h"

#include "SettingsTestSupport.h"

#include "foundation/KeyCode.h"
#include "download/TeleTransfer.h"
#include "foundation/Channel.h"
#include "foundation/Packages.h"

#include <minizip/zip.h>
#include <sodium.h>

#include <deque>
#include <filesystem>
#include <functional>

namespace {

// Drives the new-version download with a scripted host and a scripted transfer, so that a case
// decides the free space, the keys pressed, what a session queues and whether it succeeds. The
// download object holds pointers to both: a test fills them, calls bDownloadNewVersion, then reads
// back the boxes, session codes, attempt count and files in the data root. The last test puts a
// C_TeleTransfer in place of the scripted one and feeds it through a broadcast channel. The
// package key, unpack queue and package lists belong to the process, so the fixture sets or clears
// them around a test.
class C_NewVersionHostRecorder : public I_NewVersionHost {
public:
    int64_t llFreeBytes() override { return llFree; }
    void vErrorBox(int iKind, const std::string& sText) override { vBoxes.emplace_back(iKind, sText); }
    // Hands out one scripted key per poll; 0 stands for no key, so an empty queue lets the
    // attempts go on.
    int iPollKey() override {
        if (qKeys.empty()) return 0;
        const int k = qKeys.front();
        qKeys.pop_front();
        return k;
    }
    void vSleep(uint32_t) override {}
    // 4 GiB, far above the limit of 258000, so tests that don't set it never meet the free-space
    // box.
    int64_t llFree = int64_t(1) << 32;
    std::deque<int> qKeys;
    std::vector<std::pair<int, std::string>> vBoxes;
};

// Each session runs its step (the commands the server would send) and
// answers from the list.
class C_ScriptedTransfer : public I_TeleTransfer {
public:
    bool bRunSession(int32_t lFirst, int32_t lLast, int iCode) override {
        vKinds.push_back(iCode);
        EXPECT_EQ(lFirst, 0);
        EXPECT_EQ(lLast, 0);
        // The code was pushed first, so size minus one is this session's index from zero. With
        // answers {false, true} the second call has u = 1 and returns true; past the end of the
        // list the answer is false.
        const size_t u = vKinds.size() - 1;
        if (u < vSteps.size() && vSteps[u]) vSteps[u]();
        return u < vAnswers.size() && vAnswers[u];
    }
    std::vector<std::function<void()>> vSteps;
    std::vector<bool> vAnswers;
    std::vector<int> vKinds;
};

class NewVersionDownload : public C_SettingsTest {
protected:
    void SetUp() override {
        C_SettingsTest::SetUp();
        // sodium_init gives 1 when the library is already initialised, as from the second test on,
        // and a negative value on failure.
        ASSERT_GE(sodium_init(), 0);
        crypto_sign_keypair(m_abyPublic, m_abySecret);
        // Two hex digits a byte plus the closing NUL that sodium_bin2hex writes.
        char szHex[2 * crypto_sign_PUBLICKEYBYTES + 1];
        sodium_bin2hex(szHex, sizeof szHex, m_abyPublic, sizeof m_abyPublic);
        vSetPackagePublicKey(szHex);
    }
    void TearDown() override {
        // The package lists are the process's: a session's arrivals that no
        // unpack took (the installed package was deleted) go with the test.
        vUnpackPkzList();
        vUnpackPlzList();
        vSetPackagePublicKey("");
        vFreeUnpackQueue();
        C_SettingsTest::TearDown();
    }
    // Builds a zip with one member, NEWFILE.TXT holding "new", and a detached signature in a file
    // of the same name plus ".SIG".
    void vPackage(const std::string& sName, bool bSigned) {
        zipFile z = zipOpen(sAt(sName).c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(z, nullptr);
        zip_fileinfo zi{};
        ASSERT_EQ(zipOpenNewFileInZip(z, "NEWFILE.TXT", &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6), ZIP_OK);
        zipWriteInFileInZip(z, "new", 3);
        zipCloseFileInZip(z);
        zipClose(z, nullptr);
        // Read back only after zipClose, which writes the archive's central directory; the
        // signature must cover the finished bytes.
        const std::string s = sRead(sName);
        unsigned char abySig[crypto_sign_BYTES];
        crypto_sign_detached(abySig, nullptr, reinterpret_cast<const unsigned char*>(s.data()), s.size(), m_abySecret);
        // One flipped bit spoils the signature but leaves its length right, so the case tests
        // verification and not a size check.
        if (!bSigned) abySig[0] ^= 1;
        vWrite(sName + ".SIG", std::string(reinterpret_cast<char*>(abySig), sizeof abySig));
    }
    // The lambda copies its letter and text, since it runs later, inside a session, when the
    // arguments are gone.
    static std::function<void()> fnQueue(char cLetter, const std::string& sText) {
        return [=] { bQueueUnpackCommand(cLetter, sText); };
    }

    C_NewVersionHostRecorder m_tHost;
    C_ScriptedTransfer m_tTransfer;
    // Declared after the host and transfer whose addresses it takes. Tests assign a fresh
    // C_ScriptedTransfer to m_tTransfer, which keeps that address valid.
    C_NewVersionDownload m_tDownload{&m_tHost, &m_tTransfer};
    unsigned char m_abyPublic[crypto_sign_PUBLICKEYBYTES];
    unsigned char m_abySecret[crypto_sign_SECRETKEYBYTES];
};

// The limit is inclusive: 257999 bytes give one box of kind 2 and no session, 258000 bytes start
// one session with code 8.
TEST_F(NewVersionDownload, TooLittleFreeSpaceStartsNothing) {
    m_tHost.llFree = 257999;
    EXPECT_FALSE(m_tDownload.bDownloadNewVersion());
    ASSERT_EQ(m_tHost.vBoxes.size(), 1u);
    EXPECT_EQ(m_tHost.vBoxes[0], std::make_pair(2, std::string()));
    EXPECT_TRUE(m_tTransfer.vKinds.empty());
    m_tHost.llFree = 258000;
    m_tTransfer.vAnswers = {true};
    EXPECT_TRUE(m_tDownload.bDownloadNewVersion());
    EXPECT_EQ(m_tTransfer.vKinds, std::vector<int>{8});
}

TEST_F(NewVersionDownload, AttemptsStopAtDoneAtEscOrAfterThree) {
    struct Case {
        const char* pszName;
        std::vector<bool> vAnswers;
        std::deque<int> qKeys;
        bool bResult;
        int iAttempts;
    };
    // The fourth answer of "three failures" is true on purpose: a loop that ran once too often
    // would succeed and fail the case.
    const Case cases[] = {
        {"done at once", {true}, {}, true, 1},
        {"done at the second", {false, true}, {}, true, 2},
        {"three failures", {false, false, false, true}, {}, false, 3},
        {"ESC after a failure", {false, true}, {KEY_ESC}, false, 1},
        {"the program closes", {false, true}, {KEY_CLOSING}, false, 1},
        {"other keys go on", {false, true}, {'x'}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_tTransfer = C_ScriptedTransfer();
        m_tTransfer.vAnswers = c.vAnswers;
        m_tHost.qKeys = c.qKeys;
        EXPECT_EQ(m_tDownload.bDownloadNewVersion(), c.bResult);
        EXPECT_EQ(m_tDownload.iAttempts(), c.iAttempts);
        EXPECT_EQ(static_cast<int>(m_tTransfer.vKinds.size()), c.iAttempts);
    }
}

// Both sessions queue a copy of A.DAT, to B.DAT in the failed one and to C.DAT in the good one.
// B.DAT would appear if the first entry were still queued when the second session's entries run.
TEST_F(NewVersionDownload, EntriesOfAFailedAttemptAreDropped) {
    vWrite("A.DAT", "a");
    m_tTransfer.vSteps = {fnQueue('C', "A.DAT B.DAT"), fnQueue('C', "A.DAT C.DAT")};
    m_tTransfer.vAnswers = {false, true};
    EXPECT_TRUE(m_tDownload.bDownloadNewVersion());
    EXPECT_FALSE(std::filesystem::exists(sAt("B.DAT")));
    EXPECT_EQ(sRead("C.DAT"), "a");
}

TEST_F(NewVersionDownload, TheResultIsTheInstallsResult) {
    struct Case {
        const char* pszName;
        bool bPackage;
        bool bSigned;
        bool bResult;
    };
    const Case cases[] = {
        {"a signed package", true, true, true},
        {"a bad signature", true, false, false},
        {"no package", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Removes what an earlier case installed, so that the file's presence afterwards speaks
        // for this case alone.
        std::filesystem::remove(sAt("NEWFILE.TXT"));
        if (c.bPackage) vPackage("NEWV.PKZ", c.bSigned);
        m_tTransfer = C_ScriptedTransfer();
        m_tTransfer.vSteps = {fnQueue('V', "NEWV twquote")};
        m_tTransfer.vAnswers = {true};
        EXPECT_EQ(m_tDownload.bDownloadNewVersion(), c.bResult);
        // Installed into the data root, or not at all; the package goes
        // either way.
        EXPECT_EQ(std::filesystem::exists(sAt("NEWFILE.TXT")), c.bResult);
        EXPECT_FALSE(std::filesystem::exists(sAt("NEWV.PKZ")));
        EXPECT_FALSE(std::filesystem::exists(sAt("NEWV.PKZ.SIG")));
    }
}

TEST_F(NewVersionDownload, AWholeSessionThroughTheTransferInstallsTheSignedPackage) {
    vPackage("TEST.PKZ", true);
    C_CommandHostRecorder tHost;
    C_RemoteCommands tCommands(&tHost);
    vSetTeleCommands(&tCommands);
    std::vector<std::string> vSent;
    C_TeleTransfer tTransfer([&](const uint8_t* p, int n) { vSent.emplace_back(reinterpret_cast<const char*>(p), n); });
    tTransfer.vBeginRun();
    N_System::N_Channel::C_Channel tServer;
    tServer.iOpenBroadcaster("Command to C_ExDB");
    // The whole script is sent before the download starts, so the session finds it waiting. The
    // byte 1 after a READ block is its status, the file having arrived; package and signature are
    // both announced before REVER asks for the install.
    for (const std::string& s : {sBlock(":MODE"), sBlock(":READ TEST.PKZ") + std::string(1, '\1'),
                                 sBlock(":READ TEST.PKZ.SIG") + std::string(1, '\1'), sBlock(":VER"),
                                 sBlock(":REVER TEST twquote"), sBlock(":DONE")})
        tServer.iSend(s.data(), static_cast<int>(s.size()));
    C_NewVersionDownload tDownload(&m_tHost, &tTransfer);
    EXPECT_TRUE(tDownload.bDownloadNewVersion());
    // Unregistered before tCommands, a local, is destroyed.
    vSetTeleCommands(nullptr);
    EXPECT_EQ(tDownload.iAttempts(), 1);
    ASSERT_EQ(vSent.size(), 1u);
    EXPECT_EQ(vSent[0], C_TeleTransfer::sModeAnswer(0, 0, 8));
    // The length 11 keeps the closing NUL, which is part of the answer.
    EXPECT_EQ(tHost.vSent, std::vector<std::string>{std::string("TARN V6.37\0", 11)});
    EXPECT_EQ(sRead("NEWFILE.TXT"), "new");
    EXPECT_FALSE(std::filesystem::exists(sAt("TEST.PKZ")));
}

}  // namespace
