#pragma once
// The futures layout of the fake kernel (FakeTickKernel.h) for the
// tick-trend tests: named integer fields and a name per contract, the
// default ticks and the order statistics ticks "期貨委買賣量" of one tick
// layout; the kernel's name ("台指" or "摩根") is chosen.
#include "support/FakeTickKernel.h"

#include "kernel/Commodity.h"
#include "screens/tick/FutureTickTrend.h"

#include <string>
#include <vector>

namespace futfix {

inline const char* const kaszTick[] = {"時間",         "委買價",       "委賣價",       "成交價",      "成交量",
                                       "累計委買筆數", "累計委賣筆數", "累計委買口數", "累計委賣口數"};
constexpr int kTickFields = 9;

using tickfake::T_Row;

struct T_Ticks : tickfake::T_Ticks {
    // time, bid, ask, price, volume
    void vAdd(int t, int b, int s, int p, int v) {
        T_Row r;
        r.a[0] = t, r.a[1] = b, r.a[2] = s, r.a[3] = p, r.a[4] = v;
        vPush(r);
    }
    // time, bid orders, ask orders, bid contracts, ask contracts
    void vAddOrders(int t, int bo, int so, int bc, int sc) {
        T_Row r;
        r.a[0] = t, r.a[5] = bo, r.a[6] = so, r.a[7] = bc, r.a[8] = sc;
        vPush(r);
    }
};

struct T_Record : tickfake::T_Record {
    T_Record() {
        sName = "台指近";
        vSessions = {{8 * 3600 + 45 * 60, 13 * 3600 + 45 * 60}};
    }
};

inline std::vector<std::string> vCurFields() {
    std::vector<std::string> v;
    for (int i = 0; i < T_FutureTickBinding::C_COUNT; ++i) v.emplace_back(T_FutureTickBinding::pszCurName(i));
    return v;
}

class C_Kernel : public tickfake::C_Kernel<T_Record, T_Ticks> {
public:
    explicit C_Kernel(const char* pszName)
        : tickfake::C_Kernel<T_Record, T_Ticks>(pszName, vCurFields(), true, kaszTick, kTickFields) {}
    bool bTickTimesAreTimesOfDay() const override { return m_bTimesOfDay; }
    bool m_bTimesOfDay = false;  // as the stock kernels keep their ticks
};

// A contract key: route, index, month.
inline T_StockInfoKeys tContract(uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) {
    T_StockInfoKeys k;
    k.vSetNew(byRoute, wIndex, byMonth);
    return k;
}

// Services that record what the area asks for.
class C_FakeServices : public I_FutureTickServices {
public:
    C_FakeServices() { vSetFutureTickServices(this); }
    ~C_FakeServices() override { vSetFutureTickServices(nullptr); }
    bool bRegisterPush(const T_StockInfoKeys& k) override {
        m_vPushed.push_back(k);
        return true;
    }
    void vReqTickBackFill(const C_Commodity& c, bool bForced, bool bRange) override {
        m_vBackFill.push_back({c.rOwnKey().abyKey[0], bForced, bRange});
    }
    bool bRouteIndexReady() override { return m_bReady; }
    bool bRouteIndexRecord(const T_StockInfoKeys& k, std::string& s) override {
        for (const T_StockInfoKeys& t : m_vKnown)
            if (t.abyKey[0] == k.abyKey[0] && t.wIndex() == k.wIndex() && t.abyKey[3] == k.abyKey[3]) {
                s = "known";
                return true;
            }
        return false;
    }
    bool bFuturesValue(int32_t& v) override {
        v = m_iValue;
        return m_bReady;
    }
    int32_t iRunPopMenu(const std::string& s, int iWidth) override {
        m_vMenus.push_back(s);
        m_vWidths.push_back(iWidth);
        return m_iMenuAnswer;
    }
    bool bAllowsLimitScale(const T_StockInfoKeys& k) override { return m_bLimitScale && k.abyKey[0] != 0; }

    struct T_BackFill {
        uint8_t byMonth;
        bool bForced, bRange;
        bool operator==(const T_BackFill&) const = default;
    };
    std::vector<T_StockInfoKeys> m_vPushed;
    std::vector<T_BackFill> m_vBackFill;
    std::vector<T_StockInfoKeys> m_vKnown;
    bool m_bReady = true;
    int32_t m_iValue = 0;
    std::vector<std::string> m_vMenus;
    std::vector<int> m_vWidths;
    int32_t m_iMenuAnswer = 0;
    bool m_bLimitScale = false;
};

}  // namespace futfix
