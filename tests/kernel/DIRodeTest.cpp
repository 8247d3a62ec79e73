/*
 * Drives a C_DIRode hub end to end against in-memory kernels and checks what its clients receive.
 * A test changes a fake kernel record, broadcasts a notice or tick, and runs the hub's vRoutine,
 * which takes the notice in, re-evaluates conditions and posts messages that the test then reads
 * from its mailboxes or asks for through the getters. A record edit alone reaches no mailbox, so
 * the order is edit, notice, read. The clock, data root, user notes and tick parameters are
 * process-wide and are put back after use. The field map, the tick parameter match and the
 * dividend translation are also tested directly, without a hub.
 */
#include "kernel/BKCurStatusField.h"
#include "kernel/CurStatus.h"
#include "kernel/DIRode.h"
#include "kernel/TEKDivTranslate.h"
#include "kernel/UserNotes.h"

#include "foundation/Channel.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include "support/MappingFixture.h"
#include "support/FakeHubKernel.h"
#include "support/TraceCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>

namespace {

using N_System::N_Channel::C_Channel;

// Drains the channel completely, so a later read sees just what arrived since. The size check is
// an EXPECT and not an ASSERT: a message of the wrong length is reported but still popped, which
// lets the loop end. The copy takes the smaller of the two sizes, so a short message leaves the
// rest of T zero and a long one cannot overrun it.
template <typename T>
std::vector<T> vRead(C_Channel& c) {
    std::vector<T> v;
    while (c.bHasMessage()) {
        EXPECT_EQ(c.iFrontSize(), int(sizeof(T)));
        T t{};
        std::memcpy(&t, c.pFrontData(), std::min<size_t>(sizeof t, size_t(c.iFrontSize())));
        v.push_back(t);
        c.vPopFront();
    }
    return v;
}

// Several tests call this and ignore the result, simply to throw away the message that
// registration posts when a set already has members. Without that drain the next comparison would
// count it.
std::vector<int32_t> vKinds(C_Channel& c) {
    std::vector<int32_t> v;
    for (const T_BKCurMessage& m : vRead<T_BKCurMessage>(c)) v.push_back(m.iKind);
    return v;
}

// Board 0 gets three listed commodities and board 1 one OTC commodity. 2330 and 6488 start with
// 漲跌停狀態 at 1, which is the truth of condition 3, so on both boards a set built for condition 3 has
// one member from the start.
class DIRodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_sRoot = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_dirode"));
        std::filesystem::create_directories(m_sRoot);
        // The data root is process-wide, so the former one is kept for TearDown to restore.
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
        // Mailbox names end in this time with the millisecond one higher: 09:01:02.003 gives
        // 90102004. The clock moves solely by hand, which makes the names predictable and lets a
        // test provoke a name collision.
        m_clock.m_tLocal.iHour = 9;
        m_clock.m_tLocal.iMinute = 1;
        m_clock.m_tLocal.iSecond = 2;
        m_clock.m_tLocal.iMillisecond = 3;
        N_Platform::vSetClock(&m_clock);
        m_listed.rAdd(2330, "2330", "台積電").mInt["漲跌停狀態"] = 1;
        m_listed.rAdd(2317, "2317", "鴻海");
        m_listed.rAdd(1101, "1101", "台泥");
        m_otc.rAdd(6488, "6488", "環球晶").mInt["漲跌停狀態"] = 1;
        m_list.vAdd(&m_listed);
        m_list.vAdd(&m_otc);
        m_pHub = std::make_unique<C_DIRode>();
        m_pHub->vSetKernelList(&m_list);
        m_pHub->vConstructAll();
        // Both channels lead to the listed board, as the traces for wrong lengths show by naming
        // 上市. Notices and ticks sent through the helpers below therefore never touch the OTC
        // board; a test that adds an OTC record has to rebuild the hub instead.
        m_oNotices.iOpenBroadcaster("StkKrnlAToDIRode");
        m_oTicks.iOpenBroadcaster("StkKrnlAToDIRode(Tick)");
    }
    // The hub goes first, while the kernel list, the clock and the data root it was built with are
    // still in place. The clock pointer is then cleared because it points into this fixture, and
    // the folder is deleted once the root no longer names it.
    void TearDown() override {
        m_pHub.reset();
        N_Platform::vSetClock(nullptr);
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::filesystem::remove_all(m_sRoot);
    }
    // Sends and processes in one step, so the mailboxes can be read as soon as it returns. The
    // tests use kind 0 for a change, 1 for a removal and 2 for an addition; a change of a key the
    // store lacks also adds it.
    void vNotice(int32_t iKind, const T_StockInfoKeys& k) {
        const T_BKCurNotice n{iKind, k};
        m_oNotices.iSend(&n, sizeof n);
        m_pHub->vRoutine();
    }
    // Fields not set here stay zero: the tick is unmarked, at neither limit and has a total volume
    // of 0. Tests that need other values set them on the returned notice before sending it.
    T_BKTickNotice tTick(uint16_t wCode, int32_t iTime, int32_t iPrice, int32_t iVolume) {
        T_BKTickNotice n{};
        n.tKey = tHubKey(wCode);
        n.iTime = iTime;
        n.iPrice = iPrice;
        n.iVolume = iVolume;
        return n;
    }
    void vTick(const T_BKTickNotice& n) {
        m_oTicks.iSend(&n, sizeof n);
        m_pHub->vRoutine();
    }
    // Needed between registrations for the same board and condition, because two names made in the
    // same millisecond are equal and the second is refused.
    void vNextMillisecond() { ++m_clock.m_tLocal.iMillisecond; }

    N_Platform::C_ManualClock m_clock;
    std::string m_sRoot, m_sOldRoot;
    C_FakeHubKernel m_listed{"上市"};
    C_FakeHubKernel m_otc{"上櫃"};
    C_FakeKernelList m_list;
    std::unique_ptr<C_DIRode> m_pHub;
    C_Channel m_oNotices, m_oTicks;
};

TEST_F(DIRodeTest, ConstructionFindsTheBoardsOfTheKernels) {
    for (uint16_t w : {2330, 2317, 1101}) EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(w)), 0) << w;
    EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(6488)), 1);
    // SetUp has already built the hub, before this capture existed, so the build is repeated to
    // see its trace lines.
    C_TraceCapture trace;
    m_pHub->vConstructAll();
    EXPECT_TRUE(trace.bHasLineStarting("[C_BKCurStatus]共重建[上市]商品[3]筆 end[1850]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_BKCurStatus]共重建[上櫃]商品[1]筆 end[1850]"));
    EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(9999)), -1);
    // The caller fills the map's keys with field ids and the hub fills in the values. Id 0 is the
    // name and id 1 the input code.
    std::map<int32_t, std::string> mText{{0, ""}, {1, ""}};
    ASSERT_TRUE(m_pHub->bGetCurString(0, tHubKey(2317), mText));
    EXPECT_EQ(mText[0], "鴻海");
    EXPECT_EQ(mText[1], "2317");
    std::map<int32_t, int32_t> mInt{{131, -1}};
    // Board 0 refuses a commodity that board 1 holds, while board 2 stands for both boards and
    // finds it. Id 131 is 漲跌停狀態, which SetUp left at 1 for 6488.
    EXPECT_FALSE(m_pHub->bGetCurInt32(0, tHubKey(6488), mInt));
    ASSERT_TRUE(m_pHub->bGetCurInt32(2, tHubKey(6488), mInt)) << "board 2 finds an OTC commodity on board 1";
    EXPECT_EQ(mInt[131], 1);
    EXPECT_FALSE(m_pHub->bGetCurInt32(9, tHubKey(2330), mInt));
    // The trace assertions run just when the capture is listening. Waiting for the first line also
    // gives the trace time to arrive before the second line is looked for.
    if (trace.bListening()) {
        EXPECT_TRUE(trace.bWaitForLine("[C_DIRode] bGetCurInt32(9) 漏加盤別"));
        EXPECT_TRUE(trace.bHasLineStarting("[C_DIRode] eGetRegistMode("));
    }
}

