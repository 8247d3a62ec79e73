/*
 * Holds the one running news entity in a global slot and gives the program locked access to it.
 * The kernel's functions copy the shared pointer under the slot's lock, release that, and then
 * take the entity's own lock where they touch the store, tracker or processor. Packets enter
 * through vTakePacket, and vRoutine drives the timed work. Readers get cursors, which share the
 * lock and the source and remember a serial, so they can outlive the entity. Before vStart and
 * after vStop the calls return empty values or do nothing.
 */
#include "news/NewsKernel.h"

#include "foundation/BugOut.h"
#include "platform/Clock.h"

namespace {

std::mutex g_newsKernelSlot;
std::shared_ptr<C_NewsKernelEntity> g_pNewsEntity;

// The returned copy keeps the entity alive for the caller even if vStop empties the slot
// meanwhile.
std::shared_ptr<C_NewsKernelEntity> pNewsEntity() {
    std::lock_guard<std::mutex> h(g_newsKernelSlot);
    return g_pNewsEntity;
}

}  // namespace

// The members are given m_tHost because tHost has been moved from by then. The steps in the body
// depend on their order: the database is opened before it is loaded, and vAttach takes its marks
// from the loaded items.
C_NewsKernelEntity::C_NewsKernelEntity(T_NewsHost tHost)
    : m_tHost(std::move(tHost)), m_store(m_tHost), m_tracker(m_store, m_tHost), m_processor(m_store, m_tracker, m_tHost) {
    std::lock_guard<std::mutex> h(*m_pLock);
    m_store.vCleanFolder();
    m_store.vOpenDb();
    m_store.vLoadDb();
    m_tracker.vAttach();
}

C_NewsKernelEntity::~C_NewsKernelEntity() {
    std::lock_guard<std::mutex> h(*m_pLock);
    iBugOut(0, " ~C_NewsKernelEntity vCloseDB");
    m_processor.vClearCollectors();
}

void C_NewsKernel::vStart(T_NewsHost tHost) {
    // Built before the slot is locked, so other callers are not held up while the database loads.
    // An entity already in the slot is replaced.
    auto p = std::make_shared<C_NewsKernelEntity>(std::move(tHost));
    std::lock_guard<std::mutex> h(g_newsKernelSlot);
    g_pNewsEntity = std::move(p);
}

void C_NewsKernel::vStop() {
    std::shared_ptr<C_NewsKernelEntity> p;
    {
        std::lock_guard<std::mutex> h(g_newsKernelSlot);
        if (!g_pNewsEntity) return;
        iBugOut(0, "================~C_NewsKernel");
        // Emptying the slot first means that new callers find nothing, while those holding a copy
        // finish under the entity's lock.
        p.swap(g_pNewsEntity);
    }
    {
        // This lock must be released before p goes out of scope: the destructor takes the same
        // mutex, which is not recursive.
        std::lock_guard<std::mutex> h(*p->m_pLock);
        // What completed since the last flush is written before the close.
        if (!p->m_tHost.bLanClient) p->m_tracker.vFlush();
        iBugOut(0, " C_NewsKernelEntity::vCloseDB vCloseDB");
        iBugOut(0, "=======================C_NewsDataBase::vCloseDB()");
        p->m_store.vCloseDB();
    }
}

bool C_NewsKernel::bIsReady() { return pNewsEntity() != nullptr; }

C_NewsCursor C_NewsKernel::tGetSource(uint16_t wSource) {
    auto p = pNewsEntity();
    if (!p) return {};
    std::lock_guard<std::mutex> h(*p->m_pLock);
    auto it = p->m_store.m_mSources.find(wSource);
    if (it == p->m_store.m_mSources.end()) return {};
    C_NewsCursor c(p->m_pLock, it->second);
    // The lock is already held here, so vStandOnNewest takes none. A call to vSeek would block on
    // it.
    c.vStandOnNewest();
    return c;
}

// The cursor shows only what is stored at this moment; the answer to the request comes in later
// through vTakePacket. A source not stored yet gives an empty cursor although the request was
// sent.
C_NewsCursor C_NewsKernel::tOpenSource(uint16_t wSource) {
    auto p = pNewsEntity();
    if (!p) return {};
    {
        // The whole source: serials 0 and 0.
        const uint8_t a[9] = {0x3E, 0x7F, 7, uint8_t(wSource), uint8_t(wSource >> 8), 0, 0, 0, 0};
        if (p->m_tHost.fnSendRequest) p->m_tHost.fnSendRequest(a, 9);
    }
    return tGetSource(wSource);
}

