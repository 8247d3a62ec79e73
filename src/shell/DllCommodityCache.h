#pragma once
// The commodities outside programs ask the request service about, each
// resolved once from its code text through the market-data kernels and
// kept with its current-status and tick handles. The kernels stand above
// the shell: they install the source; without one no code resolves.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

// One resolved commodity, read through its handles.
class I_DllCommodity {
public:
    virtual ~I_DllCommodity() = default;
    // The text of the current-status field "名稱" (empty without a value).
    virtual std::string sName() = 0;
    // The int32 value of a current-status field; 0 when the layout has none.
    virtual int32_t iCurValue(const std::string& sField) = 0;
    // Tick data of the default tick kind.
    virtual bool bHasTickData() = 0;
    // Every tick access is bracketed by these two.
    virtual void vOpenTicks() = 0;
    virtual void vCloseTicks() = 0;
    virtual int iTickCount() = 0;
    // -1 for an unknown field name.
    virtual int iTickFieldIndex(const std::string& sName) = 0;
    virtual int32_t iTickValue(int iTick, int iField) = 0;
};

class I_DllCommoditySource {
public:
    virtual ~I_DllCommoditySource() = default;
    // The commodity of a code as a user types it or a key text; null when
    // it is not valid.
    virtual std::unique_ptr<I_DllCommodity> pResolve(const std::string& sCode) = 0;
};
// Null restores the stand-in, which resolves nothing (traced once).
void vSetDllCommoditySource(I_DllCommoditySource* p);
I_DllCommoditySource& rDllCommoditySource();

struct T_DllCacheEntry {
    bool bResolved = false;  // a resolution was tried
    std::unique_ptr<I_DllCommodity> pCommodity;
    bool bTicksOpen = false;
    void vResolve(const std::string& sCode);
};

// Codes come from outside programs, so the cache is bounded: when it is
// full, codes that did not resolve go first, then the oldest.
class C_DllCommodityCache {
public:
    static constexpr size_t kMaxEntries = 2048;
    // The entry's commodity, resolved on its first request; null when the
    // code did not resolve then.
    I_DllCommodity* pLookup(const std::string& sCode);
    void vClear();
    size_t uSize() const { return m_mapEntries.size(); }

private:
    void vMakeRoom();
    std::map<std::string, T_DllCacheEntry> m_mapEntries;
    std::map<uint64_t, std::string> m_mapOrder;  // creation order
    std::map<std::string, uint64_t> m_mapSerial;
    uint64_t m_uNext = 0;
};
