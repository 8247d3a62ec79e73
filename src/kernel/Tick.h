#pragma once
// A value handle on one commodity's tick series of one tick kind. Values
// and the count are read only between vLock and vUnlock; C_TickRow
// addresses one tick of an open handle.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_ApKernel {

class C_Kernel;
class C_Tick;
struct T_TickData;

class C_TickRow {
public:
    C_TickRow(const C_Tick* pTick, int32_t iRow) : m_pTick(pTick), m_iRow(iRow) {}
    int32_t iGetInt32ByIndex(int iField) const;
    int32_t iGetInt32ByName(const std::string& sName) const;
    int64_t llGetInt64ByName(const std::string& sName) const;
    double dGetDoubleByName(const std::string& sName) const;
    int32_t iGetRow() const { return m_iRow; }
    const C_Tick* pGetTick() const { return m_pTick; }

private:
    const C_Tick* m_pTick;
    int32_t m_iRow;
};

class C_Tick {
public:
    C_Tick();
    // The identity record is not copied.
    C_Tick(const C_Tick& o);
    C_Tick& operator=(const C_Tick& o);
    // A handle handed on (returned from a look-up) keeps everything, the
    // identity record and the open state too.
    C_Tick(C_Tick&& o) noexcept;
    virtual ~C_Tick();
    // What assigning o gives (the identity record kept, the handle not
    // open), o's data object handed on instead of cloned; o is left empty.
    void vTakeFrom(C_Tick& o);

    // Asks the kernel for the series of that tick kind (null: the ordinary one).
    void vAttach(C_Kernel* pKernel, const T_StockInfoKeys& tKey, const char* pszKind);
    void vAttachNameID(C_Kernel* pKernel, const T_NameID& tNameID);

    // Every call locks again; there is no nesting count.
    void vLock();
    void vUnlock();
    // 0 unless usable and open.
    int iGetCount() const;
    C_TickRow oGetRow(int32_t iRow) const { return C_TickRow(this, iRow); }
    // Hands every part of the series to the back-fill queue.
    void vForEachTickData(const char* pszMode);

    bool bIsUsable() const { return m_bUsable; }
    bool bIsOpen() const { return m_bOpen; }
    C_Kernel* pGetKernel() const { return m_pKernel; }
    T_TickData* pGetData() const { return m_pData.get(); }
    T_StockInfoKeys oGetKey() const { return m_tKey; }
    const T_NameID& rNameID() const { return m_tNameID; }

private:
    void vRelease();
    void vCopyFrom(const C_Tick& o);

    bool m_bUsable = false;
    C_Kernel* m_pKernel = nullptr;
    T_StockInfoKeys m_tKey;
    T_NameID m_tNameID;
    std::unique_ptr<T_TickData> m_pData;
    bool m_bOpen = false;
};

}  // namespace N_ApKernel
