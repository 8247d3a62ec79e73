#include "convert/HisBarEditor.h"

#include "display/KeyCode.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace N_HisEdit {

namespace {
constexpr int64_t kFieldMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kFieldMin = std::numeric_limits<int32_t>::min();

bool bIsDigitKey(int iKey) { return iKey >= '0' && iKey <= '9'; }

// Accumulates decimal digits; false once the value passes the field.
bool bAddDigit(int64_t& ll, char c) {
    ll = ll * 10 + (c - '0');
    return ll <= kFieldMax + 1;  // one past: the magnitude of the signed minimum
}
}  // namespace

bool bReadEntry(const std::string& sText, int iDecimals, E_EntryKind eKind, int64_t& llValue) {
    if (sText.empty()) return false;
    size_t i = 0;
    bool bNegative = false;
    if (eKind == E_EntryKind::SignedPrice && sText[0] == '-') {
        bNegative = true;
        i = 1;
    }
    int64_t llInt = 0;
    size_t uDigits = 0;
    for (; i < sText.size() && sText[i] >= '0' && sText[i] <= '9'; ++i, ++uDigits)
        if (!bAddDigit(llInt, sText[i])) return false;
    if (eKind == E_EntryKind::Volume) {
        if (uDigits == 0 || i != sText.size() || llInt > kFieldMax) return false;
        llValue = llInt;
        return true;
    }
    int64_t llFrac = 0;
    int iTaken = 0;
    if (i < sText.size() && sText[i] == '.') {
        for (++i; i < sText.size() && sText[i] >= '0' && sText[i] <= '9'; ++i)
            if (iTaken < iDecimals) {
                llFrac = llFrac * 10 + (sText[i] - '0');
                ++iTaken;
            }
    }
    // A lone sign or point holds no number: the cell keeps its value.
    if (uDigits == 0 && iTaken == 0) return false;
    for (; iTaken < iDecimals; ++iTaken) llFrac *= 10;
    int64_t llScale = 1;
    for (int k = 0; k < iDecimals; ++k) {
        llScale *= 10;
        if (llScale > kFieldMax * 10) return false;
    }
    int64_t ll = llInt * llScale + llFrac;
    if (bNegative) ll = -ll;
    if (ll > kFieldMax || ll < kFieldMin) return false;
    llValue = ll;
    return true;
}

std::string sFormatScaled64(int64_t llValue, int iDecimals) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%" PRId64, llValue);
    std::string s = sz;
    int iMark = 0;
    for (size_t k = s.size(); k-- > 0 && iMark < iDecimals;) {
        if (s[k] < '0' || s[k] > '9') break;  // the sign stays as it is
        s[k] = static_cast<char>(s[k] - 0x20);
        ++iMark;
    }
    if (s.size() > 8) s.resize(7);
    return std::string(8 - s.size(), ' ') + s;
}

std::string sFormatVolume(int64_t llValue) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%" PRId64, llValue);
    return sz;
}

C_NumberEntry::C_NumberEntry(E_EntryKind eKind, int iWidth, int iDecimals)
    : m_eKind(eKind), m_iWidth(iWidth), m_iDecimals(iDecimals) {}

C_NumberEntry::E_State C_NumberEntry::eKey(int iKey) {
    if (iKey == KEY_ESC || iKey == KEY_CLOSING) return Cancelled;
    if (iKey == KEY_ENTER) {
        if (m_sText.empty()) return Cancelled;
        int64_t ll = 0;
        // A value the field cannot hold is refused: the entry stays open.
        if (!bReadEntry(m_sText, m_iDecimals, m_eKind, ll)) return Typing;
        m_llValue = ll;
        return Confirmed;
    }
    if (iKey == KEY_BACKSPACE) {
        if (!m_sText.empty()) m_sText.pop_back();
        return Typing;
    }
    if (static_cast<int>(m_sText.size()) >= m_iWidth) return Typing;
    bool bTake = bIsDigitKey(iKey);
    if (iKey == '.' && m_eKind != E_EntryKind::Volume) bTake = m_sText.find('.') == std::string::npos;
    if (iKey == '-' && m_eKind == E_EntryKind::SignedPrice) bTake = true;
    if (bTake) m_sText.push_back(static_cast<char>(iKey));
    return Typing;
}

C_RowPager::C_RowPager(int iRows, int iLinesPerPage, int iValueColumns)
    : m_iTop(iRows), m_iColumn(iValueColumns), m_iRows(iRows), m_iPage(iLinesPerPage < 1 ? 1 : iLinesPerPage),
      m_iColumns(iValueColumns) {}

int C_RowPager::iLines() const { return m_iTop < m_iPage ? m_iTop : m_iPage; }

