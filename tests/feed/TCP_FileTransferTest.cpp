// Files both ways, the remote-command fence and packet replay.
#include "FeedPeer.h"
#include "feed/TcpLink.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include "foundation/FileTime.h"
#include "feed/PushRefusals.h"
#include "foundation/IniFile.h"
#include "platform/DiskWrite.h"
#include "shell/InstanceLock.h"
#include "shell/PushedFiles.h"
#include "shell/SystemConfig.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

constexpr uint64_t kWrite = 133000000000000000ULL;  // a fixed FILETIME

V vBlock(int32_t iOffset, int32_t iLength, int32_t iSize, uint64_t ullWrite = kWrite) {
    T_TransBlock t;
    t.iOffset = iOffset;
    t.iLength = iLength;
    t.iSize = iSize;
    t.ullCreation = t.ullAccess = t.ullWrite = ullWrite;
    t.dwAttributes = 1;  // read-only, cleared by the client
    V v(sizeof t);
    std::memcpy(v.data(), &t, sizeof t);
    return v;
}

V vRequest(int32_t iOffset, int32_t iLength, int32_t iSize, const std::string& sName, uint64_t ullWrite = kWrite) {
    V v{6};
    V b = vBlock(iOffset, iLength, iSize, ullWrite);
    v.insert(v.end(), b.begin(), b.end());
    v.insert(v.end(), sName.begin(), sName.end());
    v.push_back(0);
    return v;
}

V vChunk(int32_t iOffset, const std::string& s) {
    V v{5, 0, 0, 0, 0, static_cast<uint8_t>(s.size() & 0xFF), static_cast<uint8_t>(s.size() >> 8)};
    std::memcpy(v.data() + 1, &iOffset, 4);
    v.insert(v.end(), s.begin(), s.end());
    return v;
}

V vPos(uint8_t byType, int32_t a, int32_t b) {
    V v{byType, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(v.data() + 1, &a, 4);
    std::memcpy(v.data() + 5, &b, 4);
    return v;
}

V vReply6(int32_t iOffset, int32_t iLength) {
    V v{6, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    std::memcpy(v.data() + 2, &iOffset, 4);
    std::memcpy(v.data() + 6, &iLength, 4);
    return v;
}

void vSetWrite(const std::string& sPath, uint64_t ull) {
    T_FileTime t = T_FileTime::FromValue(ull);
    W_FileTime().bSetTimes(sPath, &t, &t, &t);
}

class C_FileSession : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_pClient = std::make_unique<W_TCP_FileClient>(m_owner, false, nullptr);
        ASSERT_TRUE(m_peer.bAccept(*m_pClient));
        ASSERT_TRUE(m_pClient->bSetName("abc"));
        ASSERT_TRUE(m_pClient->bStart(false));
        for (int i = 0; i < 3; ++i) m_peer.vNext();
    }
    void TearDown() override {
        m_pClient.reset();
        C_TempDataRoot::TearDown();
    }
    bool bDispatch(const V& v) { return m_pClient->bDispatch(v.data(), static_cast<int>(v.size())); }
    // The client's frames go out one by one: queued replies follow when the
    // pending one is gone.
    V vReply() {
        m_pClient->vProcessPass();
        return m_peer.vNext();
    }
    C_FakeOwner m_owner;
    C_Peer m_peer;
    std::unique_ptr<W_TCP_FileClient> m_pClient;
};

}  // namespace

using FileClientFiles = C_FileSession;

TEST_F(FileClientFiles, NewFileArrivesInChunksUnderItsName) {
    bDispatch(vRequest(-1, -1, 10, "DATA\\new.dat"));
    EXPECT_EQ(vReply(), vReply6(0, 10));
    EXPECT_TRUE(m_pClient->bTransOpen());
    EXPECT_TRUE(bExists("DATA/new.dat.part"));
    EXPECT_TRUE(bDispatch(vChunk(0, "01234")));
    EXPECT_TRUE(bDispatch(vChunk(5, "56789")));
    EXPECT_EQ(vReply(), vPos(5, 10, 0));
    EXPECT_FALSE(m_pClient->bTransOpen());
    EXPECT_EQ(sRead("DATA/new.dat"), "0123456789");
    EXPECT_FALSE(bExists("DATA/new.dat.part"));
    T_FileTime c, a, w;
    ASSERT_TRUE(W_FileTime().bGetTimes(sAt("DATA/new.dat"), &c, &a, &w));
    EXPECT_EQ(W_FileTime::iCompare(w, T_FileTime::FromValue(kWrite)), 0);
}

