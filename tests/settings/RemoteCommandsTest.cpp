// The server's maintenance commands in a transfer session: the recorded
// answers, the deferred entries, the names that must stay in the data root,
// REN's rules, PRINT's two forms and the session's 5,000 ms window.
#include "settings/RemoteCommands.h"

#include "SettingsTestSupport.h"

#include "download/DailyDownload.h"
#include "download/TeleTransfer.h"
#include "foundation/Channel.h"
#include "foundation/Packages.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

// Exercises the maintenance commands in two ways. Most tests hand a command's text straight to
// iRunCommand; the others send blocks over the command channel and let C_TeleTransfer run a
// session, which passes the commands to the registered C_RemoteCommands. Results show in the
// recording host, in the bytes the transfer sent, in the trace and in the files under the data
// root. Commands such as COPY and DEL only join the process-wide unpack queue, so a test must call
// bRunUnpackQueue before it looks for their effect.
class RemoteCommands : public C_SettingsTest {
protected:
    void SetUp() override {
        C_SettingsTest::SetUp();
        vSetTeleCommands(&m_tCommands);
        m_tServer.iOpenBroadcaster("Command to C_ExDB");
        m_tMessages.iOpenBroadcaster("連線的訊息顯示");
        vInitUnpackQueue();
        // The package lists are the process's; these tests read them from empty.
        vUnpackPkzList();
        vUnpackPlzList();
    }
    void TearDown() override {
        // Ends a run that a test left open, by design or through a failed ASSERT. The commands are
        // unregistered below, before the member they point to is destroyed.
        m_tTransfer.vEndRun();
        vFreeUnpackQueue();
        vSetTeleCommands(nullptr);
        C_SettingsTest::TearDown();
    }
    void vSend(const std::vector<std::string>& v) {
        // Sent with an explicit size, because a status byte of 0 or a NUL inside a block would cut
        // a C string short.
        for (const std::string& s : v) m_tServer.iSend(s.data(), static_cast<int>(s.size()));
    }
    // One command as the session hands it over (the text after ':').
    int iRun(const std::string& s) { return m_tCommands.iRunCommand(s.c_str(), 0, 0, 8); }

    C_CommandHostRecorder m_tHost;
    // Order matters among these members: the host comes before the commands that point to it, and
    // m_vSent before the transfer whose callback fills it.
    C_RemoteCommands m_tCommands{&m_tHost};
    std::vector<std::string> m_vSent;
    C_TeleTransfer m_tTransfer{[this](const uint8_t* p, int n) { m_vSent.emplace_back(reinterpret_cast<const char*>(p), n); }};
    N_System::N_Channel::C_Channel m_tServer;
    N_System::N_Channel::C_Channel m_tMessages;
};

TEST_F(RemoteCommands, AScriptedSessionGivesTheRecordedAnswersAndDefersItsFileCommands) {
    vWrite("A.DAT", "a");
    vWrite("C.DAT", "c");
    vWrite("D.DAT", "old d");
    m_tTransfer.vBeginRun();
    vSend({sBlock(":VER"), sBlock(":MODE"), sBlock(":COPY A.DAT B.DAT"), sBlock(":REN C.DAT D.DAT"),
           sBlock(":DEL A.DAT"), sBlock(":DONE")});
    EXPECT_TRUE(m_tTransfer.bRunSession(20455, 20456, 8));
    ASSERT_EQ(m_tHost.vSent.size(), 1u);
    EXPECT_EQ(m_tHost.vSent[0], std::string("TARN V6.37\0", 11));
    ASSERT_EQ(m_vSent.size(), 1u);
    // The numbers go out low byte first: code 8 as 08 00, 20455 = 0x4FE7 as E7 4F, 20456 = 0x4FE8
    // as E8 4F. With "MODE" and "VEXATIME", each closed by a NUL, that makes 5 + 6 + 9 = 20 bytes.
    EXPECT_EQ(m_vSent[0], std::string("MODE\0\x08\x00\xE7\x4F\xE8\x4F" "VEXATIME\0", 20));
    // REN at once, over its target; COPY and DEL wait for the caller.
    EXPECT_EQ(sRead("D.DAT"), "c");
    EXPECT_FALSE(std::filesystem::exists(sAt("C.DAT")));
    EXPECT_FALSE(std::filesystem::exists(sAt("B.DAT")));
    EXPECT_EQ(iUnpackQueueCount(), 2);
    // The entries run in the order they came: the copy reads A.DAT before the deletion takes it
    // away.
    EXPECT_TRUE(bRunUnpackQueue());
    EXPECT_EQ(sRead("B.DAT"), "a");
    EXPECT_FALSE(std::filesystem::exists(sAt("A.DAT")));
}