// A record whose every hold is counted.
struct T_CountedHubData : T_HubData {
    T_CountedHubData(T_HubRecord* p, int* pHolds) : T_HubData(p), m_pHolds(pHolds) {}
    // A clone shares the record and the counter, so a hold taken through a clone lands in the same
    // total.
    T_Data* pClone() const override { return new T_CountedHubData(m_p, m_pHolds); }
    // Counts the request without calling the base, which makes the counter a plain number of holds
    // asked for.
    void vLockRecord() override { ++*m_pHolds; }
    int* m_pHolds;
};

// Hands out counted data in place of the ordinary kind and keeps one total for all its
// commodities. The data points at this counter and at the stored record, so the kernel has to
// outlive any hub that uses it; the test declares its kernels before its hub for that reason.
class C_CountedHubKernel : public C_FakeHubKernel {
public:
    using C_FakeHubKernel::C_FakeHubKernel;
    // Null for a key without a record, so an unknown commodity yields no data object.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecords.find(k);
        return it == m_mRecords.end() ? nullptr : new T_CountedHubData(&it->second, &m_iHolds);
    }
    int m_iHolds = 0;
};

// The map read serves as the reference: the array read must give the same value for each id, but
// with a single hold of the record for the whole list. One hold means the values come from one
// state of the record and not from several moments.
TEST_F(DIRodeTest, AnArrayReadAnswersAsTheMapReadWithTheRecordHeldOnce) {
    C_CountedHubKernel listed("上市");
    T_HubRecord& r = listed.rAdd(2330, "2330", "台積電");
    r.mInt = {{"小數位數", 2}, {"成交價", 60100}, {"參考價", 59000}, {"昨收量", 30000}, {"漲跌停狀態", 1}};
    C_CountedHubKernel otc("上櫃");
    otc.rAdd(6488, "6488", "環球晶").mInt = {{"成交價", 43050}, {"內盤量", 7}};
    C_FakeKernelList list;
    list.vAdd(&listed);
    list.vAdd(&otc);
    C_DIRode hub;
    hub.vSetKernelList(&list);
    hub.vConstructAll();
    // Held fields of the layout and one it lacks (委買價一), a text id, a
    // double id, a note's id and one beyond every field.
    const std::vector<int32_t> vIds{3, 6, 12, 26, 131, 4, 24, 0, 33, 140, 200};
    struct T_Case {
        int32_t iBoard;
        uint16_t wCode;
        C_CountedHubKernel* pKernel;
    };
    // Three routes to a record: straight from board 0, through board 2 to a commodity that board 1
    // holds, and straight from board 1. The hold count must be 1 even where board 2 has to look
    // past board 0.
    for (const T_Case& c : {T_Case{0, 2330, &listed}, T_Case{2, 6488, &otc}, T_Case{1, 6488, &otc}}) {
        std::map<int32_t, int32_t> m;
        // Both outputs start at -1, so an id that one read fills in and the other leaves alone
        // shows up as a difference.
        for (int32_t i : vIds) m[i] = -1;
        ASSERT_TRUE(hub.bGetCurInt32(c.iBoard, tHubKey(c.wCode), m)) << c.wCode;
        std::vector<int32_t> vOut(vIds.size(), -1);
        // Reset after the map read, whose own holds would otherwise be added to the count.
        c.pKernel->m_iHolds = 0;
        ASSERT_TRUE(hub.bGetCurInt32s(c.iBoard, tHubKey(c.wCode), vIds.data(), vIds.size(), vOut.data())) << c.wCode;
        EXPECT_EQ(c.pKernel->m_iHolds, 1) << c.wCode;
        for (size_t i = 0; i < vIds.size(); ++i) EXPECT_EQ(vOut[i], m[vIds[i]]) << c.wCode << " id " << vIds[i];
    }
    int32_t ai[3] = {7, 7, 7};
    const int32_t aiIds[3] = {3, 6, 131};
    ASSERT_TRUE(hub.bGetCurInt32s(0, tHubKey(2330), aiIds, 3, ai));
    // The results stand in the order of the ids: 3 is 小數位數 with 2, 6 is 成交價 with 60100, 131 is
    // 漲跌停狀態 with 1. The two refused reads that follow must leave these three values as they are.
    EXPECT_EQ(std::vector<int32_t>(ai, ai + 3), (std::vector<int32_t>{2, 60100, 1}));
    EXPECT_FALSE(hub.bGetCurInt32s(0, tHubKey(6488), aiIds, 3, ai)) << "an OTC commodity is not on board 0";
    EXPECT_FALSE(hub.bGetCurInt32s(9, tHubKey(2330), aiIds, 3, ai)) << "no board 9";
    EXPECT_EQ(std::vector<int32_t>(ai, ai + 3), (std::vector<int32_t>{2, 60100, 1})) << "a refused read writes nothing";
}

// Walks one condition set through its life: built at registration, changed by notices, and dropped
// with its last mailbox. A mailbox hears of a change in a commodity's truth and not of each
// notice.
TEST_F(DIRodeTest, ChangeNoticesMoveConditionSetsAndTellMailboxes) {
    C_Channel box;
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(box, 0, 3));
    EXPECT_EQ(box.sGetName(), "DIRode[0][0][3][90102004]");
    EXPECT_EQ(vKinds(box), std::vector<int32_t>{1}) << "the set built at registration is not empty";
    T_CurConditionSet tSet;
    ASSERT_TRUE(m_pHub->bGetCurConditionRespond(0, 3, tSet));
    EXPECT_EQ(tSet.size(), 1u);
    EXPECT_TRUE(tSet.count("2330"));

    // Editing the record changes nothing in the hub yet; the notice on the next line makes it
    // evaluate the condition again. The first notice turns 2317 true and gives one message, while
    // the same notice repeated finds the truth unchanged and gives none.
    m_listed.m_mRecords[tHubKey(2317)].mInt["漲跌停狀態"] = 1;
    vNotice(0, tHubKey(2317));
    EXPECT_EQ(vKinds(box), std::vector<int32_t>{1});
    vNotice(0, tHubKey(2317));
    EXPECT_TRUE(vKinds(box).empty()) << "no change of truth, no message";
    m_listed.m_mRecords[tHubKey(2330)].mInt["漲跌停狀態"] = 0;
    vNotice(0, tHubKey(2330));
    EXPECT_EQ(vKinds(box), std::vector<int32_t>{1});
    tSet.clear();
    m_pHub->bGetCurConditionRespond(0, 3, tSet);
    EXPECT_EQ(tSet.size(), 1u);
    EXPECT_TRUE(tSet.count("2317"));

    vNotice(0, T_StockInfoKeys{});
    EXPECT_TRUE(vKinds(box).empty()) << "an empty key is ignored";

    // The change counter: -1 after building, then 1, 2, ...
    int32_t iSeen = -1;
    // 2330 has had one change notice so far, so its counter went from -1 straight to 1. The call
    // compares the counter with iSeen, answers true if they differ and stores the new value, which
    // is why the same call then answers false.
    EXPECT_TRUE(m_pHub->bCheckCurNotify(0, tHubKey(2330), iSeen));
    EXPECT_EQ(iSeen, 1);
    EXPECT_FALSE(m_pHub->bCheckCurNotify(0, tHubKey(2330), iSeen));
    // An addition for a key already held puts a new record in its place, and the counter is back
    // at -1. That equals the iSeen set on the next line, so nothing counts as changed.
    vNotice(2, tHubKey(2330));
    iSeen = -1;
    EXPECT_FALSE(m_pHub->bCheckCurNotify(0, tHubKey(2330), iSeen)) << "an added record starts at -1 again";

    // A removed commodity: its records go, the set keeps it until a clear.
    vNotice(1, tHubKey(2317));
    EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(2317)), -1);
    vNotice(0, tHubKey(2317));
    EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(2317)), 0) << "a change notice of an unknown key adds it";

    m_pHub->vUnRegisterCurMailbox(box, 0, 3);
    tSet.clear();
    EXPECT_FALSE(m_pHub->bGetCurConditionRespond(0, 3, tSet)) << "the last mailbox takes the set with it";
}

