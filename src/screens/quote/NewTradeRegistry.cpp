/*
 * Filters each newly reported trade against one shared set of conditions and keeps the accepted
 * ones in a ring per screen. The free functions at the end are the entry points: they take
 * g_mxStore, find the registry and call its members, which do no locking of their own. A trade
 * runs from vCheckNewlyTraded into iCheckNewTrade, which tests volume, rise and universe, writes
 * the next ring slot of the shown screens and broadcasts at most one message. bStartNewTrade must
 * come first, since it loads the settings and the saved trades; vEndNewTrade writes both back.
 * Only the ring of screen 0 survives a restart.
 */
#include "screens/quote/NewTradeRegistry.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/LegacyPackets.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/WholeFile.h"
#include "kernel/CommodityLocator.h"
#include "lists/KindCounts.h"
#include "lists/StockListFile.h"
#include "lists/StockListServices.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

namespace {

std::string sNativeSystemFile(const std::string& s) { return N_Platform::sNativePath(sSystemFile(s)); }

const char* const kSource = "RealTime\\RT_NWTD.cpp";

// Guards g_pStore and the registry behind it. g_pLive mirrors the pointer for pNewTradeRegistry,
// which reads it without taking this mutex.
std::mutex g_mxStore;
std::unique_ptr<C_NewTradeRegistry> g_pStore;
std::atomic<C_NewTradeRegistry*> g_pLive{nullptr};

// The daily price-limit percentage in hundredths of a percent.
int32_t iLimitPercent() {
    // A rate of 0 falls back to 700, that is 7.00 %. Without the fallback the upper bound for
    // m_nRise would be 0 and bReadConfig would reset every stored rise.
    const uint16_t w = wLimitUpRate();
    return w ? w : 700;
}

// Packs kind and code into one sortable key: kind 2 with code 80 gives 0x00020050.
// vFollowWindowList splits it again with a shift by 16 and a mask of 0xFFFF, so the two must
// change together.
uint32_t uKindCode(int32_t iKind, uint16_t wCode) { return static_cast<uint32_t>(iKind) << 16 | wCode; }

class C_WindowListFiles : public I_NewTradeWindowLists {
public:
    // A list that cannot be loaded or expanded gives an empty set, so no trade matches that
    // window.
    std::set<uint32_t> sListOf(int32_t iWindow, const std::string& sFile) override {
        std::set<uint32_t> s;
        C_StockListFile f;
        std::vector<T_StockInfoKeys> v;
        if (f.bLoad(iWindow, sFile) && f.bExpandKeys(v))
            for (const T_StockInfoKeys& k : v) s.insert(uKindCode(k.wKind(), k.wCode()));
        return s;
    }
};

}  // namespace

// Offsets are counted with abData starting at 4, so o = 4 reads its first bytes and a smaller o
// would fall before the array. memcpy is used because the position need not be aligned for the
// type.
int32_t T_NewTradeRecord::iAt(int o) const {
    int32_t v;
    std::memcpy(&v, abData + (o - 4), 4);
    return v;
}
int16_t T_NewTradeRecord::nAt(int o) const {
    int16_t v;
    std::memcpy(&v, abData + (o - 4), 2);
    return v;
}
void T_NewTradeRecord::vSetAt(int o, int32_t v) { std::memcpy(abData + (o - 4), &v, 4); }
void T_NewTradeRecord::vSetAt16(int o, int16_t v) { std::memcpy(abData + (o - 4), &v, 2); }

C_NewTradeRegistry::C_NewTradeRegistry() = default;

C_NewTradeRegistry::~C_NewTradeRegistry() { m_oOut.vClose(); }

T_CommodityLocator C_NewTradeRegistry::tLocate(int32_t iKind, uint16_t wCode) {
    T_CommodityLocator t;
    vSetCommodityKey(t.tKey, static_cast<uint16_t>(iKind), wCode);
    // These two kinds are not looked up in the stock rows; their locator carries the key alone.
    if (iKind != 'p' && iKind != '_') {
        t.iRow = N_ApKernel::iFindStockRow(iKind, wCode);
        t.iCurrentRow = t.iGetRowInfo();
    }
    return t;
}