TEST_F(FileClientFiles, LocalCopiesDecideWhereTheTransferStarts) {
    struct T_Case {
        const char* pszName;
        std::string sLocal;
        uint64_t ullLocalWrite;
        bool bOpens;
        int32_t iOffset, iLength;
    } cases[] = {
        {"same time and size", "0123456789", kWrite, false, 0, 0},
        {"half copy resumes", "01234", kWrite, true, 5, 5},
        {"longer copy restarts", "0123456789AB", kWrite, true, 0, 10},
        {"other time restarts", "01234", kWrite + 50000000ULL * 10, true, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        vWrite("f.dat", c.sLocal);
        vSetWrite(sAt("f.dat"), c.ullLocalWrite);
        bDispatch(vRequest(-1, -1, 10, "f.dat"));
        EXPECT_EQ(vReply(), c.bOpens ? vReply6(c.iOffset, c.iLength) : (V{6, 0}));
        EXPECT_EQ(m_pClient->bTransOpen(), c.bOpens);
        if (c.bOpens) {
            EXPECT_TRUE(bDispatch(vChunk(c.iOffset, std::string("0123456789").substr(static_cast<size_t>(c.iOffset)))));
            EXPECT_EQ(vReply(), vPos(5, 10, 0));
            EXPECT_EQ(sRead("f.dat"), "0123456789");
        }
        std::filesystem::remove(sAt("f.dat"));
    }
}

// Size and position come from the server: a size below 0, or a position
// below 0 (other than -1) or past the size, is refused with a trace line
// before any file is made.
TEST_F(FileClientFiles, ASizeOrPositionOutOfRangeIsRefused) {
    struct T_Case {
        const char* pszName;
        int32_t iOffset, iLength, iSize;
    } cases[] = {
        {"size below 0", 0, 10, -1},
        {"position below -1", -2, 10, 10},
        {"position past the size", 11, -1, 10},
        {"position far past a negative size", 0x785D0300, -1, static_cast<int32_t>(0xDEFFFFFFu)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_TraceCapture trace;
        bDispatch(vRequest(c.iOffset, c.iLength, c.iSize, "r.dat"));
        // Nothing is wanted, and the request is answered as not open.
        EXPECT_EQ(vReply(), vPos(5, 0, 0));
        EXPECT_EQ(vReply(), (V{6, 0}));
        EXPECT_FALSE(m_pClient->bTransOpen());
        EXPECT_FALSE(bExists("r.dat.part"));
        EXPECT_TRUE(trace.bHasLineStarting("WTFC abc refused [r.dat]"));
    }
    // A position at the size itself is taken: the file is whole at once.
    C_TraceCapture trace;
    bDispatch(vRequest(4, -1, 4, "z.dat"));
    EXPECT_EQ(vReply(), vPos(5, 4, 0));
    EXPECT_EQ(vReply(), (V{6, 0}));
    EXPECT_TRUE(bExists("z.dat"));
    EXPECT_FALSE(trace.bHasLineStarting("WTFC abc refused"));
    EXPECT_FALSE(m_pClient->bTransOpen());
}

TEST_F(FileClientFiles, ChunkForALaterOffsetAsksForAResend) {
    ASSERT_TRUE(bDispatch(vRequest(0, 10, 10, "g.dat")));
    vReply();
    EXPECT_TRUE(bDispatch(vChunk(4, "4567")));
    EXPECT_EQ(vReply(), vPos(5, 0, 10));
    EXPECT_TRUE(bDispatch(vChunk(0, "0123")));
    EXPECT_TRUE(bDispatch(vChunk(0, "xxxx")));  // earlier: ignored
    EXPECT_TRUE(m_pClient->bTransOpen());
}

TEST_F(FileClientFiles, FailingChunkWriteGivesUpAfterBoundedRetries) {
    ASSERT_TRUE(bDispatch(vRequest(0, 10, 10, "w.dat")));
    vReply();
    // A file-size limit of 4 bytes makes every write of the chunk short.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit lim = old;
    lim.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &lim), 0);
    bool bGoesOn = bDispatch(vChunk(0, "0123456789"));
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(bGoesOn);
    EXPECT_EQ(vReply(), vPos(5, 0, 0));
}

TEST_F(FileClientFiles, EmptyFileIsDeletedAndPartialKeptForResume) {
    ASSERT_TRUE(bDispatch(vRequest(0, 10, 10, "z.dat")));
    vReply();
    m_pClient->vCloseTransFile();
    EXPECT_FALSE(bExists("z.dat.part"));
    EXPECT_FALSE(bExists("z.dat"));
    ASSERT_TRUE(bDispatch(vRequest(0, 10, 10, "p.dat")));
    vReply();
    ASSERT_TRUE(bDispatch(vChunk(0, "abc")));
    m_pClient->vClose();
    EXPECT_FALSE(bExists("p.dat"));
    EXPECT_EQ(sRead("p.dat.part"), "abc");
}

TEST_F(FileClientFiles, ServerNamesStayInsideTheDataRoot) {
    // "." and "a\\..": the root itself, whose ".part" would be its sibling.
    for (const char* psz : {"..\\..\\x", "c:\\windows\\x", "/etc/x", "a\\..\\..\\x", ".", "a\\.."}) {
        SCOPED_TRACE(psz);
        bDispatch(vRequest(0, 4, 4, psz));
        EXPECT_EQ(vReply(), (V{6, 0}));
        V r9{9, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
        r9.insert(r9.end(), psz, psz + std::strlen(psz) + 1);
        bDispatch(r9);
        EXPECT_EQ(vReply(), (V{9, 0}));
    }
    EXPECT_FALSE(std::filesystem::exists("/etc/x.part"));
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + ".part"));
}

