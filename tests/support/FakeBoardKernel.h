/*
 * Serves quotes and ticks from records that a test fills in C_BoardKernel::m_mRecs. The kernel
 * looks a key up and hands out a new data object that only points at the record; the layout items
 * then read from that record the field that bears their own name. A value changed by the test is
 * therefore seen at once through data objects handed out earlier, and a record must stay in the
 * map as long as one of them is in use.
 */
#pragma once
// A kernel of records in memory for the board's tests: a record per key
// with its code, name, integer fields (with a "#" mark per field) and ticks,
// behind a current-status layout of the fields the board reads and one tick
// layout, and the kernel manager the commodity lookups find it through.
#include "kernel/ApKernel.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boardtest {

// The maps are keyed by the field names of the layouts below. A field that was not set reads as 0.
struct T_BoardRec {
    std::string sCode, sName;
    std::map<std::string, int32_t> m;
    std::map<std::string, int32_t> mMark;
    std::vector<std::map<std::string, int32_t>> vTicks;
    std::vector<std::map<std::string, int32_t>> vFutTicks;  // the "期貨委買賣量" ticks
    bool bTicksChanged = false;  // reported once by the next change test
};

struct T_BoardRecData : N_ApKernel::T_Data {
    explicit T_BoardRecData(T_BoardRec* p) : m_p(p) {}
    // The clone points at the same record, so it is no snapshot: later changes show through both.
    T_Data* pClone() const override { return new T_BoardRecData(m_p); }
    bool bIsValid() override { return true; }
    const char* szGetCode() override { return m_p->sCode.c_str(); }
    // The lookup by [] adds a missing field with the value 0, as do the items below, so reading
    // can make a record's maps grow.
    int32_t lGetLast() override { return m_p->m["成交價"]; }
    T_BoardRec* m_p;
};

// The cast is unchecked: p must be data made by C_BoardKernel.
inline T_BoardRec& rBoardRecOf(N_ApKernel::T_Data* p) { return *static_cast<T_BoardRecData*>(p)->m_p; }

struct T_BoardIntItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_BoardIntItem(const char* psz) : T_StructItemPrepareTableInt32(psz) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return rBoardRecOf(p).m[sGetName()]; }
    double dGetDouble(N_ApKernel::T_Data* p) override { return rBoardRecOf(p).m[sGetName()]; }
    int32_t iGetMark(N_ApKernel::T_Data* p) override { return rBoardRecOf(p).mMark[sGetName()]; }
};
struct T_BoardTextItem : N_ApKernel::T_CurStatusStructItem {
    explicit T_BoardTextItem(const char* psz) : T_CurStatusStructItem(psz, N_ApKernel::kszTypeString) {}
    std::string sGetString(N_ApKernel::T_Data* p, const std::string&) override {
        // Any item but the name yields the code, and the default text passed in is ignored.
        return sGetName() == "名稱" ? rBoardRecOf(p).sName : rBoardRecOf(p).sCode;
    }
};

struct C_BoardLayout : N_ApKernel::C_CurStatusStructInfo {
    C_BoardLayout() {
        for (const char* psz : {"名稱", "輸入碼", "代碼"}) iAddItem(std::make_unique<T_BoardTextItem>(psz));
        for (const char* psz :
             {"小數位數", "參考價", "漲停價", "跌停價", "成交價", "最高價", "最低價", "委買價一", "委賣價一",
              "委買價二", "委賣價二", "委買量一", "委賣量一", "總成交量", "現成交量", "內盤量", "外盤量",
              "內外盤狀態", "昨收量", "未平倉量", "總買進成交筆", "總賣出成交筆", "當期最高價", "當期最低價"})
            iAddItem(std::make_unique<T_BoardIntItem>(psz));
    }
    void vAddInt(const char* psz) { iAddItem(std::make_unique<T_BoardIntItem>(psz)); }
};

