#include "kernel/DyValue.h"

#include "foundation/BlockPool.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTable.h"
#include "foundation/Singleton.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

using N_System::N_Memory::C_BlockPool;
using N_System::N_Memory::C_Singleton;

namespace {

// The decoded shape of a number: magnitude bytes and where they start.
struct T_NumberForm {
    bool bNumber = false;
    bool bNegative = false;
    int32_t iDecimals = 0;
    int32_t iFrom = 0;
    int32_t iBytes = 0;
};

T_NumberForm tNumberForm(const uint8_t* p) {
    T_NumberForm f;
    if (!p) return f;
    const uint8_t t = p[0];
    if (t < 0x80) {
        const int kind = t >> 4 & 7;
        if (kind > 3) return f;
        f.bNumber = true;
        f.bNegative = (kind & 1) != 0;
        f.iFrom = 1;
        if (kind < 2) {
            f.iBytes = (t & 0x0F) + 1;
        } else {
            f.iDecimals = (t >> 2 & 3) + 1;
            f.iBytes = (t & 3) + 1;
        }
        return f;
    }
    if (t > 0x83) return f;
    f.bNumber = true;
    f.bNegative = (t & 1) != 0;
    f.iFrom = 2;
    if (t < 0x82) {
        f.iBytes = p[1] + 1;
    } else {
        f.iDecimals = (p[1] >> 4) + 1;
        f.iBytes = (p[1] & 0x0F) + 1;
    }
    return f;
}

uint64_t uMagnitude(const uint8_t* p, int32_t n) {
    uint64_t u = 0;
    for (int32_t i = n - 1; i >= 0; --i) u = u << 8 | p[i];
    return u;
}

// Pool blocks carry one spare zero byte, so that a text read through a
// damaged size still ends inside the block.
uint8_t* pPoolAlloc(int32_t iSize) {
    if (C_Singleton<C_BlockPool>::bDestroyed()) return nullptr;
    return static_cast<uint8_t*>(C_Singleton<C_BlockPool>::rInstance().pAlloc(static_cast<size_t>(iSize) + 1));
}

void vPoolFree(uint8_t* p, int32_t iSize) {
    // After the pool's exit its chunks are gone with it.
    if (auto* pPool = C_Singleton<C_BlockPool>::pInstanceIfAlive()) pPool->vFree(p, static_cast<size_t>(iSize) + 1);
}

// The block's bytes when they hold one complete value, else null.
const uint8_t* pWhole(const uint8_t* p, int32_t iSize) {
    if (!p || iSize <= 0) return nullptr;
    if (p[0] >= 0x80 && iSize < 2) return nullptr;
    const int32_t n = iDyValueSize(p);
    return n > 0 && n <= iSize ? p : nullptr;
}

}  // namespace

int32_t iDyValueSize(const uint8_t* p) {
    if (!p) return 0;
    const uint8_t t = p[0];
    if (t < 0x80) {
        const int kind = t >> 4 & 7;
        if (kind >= 6) return 0;
        if (kind == 2 || kind == 3) return (t & 3) + 2;
        return (t & 0x0F) + 2;
    }
    if (t > 0x85) return 0;
    if (t == 0x82 || t == 0x83) return (p[1] & 0x0F) + 3;
    return p[1] + 3;
}

int32_t iDyValueToInt32(const uint8_t* p, int32_t& iDecimals) {
    iDecimals = 0;
    const T_NumberForm f = tNumberForm(p);
    if (!f.bNumber) return kDyNoValue32;
    iDecimals = f.iDecimals;
    if (f.iBytes > 4) return kDyNoValue32;
    const uint64_t u = uMagnitude(p + f.iFrom, f.iBytes);
    if (u >= 0x7FFFFFFFu) return kDyNoValue32;
    return f.bNegative ? -static_cast<int32_t>(u) : static_cast<int32_t>(u);
}

int64_t llDyValueToInt64(const uint8_t* p, int32_t& iDecimals) {
    iDecimals = 0;
    const T_NumberForm f = tNumberForm(p);
    if (!f.bNumber) return kDyNoValue64;
    iDecimals = f.iDecimals;
    if (f.iBytes > 8) return kDyNoValue64;
    const uint64_t u = uMagnitude(p + f.iFrom, f.iBytes);
    if (u >= 0x7FFFFFFFFFFFFFFFull) return kDyNoValue64;
    return f.bNegative ? -static_cast<int64_t>(u) : static_cast<int64_t>(u);
}

double dDyValueToDouble(const uint8_t* p) {
    int32_t iDecimals = 0;
    double d;
    const int32_t i = iDyValueToInt32(p, iDecimals);
    if (i != kDyNoValue32) {
        d = i;
    } else {
        const int64_t ll = llDyValueToInt64(p, iDecimals);
        if (ll == kDyNoValue64) return 0.0;
        d = static_cast<double>(ll);
    }
    return d / std::pow(10.0, iDecimals);
}