// The store finds every record it holds, and only those, through additions
// and removals by the hundred: its index grows several times over and loses
// entries from the middle of its runs, and each key still gives its own
// record back.
TEST_F(DIRodeTest, RecordsStayFoundThroughManyAdditionsAndRemovals) {
    // 700 codes, 3000 to 3699, join the three from SetUp. The kernel keeps all of them throughout;
    // additions and removals concern the hub's store alone.
    std::vector<uint16_t> vCodes;
    for (uint16_t w = 3000; w < 3700; ++w) {
        m_listed.rAdd(w, std::to_string(w), "名稱");
        vCodes.push_back(w);
    }
    // Queues the whole batch and runs vRoutine once, so a single run has to take in up to 700
    // notices.
    auto vSend = [&](int32_t iKind, size_t uFrom, size_t uStep) {
        for (size_t i = uFrom; i < vCodes.size(); i += uStep) {
            const T_BKCurNotice n{iKind, tHubKey(vCodes[i])};
            m_oNotices.iSend(&n, sizeof n);
        }
        m_pHub->vRoutine();
    };
    vSend(0, 0, 1);  // unknown keys: added from the kernel
    std::set<uint16_t> sGone;
    vSend(1, 0, 3);
    for (size_t i = 0; i < vCodes.size(); i += 3) sGone.insert(vCodes[i]);
    // Some of these are gone already: index 15 was removed by the step of 3 and is named again by
    // the step of 7. Removing an absent key has to leave its neighbours findable.
    vSend(1, 1, 7);
    for (size_t i = 1; i < vCodes.size(); i += 7) sGone.insert(vCodes[i]);
    // Index 0 (3000) was removed and comes back, index 3 (3003) stays gone, and index 2 (3002) was
    // never removed. sGone follows the same three passes, so it tells for each code whether the
    // store must find it.
    vSend(0, 0, 6);  // some come back
    for (size_t i = 0; i < vCodes.size(); i += 6) sGone.erase(vCodes[i]);
    for (uint16_t w : vCodes) {
        std::map<int32_t, std::string> m{{1, ""}};
        const bool bFound = m_pHub->bGetCurString(0, tHubKey(w), m);
        EXPECT_EQ(bFound, sGone.count(w) == 0) << w;
        // Being found is not enough: the text must be the key's own code, which catches an index
        // entry that leads to another commodity's record.
        if (bFound) EXPECT_EQ(m[1], std::to_string(w));
    }
    for (uint16_t w : {2330, 2317, 1101}) EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(w)), 0) << w;
}

// Mailboxes that leave a condition hear nothing more, those that stay or
// come later hear every change, whichever of them left first.
TEST_F(DIRodeTest, OnlyTheMailboxesStillRegisteredHearTheChanges) {
    C_Channel boxes[3];
    for (C_Channel& b : boxes) {
        vNextMillisecond();
        ASSERT_TRUE(m_pHub->bRegisterCurMailbox(b, 0, 3));
        vKinds(b);
    }
    C_Channel tickBoxes[2];
    for (C_Channel& b : tickBoxes) {
        vNextMillisecond();
        ASSERT_TRUE(m_pHub->bRegisterTickMailbox(b, 0, 0));
        vRead<T_BKTickMessage>(b);
    }
    m_pHub->vUnRegisterCurMailbox(boxes[0], 0, 3);
    m_pHub->vUnRegisterTickMailbox(tickBoxes[0], 0, 0);
    // Registered after another mailbox has left, so the hub has to cope with a list that shrank
    // and grew again without losing or reviving a receiver.
    C_Channel late;
    vNextMillisecond();
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(late, 0, 3));
    vKinds(late);

    int32_t iFlip = 0;
    for (int i = 0; i < 3; ++i) {
        // iFlip runs 1, 0, 1, so the truth of condition 3 for 2317 changes in each round and the
        // mailboxes still registered get three messages. A constant value would give one message
        // and then silence.
        m_listed.m_mRecords[tHubKey(2317)].mInt["漲跌停狀態"] = iFlip ^= 1;
        vNotice(0, tHubKey(2317));
        vTick(tTick(2317, 90000 + i, 1000, 1));
    }
    EXPECT_TRUE(vKinds(boxes[0]).empty());
    for (C_Channel* b : {&boxes[1], &boxes[2], &late}) EXPECT_EQ(vKinds(*b), (std::vector<int32_t>{1, 1, 1}));
    EXPECT_TRUE(vRead<T_BKTickMessage>(tickBoxes[0]).empty());
    EXPECT_EQ(vRead<T_BKTickMessage>(tickBoxes[1]).size(), 3u);
}

// A name can be registered once per board and condition. The first half provokes the clash through
// the frozen clock, the second half registers chosen names directly.
TEST_F(DIRodeTest, SameMailboxNameTwiceIsRefusedAndBoardTwoRollsBack) {
    C_Channel first, second;
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(first, 0, 5));
    EXPECT_FALSE(m_pHub->bRegisterCurMailbox(second, 0, 5)) << "same millisecond, same name";
    EXPECT_EQ(second.sGetName(), "") << "the refused endpoint is closed";

    vNextMillisecond();
    const std::string sName = "DIRode[0][2][4][90102005]";
    ASSERT_TRUE(m_pHub->bRegisterCurCondition(sName, 1, 4));  // board 1 will refuse
    // Board 2 registers on both boards. Board 1 already holds this name, so the call as a whole
    // fails, and board 0 must be left without it: the last call would be refused as a duplicate if
    // a half-finished registration had remained.
    EXPECT_FALSE(m_pHub->bRegisterCurCondition(sName, 2, 4));
    EXPECT_TRUE(m_pHub->bRegisterCurCondition(sName, 0, 4)) << "board 0 was rolled back";
}

// Sets are keyed by input code, so the same code on both boards collapses into one entry. Board 0
// gives 2330 and board 1 gives 6488 and its own 2330, which makes two entries and not three.
TEST_F(DIRodeTest, BoardTwoAnswersTheUnionOfBothBoards) {
    m_otc.rAdd(9001, "2330", "同碼").mInt["漲跌停狀態"] = 1;  // the listed code on the other board too
    m_pHub->vConstructAll();
    C_Channel box;
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(box, 2, 3));
    T_CurConditionSet tSet;
    ASSERT_TRUE(m_pHub->bGetCurConditionRespond(2, 3, tSet));
    EXPECT_EQ(tSet.size(), 2u);
    EXPECT_TRUE(tSet.count("6488"));
    ASSERT_TRUE(tSet.count("2330"));
    EXPECT_TRUE(tSet.at("2330") == tHubKey(2330)) << "a code of both boards keeps the board-0 entry";
    std::vector<T_StockInfoKeys> vKeys;
    ASSERT_TRUE(m_pHub->bGetCurConditionKeys(2, 3, vKeys));
    std::vector<T_StockInfoKeys> vWant{tHubKey(2330), tHubKey(6488)};
    // The order of the answered keys is not part of what is tested, so both lists are sorted
    // before they are compared.
    std::sort(vKeys.begin(), vKeys.end());
    std::sort(vWant.begin(), vWant.end());
    EXPECT_TRUE(vKeys == vWant) << "the keys answer as the codes do: " << vKeys.size() << " keys";
    EXPECT_FALSE(m_pHub->bGetCurConditionKeys(0, 4, vKeys)) << "no such set";
}