bool C_NewTradeRegistry::bInit(int32_t iScreens) {
    // At least one screen is kept, because saving and loading index ring 0 and state 0 directly.
    // The vectors must have their size before bLoadTrades runs, as it resets and fills them.
    m_nScreens = static_cast<int16_t>(iScreens < 1 ? 1 : iScreens);
    m_vStates.assign(static_cast<size_t>(m_nScreens), T_ScreenState());
    m_vRings.assign(static_cast<size_t>(m_nScreens), std::array<T_NewTradeEntry, kRingSize>());
    m_vLists.assign(static_cast<size_t>(m_nScreens), std::set<uint32_t>());
    m_vListRead.assign(static_cast<size_t>(m_nScreens), 0);
    // {0, 0} is also the stamp of a missing file, so the first stamp of an existing list differs
    // from it and makes vFollowWindowList read the list.
    m_vListStamps.assign(static_cast<size_t>(m_nScreens), {0, 0});
    m_vPushed.assign(static_cast<size_t>(m_nScreens), {});
    bReadConfig();
    bLoadTrades();
    m_oOut.iOpenBroadcaster(kChannel);
    return true;
}

bool C_NewTradeRegistry::bReadConfig() {
    uint8_t ab[12] = {};
    const std::string sPath = sNativeSystemFile(kConfigFile);
    std::istringstream f;
    bOpenWholeNative(sPath, f);
    std::error_code ec;
    const auto n = f ? std::filesystem::file_size(sPath, ec) : 0;
    // The file must be exactly 12 bytes: four 16-bit fields at 0, 2, 4 and 6, then the 32-bit
    // sector at 8, the layout vWriteConfig produces. Otherwise the defaults accept any trade of
    // volume 1 or more in the plain universe.
    if (!f || ec || n != sizeof ab || !f.read(reinterpret_cast<char*>(ab), sizeof ab)) {
        iBugOut(0, "讀出設定檔案[%s]失敗，[%s][%d]", kConfigFile, kSource, 75);
        m_nUniverse = 0;
        m_nCondition = 0;
        m_nVolume = 1;
        m_nRise = 0;
        return false;
    }
    std::memcpy(&m_nUniverse, ab, 2);
    std::memcpy(&m_nCondition, ab + 2, 2);
    std::memcpy(&m_nVolume, ab + 4, 2);
    std::memcpy(&m_nRise, ab + 6, 2);
    std::memcpy(&m_iSector, ab + 8, 4);
    // Each field is corrected by itself, so one bad value does not discard the others.
    if (m_nUniverse < 0 || m_nUniverse > 5) m_nUniverse = 0;
    if (m_nCondition < 0 || m_nCondition > 2) m_nCondition = 0;
    if (m_nVolume < 1 || m_nVolume > 10000) m_nVolume = 1;
    if (m_nRise < 0 || m_nRise > iLimitPercent()) m_nRise = 0;
    // A sector the name table does not have gives the plain universe.
    const C_StockNameTable* t = pGetStockNameTable();
    if (m_nUniverse == 2 && t && (m_iSector < 0 || m_iSector >= t->iCategoryCount())) {
        iBugOut(0, "[C_NewTradeRegistry] 類股[%d]不存在，改為全部股票(不含權證)", static_cast<int>(m_iSector));
        m_nUniverse = 0;
    }
    // iCheckNewTrade compares against the collected rows, not the sector number, so they must be
    // gathered whenever universe 2 is set.
    if (m_nUniverse == 2) vCollectSector();
    return true;
}