bool bDyValueToTable(const uint8_t* p, C_DataSetTable& tTable) {
    if (!p) return false;
    int32_t iFrom, iLength;
    if (p[0] >= 0x50 && p[0] <= 0x5F) {
        iFrom = 1;
        iLength = p[0] & 0x0F;
    } else if (p[0] == 0x85) {
        iFrom = 2;
        iLength = p[1];
    } else {
        return false;
    }
    std::istringstream s(std::string(reinterpret_cast<const char*>(p + iFrom), static_cast<size_t>(iLength)));
    tTable.vRead(s);
    return true;
}

int32_t iEncodeDyText(const char* pszText, uint8_t* pOut) {
    if (!pszText || !pOut) return 0;
    const size_t n = std::strlen(pszText);
    if (n <= 15) {
        pOut[0] = static_cast<uint8_t>(0x40 | n);
        std::memcpy(pOut + 1, pszText, n);
        pOut[1 + n] = 0;
        return static_cast<int32_t>(n + 2);
    }
    if (n <= 255) {
        pOut[0] = 0x84;
        pOut[1] = static_cast<uint8_t>(n);
        std::memcpy(pOut + 2, pszText, n);
        pOut[2 + n] = 0;
        return static_cast<int32_t>(n + 3);
    }
    return 0;
}

int32_t iEncodeDyInt32(int32_t iValue, uint8_t* pOut) {
    // The most negative value keeps its 4-byte magnitude 0x80000000, which
    // every reader reports as no value.
    const bool bNegative = iValue < 0;
    const uint32_t u = bNegative ? 0u - static_cast<uint32_t>(iValue) : static_cast<uint32_t>(iValue);
    const int32_t n = u < 0x100u ? 0 : u < 0x10000u ? 1 : u < 0x1000000u ? 2 : 3;
    pOut[0] = static_cast<uint8_t>((bNegative ? 0x10 : 0x00) | n);
    for (int32_t i = 0; i <= n; ++i) pOut[1 + i] = static_cast<uint8_t>(u >> (8 * i));
    return n + 2;
}

// ---- T_DyValueBlock ---------------------------------------------------------

T_DyValueBlock::~T_DyValueBlock() { vFree(); }

void T_DyValueBlock::vFree() {
    if (pBytes) vPoolFree(pBytes, iSize);
    pBytes = nullptr;
    iSize = 0;
}

bool T_DyValueBlock::bAssign(const uint8_t* p, int32_t iLength) {
    if (p == pBytes && iLength == iSize) return true;
    uint8_t* pNew = nullptr;
    if (p && iLength > 0) {
        pNew = pPoolAlloc(iLength);
        if (!pNew) return false;
        std::memcpy(pNew, p, static_cast<size_t>(iLength));
        pNew[iLength] = 0;
    }
    vFree();
    pBytes = pNew;
    iSize = pNew ? iLength : 0;
    return true;
}

T_DyValueBlock& T_DyValueBlock::operator=(const T_DyValueBlock& o) {
    if (this != &o) bAssign(o.pBytes, o.iSize);
    return *this;
}

// ---- the holder -------------------------------------------------------------

namespace N_System::N_Memory {

using T_Holder = C_SharePtr<T_DyValueBlock>;

T_Holder::~C_SharePtr() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vRelease();
}

void T_Holder::vRelease() {
    if (m_pShared && m_pShared->iCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_pShared;
    m_pShared = nullptr;
}

void T_Holder::vTake(T_Shared* p) {
    vRelease();
    m_pShared = p;
}

T_Holder& T_Holder::operator=(const C_SharePtr& o) {
    if (&o == this) return *this;
    auto* p = new T_Shared;
    if (o.m_pShared) p->tBlock = o.m_pShared->tBlock;
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vTake(p);
    m_byChange = o.m_byChange;
    return *this;
}

bool T_Holder::bSetData(const uint8_t* pBytes, int32_t iLength) {
    auto* p = new T_Shared;
    if (!p->tBlock.bAssign(pBytes, iLength < 0 ? 0 : iLength)) {
        delete p;
        return false;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    vTake(p);
    ++m_byChange;
    return true;
}

const uint8_t* T_Holder::pGetData() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_pShared ? m_pShared->tBlock.pBytes : nullptr;
}

int32_t T_Holder::iGetSize() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_pShared ? m_pShared->tBlock.iSize : 0;
}

bool T_Holder::bHasBlock() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_pShared != nullptr;
}