// A rebuild command empties the store, the sets and the tick rings, tells the mailboxes with kind
// 3 and loads the commodities again. The registrations survive it: both mailboxes hear the
// announcements and the set can still be asked for.
TEST_F(DIRodeTest, RebuildTellsMailboxesAndRebuildsInAnyCase) {
    C_Channel box, tickBox;
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(box, 0, 3));
    vNextMillisecond();
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(tickBox, 0, 0));
    vKinds(box);
    m_listed.rAdd(2454, "2454", "聯發科").mInt["漲跌停狀態"] = 1;
    C_Channel hub;
    hub.iOpenBroadcaster(C_DIRode::kHubChannel);
    // The command is matched whatever the case of its letters. The length of 11 takes in the
    // terminator, which is part of the command: the same text sent with 10 is ignored further
    // down.
    hub.iSend("重建dirode", 11);
    m_pHub->vRoutine();
    // The clear and the rebuild's own clear each announce it.
    EXPECT_EQ(vKinds(box), (std::vector<int32_t>{3, 3}));
    std::vector<T_BKTickMessage> v = vRead<T_BKTickMessage>(tickBox);
    ASSERT_EQ(v.size(), 2u);
    // The unary plus hands gtest a promoted copy of the member, so no reference is bound to a
    // field inside the message and a narrow type would print as a number.
    EXPECT_EQ(+v[0].iKind, 3);
    EXPECT_EQ(+v[0].iBoard, 0);
    EXPECT_EQ(m_pHub->eGetRegistMode(tHubKey(2454)), 0) << "rebuilt from the kernel";
    T_CurConditionSet tSet;
    ASSERT_TRUE(m_pHub->bGetCurConditionRespond(0, 3, tSet));
    // 2330 and 2454 both have 漲跌停狀態 at 1 in the kernel, yet the set is empty. Registration
    // evaluates the stored commodities, but a rebuild leaves that to later notices.
    EXPECT_TRUE(tSet.empty()) << "sets fill again as notices arrive";
    hub.iSend("重建DIRode", 10);  // unterminated: not the command
    m_pHub->vRoutine();
    EXPECT_TRUE(vKinds(box).empty());
}

TEST_F(DIRodeTest, WrongSizedNoticesAreDropped) {
    C_Channel box;
    ASSERT_TRUE(m_pHub->bRegisterCurMailbox(box, 0, 3));
    vKinds(box);
    C_TraceCapture trace;
    // The record is changed first so that a notice taken in despite its length would turn
    // condition 3 true and post a message. An empty mailbox then really shows that the notice was
    // dropped.
    m_listed.m_mRecords[tHubKey(2317)].mInt["漲跌停狀態"] = 1;
    const T_BKCurNotice n{0, tHubKey(2317)};
    m_oNotices.iSend(&n, 14);
    m_pHub->vRoutine();
    EXPECT_TRUE(vKinds(box).empty());
    C_Channel ticks;
    vNextMillisecond();
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(ticks, 0, 0));
    const T_BKTickNotice t = tTick(2317, 1, 100, 1);
    m_oTicks.iSend(&t, 53);
    m_pHub->vRoutine();
    EXPECT_FALSE(ticks.bHasMessage());
    // A dropped notice must also leave the queue; otherwise it would stay at the front and hold up
    // those behind it.
    EXPECT_EQ(m_pHub->iCurBacklog(), 0);
    EXPECT_TRUE(trace.bHasLineStarting("[C_BKCurStatus]通知長度有誤[上市][14]"));
    EXPECT_TRUE(trace.bHasLineStarting("[C_BKCurStatus]Tick通知長度有誤[上市][53]"));
}

// Feeds one commodity a sequence of ticks and checks which of the conditions 0 to 9 fire on each.
// The steps depend on one another, because limit states, highs, lows and run lengths carry over
// from the tick before; inserting or moving a step changes the expectations after it.
TEST_F(DIRodeTest, TickConditionsAndTheirMessages) {
    T_HubRecord& r = m_listed.m_mRecords[tHubKey(2317)];
    r.mInt["參考價"] = 1000;
    r.mInt["小數位數"] = 2;
    r.mInt["開盤價"] = 990;
    r.mInt["昨收量"] = 100;
    r.mInt["最高價"] = 1000;
    r.mInt["最低價"] = 990;
    // These parameters are shared by all hubs, so they are set before the mailboxes register and
    // put back at the end. In order they are the volume ratio in percent, the change in percent,
    // the smallest tick volume and the mode, 5 for a new high and 9 for a new low.
    C_DIRode::rNewHighParam() = T_TickConditionParam{0.0, 1.0, 1, 5};
    C_DIRode::rNewLowParam() = T_TickConditionParam{0.0, -1.0, 1, 9};
    std::map<int32_t, C_Channel> boxes;
    for (int32_t c = 0; c <= 9; ++c) {
        vNextMillisecond();
        ASSERT_TRUE(m_pHub->bRegisterTickMailbox(boxes[c], 0, c)) << c;
    }
    // The conditions that fired, with the run length each message carries.
    auto fired = [&] {
        // Empties all ten mailboxes and returns one entry per condition that fired, so each step
        // starts with nothing left over.
        std::map<int32_t, int32_t> m;
        for (auto& [c, box] : boxes)
            for (const T_BKTickMessage& msg : vRead<T_BKTickMessage>(box)) {
                EXPECT_EQ(+msg.iKind, 0);
                EXPECT_EQ(+msg.iCondition, c);
                m[c] = msg.iRun;
            }
        return m;
    };
    struct T_Step {
        const char* pszName;
        int32_t iVolume;
        uint8_t byLimitUp, byLimitDown, byMark;
        int32_t iHigh, iLow, iPrice;
        std::map<int32_t, int32_t> mFired;  // condition -> run length
    };
    // The third step leaves limit up (3), lifts the high from 1000 to 1100 at a change of 10% (5)
    // and is the third marked tick (6). The tick without volume breaks the unmarked run begun by
    // the big order, so counting restarts at limit down and reaches 3 two ticks later. In the last
    // step the low falls to 895, but 995 against 1000 is a change of -0.5%, short of -1%, so 9
    // stays silent.
    const T_Step steps[] = {
        {"first tick", 10, 0, 0, 1, 1000, 990, 1000, {{0, 0}}},
        {"at limit up", 10, 1, 0, 1, 1000, 990, 1100, {{0, 0}, {1, 0}}},
        {"third marked tick, new high", 10, 0, 0, 1, 1100, 990, 1100, {{0, 0}, {3, 0}, {5, 0}, {6, 3}}},
        {"big order", 60, 0, 0, 0, 1100, 990, 1100, {{0, 0}, {8, 1}}},
        {"no volume", 0, 0, 0, 0, 1100, 990, 1100, {{0, 0}}},
        {"at limit down", 10, 0, 1, 0, 1100, 990, 900, {{0, 0}, {2, 0}}},
        {"left limit down, new low", 10, 0, 0, 0, 1100, 900, 900, {{0, 0}, {4, 0}, {9, 0}}},
        {"third unmarked tick", 10, 0, 0, 0, 1100, 900, 900, {{0, 0}, {7, 3}}},
        {"a new low too small a change", 10, 0, 0, 0, 1100, 895, 995, {{0, 0}, {7, 4}}},
    };
    for (const T_Step& s : steps) {
        SCOPED_TRACE(s.pszName);
        // High and low are written to the record before the tick goes out, since the new-high and
        // new-low conditions compare the record's values with those seen at the previous tick.
        r.mInt["最高價"] = s.iHigh;
        r.mInt["最低價"] = s.iLow;
        r.mInt["成交價"] = s.iPrice;
        T_BKTickNotice n = tTick(2317, 90000, s.iPrice, s.iVolume);
        n.byAtLimitUp = s.byLimitUp;
        n.byAtLimitDown = s.byLimitDown;
        n.byTradeSideMark = s.byMark;
        n.iTotalVolume = 500;
        vTick(n);
        EXPECT_EQ(fired(), s.mFired);
    }
    // The fields of a message.
    vTick(tTick(2317, 90001, 1100, 5));
    std::vector<T_BKTickMessage> v = vRead<T_BKTickMessage>(boxes[0]);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(+v[0].tNotice.iTime, 90001);
    EXPECT_STREQ(v[0].szInputCode, "2317");
    EXPECT_STREQ(v[0].szName, "鴻海");
    EXPECT_EQ(+v[0].iReference, 1000);
    EXPECT_EQ(+v[0].iDecimals, 2);
    EXPECT_EQ(+v[0].iOpen, 990);
    EXPECT_EQ(+v[0].iYesterdayVolume, 100);
    EXPECT_EQ(+v[0].iBoard, 0);
    fired();
    // Not even condition 0, which fires on all the other ticks here, answers for a commodity the
    // store lacks.
    vTick(tTick(9999, 90002, 1, 1));
    EXPECT_TRUE(fired().empty()) << "a tick of an unknown key";
    C_DIRode::rNewHighParam() = T_TickConditionParam{0.0, 0.0, 0, 5};
    C_DIRode::rNewLowParam() = T_TickConditionParam{0.0, 0.0, 0, 9};
}