void C_NewTradeRegistry::vWriteConfig() {
    uint8_t ab[12];
    std::memcpy(ab, &m_nUniverse, 2);
    std::memcpy(ab + 2, &m_nCondition, 2);
    std::memcpy(ab + 4, &m_nVolume, 2);
    std::memcpy(ab + 6, &m_nRise, 2);
    std::memcpy(ab + 8, &m_iSector, 4);
    std::ofstream f(sNativeSystemFile(kConfigFile), std::ios::binary | std::ios::trunc);
    if (!f || !f.write(reinterpret_cast<const char*>(ab), sizeof ab))
        iBugOut(0, "寫入設定檔案[%s]失敗，[%s][%d]", kConfigFile, kSource, 61);
}

void C_NewTradeRegistry::vCollectSector() {
    // The rows stay empty without a name table or with a negative sector; no trade then belongs to
    // the sector.
    m_vSectorRows.clear();
    if (const C_StockNameTable* t = pGetStockNameTable())
        if (m_iSector >= 0) t->iCollectByCategoryBit(m_iSector, m_vSectorRows);
}

void C_NewTradeRegistry::vResetRings() {
    for (auto& ring : m_vRings)
        for (T_NewTradeEntry& e : ring) {
            // All-ones bytes mark a slot as unused; vSaveTrades tells used from unused slots by
            // the locator's bIsValid.
            std::memset(static_cast<void*>(&e.tLocator), 0xFF, sizeof e.tLocator);
            std::memset(e.abData, 0xFF, sizeof e.abData);
            e.dwTime = 0xFFFFFFFFu;
        }
    // With the head at -1 the next trade goes to slot (-1 + 1) % kRingSize = 0.
    for (T_ScreenState& s : m_vStates) s.nHead = -1;
    m_bChanged = false;
}

void C_NewTradeRegistry::vGetRecord(int32_t iSlot, int32_t iScreen, T_NewTradeRecord& out) const {
    // An index out of range leaves the caller with a default record instead of the contents of a
    // slot.
    out = T_NewTradeRecord();
    if (iScreen < 0 || iScreen >= m_nScreens || iSlot < 0 || iSlot >= kRingSize) return;
    const T_NewTradeEntry& e = m_vRings[static_cast<size_t>(iScreen)][static_cast<size_t>(iSlot)];
    out.nKind = static_cast<int16_t>(e.tLocator.iGetKind());
    out.wCode = e.tLocator.tKey.wCode();
    std::memcpy(out.abData, e.abData, sizeof out.abData);
    out.dwTime = e.dwTime;
}

void C_NewTradeRegistry::vSaveTrades() {
    if (m_vRings.empty()) return;
    std::ofstream f(sNativeSystemFile(kTradesFile), std::ios::binary | std::ios::trunc);
    if (!f) return;
    const auto& ring = m_vRings[0];
    int iValid = 0;
    for (const T_NewTradeEntry& e : ring) iValid += e.tLocator.bIsValid() ? 1 : 0;
    const int h = m_vStates[0].nHead;
    for (int i = 0; i < kRingSize; ++i) {
        // A full ring goes out oldest first; otherwise slot by slot.
        const int iSlot = iValid == kRingSize ? (h + 1 + i) % kRingSize : i;
        T_NewTradeRecord r;
        vGetRecord(iSlot, 0, r);
        if (!f.write(reinterpret_cast<const char*>(&r), sizeof r)) break;
    }
}