int32_t T_Holder::iGetInt32() {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pShared) return 0;
    int32_t iDecimals = 0;
    const int32_t i = iDyValueToInt32(pWhole(m_pShared->tBlock.pBytes, m_pShared->tBlock.iSize), iDecimals);
    m_byDecimals = static_cast<uint8_t>(iDecimals);
    return i;
}

int64_t T_Holder::llGetInt64() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pShared) return 0;
    int32_t iDecimals = 0;
    return llDyValueToInt64(pWhole(m_pShared->tBlock.pBytes, m_pShared->tBlock.iSize), iDecimals);
}

double T_Holder::dGetNumber() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pShared) return 0.0;
    return dDyValueToDouble(pWhole(m_pShared->tBlock.pBytes, m_pShared->tBlock.iSize));
}

const char* T_Holder::pGetText() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pShared || !m_pShared->tBlock.pBytes) return nullptr;
    const uint8_t* p = m_pShared->tBlock.pBytes;
    if (p[0] >= 0x40 && p[0] <= 0x4F) return reinterpret_cast<const char*>(p + 1);
    if (p[0] == 0x84 && m_pShared->tBlock.iSize >= 2) return reinterpret_cast<const char*>(p + 2);
    return nullptr;
}

std::string T_Holder::sGetText() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    const char* psz = pGetText();
    if (!psz) return {};
    const uint8_t* p = m_pShared->tBlock.pBytes;
    const int32_t iFrom = static_cast<int32_t>(reinterpret_cast<const uint8_t*>(psz) - p);
    const int32_t iDeclared = p[0] == 0x84 ? p[1] : (p[0] & 0x0F);
    const int32_t iHave = m_pShared->tBlock.iSize - iFrom;
    const size_t n = static_cast<size_t>(iDeclared < iHave ? iDeclared : (iHave > 0 ? iHave : 0));
    std::string s(psz, n);
    const size_t z = s.find('\0');
    if (z != std::string::npos) s.resize(z);
    return s;
}

std::string T_Holder::sGetBytes() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (!m_pShared || !m_pShared->tBlock.pBytes) return {};
    return std::string(reinterpret_cast<const char*>(m_pShared->tBlock.pBytes),
                       static_cast<size_t>(m_pShared->tBlock.iSize));
}

void T_Holder::vShareBlock(const C_SharePtr& o) {
    if (&o == this) return;
    T_Shared* p;
    {
        std::lock_guard<std::recursive_mutex> other(o.m_lock);
        p = o.m_pShared;
        if (p) p->iCount.fetch_add(1, std::memory_order_relaxed);
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (p == m_pShared) {
        if (p) p->iCount.fetch_sub(1, std::memory_order_acq_rel);
        return;
    }
    vTake(p);
}

uint8_t T_Holder::byChangeCounter() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_byChange;
}

void T_Holder::vSetChangeCounter(uint8_t by) {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    m_byChange = by;
}

uint8_t T_Holder::byDecimals() const {
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    return m_byDecimals;
}

void T_Holder::vWriteBlock(std::ostream& s) const {
    if (!s.good()) return;
    vWritePackedString(s, "vb");
    {
        std::lock_guard<std::recursive_mutex> hold(m_lock);
        const int32_t n = m_pShared && m_pShared->tBlock.pBytes ? m_pShared->tBlock.iSize : 0;
        WriteCompactUInt(s, static_cast<uint32_t>(n));
        if (n > 0) s.write(reinterpret_cast<const char*>(m_pShared->tBlock.pBytes), n);
    }
    vWritePackedString(s, "ve");
}

void T_Holder::vReadBlock(std::istream& s) {
    if (!s.good()) return;
    std::string sMark;
    vReadPackedString(s, sMark);
    if (!s.good()) return;
    if (sMark != "vb") {
        s.setstate(std::ios::badbit);
        return;
    }
    int32_t iSize = 0;
    ReadCompactInt(s, iSize);
    if (!s.good()) return;
    if (iSize < 0) {
        s.setstate(std::ios::badbit);
        return;
    }
    std::string sBytes;
    if (iSize > 0) vReadBytes(s, iSize, sBytes);
    if (!s.good()) return;
    vReadPackedString(s, sMark);
    if (!s.good()) return;
    if (sMark != "ve") {
        s.setstate(std::ios::badbit);
        return;
    }
    auto* p = new T_Shared;
    if (!p->tBlock.bAssign(reinterpret_cast<const uint8_t*>(sBytes.data()), iSize)) {
        delete p;
        s.setstate(std::ios::badbit);
        return;
    }
    std::lock_guard<std::recursive_mutex> hold(m_lock);
    if (iSize == 0) {
        // A value without bytes loads as a holder without a block.
        delete p;
        vRelease();
    } else {
        vTake(p);
    }
    ++m_byChange;
}

}  // namespace N_System::N_Memory