// A tick matches when the mode is 5 or 9 and the volume ratio, the change and the tick volume all
// reach their thresholds. For mode 5 the change must be at least the threshold, for mode 9 at
// most: 1010 against 1000 is 1.0% and passes, 1009 is 0.9% and fails.
TEST(TickConditionParam, ChangeRatioAndTickVolume) {
    struct T_Case {
        const char* pszName;
        T_TickConditionParam tParam;
        int32_t iYesterday, iLast, iReference, iTotal, iVolume;
        bool bMatch;
    };
    // The numbers after the parameters are yesterday's volume, last price, reference, total volume
    // and tick volume. A total of 50 against 100 yesterday is exactly 50% and passes, 49 fails.
    // With no volume yesterday or no reference the ratio or change counts as 0, so a positive
    // threshold is not met.
    const T_Case cases[] = {
        {"rise reached", {0.0, 1.0, 1, 5}, 100, 1010, 1000, 0, 1, true},
        {"rise short", {0.0, 1.0, 1, 5}, 100, 1009, 1000, 0, 1, false},
        {"fall reached", {0.0, -1.0, 1, 9}, 100, 990, 1000, 0, 1, true},
        {"fall short", {0.0, -1.0, 1, 9}, 100, 991, 1000, 0, 1, false},
        {"no threshold: any change", {0.0, 0.0, 0, 5}, 100, 1000, 1000, 0, 0, true},
        {"another mode never", {0.0, 0.0, 0, 7}, 100, 1010, 1000, 0, 1, false},
        {"volume ratio reached", {50.0, 0.0, 0, 5}, 100, 1000, 1000, 50, 1, true},
        {"volume ratio short", {50.0, 0.0, 0, 5}, 100, 1000, 1000, 49, 1, false},
        {"no volume yesterday", {50.0, 0.0, 0, 5}, 0, 1000, 1000, 500, 1, false},
        {"tick too small", {0.0, 0.0, 5, 5}, 100, 1000, 1000, 0, 4, false},
        {"no reference: change 0", {0.0, 1.0, 0, 5}, 100, 1010, 0, 0, 1, false},
    };
    for (const T_Case& c : cases) {
        T_BKTickNotice n{};
        n.iTotalVolume = c.iTotal;
        n.iVolume = c.iVolume;
        EXPECT_EQ(c.tParam.bMatch(c.iYesterday, c.iLast, c.iReference, n), c.bMatch) << c.pszName;
    }
}

TEST_F(DIRodeTest, MappingTableThresholdsDriveTheRuns) {
    C_DataSet set;
    vAddStringTable(set, "底層運作參數設定", {"參數名", "參數值"}, {{"DIRode連續大單", "30"}, {"DIRode連續內外盤", "2"}});
    // SetUp built the hub before this table existed, so its thresholds are still the defaults. The
    // rebuild command below makes it read the file.
    vWriteMappingFile(m_sRoot + "/Mapping.TBL", set);
    C_Channel hub;
    hub.iOpenBroadcaster(C_DIRode::kHubChannel);
    hub.iSend("重建DIRode", 11);  // every rebuild reads the table again
    m_pHub->vRoutine();
    C_Channel big, unmarked;
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(big, 0, 8));
    vNextMillisecond();
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(unmarked, 0, 7));
    vRead<T_BKTickMessage>(big);
    vRead<T_BKTickMessage>(unmarked);
    struct T_Step {
        int32_t iVolume;
        int32_t iBigRun, iUnmarkedRun;  // 0: no message
    };
    // With thresholds of 30 and 2, volume 30 is a big order with run 1 and the first unmarked
    // tick, which is too few. 29 ends the big-order run and brings the unmarked run to 2. 31
    // starts a big-order run at 1 again and makes the unmarked run 3, so a big order counts in
    // both runs.
    const T_Step steps[] = {{30, 1, 0}, {29, 0, 2}, {31, 1, 3}};
    for (const T_Step& s : steps) {
        SCOPED_TRACE(s.iVolume);
        vTick(tTick(2330, 1, 100, s.iVolume));
        const std::vector<T_BKTickMessage> vBig = vRead<T_BKTickMessage>(big);
        const std::vector<T_BKTickMessage> vUnmarked = vRead<T_BKTickMessage>(unmarked);
        ASSERT_EQ(vBig.size(), s.iBigRun ? 1u : 0u);
        if (s.iBigRun) {
            EXPECT_EQ(+vBig[0].iRun, s.iBigRun);
        }
        ASSERT_EQ(vUnmarked.size(), s.iUnmarkedRun ? 1u : 0u);
        if (s.iUnmarkedRun) {
            EXPECT_EQ(+vUnmarked[0].iRun, s.iUnmarkedRun);
        }
    }
}

TEST_F(DIRodeTest, RingKeepsTheLastThirtyTicks) {
    C_Channel first;
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(first, 0, 0));
    // The time equals the tick's number, so the keys 2 to 31 show directly which tick was lost
    // when the ring of thirty wrapped.
    for (int32_t i = 1; i <= 31; ++i) vTick(tTick(2330, i, 100, 1));
    std::multimap<uint32_t, T_BKTickMessage> m;
    ASSERT_TRUE(m_pHub->bGetTickConditionRespond(0, 0, m));
    ASSERT_EQ(m.size(), 30u);
    EXPECT_EQ(m.begin()->first, 2u) << "the 31st overwrote the first";
    EXPECT_EQ(m.rbegin()->first, 31u);
    vNextMillisecond();
    C_Channel late;
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(late, 0, 0));
    std::vector<T_BKTickMessage> v = vRead<T_BKTickMessage>(late);
    ASSERT_EQ(v.size(), 1u);
    // A mailbox that joins late gets one message saying that there is something to fetch, not the
    // thirty ticks; those are asked for through bGetTickConditionRespond. Unlike a condition set,
    // the ring outlives the mailbox that was there first.
    EXPECT_EQ(+v[0].iKind, 1) << "the ring exists";
    m_pHub->vUnRegisterTickMailbox(first, 0, 0);
    m.clear();
    EXPECT_TRUE(m_pHub->bGetTickConditionRespond(0, 0, m)) << "the ring stays";
}

// The commodity enters the store after the mailbox has registered, so its record has to pick up
// the tick parameters when it is made. The first tick sets the high to compare with at 1000, and
// the second, at 1010, is the one match expected.
TEST_F(DIRodeTest, LaterRecordsTakeTheLatestTickParameters) {
    C_DIRode::rNewHighParam() = T_TickConditionParam{0.0, 0.0, 0, 5};
    C_Channel box;
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(box, 0, 5));
    T_HubRecord& r = m_listed.rAdd(2454, "2454", "聯發科");
    r.mInt["參考價"] = 1000;
    vNotice(2, tHubKey(2454));
    r.mInt["最高價"] = 1000;
    vTick(tTick(2454, 1, 1000, 1));
    r.mInt["最高價"] = 1010;
    r.mInt["成交價"] = 1010;
    vTick(tTick(2454, 2, 1010, 1));
    EXPECT_EQ(vRead<T_BKTickMessage>(box).size(), 1u) << "a record added after the registration matches too";
}

