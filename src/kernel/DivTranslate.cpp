/*
 * Reads a stock's dividend rows from SQLite and uses them to carry a price across ex-dates.
 * C_DivTranslate::vLoad opens a C_DivDB of its own, takes the rows with their dates brought to
 * seconds, and sorts them by day. fAdjustPrice then asks iFindEvents which events lie between the
 * price's day and m_uReferenceDate and applies them one after another. vLoad leaves the reference
 * date alone, so the caller sets it before adjusting.
 */
#include "kernel/DivTranslate.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"
#include "platform/WinPath.h"

namespace N_GUI {

// The last day that fits is 24854; day 24855 gives 2147490000, past INT32_MAX, and becomes 0. Day
// 0 is valid and gives 18000.
int32_t lDivDateOfDay(int64_t llDay) {
    const int64_t ll = llDay * 86400 + kDivDayStart;
    return ll > 0 && ll <= INT32_MAX ? static_cast<int32_t>(ll) : 0;
}

// 20240301 becomes day 19783: 19723 days for the years 1970 to 2023, 31 + 29 for January and
// February, then d - 1 = 0. The result is 19783 * 86400 + 18000 = 1709269200.
int32_t lDivDateOfStored(int64_t llStored) {
    if (llStored <= 0 || llStored > INT32_MAX) return 0;
    if (llStored >= kDivOldFormLimit) return static_cast<int32_t>(llStored);
    // yyyymmdd; a value that is no calendar day is no date.
    const int64_t y = llStored / 10000, m = llStored / 100 % 100, d = llStored % 100;
    auto bLeap = [](int64_t i) { return (i % 4 == 0 && i % 100 != 0) || i % 400 == 0; };
    static const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1970 || m < 1 || m > 12 || d < 1 || d > kMonthDays[m - 1] + (m == 2 && bLeap(y) ? 1 : 0)) return 0;
    int64_t llDay = 0;
    for (int64_t i = 1970; i < y; ++i) llDay += bLeap(i) ? 366 : 365;
    for (int64_t i = 1; i < m; ++i) llDay += kMonthDays[i - 1] + (i == 2 && bLeap(y) ? 1 : 0);
    return lDivDateOfDay(llDay + d - 1);
}

struct C_DivDB::T_Impl {
    C_SQLiteDb tDb;
};

C_DivDB::C_DivDB() : m_p(new T_Impl) {}
C_DivDB::~C_DivDB() { delete m_p; }

bool C_DivDB::bOpen(int iReadOnly) {
    const std::filesystem::path pNative = N_Platform::sNativePath(kPath);
    std::error_code ec;
    std::filesystem::create_directories(pNative.parent_path(), ec);
    if (ec) return false;
    if (!m_p->tDb.bOpen(pNative.string().c_str(), iReadOnly != 0)) return false;
    if (iReadOnly == 0) {
        C_SQLiteStmt st = m_p->tDb.tGenStatement(
            "select count(*) from sqlite_master where type='table' and name='DivTable'");
        const bool bHasTable = st.bIsValid() && sqlite3_step(st.pHandle()) == SQLITE_ROW && sqlite3_column_int(st.pHandle(), 0) > 0;
        if (!bHasTable) m_p->tDb.iExec(kCreateTable);
    }
    return m_p->tDb.bIsOpen();
}

void C_DivDB::vClose() { m_p->tDb.vClose(); }