TEST_F(RemoteCommands, WordsMatchInTableOrderOverTheirOwnLength) {
    struct Case {
        const char* pszText;
        size_t uSent;
        size_t uBeeps;
        int iQueued;
    };
    // A word matches as a prefix, in either case, and the next character is dropped unseen.
    // "COPYA.DAT B" is thus COPY of ".DAT" to "B", and "REVERTPKG TWQ" is REVER with "PKG TWQ". An
    // unknown word costs one beep of 30, but the session goes on.
    const Case cases[] = {
        {"VER", 1, 0, 0},       {"version", 1, 0, 0}, {"SEND", 0, 0, 0},        {"HELLO", 0, 1, 0},
        {"COPYA.DAT B", 0, 0, 1}, {"DELETE", 0, 0, 1}, {"REVERTPKG TWQ", 0, 0, 1}, {"", 0, 1, 0},
        {"DONE", 0, 1, 0},  // the transfer's own word never reaches here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszText);
        m_tHost.vSent.clear();
        m_tHost.vBeeps.clear();
        vInitUnpackQueue();
        EXPECT_EQ(iRun(c.pszText), C_RemoteCommands::GO_ON);
        EXPECT_EQ(m_tHost.vSent.size(), c.uSent);
        EXPECT_EQ(m_tHost.vBeeps.size(), c.uBeeps);
        if (c.uBeeps) EXPECT_EQ(m_tHost.vBeeps[0], 30u);
        EXPECT_EQ(iUnpackQueueCount(), c.iQueued);
    }
    // The argument starts one character after the word, whatever it is:
    // RENAME is REN of "ME" to "A".
    vWrite("ME", "m");
    EXPECT_EQ(iRun("RENAME A"), C_RemoteCommands::GO_ON);
    EXPECT_EQ(sRead("A"), "m");
}

