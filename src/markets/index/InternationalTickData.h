#pragma once
// The ticks of one world index or exchange rate for readers outside its
// kernel, in the four kinds of days ("當日TICK", "前日TICK", "雙日TICK",
// "同日TICK"), found in the kernel's tick manager under the symbol's ID and
// the trade dates of its record; the back-fill request of a tick range;
// and the tick layouts that read the rows (seven items for world indexes,
// six for exchange rates, which show no amount).
#include "feed/NameID.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "markets/index/InternationalKernelEntity.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel {
class C_Kernel;
}

namespace N_ApKernel::N_Kernel {

// What the layouts read: the 36-byte tick at a row of the active kind.
struct T_GlobalTickDataBase : N_ApKernel::T_TickData {
    using T_TickData::T_TickData;
    // Zeros for a row outside the kind's ticks or a kind not open.
    virtual const uint8_t* pTickBytes(int iRow) = 0;
};

template <typename Traits>
struct T_GlobalTickData : T_GlobalTickDataBase {
    using T_Key = typename Traits::T_Key;
    using T_Tick = typename Traits::T_Tick;
    using T_Manager = typename Traits::T_Manager;
    using T_Entity = T_GlobalKernelEntity<Traits>;
    static constexpr int kBackFillChunk = 600;

    // One day's ticks: the manager's vector of a key while open.
    struct T_Range {
        T_Key tKey{};
        const std::vector<T_Tick>* pTicks = nullptr;
        uint8_t byCounter = 0;
        int iCount() const { return pTicks ? static_cast<int>(pTicks->size()) : 0; }
    };

    // The kinds: A today, B the previous trade day, C both, D one calendar day.
    class C_TickBase {
    public:
        explicit C_TickBase(std::vector<int32_t> vDateFields) : m_vDateFields(std::move(vDateFields)) {}
        // A copy holds none of the original's ranges.
        C_TickBase(const C_TickBase& o)
            : m_pKernel(o.m_pKernel), m_pEntity(o.m_pEntity), m_tNameID(o.m_tNameID), m_vDateFields(o.m_vDateFields),
              m_vRanges(o.m_vDateFields.size()), m_vSeenDates(o.m_vSeenDates) {}
        C_TickBase& operator=(const C_TickBase&) = delete;
        virtual ~C_TickBase();
        void vAttach(C_Kernel* pKernel, T_Entity* pEntity, const T_NameID& tNameID);
        virtual C_TickBase* pClone() const = 0;
        virtual void vOpen();
        virtual int iCount();
        virtual const T_Tick& rTickAt(int iRow);
        void vClose();
        virtual bool bChanged();
        bool bHasTickAt(int iRow) { return rTickAt(iRow).iTime != 0; }
        // The trade date of its key (YYYYMMDD).
        int32_t iTradeDate() { return iFieldValue(m_vDateFields.back()); }

    protected:
        int32_t iFieldValue(int32_t iField);
        T_Key tMakeKey(int32_t iField);
        void vOpenRange(size_t u);
        bool bRangeChanged(size_t u);
        bool bDateChanged();
        const T_Tick& rZero() const { return m_tZero; }

        C_Kernel* m_pKernel = nullptr;
        T_Entity* m_pEntity = nullptr;
        T_NameID m_tNameID;
        std::vector<int32_t> m_vDateFields;  // a range per field, the earlier day first
        std::vector<T_Range> m_vRanges;
        std::vector<int32_t> m_vSeenDates;
        T_Tick m_tZero{};
    };
    class C_TickDataA : public C_TickBase {
    public:
        C_TickDataA() : C_TickBase({45}) {}
        C_TickBase* pClone() const override { return new C_TickDataA(*this); }
    };
    class C_TickDataB : public C_TickBase {
    public:
        C_TickDataB() : C_TickBase({46}) {}
        C_TickBase* pClone() const override { return new C_TickDataB(*this); }
    };
    class C_TickDataC : public C_TickBase {
    public:
        C_TickDataC() : C_TickBase({46, 45}) {}
        C_TickBase* pClone() const override { return new C_TickDataC(*this); }
        int iCount() override;
        const T_Tick& rTickAt(int iRow) override;
    };
    // The calendar day of the record's latest trade (成交時間, field 50),
    // which may start in the previous trade day's ticks.
    class C_TickDataD : public C_TickBase {
    public:
        C_TickDataD() : C_TickBase({46, 45}) {}
        C_TickBase* pClone() const override { return new C_TickDataD(*this); }
        void vOpen() override;
        int iCount() override;
        const T_Tick& rTickAt(int iRow) override;
        bool bChanged() override;

    private:
        void vLocateSameDay();
        void vScan();
        bool bNeedRescan();
        bool bLeftWindow();

        int64_t m_llFrom = 0, m_llTo = -1;
        int m_iStart = -1;
        bool m_bStartInPrevious = false;
        bool m_bSettled = false;
        bool m_bLocated = false;
        int m_iPreviousCount = -1;
    };

    T_GlobalTickData(C_Kernel* pKernel, T_Entity* pEntity, const T_NameID& tNameID);
    ~T_GlobalTickData() override;
    T_GlobalTickData(const T_GlobalTickData& o);
    T_GlobalTickData& operator=(const T_GlobalTickData&) = delete;

    N_ApKernel::T_TickData* pClone() const override { return new T_GlobalTickData(*this); }
    void vLock() override;
    void vUnlock() override;
    int iGetCount() override;
    bool bHasChanged() override;
    bool bHasTickAt(int iTickNo) override;
    // The kind: "同日TICK" of a commodity without an overnight session is
    // "當日TICK"; a name outside the four reads as "當日TICK" and is kept.
    void vSetRange(const char* pszRange) override;
    // '8' 'T', the table (u32), the trade date, first, last, the ID and its NUL.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    int iGetBackFillBatch() override { return kBackFillChunk; }
    void vDescribe(C_DataSet& tDataSet) override;
    const uint8_t* pTickBytes(int iRow) override;

    bool bHasOvernightSession();
    C_TickBase* pKind() const { return m_pKind.get(); }
    const T_NameID& rNameID() const { return m_tNameID; }

private:
    C_Kernel* m_pKernel;
    T_Entity* m_pEntity;
    T_NameID m_tNameID;
    std::unique_ptr<C_TickBase> m_pKind;
};

using T_InternationalTickData = T_GlobalTickData<T_InternationalTraits>;
using T_GlobalForeignExchangeTickData = T_GlobalTickData<T_GlobalForeignExchangeTraits>;
extern template struct T_GlobalTickData<T_InternationalTraits>;
extern template struct T_GlobalTickData<T_GlobalForeignExchangeTraits>;

// Time, open, high, low, trade price, volume (its 64-bit reading), amount
// (its double reading).
class C_InternationalTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_InternationalTickStructInfo();
};
// The same without the amount.
class C_GlobalForeignExchangeTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_GlobalForeignExchangeTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