bool C_NewTradeRegistry::bLoadTrades() {
    const std::string sPath = sNativeSystemFile(kTradesFile);
    std::istringstream f;
    bOpenWholeNative(sPath, f);
    if (!f) {
        vResetRings();
        return false;
    }
    std::error_code ec;
    const auto n = std::filesystem::file_size(sPath, ec);
    // The file is a plain sequence of records, so a length that is no multiple of the record size
    // means the record borders cannot be relied on.
    if (ec || n % sizeof(T_NewTradeRecord) != 0) {
        // Kept aside for a look, never deleted: the ring starts empty.
        std::filesystem::rename(sPath, sPath + ".bad", ec);
        iBugOut(0, "[C_NewTradeRegistry] %s 長度有誤[%lld]，改名為 .bad", kTradesFile, static_cast<long long>(n));
        vResetRings();
        return false;
    }
    vResetRings();
    int iTaken = 0;
    T_NewTradeRecord r;
    while (iTaken < kRingSize && f.read(reinterpret_cast<char*>(&r), sizeof r)) {
        const T_CommodityLocator t = tLocate(r.nKind, r.wCode);
        // A record whose kind and code no longer give a valid locator is skipped without using up
        // a slot, so the remaining trades close up and keep their order.
        if (!t.bIsValid()) continue;
        T_NewTradeEntry& e = m_vRings[0][static_cast<size_t>(iTaken++)];
        e.tLocator = t;
        std::memcpy(e.abData, r.abData, sizeof e.abData);
        e.dwTime = r.dwTime;
    }
    // The head is the last slot filled; with nothing taken it is -1, the same as after a reset.
    m_vStates[0].nHead = static_cast<int16_t>(iTaken - 1);
    return true;
}

// Returns 1 when at least one screen's ring took the trade, otherwise 0. Records without the
// pending mark are ignored.
int32_t C_NewTradeRegistry::iCheckNewTrade(const T_NewTradeRecord& r) {
    if (r.nAt(T_NewTradeRecord::kPending) == 0) return 0;
    const T_CommodityLocator t = tLocate(r.nKind, r.wCode);
    if (!t.bIsValid()) return 0;
    const int32_t iVolume = r.iAt(T_NewTradeRecord::kVolume);
    const int32_t iReference = r.iAt(T_NewTradeRecord::kReference);
    const int32_t iPrice = r.iAt(T_NewTradeRecord::kPrice);
    auto bVolume = [&] { return iVolume >= m_nVolume; };
    auto bRise = [&] {
        if (iReference == 0) return false;
        // The rise is in hundredths of a percent, cut towards zero: reference 5000 and price 5175
        // give 175 * 10000 / 5000 = 350, or 3.50 %. The product is formed in 64 bits because it
        // can exceed 32. A price below 1 counts as a rise of 0, which still passes when m_nRise is
        // 0.
        const int32_t iRise = iPrice >= 1 && iReference >= 1
                                  ? static_cast<int32_t>(int64_t{iPrice - iReference} * 10000 / iReference)
                                  : 0;
        return iRise >= m_nRise;
    };
    bool bAny = false, bBuilt = false;
    T_NewTradeMessage m;
    for (int32_t i = 0; i < m_nScreens; ++i) {
        T_ScreenState& s = m_vStates[static_cast<size_t>(i)];
        if (!s.byShown) continue;
        // The conditions are the same for all screens, so a trade that fails here fails for the
        // rest too and the loop ends.
        switch (m_nCondition) {
        case 0:
            if (!bVolume()) return bAny ? 1 : 0;
            break;
        case 1:
            if (!bRise()) return bAny ? 1 : 0;
            break;
        case 2:
            if (!bVolume() || !bRise()) return bAny ? 1 : 0;
            break;
        default: return bAny ? 1 : 0;
        }
        switch (m_nUniverse) {
        case 0:
            // Universe 0 leaves out kind 2, the warrants.
            if (r.nKind == 2) return bAny ? 1 : 0;
            break;
        case 1:
        case 4:
            vFollowWindowList(i);
            // Lists belong to a window, so a miss here only passes over this screen; the next one
            // may still list the stock.
            if (!rWindowList(i).count(uKindCode(r.nKind, r.wCode))) continue;
            break;
        case 2: {
            const int32_t iRow = iFindStockRowByKindCode(r.nKind, r.wCode);
            bool bMember = false;
            for (int32_t x : m_vSectorRows) bMember = bMember || x == iRow;
            if (!bMember) return bAny ? 1 : 0;
            break;
        }
        // Universes 3 and 5 have no test of their own and take whatever passed the condition.
        default: break;
        }
        // The slot after the head is overwritten, so a full ring loses its oldest trade first.
        const int16_t nSlot = static_cast<int16_t>((s.nHead + 1) % kRingSize);
        T_NewTradeEntry& e = m_vRings[static_cast<size_t>(i)][static_cast<size_t>(nSlot)];
        e.tLocator = t;
        std::memcpy(e.abData, r.abData, sizeof e.abData);
        e.dwTime = r.dwTime;
        s.nHead = nSlot;
        m_bChanged = true;
        bAny = true;
        // The first accepting screen that sends supplies the message. One is enough for all
        // screens, since the others would carry the same trade and universe.
        if (s.bySend == 1 && !bBuilt) {
            vGetRecord(nSlot, i, m.tRecord);
            m.iUniverse = m_nUniverse;
            bBuilt = true;
        }
    }
    if (bBuilt) m_oOut.iSend(&m, static_cast<int>(sizeof m));
    return bAny ? 1 : 0;
}