// The tick kind selects which of the record's two lists this object reads. A null kind is kept as
// empty text, which selects vTicks. A clone keeps the kind but starts its own lock count at 0.
struct T_BoardTickData : N_ApKernel::T_TickData {
    T_BoardTickData(T_BoardRec* p, const char* pszKind) : T_TickData(pszKind ? pszKind : ""), m_p(p) {}
    T_TickData* pClone() const override { return new T_BoardTickData(m_p, m_sTickKind.c_str()); }
    // Nothing is really locked. Unlocking does not lower the count, so m_iLocks is the total of
    // lock calls on this object.
    void vLock() override { ++m_iLocks; }
    void vUnlock() override {}
    int iGetCount() override { return static_cast<int>(rTicks().size()); }
    // Reading the flag clears it. It lies in the record, so of several tick objects on one record
    // only the first to ask is told of the change.
    bool bHasChanged() override {
        const bool b = m_p->bTicksChanged;
        m_p->bTicksChanged = false;
        return b;
    }
    std::vector<std::map<std::string, int32_t>>& rTicks() {
        return m_sTickKind == "期貨委買賣量" ? m_p->vFutTicks : m_p->vTicks;
    }
    // True even for rows beyond the list; T_BoardTickItem answers 0 for those.
    bool bHasTickAt(int) override { return true; }
    T_BoardRec* m_p;
    int m_iLocks = 0;
};

struct T_BoardTickItem : N_ApKernel::T_TickStructItem {
    explicit T_BoardTickItem(const char* psz) : T_TickStructItem(psz, N_ApKernel::kszTypeInt32) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int iRow) override {
        auto& v = static_cast<T_BoardTickData*>(p)->rTicks();
        // The row is checked before the access, so a negative row or one past the end reads as 0,
        // like a field the tick does not hold.
        return iRow >= 0 && iRow < static_cast<int>(v.size()) ? v[static_cast<size_t>(iRow)][sGetName()] : 0;
    }
};

struct C_BoardTickLayout : N_ApKernel::C_TickStructInfo {
    C_BoardTickLayout() {
        for (const char* psz : {"時間", "委買價", "委賣價", "成交價", "成交量", "累計委買筆數", "累計委賣筆數",
                                "累計委買口數", "累計委賣口數"})
            iAddItem(std::make_unique<T_BoardTickItem>(psz));
    }
};

class C_BoardKernel : public N_ApKernel::C_Kernel {
public:
    // Both layouts are set here, and vAddBestFiveLevels relies on the first being a C_BoardLayout.
    C_BoardKernel() : C_Kernel("上市", 0, "TW") {
        m_pCurStatusInfo = std::make_shared<C_BoardLayout>();
        m_pTickInfo = std::make_shared<C_BoardTickLayout>();
    }
    // The other levels of the best five, for the panels that show all five.
    void vAddBestFiveLevels() {
        // Prices start at level three and volumes at level two, because the constructor of
        // C_BoardLayout already adds prices one and two and volume one of each side.
        for (const char* psz : {"委買價三", "委買價四", "委買價五", "委賣價三", "委賣價四", "委賣價五", "委買量二",
                                "委買量三", "委買量四", "委買量五", "委賣量二", "委賣量三", "委賣量四", "委賣量五"})
            static_cast<C_BoardLayout&>(*m_pCurStatusInfo).vAddInt(psz);
    }
    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys& k) override { return m_mRecs.count(k) > 0; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        auto it = m_mRecs.find(k);
        // The address of a map element stays valid when other records are added, so data objects
        // survive that, but not the erasing of their own record.
        return it == m_mRecs.end() ? nullptr : new T_BoardRecData(&it->second);
    }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& k, const char* pszKind) override {
        auto it = m_mRecs.find(k);
        // Noted before the result is known, so a request for an unknown commodity is listed too,
        // and a null kind as empty text.
        m_vTickKinds.push_back(pszKind ? pszKind : "");
        return it == m_mRecs.end() ? nullptr : new T_BoardTickData(&it->second, pszKind);
    }
    void vProcessPacket(const uint8_t*, int) override {}
    void vRoutine() override {}
    std::map<T_StockInfoKeys, T_BoardRec> m_mRecs;
    std::vector<std::string> m_vTickKinds;
};

class C_BoardManager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

inline T_StockInfoKeys tBoardKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// A text with the compact digits of v after it, then the tail.
inline std::string sCompact(const std::string& s, std::initializer_list<int> v, const std::string& sTail = "") {
    std::string r = s;
    // A digit d becomes the character 0x10 + d: the list {1, 2} after "A" gives A, 0x11, 0x12.
    // Zero becomes 0x10, so it does not end the string.
    for (int d : v) r += static_cast<char>(0x10 + d);
    return r + sTail;
}

}  // namespace boardtest