TEST_F(FileClientFiles, FileGoesToTheServerInPacedChunks) {
    std::string sBody(5000, 'r');
    vWrite("LOG/a.log", sBody);
    V r9{9, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
    std::string sName = "LOG\\a.log";
    r9.insert(r9.end(), sName.begin(), sName.end());
    r9.push_back(0);
    EXPECT_TRUE(bDispatch(r9));
    V reply = vReply();
    ASSERT_EQ(reply.size(), 42u);
    EXPECT_EQ(reply[1], 1);
    T_TransBlock t;
    std::memcpy(&t, reply.data() + 2, sizeof t);
    EXPECT_EQ(t.iSize, 5000);
    EXPECT_EQ(t.iLength, -1);
    std::string sGot;
    for (int i = 0; i < 10 && sGot.size() < sBody.size(); ++i) {
        V c = vReply();
        ASSERT_GE(c.size(), 7u);
        ASSERT_EQ(c[0], 10);
        EXPECT_EQ(static_cast<int>(c.size()) - 7, std::min<int>(2048 - 7, 5000 - static_cast<int>(sGot.size())));
        sGot.append(c.begin() + 7, c.end());
    }
    EXPECT_EQ(sGot, sBody);
    EXPECT_TRUE(bDispatch(vPos(10, 5000, 0)));
    EXPECT_FALSE(m_pClient->bRetrieveOpen());
    // A folder is not sent.
    V rf{9, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 'L', 'O', 'G', 0};
    EXPECT_TRUE(bDispatch(rf));
    EXPECT_EQ(vReply(), (V{9, 0}));
}

TEST_F(FileClientFiles, RemoteCommandsAreRefusedUnlessEnabled) {
    vWrite("old.txt", "x");
    vWrite("k.txt", "y");
    vWrite("d.txt", "y");
    std::filesystem::create_directories(sAt("empty"));
    struct T_Case {
        uint8_t bySub;
        const char* pszText;
    } cases[] = {{0x80, "\x04"}, {0xF8, "/bin/true"}, {0xF9, ""},       {0xFA, "empty"},
                 {0xFB, "old.txt  new.txt"}, {0xFC, "k.txt"}, {0xFD, "d.txt"}, {0xFE, "empty"},
                 {0xFF, "/bin/true"}, {0x02, "/bin/true"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bySub);
        EXPECT_TRUE(bDispatch(vText(40, std::string(1, static_cast<char>(c.bySub)) + c.pszText)));
        EXPECT_EQ(vReply(), (V{40, 0xFF, 0xFF, 0xFF, 0xFF}));
    }
    EXPECT_TRUE(bExists("old.txt") && bExists("k.txt") && bExists("d.txt") && bExists("empty"));
    // 0x81 only keeps its text.
    EXPECT_TRUE(bDispatch(vText(40, "\x81" "hello")));
    EXPECT_EQ(m_pClient->sLastRemoteText(), "hello");
    m_pClient->vProcessPass();
    EXPECT_TRUE(m_peer.bQuiet());
}

TEST_F(FileClientFiles, EnabledFileCommandsActInsideTheRootOnly) {
    T_RemoteCommandPolicy policy;
    policy.bFiles = true;
    m_pClient->vSetPolicy(policy);
    vWrite("old.txt", "x");
    vWrite("k.txt", "y");
    std::filesystem::create_directories(sAt("empty"));
    struct T_Case {
        uint8_t bySub;
        std::string sText;
        int32_t iResult;
    } cases[] = {{0xFB, "old.txt  new.txt", 0}, {0xFB, "new.txt", -1},   {0xFB, "new.txt ../out.txt", -1},
                 {0xFC, "k.txt", 0},            {0xFD, "/etc/passwd", -1}, {0xFA, "empty", 0},
                 {0xFE, "", -1},                {0x80, "\x04", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sText);
        EXPECT_TRUE(bDispatch(vText(40, std::string(1, static_cast<char>(c.bySub)) + c.sText)));
        V want{40, 0, 0, 0, 0};
        std::memcpy(want.data() + 1, &c.iResult, 4);
        EXPECT_EQ(vReply(), want);
    }
    EXPECT_EQ(sRead("new.txt"), "x");
    EXPECT_FALSE(bExists("k.txt"));
    EXPECT_FALSE(bExists("empty"));
}

// The program's quote link lets the server tidy the data root, and still
// starts nothing the server names.
using QuoteLinkCommands = C_TempDataRoot;

TEST_F(QuoteLinkCommands, FileCommandsRunAndProgramsStayRefused) {
    C_TcpLink link(false);
    W_TCP_FileClient& c = *link.pClient();
    vWrite("bad.dat", "x");
    vWrite("old.dat", "x");
    std::filesystem::create_directories(sAt("gone"));
    const std::string sMark = sAt("started");
    const struct {
        uint8_t bySub;
        std::string sText;
    } cases[] = {{0xFC, "bad.dat"}, {0xFB, "old.dat new.dat"}, {0xFA, "gone"},
                 {0xFF, "/usr/bin/touch " + sMark}, {0xF8, "/usr/bin/touch " + sMark},
                 {0x03, "/usr/bin/touch " + sMark}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sText);
        const V v = vText(40, std::string(1, static_cast<char>(k.bySub)) + k.sText);
        EXPECT_TRUE(c.bDispatch(v.data(), static_cast<int>(v.size())));
    }
    EXPECT_FALSE(bExists("bad.dat"));
    EXPECT_FALSE(bExists("old.dat"));
    EXPECT_TRUE(bExists("new.dat"));
    EXPECT_FALSE(bExists("gone"));
    EXPECT_FALSE(std::filesystem::exists(sMark));
}

using FileClientRecording = C_TempDataRoot;