const std::set<uint32_t>& C_NewTradeRegistry::rWindowList(int32_t i) {
    const size_t u = static_cast<size_t>(i);
    if (!m_vListRead[u]) {
        // Lists come from m_pLists when one is set, otherwise from the window's files. The set is
        // cached until m_vListRead is cleared, which must happen whenever the file or the universe
        // changes.
        static C_WindowListFiles s_files;
        I_NewTradeWindowLists& lists = m_pLists ? *m_pLists : s_files;
        m_vLists[u] = lists.sListOf(i, m_nUniverse == 4 ? "FS_STK.DAT" : "USERSTK.DAT");
        m_vListRead[u] = 1;
    }
    return m_vLists[u];
}

std::pair<int64_t, int64_t> C_NewTradeRegistry::tListStamp(int32_t i) const {
    // The file the list's reader takes (a stamp asks nothing of the older paths).
    const std::string sPath = N_Platform::sNativePath(sWindowSystemFileOf(m_nUniverse == 4 ? "FS_ID.DAT" : "USERID.DAT", i));
    std::error_code e;
    const auto t = std::filesystem::last_write_time(sPath, e);
    // A missing file gives {0, 0}, so both its creation and its removal show up as a changed
    // stamp.
    if (e) return {0, 0};
    const auto n = std::filesystem::file_size(sPath, e);
    return {static_cast<int64_t>(t.time_since_epoch().count()), e ? 0 : static_cast<int64_t>(n)};
}

void C_NewTradeRegistry::vTakePushedMarks(int32_t i, bool bRegistered) {
    const size_t u = static_cast<size_t>(i);
    m_vPushed[u].clear();
    // Taking the stamp together with the marks keeps the next trade from seeing the list as
    // changed and moving the push a second time.
    m_vListStamps[u] = tListStamp(i);
    const T_KindCounts* p = pGetKindCounts();
    if (!bRegistered || !p || u >= p->m_vWindowMarks.size()) return;
    for (const auto& kv : p->m_vWindowMarks[u])
        if (kv.first.wKind() == 2) m_vPushed[u].push_back(kv.first);
}

// The file's stamp is asked at every trade; the list itself is read only
// when it changed, and the push moves once, not at every trade (the push
// registry counts each registration).
void C_NewTradeRegistry::vFollowWindowList(int32_t i) {
    const size_t u = static_cast<size_t>(i);
    if (!pGetKindCounts()) return;
    const std::pair<int64_t, int64_t> t = tListStamp(i);
    if (t == m_vListStamps[u]) return;
    // The stamp is stored before the list is read, so a write that comes in between gives a
    // different stamp at the next trade and is picked up then.
    m_vListStamps[u] = t;
    m_vListRead[u] = 0;
    std::vector<T_StockInfoKeys> v;
    for (uint32_t k : rWindowList(i)) {
        T_StockInfoKeys key;
        vSetCommodityKey(key, static_cast<uint16_t>(k >> 16), static_cast<uint16_t>(k & 0xFFFF));
        T_CommodityLocator l;
        l.vSetKey(key);
        // The warrants that the list marks take: a row of the kind's table.
        if (key.wKind() == 2 && l.iRow >= 0 && l.iRow < iGetOldKindCount(l.iGetKind())) v.push_back(l.tKey);
    }
    // m_vPushed holds what this screen has registered. The old keys are given back from it, not
    // from the new list, so stocks removed from the file are released too.
    if (!m_vPushed[u].empty()) rStockListServices().vUnregisterCommodityList(m_vPushed[u]);
    if (!v.empty()) rStockListServices().vRegisterCommodityList(v);
    m_vPushed[u] = std::move(v);
}