bool C_RowPager::bKey(int iKey, bool bCellKeys) {
    auto vOlder = [&] {
        if (m_iTop - m_iPage >= 1) {
            m_iTop -= m_iPage;
            m_iLine = 0;
            m_iColumn = m_iColumns;
        }
    };
    auto vNewer = [&] {
        if (m_iTop < m_iRows) {
            m_iTop += m_iPage;
            m_iLine = iLines() - 1;
            m_iColumn = m_iColumns;
        }
    };
    switch (iKey) {
    case KEY_DOWN:
        if (m_iLine < iLines() - 1) ++m_iLine;
        else vOlder();
        return true;
    case KEY_UP:
        if (m_iLine > 0) --m_iLine;
        else vNewer();
        return true;
    case KEY_PGDN: vOlder(); return true;
    case KEY_PGUP: vNewer(); return true;
    case KEY_HOME: m_iLine = 0; return true;
    case KEY_END: m_iLine = iLines() - 1; return true;
    case KEY_LEFT:
        if (bCellKeys) m_iColumn = (m_iColumn + m_iColumns) % (m_iColumns + 1);
        return true;
    case KEY_RIGHT:
        if (bCellKeys) m_iColumn = (m_iColumn + 1) % (m_iColumns + 1);
        return true;
    default: return false;
    }
}

void vDayRecordsToRows(const KIV::DayRecord46* p, uint32_t n, std::vector<T_HisEditRow>& v) {
    v.assign(n, T_HisEditRow{});
    for (uint32_t i = 0; i < n; ++i) {
        auto& r = v[i];
        r.m_sDay = p[i].m_Key;
        auto s = [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(p[i].m_aValue[k])); };
        r.m_llClose = s(0);
        r.m_llOpen = s(1);
        r.m_llHigh = s(2);
        r.m_llLow = s(3);
        r.m_llVolume = s(4);
        r.m_iSettle = static_cast<int32_t>(p[i].m_aValue[7]);
    }
}

void vStoreCell(T_HisEditRow& r, int iColumn, int64_t llValue) {
    switch (iColumn) {
    case 0: r.m_llClose = llValue; break;
    case 1: r.m_llOpen = llValue; break;
    case 2: r.m_llHigh = llValue; break;
    case 3: r.m_llLow = llValue; break;
    case 4: r.m_llVolume = llValue; break;
    case 5: r.m_iSettle = static_cast<int32_t>(llValue); break;
    default: return;
    }
    r.m_bModified = 1;
}

namespace {
// The open file holds whole records and as many as its header counts; the
// history container would repair (and a writer rewrite) anything else.
bool bHisEditWhole(const KIV::C_HisFileCore& f) {
    int64_t llLength = f.lFileLength();
    if (llLength <= 0) return false;
    uint64_t uSize = static_cast<uint64_t>(llLength);
    uint64_t uHead = 4 + f.m_dwHeaderSize;
    return uSize >= uHead && (uSize - uHead) % f.m_iRecordSize == 0 &&
           (uSize - uHead) / f.m_iRecordSize == f.m_iRecordCount;
}

// A day file that can be read as it is stored.
bool bHisEditReadable(KIV::DayHisFile& f, const char* pszCode) {
    if (!f.bOpen(pszCode)) {
        iBugOut(0, "[HisEdit] %s: no readable day file", pszCode);
        return false;
    }
    if (!bHisEditWhole(f)) {
        iBugOut(0, "[HisEdit] %s: the day file is damaged (not whole records), it is left as it is", pszCode);
        f.vClose();
        return false;
    }
    return true;
}
}  // namespace

bool bLoadDayRows(const char* pszCode, std::vector<T_HisEditRow>& v) {
    v.clear();
    KIV::DayHisFile f(true);
    f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
    if (!bHisEditReadable(f, pszCode)) return false;
    std::vector<KIV::DayRecord46> a(f.m_iRecordCount);
    int n = a.empty() ? 0 : f.iRead(0, a.data(), static_cast<uint32_t>(a.size()));
    f.vClose();
    if (n <= 0) return false;
    vDayRecordsToRows(a.data(), static_cast<uint32_t>(n), v);
    return true;
}

T_SaveCount tSaveDayRows(const char* pszCode, const std::vector<T_HisEditRow>& v, bool bFuturesOrOptions) {
    T_SaveCount t;
    {
        // A writer would recreate a damaged file: check it as a reader first.
        KIV::DayHisFile check(true);
        if (!bHisEditReadable(check, pszCode)) return t;
    }
    KIV::DayHisFile f(false);
    f.vSetLimits(KIV::kHisAll, KIV::kHisAll);
    if (!f.bOpen(pszCode)) return t;
    t.bOpened = true;
    for (const auto& r : v) {
        if (!r.m_bModified) continue;
        uint32_t u = 0;
        KIV::DayRecord46 rec;
        if (!f.bFindDate(r.m_sDay, u) || f.iRead(u, &rec, 1) != 1 || rec.m_Key != r.m_sDay) {
            iBugOut(0, "[HisEdit] %s: day %d is no longer in the file, its change dropped", pszCode, r.m_sDay);
            ++t.iDropped;
            continue;
        }
        rec.m_aValue[0] = static_cast<uint32_t>(r.m_llClose);
        rec.m_aValue[1] = static_cast<uint32_t>(r.m_llOpen);
        rec.m_aValue[2] = static_cast<uint32_t>(r.m_llHigh);
        rec.m_aValue[3] = static_cast<uint32_t>(r.m_llLow);
        rec.m_aValue[4] = static_cast<uint32_t>(r.m_llVolume);
        if (bFuturesOrOptions) rec.m_aValue[7] = static_cast<uint32_t>(r.m_iSettle);
        if (f.bWriteAt(u, rec)) ++t.iWritten;
    }
    f.vClose();
    return t;
}

}  // namespace N_HisEdit