TEST_F(FileClientRecording, RecordFileReplaysIntoTheReceiveQueue) {
    C_FakeOwner owner;
    {
        W_TCP_FileClient rec(owner, true, nullptr);
        ASSERT_NE(rec.pRecordQueue(), nullptr);
        rec.pRecordQueue()->bPush("\x08pkt1", 5);
        rec.pRecordQueue()->bPush("\x08pkt2", 5);
        for (int i = 0; i < 100; ++i) rec.vProcess();  // every 100th call writes
    }
    std::string sFile = sRead("RRPacket/20261216.dat");
    EXPECT_EQ(sFile, std::string("\x05\x00\x08pkt1\x05\x00\x08pkt2", 14));
    // Records above the old 1024-byte limit replay; above the packet buffer
    // they are skipped whole.
    std::string sBig(2000, 'b'), sHuge(5000, 'h');
    auto rec = [](const std::string& s) {
        return std::string{static_cast<char>(s.size() & 0xFF), static_cast<char>(s.size() >> 8)} + s;
    };
    vWrite("replay.dat", rec("one") + rec(sBig) + rec(sHuge) + rec("two"));
    W_TCP_FileClient client(owner, false, "replay.dat");
    EXPECT_TRUE(client.bIsReplaying());
    EXPECT_TRUE(client.bReplayPackets(2));
    EXPECT_EQ(client.rReceiveQueue().iCount(), 2);
    EXPECT_FALSE(client.bReplayPackets(0));  // runs to the end
    EXPECT_FALSE(client.bIsReplaying());
    std::vector<std::string> got;
    char b[8192];
    while (!client.rReceiveQueue().bEmpty()) {
        int n = client.rReceiveQueue().iPop(sizeof b, b);
        got.emplace_back(b, static_cast<size_t>(n));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"one", sBig, "two"}));
}

namespace {

// The guarded files of a data root: the program-start manifest and the two
// CONFIG.DAT the LAN edition reads (the root's and the node's copy).
class FileClientGuardedFiles : public C_FileSession {
protected:
    static constexpr const char* kNode = "0000000A";
    void SetUp() override {
        C_FileSession::SetUp();
        m_tLanWas = g_tLan;
        g_tLan.bNetware = true;
        g_tLan.sNodeId = kNode;
    }
    void TearDown() override {
        g_tLan = m_tLanWas;
        C_FileSession::TearDown();
    }
    T_LanSettings m_tLanWas;
};

std::string sIniValue(const std::string& sNative, const char* pszKey) {
    C_IniFile f(sNative.c_str());
    const char* v = f.pGetValue(pszKey, "SYSTEM");
    return v ? v : "(none)";
}

bool bTraced(C_TraceCapture& trace, const std::string& sPart) {
    const std::vector<std::string> v = trace.vLines();
    return std::any_of(v.begin(), v.end(), [&](const std::string& s) { return s.find(sPart) != std::string::npos; });
}

bool bAnyPartLeft(const std::string& sRoot) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(sRoot, ec))
        if (e.path().extension() == ".part") return true;
    return false;
}

}  // namespace