// Stands on the item of the last headline, or the nearest older one of its source. With serials 5,
// 7 and 9 and the last headline at 7, the cursor starts at 9 and steps back once. The lock covers
// only the reading of the key, since tGetSource and the cursor's steps take it themselves.
C_NewsCursor C_NewsKernel::tGetLatest() {
    auto p = pNewsEntity();
    if (!p) return {};
    T_NewsKey k;
    {
        std::lock_guard<std::mutex> h(*p->m_pLock);
        k = p->m_store.m_tLastHeadline;
    }
    C_NewsCursor c = tGetSource(wKeySource(k));
    if (!c.bHasSource()) return c;
    while (c.bIsValid() && c.iGetSerial() > wKeySerial(k)) c.tPrev();
    return c;
}

std::string C_NewsKernel::sGetNewsDate() {
    auto p = pNewsEntity();
    if (!p) return {};
    std::lock_guard<std::mutex> h(*p->m_pLock);
    return p->m_store.m_sDate;
}

void C_NewsKernel::vReloadDb() {
    auto p = pNewsEntity();
    if (!p) return;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    p->m_store.vOpenDb();
    p->m_store.vLoadDb();
}

int C_NewsKernel::iGetHeadlineCount() {
    auto p = pNewsEntity();
    if (!p) return 0;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    return p->m_store.m_iHeadlineCount;
}

bool C_NewsKernel::bRequestGapsNow(uint16_t wSource) {
    auto p = pNewsEntity();
    if (!p) return false;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    return p->m_tracker.bRequestGapsNow(wSource, N_Platform::dwGetTickCount());
}

bool C_NewsKernel::bRequestOne(uint16_t wSource, uint16_t wSerial) {
    auto p = pNewsEntity();
    if (!p) return false;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    return p->m_tracker.bRequestOne(wSource, wSerial);
}

bool C_NewsKernel::bHasMarks(uint16_t wSource) {
    auto p = pNewsEntity();
    if (!p) return false;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    return p->m_tracker.bHasMarks(wSource);
}

bool C_NewsKernel::bLanClient() {
    auto p = pNewsEntity();
    // Read without the entity's lock: m_tHost is filled in the constructor, before the entity can
    // be reached through the slot.
    return p && p->m_tHost.bLanClient;
}

// The host's alarm, emergency and request callbacks can run inside this call with the lock held,
// so they must not call back into kernel functions or cursors that take it.
void C_NewsKernel::vTakePacket(const uint8_t* pData, int iLength) {
    // The processor takes a 16-bit length; 65538 would be cut to 2.
    if (iLength < 0 || iLength > 0xFFFF) return;
    auto p = pNewsEntity();
    if (!p) return;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    p->m_processor.iProcessPacket(pData, uint16_t(iLength));
}

void C_NewsKernel::vRoutine() {
    auto p = pNewsEntity();
    if (!p) return;
    std::lock_guard<std::mutex> h(*p->m_pLock);
    // Must be the same tick source as in the tracker's vMarkReceived, which restarts a timer that
    // is tested here.
    p->m_tracker.vRoutine(N_Platform::dwGetTickCount());
}

// Cursors. Every read takes the kernel's lock and finds the item by serial:
// nothing points into a map that a writer may change.

C_NewsCursor::C_NewsCursor(std::shared_ptr<std::mutex> pLock, T_NewsSourcePtr pSource)
    : m_pLock(std::move(pLock)), m_pSource(std::move(pSource)) {}

// The caller holds the lock and m_pSource is set. The cursor's states are 0 for no item yet, 1 on
// an item, 2 past the newest and 3 before the oldest.
void C_NewsCursor::vStandOnNewest() {
    if (m_pSource->mItems.empty()) {
        m_iState = 0;
        return;
    }
    m_wSerial = m_pSource->mItems.rbegin()->first;
    m_iState = 1;
}