void C_NewTradeRegistry::vPushWindowLists(bool bRegister) {
    // To give the lists back, call this with false while the old universe is still set: once it is
    // 0, for example, this test returns before anything is unregistered.
    if (m_nUniverse != 1 && m_nUniverse != 4) return;
    T_KindCounts* p = pGetKindCounts();
    for (int32_t i = 0; i < m_nScreens; ++i) {
        if (!m_vStates[static_cast<size_t>(i)].byShown) continue;
        m_vListRead[static_cast<size_t>(i)] = 0;
        if (!p) continue;
        vMovePush(i, bRegister);
    }
}

// On: the window's list marks are read and their warrants' push taken. Off:
// the push taken is given back, whatever the file holds by now.
void C_NewTradeRegistry::vMovePush(int32_t i, bool bOn) {
    T_KindCounts* p = pGetKindCounts();
    if (!p) return;
    const size_t u = static_cast<size_t>(i);
    // This must come before vTakePushedMarks, which clears m_vPushed and with it the record of
    // what to give back.
    if (!bOn && !m_vPushed[u].empty()) rStockListServices().vUnregisterCommodityList(m_vPushed[u]);
    p->vLoadListMarks(m_nUniverse == 4 ? "FS_STK.DAT" : "USERSTK.DAT", i);
    // The marks have to be loaded first, since these are what gets pushed.
    if (bOn) vPushListMarks(i, true);
    vTakePushedMarks(i, bOn);
}

void C_NewTradeRegistry::vRegisterScreen(int32_t iScreen, bool bOn) {
    if (iScreen >= 0 && iScreen < m_nScreens) {
        T_ScreenState& s = m_vStates[static_cast<size_t>(iScreen)];
        s.byShown = bOn ? 1 : 0;
        s.bySend = bOn ? 1 : 0;
        // The screen's list is read again at its next trade.
        m_vListRead[static_cast<size_t>(iScreen)] = 0;
        // The self-selected or the potential-stock list of the window: its
        // warrants are pushed while the screen shows the list.
        if (m_nUniverse == 1 || m_nUniverse == 4)
            vMovePush(iScreen, bOn);
    }
    iBugOut(0, bOn ? "螢幕[%d]註冊顯示成交股" : "螢幕[%d]取消註冊顯示成交股", iScreen);
}

bool bStartNewTrade(int32_t iScreens) {
    std::lock_guard<std::mutex> lock(g_mxStore);
    // The pointer is cleared before the old registry is destroyed, so a later pNewTradeRegistry
    // call gets null. Destroying the old registry also closes its channel before the new one opens
    // it in bInit.
    g_pLive = nullptr;
    g_pStore.reset();
    auto p = std::make_unique<C_NewTradeRegistry>();
    if (!p->bInit(iScreens)) return false;
    g_pStore = std::move(p);
    g_pLive = g_pStore.get();
    return true;
}

void vEndNewTrade() {
    std::lock_guard<std::mutex> lock(g_mxStore);
    g_pLive = nullptr;
    if (!g_pStore) return;
    // Both writes read the registry's members and so must precede the reset.
    g_pStore->vSaveTrades();
    g_pStore->vWriteConfig();
    g_pStore.reset();
}

C_NewTradeRegistry* pNewTradeRegistry() { return g_pLive.load(); }