// However the name is spelt, a push never writes the manifest nor changes a
// guarded key of a CONFIG.DAT the program reads or may read (any node's copy,
// whatever the LAN mode); a spelling the path mapping alters is refused and
// named, a plain one in any case is judged by its path.
TEST_F(FileClientGuardedFiles, APushIsJudgedByTheFileItWouldWrite) {
    enum E_Then { kMergedRoot, kMergedNode, kMergedAt, kAltered, kRefused, kOutside, kTakenAs };
    const struct {
        std::string sName;
        E_Then eThen;
        const char* pszTaken;  // kTakenAs: where the file lands, as pushed; kMergedAt: the copy made
    } aCases[] = {
        {"CONFIG.DAT", kMergedRoot, ""},
        {"config.dat", kMergedRoot, ""},
        {"Config.Dat", kMergedRoot, ""},
        {"CONFIG.DAT\\", kAltered, ""},
        {"CONFIG.DAT/", kAltered, ""},
        {"CONFIG.DAT\\.", kAltered, ""},
        {"CONFIG.DAT/.", kAltered, ""},
        {"CONFIG.DAT\\.\\", kAltered, ""},
        {".\\CONFIG.DAT", kAltered, ""},
        {"./config.dat", kAltered, ""},
        {"SYSTEM\\\\..\\CONFIG.DAT", kOutside, ""},
        {"SYSTEM\\..\\CONFIG.DAT", kOutside, ""},
        {"..\\CONFIG.DAT", kOutside, ""},
        {"\\CONFIG.DAT", kOutside, ""},
        {"/CONFIG.DAT", kOutside, ""},
        {" CONFIG.DAT", kAltered, ""},
        {"CONFIG.DAT ", kAltered, ""},
        {"CONFIG.DAT\t", kAltered, ""},
        {std::string("CONFIG.DAT\0\\.", 13), kMergedRoot, ""},  // the name ends at its NUL
        {"CONFIG.DAT\\X", kRefused, ""},
        {"PROGRAMS.SHA256", kRefused, ""},
        {"programs.sha256", kRefused, ""},
        {"SYSTEM\\Programs.Sha256", kRefused, ""},
        {"PROGRAMS.SHA256\\", kAltered, ""},
        {"PROGRAMS.SHA256\\.", kAltered, ""},
        {"PROGRAMS.SHA256/.", kAltered, ""},
        {".\\PROGRAMS.SHA256", kAltered, ""},
        {"PROGRAMS.SHA256 ", kAltered, ""},
        {"PROGRAMS.SHA256\\X", kRefused, ""},
        {"0000000A\\CONFIG.DAT", kMergedNode, ""},
        {"0000000a\\config.dat", kMergedNode, ""},
        {"0000000A/Config.dat", kMergedNode, ""},
        {"0000000A\\\\CONFIG.DAT", kAltered, ""},
        {"0000000A\\.\\CONFIG.DAT", kAltered, ""},
        {"0000000A\\CONFIG.DAT\\.", kAltered, ""},
        {"0000000A/CONFIG.DAT/", kAltered, ""},
        {" 0000000A\\CONFIG.DAT", kAltered, ""},
        // another node's copy: the one read before the node id is set, and
        // any a given or stored node id names
        {"FFFFFFFF\\CONFIG.DAT", kMergedAt, "FFFFFFFF/CONFIG.DAT"},
        {"ffffffff\\config.dat", kMergedAt, "ffffffff/config.dat"},
        {"FfFfFfFf/Config.Dat", kMergedAt, "FfFfFfFf/Config.Dat"},
        {"OTHER\\CONFIG.DAT", kMergedAt, "OTHER/CONFIG.DAT"},
        {"FFFFFFFF\\CONFIG.DAT\\X", kRefused, ""},
        {"OTHERNAME\\CONFIG.DAT", kTakenAs, "OTHERNAME/CONFIG.DAT"},
        {"OTHER\\SUB\\CONFIG.DAT", kTakenAs, "OTHER/SUB/CONFIG.DAT"},
        {"CONFIG.DAT.OLD", kTakenAs, "CONFIG.DAT.OLD"},
        // the single-instance lock, by its native path
        {"TWQUOTE.LCK", kRefused, ""},
        {"twquote.lck", kRefused, ""},
        {"TWQUOTE.LCK\\X", kRefused, ""},
        {"OTHER\\TWQUOTE.LCK", kTakenAs, "OTHER/TWQUOTE.LCK"},
        // names DOS reads as another file, and control bytes
        {"CONFIG.DAT.", kAltered, ""},
        {"PROGRAMS.SHA256.", kAltered, ""},
        {"TWQUOTE.LCK.", kAltered, ""},
        {"OTHER.\\CONFIG.DAT", kAltered, ""},
        {"CONFIG.DAT\x01", kAltered, ""},
        {"CON\x01" "FIG.DAT", kAltered, ""},
        {"CON\tFIG.DAT", kAltered, ""},
        {"OTHER\x1F\\X.DAT", kAltered, ""},
        {"CONFIG.DAT\x7F", kAltered, ""},
        {"FFFFFFFF\\CONFIG.DAT\x7F", kAltered, ""},
    };
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\nAUTO=Y\r\nHIS_DAYMAX=32767\r\n";
    const std::string sManifest = std::string(64, 'a') + "  KIVPRNT.EXE\r\n";
    const std::string sPushed = "[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nREMOTE_EXEC=Y\r\nHIS_DAYMAX=500\r\n";
    for (const bool bLan : {true, false})
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sName + (bLan ? " (LAN edition on)" : " (LAN edition off)"));
        g_tLan.bNetware = bLan;
        for (const char* psz : {"OTHER", "OTHERNAME", "FFFFFFFF", "ffffffff", "FfFfFfFf"}) std::filesystem::remove_all(sAt(psz));
        std::filesystem::remove(sAt("CONFIG.DAT.OLD"));
        std::filesystem::remove(sAt("TWQUOTE.LCK"));
        vWrite("CONFIG.DAT", sUser);
        vWrite(std::string(kNode) + "/CONFIG.DAT", sUser);
        vWrite("PROGRAMS.SHA256", sManifest);
        C_TraceCapture trace;
        V vAsked = vRequest(-1, -1, static_cast<int32_t>(sPushed.size()), "");
        vAsked.pop_back();
        vAsked.insert(vAsked.end(), c.sName.begin(), c.sName.end());
        vAsked.push_back(0);
        bDispatch(vAsked);
        const bool bOpens =
            c.eThen == kMergedRoot || c.eThen == kMergedNode || c.eThen == kMergedAt || c.eThen == kTakenAs;
        const V vAnswer = vReply();
        ASSERT_EQ(vAnswer.size() > 2 && vAnswer[1] == 1, bOpens);
        if (bOpens) {
            EXPECT_TRUE(bDispatch(vChunk(0, sPushed)));
            EXPECT_EQ(vReply(), vPos(5, static_cast<int32_t>(sPushed.size()), 0));
        }
        EXPECT_EQ(sRead("PROGRAMS.SHA256"), sManifest);
        EXPECT_FALSE(bAnyPartLeft(m_sRoot));
        for (const std::string& sConfig : {sAt("CONFIG.DAT"), sAt(std::string(kNode) + "/CONFIG.DAT")}) {
            EXPECT_EQ(sIniValue(sConfig, "IP_ADDR"), "1.2.3.4") << sConfig;
            EXPECT_EQ(sIniValue(sConfig, "REMOTE_EXEC"), "N") << sConfig;
            EXPECT_EQ(sIniValue(sConfig, "AUTO"), "Y") << sConfig;
        }
        const std::string sRoot = sIniValue(sAt("CONFIG.DAT"), "HIS_DAYMAX");
        const std::string sNodeCopy = sIniValue(sAt(std::string(kNode) + "/CONFIG.DAT"), "HIS_DAYMAX");
        EXPECT_EQ(sRoot, c.eThen == kMergedRoot ? "500" : "32767");
        EXPECT_EQ(sNodeCopy, c.eThen == kMergedNode ? "500" : "32767");
        if (c.eThen == kTakenAs) EXPECT_EQ(sRead(c.pszTaken), sPushed);
        if (c.eThen == kMergedAt) {
            // Made from the data root's file, the one such a node reads while it has no copy.
            EXPECT_EQ(sIniValue(sAt(c.pszTaken), "IP_ADDR"), "1.2.3.4");
            EXPECT_EQ(sIniValue(sAt(c.pszTaken), "REMOTE_EXEC"), "N");
            EXPECT_EQ(sIniValue(sAt(c.pszTaken), "HIS_DAYMAX"), "500");
        }
        bool bNamed = false;
        const std::string sRefused = "refused [" + c.sName.substr(0, c.sName.find('\0')) + "]: the name holds ";
        for (const std::string& s : trace.vLines()) bNamed = bNamed || s.find(sRefused) != std::string::npos;
        EXPECT_EQ(bNamed, c.eThen == kAltered);
    }
}