TEST_F(DIRodeTest, AlarmKernelAndNotes) {
    C_Channel alarm;
    ASSERT_TRUE(m_pHub->bRegisterAlarmKernel(alarm, 0));
    // This name carries no time, unlike those of the other mailboxes. The alarm kernel receives
    // ticks of board 0 without naming a condition.
    EXPECT_EQ(alarm.sGetName(), "DIRode[AlarmKernel][0]");
    vTick(tTick(2330, 1, 100, 1));
    EXPECT_EQ(vRead<T_BKTickMessage>(alarm).size(), 1u);

    // Keeps notes by code and number. A note never set reads as an empty text, which is why field
    // 140 turns from "x" into an empty string below.
    struct C_Notes : I_UserNotes {
        std::string sGetNote(const std::string& c, int32_t n) override { return m[{c, n}]; }
        void vSetNote(const std::string& c, int32_t n, const std::string& s) override { m[{c, n}] = s; }
        std::map<std::pair<std::string, int32_t>, std::string> m;
    } notes;
    vSetUserNotes(&notes);
    int32_t iSeen = -1;
    // Note number 2 reads back as field 141. The note is stored through board 2, yet the counter
    // on board 0 moves, since that board holds 2330.
    m_pHub->vSetUserNoteToDataBase(2, tHubKey(2330), "看多", 2);
    EXPECT_TRUE(m_pHub->bCheckCurNotify(0, tHubKey(2330), iSeen)) << "a note moves the change counter";
    std::map<int32_t, std::string> mText{{141, ""}, {140, "x"}};
    ASSERT_TRUE(m_pHub->bGetCurString(0, tHubKey(2330), mText));
    EXPECT_EQ(mText[141], "看多");
    EXPECT_EQ(mText[140], "");
    // The notes object is local to this test, so the process-wide pointer has to be cleared before
    // it goes out of scope.
    vSetUserNotes(nullptr);
}

// ---- the field map ------------------------------------------------------------

// A derived-data manager that knows one code and records what it was asked.
class C_FakeHisData : public N_ApKernel::I_HisDataLookup {
public:
    explicit C_FakeHisData(std::string sCode) : m_sCode(std::move(sCode)) {}
    bool bIsReady() const override { return m_bReady; }
    // The getters fill in different marker values, such as 7, 12.5 and 3.5, so a test can tell
    // that the right one was reached. They share bAnswer for logging and for the check of the
    // code.
    bool bGetMaLines(const std::string& c, const std::string& k, N_ApKernel::T_KBarValues& t) override {
        return bAnswer(c, k, t, [](auto& r) { r.iCount = 7; });
    }
    bool bGetRsv(const std::string& c, const std::string& k, N_ApKernel::T_RsvData& t) override {
        return bAnswer(c, k, t, [](auto& r) { r.fRsv = 12.5f; });
    }
    bool bGetDif(const std::string& c, const std::string& k, N_ApKernel::T_DifData& t) override {
        return bAnswer(c, k, t, [](auto& r) { r.fDif = 3.5f; });
    }
    bool bGetDifVectors(const std::string& c, N_ApKernel::T_BullIndexCache& t) override {
        return bAnswer(c, "", t, [](auto& r) { r.iCount = 9; });
    }
    // Logs the code alone, with no bar after it, because this call names no series.
    bool bGetDivTranslate(const std::string& c, N_ApKernel::C_TEK_DivTranslate& t) override {
        m_vCalls.push_back(c);
        if (c != m_sCode) return false;
        t.m_uReferenceDate = 20240101;
        return true;
    }
    bool bGetJ2(const std::string& c, const std::string& k, const T_StockInfoKeys& key,
                N_ApKernel::T_J2Data& t) override {
        // Kept so that the test can compare the key that arrives with the one it asked for.
        m_tKey = key;
        return bAnswer(c, k, t, [](auto& r) { r.dJ = 42; });
    }

    std::string m_sCode;
    bool m_bReady = true;
    std::vector<std::string> m_vCalls;  // "code|series"
    T_StockInfoKeys m_tKey{};

private:
    template <typename T, typename Fn>
    bool bAnswer(const std::string& c, const std::string& k, T& t, Fn fn) {
        // Logged before the code is checked, so a refused question also shows and an empty log
        // proves that the manager was not asked. The output is reset as well, which means a
        // refusal leaves a default record and not the caller's old values.
        m_vCalls.push_back(c + "|" + k);
        t = T{};
        if (c != m_sCode) return false;
        fn(t);
        return true;
    }
};

TEST_F(DIRodeTest, DerivedGettersReachTheBoardManagerThroughTheFirstEntry) {
    C_FakeHisData listed("2330"), otc("6488");
    m_listed.m_pHisData = &listed;
    m_otc.m_pHisData = &otc;
    // The first entry names the series and receives the record; the second
    // stays as it was.
    std::map<std::string, N_ApKernel::T_RsvData> mRsv{{"分RSV", {}}, {"日RSV", {}}};
    // std::map orders its keys by bytes, which puts 分RSV ahead of 日RSV whatever order they were
    // written in. The -1 marks the second record, so any write to it would be noticed.
    mRsv["日RSV"].fRsv = -1;
    ASSERT_TRUE(m_pHub->bGetRSV(0, "2330", mRsv));
    EXPECT_EQ(mRsv["分RSV"].fRsv, 12.5f);
    EXPECT_EQ(mRsv["日RSV"].fRsv, -1.0f);
    std::map<std::string, N_ApKernel::T_KBarValues> mMa{{"MA線", {}}};
    ASSERT_TRUE(m_pHub->bGetMALine(0, "2330", mMa));
    EXPECT_EQ(mMa["MA線"].iCount, 7);
    std::map<std::string, N_ApKernel::T_BullIndexCache> mVec{{"日VecDIF", {}}};
    ASSERT_TRUE(m_pHub->bGetHisRecord(0, "2330", mVec));
    EXPECT_EQ(mVec.begin()->second.iCount, 9);
    // Three getters, three questions, all with the code of the commodity. The last has nothing
    // after the bar because the vector getter passes no series name.
    EXPECT_EQ(listed.m_vCalls, (std::vector<std::string>{"2330|分RSV", "2330|MA線", "2330|"}));

    // Board 2: board 0 does not hold the OTC code, so board 1 answers; a
    // code neither store holds reaches no manager.
    listed.m_vCalls.clear();
    std::map<std::string, N_ApKernel::T_DifData> mDif{{"日DIF", {}}};
    ASSERT_TRUE(m_pHub->bGetDIF(2, "6488", mDif));
    EXPECT_EQ(mDif["日DIF"].fDif, 3.5f);
    EXPECT_TRUE(listed.m_vCalls.empty());
    EXPECT_EQ(otc.m_vCalls, (std::vector<std::string>{"6488|日DIF"}));
    EXPECT_FALSE(m_pHub->bGetDIF(2, "9999", mDif));
    EXPECT_TRUE(listed.m_vCalls.empty());
    EXPECT_EQ(otc.m_vCalls.size(), 1u);

    // An empty map asks nothing; a board without a manager, a board of the
    // table without its kernel, and a missing board (traced) answer false.
    listed.m_vCalls.clear();
    std::map<std::string, N_ApKernel::T_DifData> mNone;
    EXPECT_FALSE(m_pHub->bGetDIF(0, "2330", mNone));
    EXPECT_TRUE(listed.m_vCalls.empty());
    // Taking the manager away from the kernel takes effect at once, without a rebuild: the same
    // hub answered through it a few lines earlier.
    m_otc.m_pHisData = nullptr;
    EXPECT_FALSE(m_pHub->bGetDIF(1, "6488", mDif));
    EXPECT_FALSE(m_pHub->bGetDIF(3, "2330", mDif));
    C_TraceCapture trace;
    EXPECT_FALSE(m_pHub->bGetDIF(9, "2330", mDif));
    // The trace says bGetCurInt32 although bGetDIF was called, so the text does not tell which
    // getter met the missing board.
    EXPECT_TRUE(trace.bHasLineStarting("[C_DIRode] bGetCurInt32(9) 漏加盤別"));
}