bool C_DivDB::iReadDividends(std::vector<T_DivEvent>& vOut, const std::string& sCode) {
    vOut.clear();
    if (!m_p->tDb.bIsOpen()) return false;
    C_SQLiteStmt st = m_p->tDb.tGenStatement("select lYear,lDate,fEXR,fDIV,fZero FROM DivTable WHERE  ID=?");
    if (!st.bIsValid() || !st.bBindText(1, sCode)) return false;
    while (sqlite3_step(st.pHandle()) == SQLITE_ROW) {
        T_DivEvent e;
        e.ID = sCode;
        // The table declares these columns TEXT; SQLite converts on reading, and text that is no
        // number comes out as 0.
        e.lYear = sqlite3_column_int(st.pHandle(), 0);
        e.lDate = lDivDateOfStored(sqlite3_column_int64(st.pHandle(), 1));
        e.fEXR = static_cast<float>(sqlite3_column_double(st.pHandle(), 2));
        e.fDIV = static_cast<float>(sqlite3_column_double(st.pHandle(), 3));
        e.fZero = sqlite3_column_int(st.pHandle(), 4);
        vOut.push_back(e);
    }
    return !vOut.empty();
}

bool C_DivTranslate::vLoad(const std::string& sCode) {
    C_DivDB db;
    std::vector<T_DivEvent> v;
    if (db.bOpen(0)) db.iReadDividends(v, sCode);
    db.vClose();
    if (v.empty()) {
        m_byLoaded = 0;
        m_iCount = 0;
        m_vEvents.clear();
        return false;
    }
    // iFindEvents answers with a range of indices, which works because events between two days are
    // neighbours in day order. Events of one day keep their row order.
    std::stable_sort(v.begin(), v.end(), [](const T_DivEvent& a, const T_DivEvent& b) {
        return iDivDayOfDate(a.lDate) < iDivDayOfDate(b.lDate);
    });
    m_vEvents = std::move(v);
    m_iCount = static_cast<int32_t>(m_vEvents.size());
    return true;
}

// Day 100 with reference day 110 and events on days 100, 105 and 110 gives -1, iFirst 2, iLast 1:
// an event on the earlier day is left out, one on the later day counts. An undated event has day 0
// and never matches.
int C_DivTranslate::iFindEvents(uint32_t t, int& iFirst, int& iLast) const {
    iFirst = -1;
    iLast = -1;
    t /= 86400;
    const uint32_t R = m_uReferenceDate / 86400;
    const int n = static_cast<int>(m_vEvents.size());
    if (t < R) {
        for (int i = n - 1; i >= 0; --i) {
            const uint32_t d = static_cast<uint32_t>(iDivDayOfDate(m_vEvents[static_cast<size_t>(i)].lDate));
            if (t < d && d <= R) {
                if (iFirst < 0) iFirst = i;
                iLast = i;
            }
        }
        return iFirst >= 0 ? -1 : 0;
    }
    if (t > R) {
        for (int i = 0; i < n; ++i) {
            const uint32_t d = static_cast<uint32_t>(iDivDayOfDate(m_vEvents[static_cast<size_t>(i)].lDate));
            if (R < d && d <= t) {
                if (iFirst < 0) iFirst = i;
                iLast = i;
            }
        }
        return iFirst >= 0 ? 1 : 0;
    }
    return 0;
}

// One event with fEXR 10 and fDIV 1 takes 51 to (51 - 1) / (10 / 10 + 1) = 25 backwards, and 25 *
// 2 + 1 = 51 forwards. The forward loop inverts the formula and runs through the events the other
// way, so over the same events it undoes the backward one up to rounding.
float C_DivTranslate::fAdjustPrice(float x, uint32_t t) const {
    int iFirst = -1, iLast = -1;
    const int r = iFindEvents(t, iFirst, iLast);
    if (r == -1) {
        for (int i = iFirst; i >= iLast; --i) {
            const T_DivEvent& e = m_vEvents[static_cast<size_t>(i)];
            x = (x - e.fDIV) / (e.fEXR / 10.0f + 1.0f);
        }
    } else if (r == 1) {
        for (int i = iFirst; i <= iLast; ++i) {
            const T_DivEvent& e = m_vEvents[static_cast<size_t>(i)];
            x = x * (e.fEXR / 10.0f + 1.0f) + e.fDIV;
        }
    }
    return x;
}

}  // namespace N_GUI