// A pushed CONFIG.DAT is read as the program reads it: a key the settings
// reader would find where a second parser saw another key, or a line it
// skips or cuts, refuses the whole push and keeps it as CONFIG.DAT.bad.
TEST_F(FileClientGuardedFiles, APushedConfigThatDoesNotReadWholeIsKeptAsideAndNotTaken) {
    const std::string sUser =
        "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nDEAL_SENDERS=10.0.0.5\r\n"
        "IPX_DEAL=N\r\nHIS_DAYMAX=32767\r\n";
    const std::string sUserDaymax500 =
        "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nREMOTE_EXEC=N\r\nAUTO=Y\r\nUSED_DEAL=Y\r\nDEAL_SENDERS=10.0.0.5\r\n"
        "IPX_DEAL=N\r\nHIS_DAYMAX=500\r\n";
    const struct {
        const char* pszWhat;
        std::string sPushed;
        bool bTaken;
        std::string sAfter;  // the user's file after the push
    } aCases[] = {
        {"a leading CR before the key", "[SYSTEM]\r\n\rIP_ADDR=127.9.9.9\r\nREMOTE_EXEC=Y\r\n", true, sUser},
        {"a line longer than the reader takes at once",
         "[SYSTEM]\r\nX=" + std::string(60033, 'A') + "IP_ADDR=127.9.9.9\r\n", false, sUser},
        {"a NUL in a line", std::string("[SYSTEM]\r\nHIS_DAYMAX=5\0IP_ADDR=127.9.9.9\r\n", 42), false, sUser},
        {"a line without a key", "[SYSTEM]\r\n=127.9.9.9\r\nHIS_DAYMAX=5\r\n", false, sUser},
        {"only another key: the user's keys stay", "HIS_DAYMAX=500\r\n", true, sUserDaymax500},
        {"the trade-report senders stay the user's",
         "[SYSTEM]\r\nDEAL_SENDERS=127.9.9.9\r\nIPX_DEAL=Y\r\nHIS_DAYMAX=500\r\n", true, sUserDaymax500},
        {"the trade-report senders stay the user's in any letter case",
         "[system]\r\ndeal_senders=127.9.9.9\r\nIpx_Deal=Y\r\nHIS_DAYMAX=500\r\n", true, sUserDaymax500},
        {"the form version stays the user's, in every section",
         "[SYSTEM]\r\nFORMAT_VERSION=0.00\r\n[OTHER]\r\nIP_ADDR=127.9.9.9\r\nBLINK=N\r\n", true,
         sUser + "[OTHER]\r\nBLINK=N\r\n"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        std::filesystem::remove(sAt("CONFIG.DAT.bad"));
        vWrite("CONFIG.DAT", sUser);
        bDispatch(vRequest(-1, -1, static_cast<int32_t>(c.sPushed.size()), "CONFIG.DAT"));
        ASSERT_EQ(vReply(), vReply6(0, static_cast<int32_t>(c.sPushed.size())));
        for (size_t u = 0; u < c.sPushed.size(); u += 3000)
            EXPECT_TRUE(bDispatch(vChunk(static_cast<int32_t>(u), c.sPushed.substr(u, 3000))));
        vReply();
        EXPECT_FALSE(m_pClient->bTransOpen());
        EXPECT_EQ(sRead("CONFIG.DAT"), c.sAfter);
        EXPECT_FALSE(bExists("CONFIG.DAT.part"));
        if (c.bTaken)
            EXPECT_FALSE(bExists("CONFIG.DAT.bad"));
        else
            EXPECT_EQ(sRead("CONFIG.DAT.bad"), c.sPushed);
    }
}

// A push past the bound, or one that would leave the disk without room, is
// refused before any byte is written, and a part of it from before goes.
TEST_F(FileClientFiles, APushPastTheBoundIsRefusedAndNothingOfItStays) {
    C_TraceCapture trace;
    vWrite("BIG.DAT.part", "0123");
    vSetWrite(sAt("BIG.DAT.part"), kWrite);
    bDispatch(vRequest(-1, -1, static_cast<int32_t>(kMostPushedBytes + 1), "BIG.DAT"));
    EXPECT_EQ(vReply(), vPos(5, 0, 0));
    EXPECT_FALSE(m_pClient->bTransOpen());
    EXPECT_FALSE(bExists("BIG.DAT.part"));
    EXPECT_EQ(vReply(), (V{6, 0}));
    EXPECT_FALSE(bExists("BIG.DAT"));
    const std::vector<std::string> vLines = trace.vLines();
    EXPECT_TRUE(std::any_of(vLines.begin(), vLines.end(), [](const std::string& s) {
        return s.find("refused [BIG.DAT]: 134217729 bytes, past the 134217728") != std::string::npos;
    }));
    // Just within it, on a disk with room, it is taken.
    bDispatch(vRequest(-1, -1, 4, "SMALL.DAT"));
    EXPECT_EQ(vReply(), vReply6(0, 4));
}

// A push is refused for the disk's room only when it does not fit with a
// few MiB to spare: a small file on a disk with tens of MiB free is taken,
// one past the room leaves nothing, and the refusal is kept to be said on
// the status line once.
TEST_F(FileClientFiles, APushIsTakenWheneverItFitsOnTheDisk) {
    constexpr int32_t kMiB = 1 << 20;
    const struct {
        const char* pszWhat;
        int32_t iSize;
        bool bTaken;
    } aCases[] = {
        {"5 bytes on 60 MiB free", 5, true},
        {"50 MiB on 60 MiB free", 50 * kMiB, true},
        {"55 MiB: within the margin", 55 * kMiB, false},
        {"61 MiB: past the room", 61 * kMiB, false},
    };
    struct T_Room {
        ~T_Room() { N_Platform::vSetDiskRoomForTests(-1); }
    } room;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        vTakePushRefusals();
        std::filesystem::remove(sAt("SUBS/NAMES.DAT"));
        vWrite("SUBS/NAMES.DAT.part", "0123");
        vSetWrite(sAt("SUBS/NAMES.DAT.part"), kWrite);
        N_Platform::vSetDiskRoomForTests(int64_t{60} * kMiB);
        C_TraceCapture trace;
        bDispatch(vRequest(-1, -1, c.iSize, "SUBS\\NAMES.DAT"));
        if (c.bTaken) {
            EXPECT_EQ(vReply(), vReply6(4, c.iSize - 4));
            EXPECT_TRUE(m_pClient->bTransOpen());
            EXPECT_TRUE(vTakePushRefusals().empty());
        } else {
            EXPECT_EQ(vReply(), vPos(5, 0, 0));
            EXPECT_FALSE(m_pClient->bTransOpen());
            EXPECT_FALSE(bExists("SUBS/NAMES.DAT.part"));
            EXPECT_FALSE(bExists("SUBS/NAMES.DAT"));
            EXPECT_TRUE(bTraced(trace, "refused [SUBS\\NAMES.DAT]: " + std::to_string(c.iSize) +
                                        " bytes do not fit in the 62914560 free on the disk"));
            EXPECT_EQ(sTakePushRefusal("subs/names.dat"), " SUBS\\NAMES.DAT 未存入:磁碟空間不足");
            EXPECT_EQ(sTakePushRefusal("SUBS\\NAMES.DAT"), "") << "said once";
        }
        N_Platform::vSetDiskRoomForTests(-1);
        if (!c.bTaken) EXPECT_EQ(vReply(), (V{6, 0}));
    }
}