// bGetHisPair differs from the getters that use just the first entry: it fills all entries of the
// map, and it asks the manager nothing until that reports ready. bGetJ2 takes a commodity key and
// turns it into the stored code before asking.
TEST_F(DIRodeTest, HisPairWaitsForTheManagerAndJ2GoesByTheStoredCommodity) {
    C_FakeHisData listed("2330");
    m_listed.m_pHisData = &listed;
    std::map<std::string, N_ApKernel::C_TEK_DivTranslate> mDiv{{"日DIF", {}}, {"日RSV", {}}};
    listed.m_bReady = false;
    EXPECT_FALSE(m_pHub->bGetHisPair(0, "2330", mDiv));
    EXPECT_TRUE(listed.m_vCalls.empty());
    listed.m_bReady = true;
    ASSERT_TRUE(m_pHub->bGetHisPair(0, "2330", mDiv));
    EXPECT_EQ(mDiv["日DIF"].m_uReferenceDate, 20240101u);
    EXPECT_EQ(mDiv["日RSV"].m_uReferenceDate, 20240101u);

    listed.m_vCalls.clear();
    std::map<std::string, N_ApKernel::T_J2Data> mJ2{{"日J2", {}}};
    ASSERT_TRUE(m_pHub->bGetJ2(0, tHubKey(2330), mJ2));
    EXPECT_EQ(mJ2["日J2"].dJ, 42.0);
    EXPECT_EQ(listed.m_vCalls, (std::vector<std::string>{"2330|日J2"}));
    // Compares the 11 bytes of the key, to show that the manager gets the commodity's key along
    // with its code.
    EXPECT_EQ(std::memcmp(listed.m_tKey.abyKey, tHubKey(2330).abyKey, 11), 0);
    // A commodity the store does not hold is not asked for.
    EXPECT_FALSE(m_pHub->bGetJ2(0, tHubKey(9999), mJ2));
    EXPECT_EQ(listed.m_vCalls.size(), 1u);
}

// The map translates numeric ids into fields of a board's layout, so vSetLayout has to come before
// any useful read. Until then reads give 0 and no run counts as reached, however long it is.
TEST(BKCurStatusField, IdsMapToTheBoardLayout) {
    C_TraceCapture trace;
    C_FakeHubKernel k("上市", false);
    T_HubRecord& r = k.rAdd(2330, "2330", "台積電");
    r.mInt["成交價"] = 580;
    r.mInt["延後收盤狀態"] = 1;
    N_ApKernel::C_CurStatus h;
    h.vAttach(&k, tHubKey(2330));
    C_BKCurStatusField f;
    EXPECT_EQ(f.lInt32(6, &h), 0) << "no layout yet";
    EXPECT_FALSE(f.bRunReached(100));
    f.vSetLayout(k.pGetCurStatusStructInfo());
    f.vInitial();
    EXPECT_EQ(f.lInt32(6, &h), 580);
    EXPECT_EQ(f.lInt32(134, &h), 1);
    EXPECT_EQ(f.lInt32(135, &h), 0) << "the layout has no 延後開盤狀態";
    std::string s = "x";
    f.String(135, &h, s);
    EXPECT_EQ(s, "");
    f.String(134, &h, s);
    // Field 134 can be read both as a number and as text. Id 6 is a plain number: asked for as
    // text or as a double it gives an empty value, and the name at id 0 gives 0 as a number.
    EXPECT_EQ(s, "1");
    f.String(0, &h, s);
    EXPECT_EQ(s, "台積電");
    EXPECT_EQ(f.lInt32(0, &h), 0);
    f.String(6, &h, s);
    EXPECT_EQ(s, "");
    EXPECT_EQ(f.dDouble(6, &h), 0.0);
    EXPECT_EQ(f.iRunThreshold(), 3);
    EXPECT_EQ(f.iBigOrderThreshold(), 50);
    EXPECT_STREQ(C_BKCurStatusField::pszFieldName(139), "試撮合狀態");
    EXPECT_STREQ(C_BKCurStatusField::pszFieldName(48), "週幅");
    // The traced line comes from the first read, made before there was a layout. Reading a field
    // as the wrong type gives an empty value without a trace, which the two negative checks
    // confirm once the expected line has arrived.
    if (trace.bListening()) {
        EXPECT_TRUE(trace.bWaitForLine("[C_BKCurStatusField] lInt32(6) 欄位沒加到"));
        EXPECT_FALSE(trace.bHasLineStarting("[C_BKCurStatusField] lInt32(0)"));
        EXPECT_FALSE(trace.bHasLineStarting("[C_BKCurStatusField] String(6)"));
    }
}

TEST(BKCurStatusField, ThresholdsFromTheMappingTable) {
    const std::string sRoot = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_bkfield"));
    std::filesystem::create_directories(sRoot);
    const std::string sOld = N_Platform::sDataRoot();
    N_Platform::vSetDataRoot(sRoot);
    struct T_Case {
        const char* pszName;
        std::vector<std::vector<std::string>> vRows;
        int32_t iRun, iBig;
        bool bTraced;
    };
    // Names must match exactly, so one with a trailing blank is passed over without a trace.
    // Values may begin with a blank and are read up to the first character that is not a digit, so
    // "12x" gives 12. A result that is not positive, from "abc", "0" or "-5", keeps the default of
    // 3 or 50 and is traced.
    const T_Case cases[] = {
        {"both set, later row wins", {{"DIRode連續大單", "20"}, {"DIRode連續內外盤", " 5"}, {"DIRode連續大單", "30"}}, 5, 30, false},
        {"a blank after the name", {{"DIRode連續內外盤 ", "9"}}, 3, 50, false},
        {"not a number keeps the default", {{"DIRode連續內外盤", "abc"}, {"DIRode連續大單", "0"}}, 3, 50, true},
        {"a negative value keeps the default", {{"DIRode連續大單", "-5"}}, 3, 50, true},
        {"digits then text", {{"DIRode連續大單", "12x"}}, 3, 12, false},
    };
    C_FakeHubKernel k("上市");
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        C_DataSet set;
        vAddStringTable(set, "底層運作參數設定", {"參數名", "參數值"}, c.vRows);
        vWriteMappingFile(sRoot + "/Mapping.TBL", set);
        C_TraceCapture trace;
        // A new object for each case, so that a threshold read in one case cannot carry over and
        // pass for a default in the next.
        C_BKCurStatusField f;
        f.vSetLayout(k.pGetCurStatusStructInfo());
        f.vInitial();
        EXPECT_EQ(f.iRunThreshold(), c.iRun);
        EXPECT_EQ(f.iBigOrderThreshold(), c.iBig);
        EXPECT_EQ(trace.bHasLineStarting("[C_BKCurStatusField]Mapping.TBL["), c.bTraced) << "a kept default is traced";
    }
    N_Platform::vSetDataRoot(sOld);
    std::filesystem::remove_all(sRoot);
}