TEST_F(RemoteCommands, ReadNoticesMarkTheArrivalsAndFailOnADamagedFile) {
    struct Case {
        const char* pszName;
        std::string sBlock;
        bool bDone;
        bool bDocMark;
        const char* pszPackage;  // the first of the PKZ list afterwards
        bool bFileStays;
    };
    // Built by count, since a literal "\0" would give an empty string and so no status byte at
    // all.
    const std::string s1(1, '\1'), s0(1, '\0');
    // The byte after a READ block is the status. Without one the session fails and the file stays;
    // with 0 it fails and the file is deleted; 1 and 2 both count as arrived. The name comparison
    // for the emergency document stops before the last letter of "EMERGY.DOCX", and a package
    // needs a name in front of ".PKZ" to enter the list.
    const Case cases[] = {
        {"no status byte: nothing deleted", sBlock(":READ A.DAT"), false, false, "", true},
        {"status 0 deletes the file", sBlock(":READ A.DAT") + s0, false, false, "", false},
        {"EMERGY.DOCX marks EMERGY.DOC", sBlock(":READ EMERGY.DOCX") + s1, true, true, "", true},
        {"a package", sBlock(":READ A.PKZ") + s1, true, false, "A.PKZ", true},
        {"an extension alone is no package", sBlock(":READ .PKZ") + s1, true, false, "", true},
        {"another status", sBlock(":READ A.DAT") + std::string(1, '\2'), true, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // Written anew for each case, because the status 0 case deletes A.DAT.
        vWrite("A.DAT", "a");
        vWrite("A.PKZ", "z");
        vWrite(".PKZ", "z");
        g_bEmergencyDocArrived = false;
        m_tTransfer.vBeginRun();
        vSend({c.sBlock, sBlock(":DONE")});
        EXPECT_EQ(m_tTransfer.bRunSession(0, 0, 8), c.bDone);
        m_tTransfer.vEndRun();
        EXPECT_EQ(g_bEmergencyDocArrived.load(), c.bDocMark);
        EXPECT_EQ(sPackageAt(PACKAGE_PKZ, 0), c.pszPackage);
        EXPECT_EQ(std::filesystem::exists(sAt("A.DAT")), c.bFileStays);
        // Empties the package list, so that position 0 in the next case can't show this one's
        // arrival.
        vUnpackPkzList();
    }
}

TEST_F(RemoteCommands, ATextWithoutColonIsTracedAndIgnored) {
    m_tTransfer.vBeginRun();
    vSend({sBlock("HELLO"), sBlock(":DONE")});
    EXPECT_TRUE(m_tTransfer.bRunSession(0, 0, 8));
    EXPECT_TRUE(m_tTrace.bHasLineStarting("iProcessCommand[HELLO] OK"));
    // No beep: the text never reached the command table, where an unknown word would have caused
    // one.
    EXPECT_TRUE(m_tHost.vBeeps.empty());
}

TEST_F(RemoteCommands, DeferredEntriesStopAtFortyAndKeepThirtyEightCharacters) {
    vWrite("A.DAT", "a");
    for (int i = 0; i < 40; ++i) ASSERT_EQ(iRun("DEL NONE" + std::to_string(i)), C_RemoteCommands::GO_ON);
    // The queue is full with 40 entries. One more is dropped without an error: the command still
    // answers GO_ON and the count stays.
    EXPECT_EQ(iRun("COPY A.DAT B.DAT"), C_RemoteCommands::GO_ON);
    EXPECT_EQ(iUnpackQueueCount(), 40);
    vInitUnpackQueue();
    // 46 characters: the target keeps 32 of its 40.
    EXPECT_EQ(iRun("COPY A.DAT " + std::string(40, 'B')), C_RemoteCommands::GO_ON);
    EXPECT_TRUE(bRunUnpackQueue());
    EXPECT_EQ(sRead(std::string(32, 'B')), "a");
}

TEST_F(RemoteCommands, NamesThatLeaveTheDataRootAreRefused) {
    const std::string sOutside = m_sRoot + "-outside";
    std::filesystem::create_directories(sOutside);
    std::ofstream(sOutside + "/x") << "keep";
    // LINK lies inside the data root but leads out of it, so a check of the name's text alone
    // would let LINK\x through.
    std::filesystem::create_directory_symlink(sOutside, sAt("LINK"));
    vWrite("A.DAT", "a");
    char szCwd[4096];
    ASSERT_NE(::getcwd(szCwd, sizeof szCwd), nullptr);
    // Covers a parent step, an absolute path, a drive letter and the link, in source and target
    // places alike. A refusal must give FAILED, queue nothing and leave the session folder as it
    // was.
    const char* const texts[] = {"DEL ..\\x", "DEL /etc/passwd", "COPY C:\\x A.DAT", "COPY A.DAT LINK\\x",
                                 "DEL LINK\\x", "REN A.DAT ..\\x", "REN A.DAT LINK\\x", "CHDIR ..", "CHDIR /tmp",
                                 "CHDIR LINK", "REVER ..\\PKG twquote", "REVER PKG ..\\twquote"};
    for (const char* psz : texts) {
        SCOPED_TRACE(psz);
        vInitUnpackQueue();
        EXPECT_EQ(iRun(psz), C_RemoteCommands::FAILED);
        EXPECT_EQ(iUnpackQueueCount(), 0);
        EXPECT_EQ(m_tCommands.sSessionFolder(), "");
    }
    const std::string sLong = "DEL " + std::string(300, 'N');
    EXPECT_EQ(iRun(sLong), C_RemoteCommands::FAILED);
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[EXDB] refused name [..\\x]"));
    // The server's command line runs nowhere.
    EXPECT_EQ(iRun("DOS rm -rf ."), C_RemoteCommands::GO_ON);
    EXPECT_TRUE(m_tTrace.bHasLineStarting("[EXDB] DOS refused [rm -rf .]"));
    EXPECT_EQ(sRead("A.DAT"), "a");
    // The working directory belongs to the whole process, so CHDIR may not move it, whether
    // refused or not.
    char szAfter[4096];
    ASSERT_NE(::getcwd(szAfter, sizeof szAfter), nullptr);
    EXPECT_STREQ(szAfter, szCwd);
    std::ifstream in(sOutside + "/x");
    std::string s;
    in >> s;
    EXPECT_EQ(s, "keep");
    // The folder stands beside the data root, not in it, so the test removes it itself.
    std::filesystem::remove_all(sOutside);
}

TEST_F(RemoteCommands, RenameReplacesItsTargetInOneStep) {
    struct Case {
        const char* pszName;
        std::string sText;
        int iResult;
        const char* pszTarget;  // what the target holds afterwards
    };
    // The literal with 0xA4 is split because "B" is a hex digit and would otherwise join the
    // escape. The third text is 3 + 78 = 81 characters long and is refused whole, even though the
    // excess is only blanks. Failed renames must leave the target holding "b".
    const Case cases[] = {
        {"two names", "A B", 1, "a"},
        {"a name ends at a byte of 0x80 or more", "A\xA4" "B", 1, "a"},
        {"81 characters", "A B" + std::string(78, ' '), 0, "b"},
        {"a folder onto a file fails", "DIR B", 0, "b"},
        {"a missing first name", "NONE B", 0, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // A may be gone or still there after the case before; both files are written again so that
        // each case starts from the same state.
        std::filesystem::remove_all(sAt("A"));
        vWrite("A", "a");
        vWrite("B", "b");
        std::filesystem::create_directories(sAt("DIR"));
        EXPECT_EQ(m_tCommands.iRenameFilePair(c.sText), c.iResult);
        EXPECT_EQ(sRead("B"), c.pszTarget);
    }
}

TEST_F(RemoteCommands, ChdirSetsASessionFolderUntilTheNextSession) {
    vWrite("SUB/X.DAT", "x");
    vWrite("SUB/A.DAT", "a");
    char szCwd[4096];
    ASSERT_NE(::getcwd(szCwd, sizeof szCwd), nullptr);
    EXPECT_EQ(iRun("CHDIR SUB"), C_RemoteCommands::GO_ON);
    EXPECT_EQ(m_tCommands.sSessionFolder(), "SUB");
    // Both names are taken relative to the session folder. The deferred COPY below lands there
    // too, though it runs later from the queue.
    EXPECT_EQ(iRun("REN X.DAT Y.DAT"), C_RemoteCommands::GO_ON);
    EXPECT_EQ(sRead("SUB/Y.DAT"), "x");
    EXPECT_EQ(iRun("COPY A.DAT B.DAT"), C_RemoteCommands::GO_ON);
    EXPECT_TRUE(bRunUnpackQueue());
    EXPECT_EQ(sRead("SUB/B.DAT"), "a");
    // No such folder: the session stays where it was.
    EXPECT_EQ(iRun("CHDIR NONE"), C_RemoteCommands::GO_ON);
    EXPECT_EQ(m_tCommands.sSessionFolder(), "SUB");
    char szAfter[4096];
    ASSERT_NE(::getcwd(szAfter, sizeof szAfter), nullptr);
    EXPECT_STREQ(szAfter, szCwd);
    m_tCommands.vSessionStarts();
    EXPECT_EQ(m_tCommands.sSessionFolder(), "");
}

TEST_F(RemoteCommands, PrintMovesTheMessageAreasForTheCallAndSendsOtherTexts) {
    struct Case {
        int iFont;
        std::vector<std::vector<int>> vAreas;
    };
    // The second area is the first moved on by the font size in its second and fourth numbers: 264
    // + 16 = 280 and 280 + 16 = 296, or 230 + 15 = 245 and 245 + 15 = 260.
    const Case cases[] = {
        {16, {{16, 264, 16, 280}, {16, 280, 16, 296}}},
        {15, {{14, 230, 14, 245}, {14, 245, 14, 260}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iFont);
        m_tHost = C_CommandHostRecorder();
        m_tHost.iFont = c.iFont;
        EXPECT_EQ(iRun("PRINT 請電傳下載新版"), C_RemoteCommands::GO_ON);
        EXPECT_EQ(m_tHost.vAreas, c.vAreas);
        EXPECT_EQ(m_tHost.vStatus, std::vector<std::string>{"請電傳下載新版"});
        EXPECT_TRUE(m_tHost.vBroadcasts.empty());
    }
    m_tHost = C_CommandHostRecorder();
    EXPECT_EQ(iRun("PRINT 系統維護中"), C_RemoteCommands::GO_ON);
    EXPECT_TRUE(m_tHost.vAreas.empty());
    // The broadcast keeps the blank that follows PRINT, unlike the status text above.
    EXPECT_EQ(m_tHost.vBroadcasts, std::vector<std::string>{" 系統維護中"});
}

TEST_F(RemoteCommands, TheWindowEndsASilentSessionAndEveryMessageRestartsIt) {
    struct Case {
        const char* pszName;
        uint32_t dwStart;
        int iMessages;  // connection messages, one every 4,000 ms
    };
    // The start 0xFFFFFFF0 lies 16 ms before the 32-bit count wraps, so the wrap falls inside the
    // first window.
    const Case cases[] = {{"silence", 1000, 0},
                          {"messages keep it open", 1000, 3},
                          {"across the wrap of the tick count", 0xFFFFFFF0u, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_tClock.m_dwTick = c.dwStart;
        int iSent = 0;
        uint32_t dwLast = c.dwStart;
        m_fnEachSleep = [&] {
            // Unsigned subtraction gives the right distance across the wrap. At 4,000 ms the
            // message comes before the window of 5,000 ms closes, so the window has to start over.
            if (iSent < c.iMessages && m_tClock.m_dwTick - dwLast >= 4000) {
                m_tMessages.iSend("連線中", 7);
                dwLast = m_tClock.m_dwTick;
                ++iSent;
            }
        };
        m_tTransfer.vBeginRun();
        EXPECT_FALSE(m_tTransfer.bRunSession(0, 0, 8));
        // The callback refers to locals of this loop pass and must not outlive them.
        m_fnEachSleep = nullptr;
        m_tTransfer.vEndRun();
        EXPECT_TRUE(m_tTrace.bHasLineStarting("C_ExDB TimeOut"));
        // The session ends just past 5,000 ms after the last message.
        const uint32_t dwElapsed = m_tClock.m_dwTick - c.dwStart;
        // Silence ends at 5001 ms; three messages give 3 * 4000 + 5001 = 17001. A window that ran
        // from the session's start would end at 5001 in all three cases.
        EXPECT_EQ(dwElapsed, 4000u * c.iMessages + 5001u);
    }
}

}  // namespace