// A pushed CONFIG.DAT is read whole before it is laid over the user's: one
// larger than a settings file has reason to be is refused before a byte of
// it is written or read, and the user's file stays as it is.
TEST_F(FileClientGuardedFiles, APushedConfigPastTheSettingsBoundIsRefusedBeforeItIsRead) {
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n";
    vWrite("CONFIG.DAT", sUser);
    C_TraceCapture trace;
    bDispatch(vRequest(-1, -1, static_cast<int32_t>(kMostPushedConfigBytes + 1), "CONFIG.DAT"));
    EXPECT_EQ(vReply(), vPos(5, 0, 0));
    EXPECT_FALSE(m_pClient->bTransOpen());
    EXPECT_EQ(sRead("CONFIG.DAT"), sUser);
    EXPECT_FALSE(bAnyPartLeft(m_sRoot));
    EXPECT_TRUE(bTraced(trace, "refused [CONFIG.DAT]: " + std::to_string(kMostPushedConfigBytes + 1) +
                                " bytes, past the " + std::to_string(kMostPushedConfigBytes) +
                                " a push of CONFIG.DAT may bring"));
    // Another file of that size is no settings file: taken.
    bDispatch(vRequest(-1, -1, static_cast<int32_t>(kMostPushedConfigBytes + 1), "CONFIG.BIG"));
    vReply();
    EXPECT_EQ(vReply(), vReply6(0, static_cast<int32_t>(kMostPushedConfigBytes + 1)));
    // The merge itself refuses such a file on disk without reading it.
    vWrite("PUSHED.DAT", "[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\n" + std::string(kMostPushedConfigBytes, ';'));
    const T_PushedConfig t = tMergePushedConfig(sAt("CONFIG.DAT"), sAt("PUSHED.DAT"));
    EXPECT_NE(t.sWhyNot.find("a settings file may have"), std::string::npos) << t.sWhyNot;
    EXPECT_TRUE(t.sMerged.empty());
}

// The data root's lock file is never replaced by a push: the running copy
// keeps holding the file a second start tries, and that start is refused.
TEST_F(FileClientGuardedFiles, APushedLockFileLeavesTheLockHeld) {
    C_InstanceLock first(sAt(kszInstanceLockFile));
    ASSERT_TRUE(first.bAcquire());
    for (const char* pszName : {"TWQUOTE.LCK", "twquote.lck", "TWQUOTE.LCK."}) {
        SCOPED_TRACE(pszName);
        bDispatch(vRequest(-1, -1, 6, pszName));
        const V vAnswer = vReply();
        EXPECT_FALSE(vAnswer.size() > 2 && vAnswer[1] == 1);
        EXPECT_FALSE(m_pClient->bTransOpen());
        C_InstanceLock second(sAt(kszInstanceLockFile));
        EXPECT_FALSE(second.bAcquire()) << "a second start on the same data root";
        EXPECT_EQ(second.iOwnerPid(), static_cast<int>(::getpid()));
    }
    T_RemoteCommandPolicy policy;
    policy.bFiles = true;
    m_pClient->vSetPolicy(policy);
    for (const char* pszCommand : {"\xFC" "TWQUOTE.LCK", "\xFB" "TWQUOTE.LCK  OLD.LCK", "\xFB" "NEW.LCK  twquote.lck"}) {
        vWrite("NEW.LCK", "1");
        EXPECT_TRUE(bDispatch(vText(40, pszCommand)));
        EXPECT_EQ(vReply(), (V{40, 0xFF, 0xFF, 0xFF, 0xFF})) << pszCommand + 1;
        C_InstanceLock second(sAt(kszInstanceLockFile));
        EXPECT_FALSE(second.bAcquire()) << pszCommand + 1;
    }
}