void C_NewsCursor::vSeek(uint16_t wSerial) {
    if (!m_pSource) return;
    std::lock_guard<std::mutex> h(*m_pLock);
    if (m_pSource->mItems.count(wSerial)) {
        m_wSerial = wSerial;
        m_iState = 1;
    } else {
        // An unknown serial leaves the cursor past the newest, so tPrev then goes to the newest
        // item.
        m_iState = 2;
    }
}

// Moves this cursor and returns a copy of it. With serials 5 and 9, a cursor on 5 goes to 9 and
// then to state 2, where further calls leave it.
C_NewsCursor C_NewsCursor::tNext() {
    if (!m_pSource) return *this;
    std::lock_guard<std::mutex> h(*m_pLock);
    const auto& m = m_pSource->mItems;
    if (m_iState == 0 || m_iState == 3) {
        if (m.empty()) return *this;
        m_wSerial = m.begin()->first;
        m_iState = 1;
    } else if (m_iState == 1) {
        // Searching by value finds the next higher serial even if the current one is no longer in
        // the map.
        auto it = m.upper_bound(m_wSerial);
        if (it == m.end()) m_iState = 2;
        else m_wSerial = it->first;
    }
    return *this;
}

// The counterpart of tNext: from the oldest item it goes to state 3 and stays there until tNext
// returns to the oldest. From state 0 both directions start at the oldest item.
C_NewsCursor C_NewsCursor::tPrev() {
    if (!m_pSource) return *this;
    std::lock_guard<std::mutex> h(*m_pLock);
    const auto& m = m_pSource->mItems;
    if (m.empty()) return *this;
    if (m_iState == 0) {
        m_wSerial = m.begin()->first;
        m_iState = 1;
    } else if (m_iState == 1) {
        auto it = m.lower_bound(m_wSerial);
        if (it == m.begin()) m_iState = 3;
        else m_wSerial = std::prev(it)->first;
    } else if (m_iState == 2) {
        m_wSerial = m.rbegin()->first;
        m_iState = 1;
    }
    return *this;
}

bool C_NewsCursor::bIsValid() const { return m_pSource && m_iState == 1; }

// The text is copied while the lock is held, so the result stays valid when a writer changes the
// item. An item that has gone gives an empty string, as an invalid cursor does.
std::string C_NewsCursor::sField(std::string T_NewsItem::* pField) const {
    if (!bIsValid()) return {};
    std::lock_guard<std::mutex> h(*m_pLock);
    auto it = m_pSource->mItems.find(m_wSerial);
    return it == m_pSource->mItems.end() ? std::string() : it->second.*pField;
}

std::string C_NewsCursor::sGetTime() const { return sField(&T_NewsItem::tTime); }
std::string C_NewsCursor::sGetHeadline() const { return sField(&T_NewsItem::tHeadline); }
std::string C_NewsCursor::sGetStory() const { return sField(&T_NewsItem::tStory); }
std::string C_NewsCursor::sGetStocks() const { return sField(&T_NewsItem::tStocks); }
std::string C_NewsCursor::sGetTypes() const { return sField(&T_NewsItem::tTypes); }

// 0 can be the item's own value or mean that there is no item; bIsValid tells whether the cursor
// stands on one.
int C_NewsCursor::iGetImportance() const {
    if (!bIsValid()) return 0;
    std::lock_guard<std::mutex> h(*m_pLock);
    auto it = m_pSource->mItems.find(m_wSerial);
    return it == m_pSource->mItems.end() ? 0 : it->second.iImportance;
}

int32_t C_NewsCursor::iGetColorFront() const {
    if (!bIsValid()) return 0;
    std::lock_guard<std::mutex> h(*m_pLock);
    auto it = m_pSource->mItems.find(m_wSerial);
    return it == m_pSource->mItems.end() ? 0 : it->second.iColorFront;
}

// The counts belong to the source, so they can be read even when the cursor stands on no item.
int C_NewsCursor::iGetSourceHeadlineCount() const {
    if (!m_pSource) return 0;
    std::lock_guard<std::mutex> h(*m_pLock);
    return m_pSource->iHeadlineCount;
}

int C_NewsCursor::iGetSourceStoryCount() const {
    if (!m_pSource) return 0;
    std::lock_guard<std::mutex> h(*m_pLock);
    return m_pSource->iStoryCount;
}