void vCheckNewlyTraded() {
    T_LatestTradeInfo info;
    // The trade is taken before the registry is looked up, so one that arrives while none exists
    // is dropped.
    if (!bTakeLatestTrade(info)) return;
    std::lock_guard<std::mutex> lock(g_mxStore);
    C_NewTradeRegistry* p = g_pStore.get();
    if (!p) return;
    T_NewTradeRecord r;
    r.nKind = static_cast<int16_t>(info.wKind);
    r.wCode = info.wCode;
    T_CUR_STATUS c;
    vCopyLatestTrade(c);
    // The status is copied as raw bytes, so its size must match the record's data; a change to
    // either stops the build here.
    static_assert(sizeof(T_CUR_STATUS) == sizeof r.abData);
    std::memcpy(r.abData, &c, sizeof r.abData);
    // iCheckNewTrade returns at once on a record without this mark.
    r.vSetAt16(T_NewTradeRecord::kPending, 1);
    r.dwTime = static_cast<uint32_t>(info.lTime);
    p->iCheckNewTrade(r);
}

void vRegisterNewTradeScreen(int32_t iScreen, bool bOn) {
    std::lock_guard<std::mutex> lock(g_mxStore);
    if (C_NewTradeRegistry* p = g_pStore.get()) p->vRegisterScreen(iScreen, bOn);
}

int32_t iNewTradeCondition() {
    std::lock_guard<std::mutex> lock(g_mxStore);
    const C_NewTradeRegistry* p = g_pStore.get();
    return p ? p->m_nCondition : 0;
}

void vResetNewTradeRings() {
    std::lock_guard<std::mutex> lock(g_mxStore);
    if (C_NewTradeRegistry* p = g_pStore.get()) p->vResetRings();
}

bool bTakeNewTradeSettings(T_NewTradeSettings& s) {
    std::lock_guard<std::mutex> lock(g_mxStore);
    const C_NewTradeRegistry* p = g_pStore.get();
    // With no registry the caller's settings stay untouched.
    if (!p) return false;
    s.nUniverse = p->m_nUniverse;
    s.nCondition = p->m_nCondition;
    s.nVolume = p->m_nVolume;
    s.nRise = p->m_nRise;
    s.iSector = p->m_iSector;
    s.iLimitPercent = iLimitPercent();
    return true;
}

void vGiveNewTradeSettings(const T_NewTradeSettings& s) {
    std::lock_guard<std::mutex> lock(g_mxStore);
    C_NewTradeRegistry* p = g_pStore.get();
    if (!p) return;
    // The fields are stored as given; range corrections happen only in bReadConfig. The new values
    // reach the settings file through vWriteConfig, which vEndNewTrade calls.
    p->m_nUniverse = s.nUniverse;
    p->m_nCondition = s.nCondition;
    p->m_nVolume = s.nVolume;
    p->m_nRise = s.nRise;
    p->m_iSector = s.iSector;
    if (p->m_nUniverse == 2) p->vCollectSector();
    // Universes 1 and 4 read different files, so a cached set may belong to the previous universe
    // and has to be read again.
    std::fill(p->m_vListRead.begin(), p->m_vListRead.end(), 0);
    if (s.bReset) p->vResetRings();
    iBugOut(0, "[C_NewTradeRegistry] 成交股條件[%d] 現量[%d] 漲幅[%d] 範圍[%d]", p->m_nCondition, p->m_nVolume,
            p->m_nRise, p->m_nUniverse);
}

void vPushNewTradeLists(bool bRegister) {
    std::lock_guard<std::mutex> lock(g_mxStore);
    if (C_NewTradeRegistry* p = g_pStore.get()) p->vPushWindowLists(bRegister);
}

bool bTakeNewTradeChange() {
    std::lock_guard<std::mutex> lock(g_mxStore);
    C_NewTradeRegistry* p = g_pStore.get();
    // Reads and clears the flag in one step. It is one flag for all screens, so the first caller
    // after a change gets true and later callers get false until another trade is accepted.
    return p && p->m_bChanged.exchange(false);
}