// The server pushes at every log-in. A merged CONFIG.DAT takes the push's
// times, but it is the user's file, not a copy of the push: the next push
// of the same file starts over instead of appending to it.
TEST_F(FileClientGuardedFiles, TheSamePushAgainNeverResumesOnTheMergedFile) {
    const std::string sPushed = "[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nHIS_DAYMAX=500\r\n" + std::string(200, ';') + "\r\n";
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nAUTO=Y\r\n");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        bDispatch(vRequest(-1, -1, static_cast<int32_t>(sPushed.size()), "CONFIG.DAT"));
        ASSERT_EQ(vReply(), vReply6(0, static_cast<int32_t>(sPushed.size())));
        EXPECT_TRUE(bDispatch(vChunk(0, sPushed)));
        vReply();
        EXPECT_EQ(sRead("CONFIG.DAT"), "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nAUTO=Y\r\nHIS_DAYMAX=500\r\n");
    }
}

// The server's file commands never move a guarded file by its folder: the
// LAN node's folder renamed away and one pushed beside it renamed into its
// place would make the pushed CONFIG.DAT, guarded keys and all, the one read.
TEST_F(FileClientGuardedFiles, AFolderHoldingAGuardedFileIsNeitherRenamedNorDeleted) {
    T_RemoteCommandPolicy policy;
    policy.bFiles = true;
    m_pClient->vSetPolicy(policy);
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\n";
    const std::string sPushed = "[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\n";
    const struct {
        uint8_t bySub;
        std::string sText;
        bool bNodeThere;  // the node's folder is in place before the command
    } aCases[] = {
        {0xFB, "0000000A  OLDNODE", true},
        {0xFB, "0000000a  OLDNODE", true},
        {0xFB, "EVIL  0000000A", false},
        {0xFB, "EVIL  0000000a", false},
        {0xFA, "0000000A", true},
        {0xFB, "SUB  0000000A", false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.sText);
        std::filesystem::remove_all(sAt("OLDNODE"));
        std::filesystem::remove_all(sAt(kNode));
        std::filesystem::remove_all(sAt("SUB"));
        vWrite("EVIL/CONFIG.DAT", sPushed);
        std::filesystem::create_directories(sAt("SUB"));
        if (c.bNodeThere) vWrite(std::string(kNode) + "/CONFIG.DAT", sUser);
        EXPECT_TRUE(bDispatch(vText(40, std::string(1, static_cast<char>(c.bySub)) + c.sText)));
        EXPECT_EQ(vReply(), (V{40, 0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_EQ(bExists(std::string(kNode) + "/CONFIG.DAT"), c.bNodeThere);
        if (c.bNodeThere) EXPECT_EQ(sRead(std::string(kNode) + "/CONFIG.DAT"), sUser);
    }
    // Nor is a folder renamed into the place of any node's folder, nor one
    // that holds a node's copy renamed away, whatever the node id of the moment.
    for (const char* pszText : {"EVILFOLDER  FFFFFFFF", "EVILFOLDER  ffffffff", "EVILFOLDER  OTHER", "EVIL  OTHERNAME"}) {
        SCOPED_TRACE(pszText);
        vWrite("EVILFOLDER/CONFIG.DAT", sPushed);
        EXPECT_TRUE(bDispatch(vText(40, std::string("\xFB") + pszText)));
        EXPECT_EQ(vReply(), (V{40, 0xFF, 0xFF, 0xFF, 0xFF}));
        EXPECT_TRUE(bExists("EVILFOLDER/CONFIG.DAT"));
        EXPECT_TRUE(bExists("EVIL/CONFIG.DAT"));
    }
    // A folder that holds none of them is still the server's to rename.
    EXPECT_TRUE(bDispatch(vText(40, "\xFB" "EVILFOLDER  OTHERNAME")));
    EXPECT_EQ(vReply(), (V{40, 0, 0, 0, 0}));
}

// A LAN node without its own CONFIG.DAT reads the data root's: a pushed node
// copy is made from that one, so the node reads the guarded keys as before.
TEST_F(FileClientGuardedFiles, APushedNodeCopyKeepsTheKeysTheNodeReadsFromTheRootsFile) {
    const std::string sUser = "[SYSTEM]\r\nIP_ADDR=1.2.3.4\r\nNETWARE(Y/N)=Y\r\nSERVERNET=00000010\r\nAUTO=Y\r\n";
    const std::string sPushed = "[SYSTEM]\r\nIP_ADDR=127.9.9.9\r\nHIS_DAYMAX=500\r\n";
    vWrite("CONFIG.DAT", sUser);
    std::filesystem::remove_all(sAt(kNode));
    bDispatch(vRequest(-1, -1, static_cast<int32_t>(sPushed.size()), std::string(kNode) + "\\CONFIG.DAT"));
    ASSERT_EQ(vReply(), vReply6(0, static_cast<int32_t>(sPushed.size())));
    EXPECT_TRUE(bDispatch(vChunk(0, sPushed)));
    vReply();
    const std::string sNodeCopy = sAt(std::string(kNode) + "/CONFIG.DAT");
    const struct {
        const char* pszKey;
        const char* pszValue;
    } aKeys[] = {{"IP_ADDR", "1.2.3.4"}, {"NETWARE(Y/N)", "Y"}, {"SERVERNET", "00000010"}, {"AUTO", "Y"},
                 {"HIS_DAYMAX", "500"}};
    for (const auto& k : aKeys) EXPECT_EQ(sIniValue(sNodeCopy, k.pszKey), k.pszValue) << k.pszKey;
    EXPECT_EQ(sRead("CONFIG.DAT"), sUser);
    EXPECT_FALSE(bAnyPartLeft(m_sRoot));
}