// One mailbox on three conditions (1 and 2 share a field and are both true
// at 3), through flips back and forth, a deleted commodity coming back, and
// one of its conditions replaced by another. After every step the messages
// and the answered sets must be those of a plain set of codes per
// condition, changed only when a commodity's truth differs from it.
TEST_F(DIRodeTest, ConditionSetsFollowEveryFlipOfSeveralConditions) {
    C_Channel box;
    const std::string sBox = "DIRode[test][sets]";
    box.iOpenListener(sBox);
    std::map<int32_t, std::set<std::string>> mModel;  // registered condition -> codes
    // The pairs are 買賣盤狀態 and 漲跌停狀態 and have to start out as SetUp left the kernel's records: 2330
    // at limit state 1, the others at 0.
    std::map<std::string, std::pair<int32_t, int32_t>> mValues{{"2330", {0, 1}}, {"2317", {0, 0}}, {"1101", {0, 0}}};
    const std::map<std::string, uint16_t> mCodes{{"2330", 2330}, {"2317", 2317}, {"1101", 1101}};
    // Condition 1 is true for side 1 or 3, condition 2 for side 2 or 3, condition 3 for limit
    // state 1 and condition 4 for limit state 2. A side of 3 therefore changes two sets with one
    // notice.
    auto bTruth = [&](int32_t iCondition, const std::string& sCode) {
        const auto [iSide, iLimit] = mValues[sCode];
        if (iCondition == 1) return iSide == 1 || iSide == 3;
        if (iCondition == 2) return iSide == 2 || iSide == 3;
        return iLimit == (iCondition == 3 ? 1 : 2);
    };
    auto vRegister = [&](int32_t iCondition) {
        ASSERT_TRUE(m_pHub->bRegisterCurCondition(sBox, 0, iCondition));
        // Registration builds the hub's set from the commodities as they stand, so the model's set
        // is filled from the current values too.
        std::set<std::string>& r = mModel[iCondition];
        for (const auto& [sCode, w] : mCodes)
            if (bTruth(iCondition, sCode)) r.insert(sCode);
    };
    // Checks messages, codes and keys after a step and empties the mailbox for the next one. The
    // order of the messages matters: a notice that changes several sets must report them by
    // ascending condition number.
    auto vCheck = [&](const std::vector<int32_t>& vWant, const std::string& sStep) {
        std::vector<int32_t> vGot;
        for (const T_BKCurMessage& m : vRead<T_BKCurMessage>(box)) {
            EXPECT_EQ(m.iKind, 1) << sStep;
            vGot.push_back(m.iCondition);
        }
        EXPECT_EQ(vGot, vWant) << sStep;
        for (const auto& [iCondition, sCodes] : mModel) {
            T_CurConditionSet t;
            ASSERT_TRUE(m_pHub->bGetCurConditionRespond(0, iCondition, t)) << sStep;
            std::set<std::string> sGot;
            for (const auto& [sCode, k] : t) {
                sGot.insert(sCode);
                EXPECT_EQ(std::memcmp(k.abyKey, tHubKey(mCodes.at(sCode)).abyKey, sizeof k.abyKey), 0) << sStep << sCode;
            }
            EXPECT_EQ(sGot, sCodes) << sStep << " condition " << iCondition;
            // The keys alone: the same commodities, each once.
            std::vector<T_StockInfoKeys> vKeys;
            ASSERT_TRUE(m_pHub->bGetCurConditionKeys(0, iCondition, vKeys)) << sStep;
            std::vector<T_StockInfoKeys> vWant;
            for (const auto& [sCode, k] : t) vWant.push_back(k);
            std::sort(vKeys.begin(), vKeys.end());
            std::sort(vWant.begin(), vWant.end());
            EXPECT_TRUE(vKeys == vWant) << sStep << " condition " << iCondition << ": " << vKeys.size() << " keys";
        }
    };
    // A change of the commodity's fields and its notice; the model tells
    // the conditions whose set changes, in condition order.
    auto vFlip = [&](const std::string& sCode, int32_t iSide, int32_t iLimit, int32_t iKind = 0) {
        mValues[sCode] = {iSide, iLimit};
        T_HubRecord& r = m_listed.m_mRecords[tHubKey(mCodes.at(sCode))];
        r.mInt["買賣盤狀態"] = iSide;
        r.mInt["漲跌停狀態"] = iLimit;
        std::vector<int32_t> vWant;
        // The map runs through the conditions in ascending order, which gives the expected
        // messages their order. A condition whose truth already agrees with its set is skipped,
        // since it must stay silent.
        for (auto& [iCondition, sCodes] : mModel) {
            const bool bIn = sCodes.count(sCode) != 0;
            if (bTruth(iCondition, sCode) == bIn) continue;
            if (bIn) sCodes.erase(sCode);
            else sCodes.insert(sCode);
            vWant.push_back(iCondition);
        }
        vNotice(iKind, tHubKey(mCodes.at(sCode)));
        vCheck(vWant, sCode + " " + std::to_string(iSide) + "/" + std::to_string(iLimit));
    };

    vRegister(1);
    vRegister(2);
    vRegister(3);
    vCheck({3}, "registration: only condition 3 holds a commodity");
    // 3/0 brings 2317 into conditions 1 and 2 and gives messages 1 and 2. 1/0 takes it out of 2
    // and gives message 2, and 1/1 brings it into 3 and gives message 3.
    vFlip("2317", 3, 0);
    vFlip("2317", 1, 0);
    vFlip("2317", 1, 1);
    vFlip("1101", 2, 1);
    vFlip("2317", 0, 0);  // leaves the middle of condition 3's set
    vFlip("2330", 3, 1);
    vFlip("2317", 3, 1);
    // Alternates 0/0 and 2/1, so 1101 leaves and enters conditions 2 and 3 six times and ends up
    // inside both.
    for (int32_t i = 0; i < 6; ++i) vFlip("1101", i % 2 == 0 ? 0 : 2, i % 2 == 0 ? 0 : 1);
    vFlip("2330", 3, 1, 2);  // a new handle for a record in the sets: no news
    vFlip("2330", 0, 0, 2);

    // A deleted commodity stays in its sets; its return is a new record
    // that finds its place again.
    vFlip("2317", 3, 1);
    // The removal takes the record but not the set entries. On its return 2317 has to be
    // recognised in those sets: at 0/1 it leaves 1 and 2 with a message for each and stays in 3
    // without one.
    vNotice(1, tHubKey(2317));
    vCheck({}, "deleted: its code stays");
    vFlip("2317", 0, 1);  // back as a new record: out of 1 and 2 only
    vFlip("2317", 0, 0);

    // Condition 2 replaced by 4: no more word of 2, a fresh set for 4, and
    // a set for 2 built anew when it comes back.
    vFlip("1101", 2, 2);
    // 1101 is in set 2 at this moment. Once the last mailbox leaves, the set is gone, and the
    // later change of 1101's side to 0 must bring no message.
    m_pHub->vUnRegisterCurCondition(sBox, 0, 2);
    mModel.erase(2);
    T_CurConditionSet t;
    EXPECT_FALSE(m_pHub->bGetCurConditionRespond(0, 2, t));
    vRegister(4);
    vCheck({4}, "condition 4 registered");
    vFlip("1101", 0, 2);
    vFlip("2330", 2, 2);
    vFlip("1101", 0, 0);
    // By now 2330 has side 2 and 1101 has side 0, so the new set for condition 2 holds 2330 alone.
    // Anything left over from the earlier set would show up in the check that follows.
    vRegister(2);
    vCheck({2}, "condition 2 back");
    vFlip("2330", 0, 2);
    vFlip("1101", 3, 1);
}

}  // namespace

namespace {

// Dates are counted in seconds, with a day starting at 18000: day 19723 begins at 19723 * 86400 +
// 18000. A negative day gives 0.
TEST(TEKDivTranslate, DaysAndWholeRecords) {
    // A day in the dividend store's form: its seconds at 00:00 in the
    // program's count; none before 1970.
    const std::pair<int32_t, uint32_t> aDays[] = {
        {0, 18000u}, {19723, 19723u * 86400 + 18000}, {19782, 19782u * 86400 + 18000}, {-1, 0u}};
    for (const auto& [iDay, uDate] : aDays) EXPECT_EQ(N_ApKernel::C_TEK_DivTranslate::uDateOfDay(iDay), uDate) << iDay;
    // A cash dividend of 1 after the reference date moves every price of a
    // later record, and nothing else of it.
    N_ApKernel::C_TEK_DivTranslate t;
    t.m_vEvents.push_back({"2330", 2024, 19754 * 86400 + 18000, 0.0f, 1.0f, 0});  // 2024-02-01
    // The time given is 43200 seconds into the count of day 19723, and the stored reference is
    // moved back to that day's start at 18000. The event on day 19754 then lies after the
    // reference and before the record on day 19782, so it applies.
    t.vSetReferenceTime(19723 * 86400 + 43200);
    EXPECT_EQ(t.m_uReferenceDate, 19723u * 86400 + 18000);
    T_KRecord k, a;
    k.fClose = 10;
    k.fOpen = 11;
    k.fHigh = 12;
    k.fLow = 9;
    k.fVolume = 5;
    k.iTime = 19782 * 86400 + 43200;
    // The cash amount of 1 is added to the four prices, so a close of 10 becomes 11 and a low of 9
    // becomes 10. Volume and time are carried over unchanged.
    ASSERT_TRUE(t.bTranslateRecord(k, a, N_ApKernel::iDayKeyOfSeconds));
    EXPECT_EQ(a.fClose, 11.0f);
    EXPECT_EQ(a.fOpen, 12.0f);
    EXPECT_EQ(a.fHigh, 13.0f);
    EXPECT_EQ(a.fLow, 10.0f);
    EXPECT_EQ(a.fVolume, 5.0f);
    EXPECT_EQ(a.iTime, k.iTime);
}

}  // namespace
