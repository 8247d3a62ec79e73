/*
 * Backs an editor of stored day, week, month and minute bars: it parses typed numbers, moves the
 * cursor through pages, and loads and saves the bars. Loading passes an opener to bReadWholeFile
 * and turns the records into rows or day blocks. Storing a cell marks its row or block as
 * modified, and saving collects the keys of the marked ones and gives tWriteByKey a callback that
 * fills each record. In every save the key list and the pointer list run in parallel, so the
 * callback's index fits both. The pagers hold only a position and never touch the bars.
 */
#include "convert/HisBarEditor.h"

#include "foundation/KeyCode.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "history/HisKinds.h"
#include "history/WMPeriod.h"

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace N_HisEdit {

namespace {
// The limits are those of a signed 32-bit field, held in 64 bits so that a value just past them
// can still be compared.
constexpr int64_t kFieldMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kFieldMin = std::numeric_limits<int32_t>::min();

bool bIsDigitKey(int iKey) { return iKey >= '0' && iKey <= '9'; }

// Accumulates decimal digits; false once the value passes the field.
bool bAddDigit(int64_t& ll, char c) {
    // Testing after each digit stops the sum long before 64 bits could overflow: 2147483648
    // passes, 2147483649 doesn't.
    ll = ll * 10 + (c - '0');
    return ll <= kFieldMax + 1;  // one past: the magnitude of the signed minimum
}
}  // namespace

// Gives the number scaled by ten to the power iDecimals, cutting further decimals without
// rounding: "12.345" with 2 decimals is 12 * 100 + 34 = 1234. llValue is written only on success.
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
    // A volume must be digits to the end of the text, so "12.5" is refused rather than read as 12.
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
    // Pads a short fraction to full length: "12.5" with 2 decimals turns 5 into 50 and gives 1250.
    for (; iTaken < iDecimals; ++iTaken) llFrac *= 10;
    int64_t llScale = 1;
    for (int k = 0; k < iDecimals; ++k) {
        llScale *= 10;
        if (llScale > kFieldMax * 10) return false;
    }
    int64_t ll = llInt * llScale + llFrac;
    if (bNegative) ll = -ll;
    // Checked after the sign is applied, so -2147483648 is accepted and 2147483648 is not.
    if (ll > kFieldMax || ll < kFieldMin) return false;
    llValue = ll;
    return true;
}

// Writes no decimal point; the last iDecimals digits are marked by a shifted character code
// instead. The result always has 8 characters, padded on the left with spaces.
std::string sFormatScaled64(int64_t llValue, int iDecimals) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%" PRId64, llValue);
    std::string s = sz;
    int iMark = 0;
    for (size_t k = s.size(); k-- > 0 && iMark < iDecimals;) {
        if (s[k] < '0' || s[k] > '9') break;  // the sign stays as it is
        // Lowers the code by 0x20, so '5' (0x35) becomes 0x15. For 12345 with 2 decimals, "123"
        // stays plain and the 4 and 5 are shifted.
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

// Feeds one key into the entry. m_llValue is set only on the way to Confirmed; Enter on an empty
// text counts as Cancelled, so the cell is left alone.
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
    // This test stands after Enter, Esc and Backspace, so a full field can still be confirmed,
    // left or shortened.
    if (static_cast<int>(m_sText.size()) >= m_iWidth) return Typing;
    bool bTake = bIsDigitKey(iKey);
    // One point at most, and none in a volume.
    if (iKey == '.' && m_eKind != E_EntryKind::Volume) bTake = m_sText.find('.') == std::string::npos;
    if (iKey == '-' && m_eKind == E_EntryKind::SignedPrice) bTake = true;
    if (bTake) m_sText.push_back(static_cast<char>(iKey));
    return Typing;
}

// m_iTop is the count of rows from the oldest up to the top line, so it starts at iRows with the
// newest row on top. The column starts at iValueColumns, one position past the last value column.
// A page has at least one line.
C_RowPager::C_RowPager(int iRows, int iLinesPerPage, int iValueColumns)
    : m_iTop(iRows), m_iColumn(iValueColumns), m_iRows(iRows), m_iPage(iLinesPerPage < 1 ? 1 : iLinesPerPage),
      m_iColumns(iValueColumns) {}

int C_RowPager::iLines() const { return m_iTop < m_iPage ? m_iTop : m_iPage; }

bool C_RowPager::bKey(int iKey, bool bCellKeys) {
    // Turns the page only if at least one row remains for it: 45 rows at 20 per page give tops 45,
    // 25 and 5, and at 5 the cursor stays where it is.
    auto vOlder = [&] {
        if (m_iTop - m_iPage >= 1) {
            m_iTop -= m_iPage;
            m_iLine = 0;
            m_iColumn = m_iColumns;
        }
    };
    // Undoes one step of vOlder, so the top comes back to exactly m_iRows. The cursor lands on the
    // bottom line, which lets Up run on to the adjacent row.
    auto vNewer = [&] {
        if (m_iTop < m_iRows) {
            m_iTop += m_iPage;
            m_iLine = iLines() - 1;
            m_iColumn = m_iColumns;
        }
    };
    // A known key returns true even when nothing moved; false leaves the key to the caller.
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
        // The cycle has m_iColumns + 1 positions. With 6 value columns, left from 0 gives (0 + 6)
        // % 7 = 6, and right from 6 gives 0.
        if (bCellKeys) m_iColumn = (m_iColumn + m_iColumns) % (m_iColumns + 1);
        return true;
    case KEY_RIGHT:
        if (bCellKeys) m_iColumn = (m_iColumn + 1) % (m_iColumns + 1);
        return true;
    default: return false;
    }
}

int iDayRecordsToRows(const KIV::DayRecord46* p, uint32_t n, std::vector<T_HisEditRow>& v) {
    v.assign(n, T_HisEditRow{});
    for (uint32_t i = 0; i < n; ++i) {
        auto& r = v[i];
        r.m_sDay = p[i].m_Key;
        // Going through int32_t first keeps the sign: a stored 0xFFFFFFFF becomes -1, not
        // 4294967295.
        auto s = [&](int k) { return static_cast<int64_t>(static_cast<int32_t>(p[i].m_aValue[k])); };
        r.m_llClose = s(0);
        r.m_llOpen = s(1);
        r.m_llHigh = s(2);
        r.m_llLow = s(3);
        r.m_llVolume = s(4);
        r.m_iSettle = static_cast<int32_t>(p[i].m_aValue[7]);
    }
    return static_cast<int>(n);
}

// Column numbers follow the record's value order, except that column 5 is the settlement, kept in
// slot 7 of a day record.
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
    // The save functions pick rows by this mark alone. An unknown column has returned before it,
    // so it causes no write.
    r.m_bModified = 1;
}

bool bHisEditReadable(KIV::C_HisFileCore& f, const std::string& sWhat) {
    const int64_t llLength = f.lFileLength();
    // Everything after this head must be whole records. With a header size of 100 and records of
    // 46 bytes, 564 bytes hold 10 records, while 570 leave a rest of 6 and are refused. The length
    // is compared with the head first, so the unsigned subtraction can't wrap.
    const uint64_t uHead = 4 + static_cast<uint64_t>(f.m_dwHeaderSize);
    // The count the open vouched for is the whole records present; the
    // header's own count must agree with it too.
    const bool bWhole = llLength > 0 && !f.m_bCountDisagreed && static_cast<uint64_t>(llLength) >= uHead &&
                        (static_cast<uint64_t>(llLength) - uHead) % f.m_iRecordSize == 0 &&
                        (static_cast<uint64_t>(llLength) - uHead) / f.m_iRecordSize == f.m_iRecordCount;
    if (bWhole) return true;
    iBugOut(0, "[HisEdit] %s: the file is damaged (not whole records), it is left as it is", sWhat.c_str());
    // The path is fetched while the file is open, and the file is closed before the copy is made.
    // After a false return the caller holds a closed file.
    const std::string sPath = f.sPath();
    f.vClose();
    // Its bytes kept beside it: the conversion thread repairs such a file
    // the next time it writes to it.
    sKeepDamagedCopy(sPath, "讀取不完整");
    return false;
}

namespace {
// Turns an open call into a factory: each use creates a new file object and hands it to the
// caller, or gives null when the open fails. Loading and saving therefore share no open file.
template <class File, class Open>
auto fnHisEditOpener(Open open) {
    using Rec = typename File::RecordType;
    return T_OpenFile<Rec>([open](bool bReadOnly) -> std::unique_ptr<KIV::HistoryFile<Rec>> {
        auto p = std::make_unique<File>(bReadOnly);
        p->vSetLimits(KIV::kHisAll, KIV::kHisAll);
        // The editor changes bars that exist: it never creates a file.
        p->m_bExistingOnly = true;
        if (!open(*p)) return nullptr;
        return p;
    });
}
}  // namespace

T_DayOpener fnStockDayFile(const std::string& sCode) {
    // The code is captured by value, so the opener may outlive the caller's string.
    return fnHisEditOpener<KIV::DayHisFile>([sCode](KIV::DayHisFile& f) { return f.bOpen(sCode.c_str()); });
}

T_WMOpener fnWeekMonthFile(const std::string& sCode, bool bWeek) {
    return fnHisEditOpener<KIV::WMHisFile>([sCode, bWeek](KIV::WMHisFile& f) { return f.bOpen(sCode.c_str(), bWeek); });
}

T_MinuteOpener fnStockMinuteFile(const std::string& sCode, bool bFiveMinute) {
    return fnHisEditOpener<KIV::MinHisFile>(
        [sCode, bFiveMinute](KIV::MinHisFile& f) { return f.bOpen(sCode.c_str(), bFiveMinute); });
}

int iWeekMonthRecordsToRows(const KIV::WMRecord* p, uint32_t n, std::vector<T_HisEditRow>& v) {
    v.assign(n, T_HisEditRow{});
    for (uint32_t i = 0; i < n; ++i) {
        auto& r = v[i];
        const int16_t sEnd = p[i].m_sEndDay;
        // The record stores the day after the period's last day, and the row shows the last day
        // itself: 19784 becomes 19783. tSaveWeekMonthRows adds the 1 back.
        r.m_sDay = static_cast<int16_t>(sEnd - 1);
        const auto a = KIV::aValuesOf(p[i]);
        r.m_llClose = a[0];
        r.m_llOpen = a[1];
        r.m_llHigh = a[2];
        r.m_llLow = a[3];
        r.m_llVolume = a[4];
    }
    return static_cast<int>(n);
}

bool bLoadDayRows(const T_DayOpener& fnOpen, const std::string& sWhat, std::vector<T_HisEditRow>& v) {
    // Cleared first, so a failed read leaves no rows of an earlier file behind.
    v.clear();
    T_RecordArray46 a;
    if (!bReadWholeFile(fnOpen, sWhat, a)) return false;
    iDayRecordsToRows(a.data(), static_cast<uint32_t>(a.size()), v);
    return true;
}

bool bLoadDayRows(const char* pszCode, std::vector<T_HisEditRow>& v) {
    return bLoadDayRows(fnStockDayFile(pszCode), std::string(pszCode) + " day", v);
}

bool bLoadWeekMonthRows(const std::string& sCode, bool bWeek, std::vector<T_HisEditRow>& v) {
    v.clear();
    T_RecordArray26 a;
    if (!bReadWholeFile(fnWeekMonthFile(sCode, bWeek), sCode + (bWeek ? " week" : " month"), a)) return false;
    iWeekMonthRecordsToRows(a.data(), static_cast<uint32_t>(a.size()), v);
    return true;
}

T_SaveCount tSaveDayRows(const T_DayOpener& fnOpen, const std::string& sWhat, const std::vector<T_HisEditRow>& v,
                         bool bFuturesOrOptions) {
    std::vector<int> vKeys;
    // Pointers into v, index for index with vKeys; v must stay unchanged until tWriteByKey
    // returns.
    std::vector<const T_HisEditRow*> vRows;
    for (const auto& r : v)
        if (r.m_bModified) {
            vKeys.push_back(r.m_sDay);
            vRows.push_back(&r);
        }
    return tWriteByKey(fnOpen, sWhat, vKeys, [&](size_t i, KIV::DayRecord46& rec) {
        const T_HisEditRow& r = *vRows[i];
        // The cast keeps the low 32 bits, so a negative price reads back as the same number in
        // iDayRecordsToRows.
        rec.m_aValue[0] = static_cast<uint32_t>(r.m_llClose);
        rec.m_aValue[1] = static_cast<uint32_t>(r.m_llOpen);
        rec.m_aValue[2] = static_cast<uint32_t>(r.m_llHigh);
        rec.m_aValue[3] = static_cast<uint32_t>(r.m_llLow);
        rec.m_aValue[4] = static_cast<uint32_t>(r.m_llVolume);
        // For other products slot 7 keeps what the record already holds, as do the slots not
        // assigned here.
        if (bFuturesOrOptions) rec.m_aValue[7] = static_cast<uint32_t>(r.m_iSettle);
    });
}

T_SaveCount tSaveDayRows(const char* pszCode, const std::vector<T_HisEditRow>& v, bool bFuturesOrOptions) {
    return tSaveDayRows(fnStockDayFile(pszCode), std::string(pszCode) + " day", v, bFuturesOrOptions);
}

T_SaveCount tSaveWeekMonthRows(const std::string& sCode, bool bWeek, const std::vector<T_HisEditRow>& v) {
    std::vector<int> vKeys;
    std::vector<const T_HisEditRow*> vRows;
    for (const auto& r : v)
        if (r.m_bModified) {
            // The key is derived from the row's day and the week or month choice, unlike the day
            // save, where the day itself is the key.
            vKeys.push_back(KIV::iPeriodKey(r.m_sDay, bWeek));
            vRows.push_back(&r);
        }
    return tWriteByKey(fnWeekMonthFile(sCode, bWeek), sCode + (bWeek ? " week" : " month"), vKeys,
                       [&](size_t i, KIV::WMRecord& rec) {
                           const T_HisEditRow& r = *vRows[i];
                           rec.m_sEndDay = static_cast<int16_t>(r.m_sDay + 1);
                           rec.m_aValue[0] = static_cast<uint32_t>(r.m_llClose);
                           rec.m_aValue[1] = static_cast<uint32_t>(r.m_llOpen);
                           rec.m_aValue[2] = static_cast<uint32_t>(r.m_llHigh);
                           rec.m_aValue[3] = static_cast<uint32_t>(r.m_llLow);
                           rec.m_aValue[4] = static_cast<uint32_t>(r.m_llVolume);
                       });
}

// Groups the records into day blocks in file order. A new block starts whenever the day differs
// from the last block's, so a day that turns up again later in the file gets a second block.
int iBuildMinuteDays(uint32_t n, const KIV::MinRecord32* p, std::vector<T_MinuteDayBlock>& v) {
    v.clear();
    size_t uLeftOut = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const int64_t llKey = p[i].m_Key;
        // A plain remainder would be negative for keys below 0. Key -1 gives minute 1439 here, and
        // then day (-1 - 1439) / 1440 = -1.
        const int32_t iMinute = static_cast<int32_t>(((llKey % 1440) + 1440) % 1440);
        // A bar stamped exactly at midnight ends the day before, as 24:00.
        const int32_t iDay = static_cast<int32_t>((llKey - iMinute) / 1440 - (iMinute == 0 ? 1 : 0));
        if (v.empty() || v.back().m_iDay != iDay) {
            v.emplace_back();
            v.back().m_iDay = iDay;
        }
        T_MinuteDayBlock& b = v.back();
        // Bars past the limit are only counted. They are in no block, so tSaveMinutes doesn't
        // write them either.
        if (b.m_vBars.size() >= kMinuteBarsPerDay) {
            ++uLeftOut;
            continue;
        }
        T_MinuteBar m;
        const auto a = KIV::aValuesOf(p[i]);
        m.m_iClose = static_cast<int32_t>(a[0]);
        m.m_iOpen = static_cast<int32_t>(a[1]);
        m.m_iHigh = static_cast<int32_t>(a[2]);
        m.m_iLow = static_cast<int32_t>(a[3]);
        m.m_uVolume = a[4];
        // Seconds into the day. Key 2880 is minute 0 of day 2 and becomes day 1 at 86400; key 2881
        // is day 2 at 60.
        m.m_iTime = iMinute == 0 ? 86400 : iMinute * 60;
        b.m_vBars.push_back(m);
    }
    if (uLeftOut)
        iBugOut(0, "[HisEdit] %zu minute records past a day's %zu bars are not shown (the file is out of order)",
                uLeftOut, kMinuteBarsPerDay);
    return static_cast<int>(v.size());
}

bool bStoreMinuteCell(T_MinuteDayBlock& b, T_MinuteBar& m, int iColumn, int64_t llValue, bool bFuturesOrOptions) {
    // Only the four prices are checked. A refused price leaves both the bar and the block's mark
    // as they were.
    if (iColumn < 4 && !bPriceAllowed(llValue, bFuturesOrOptions)) return false;
    const int32_t i = static_cast<int32_t>(llValue);
    switch (iColumn) {
    case 0: m.m_iClose = i; break;
    case 1: m.m_iOpen = i; break;
    case 2: m.m_iHigh = i; break;
    case 3: m.m_iLow = i; break;
    case 4: m.m_uVolume = static_cast<uint32_t>(llValue); break;
    default: return false;
    }
    // The mark belongs to the whole day, not to the bar.
    b.m_bModified = 1;
    return true;
}

bool bLoadMinuteDays(const T_MinuteOpener& fnOpen, const std::string& sWhat, std::vector<T_MinuteDayBlock>& v) {
    v.clear();
    T_RecordArray32 a;
    if (!bReadWholeFile(fnOpen, sWhat, a)) return false;
    // A file that reads well but holds no bars also gives false, unlike bLoadDayRows.
    return iBuildMinuteDays(static_cast<uint32_t>(a.size()), a.data(), v) > 0;
}

T_SaveCount tSaveMinutes(const T_MinuteOpener& fnOpen, const std::string& sWhat,
                         const std::vector<T_MinuteDayBlock>& v) {
    std::vector<int> vKeys;
    std::vector<const T_MinuteBar*> vBars;
    for (const auto& b : v) {
        // One changed bar makes all bars of its day go to the file, as the mark is kept per block.
        if (!b.m_bModified) continue;
        for (const auto& m : b.m_vBars) {
            vKeys.push_back(iMinuteKeyOf(b, m));
            vBars.push_back(&m);
        }
    }
    return tWriteByKey(fnOpen, sWhat, vKeys, [&](size_t i, KIV::MinRecord32& rec) {
        const T_MinuteBar& m = *vBars[i];
        rec.m_aValue[0] = static_cast<uint32_t>(m.m_iClose);
        rec.m_aValue[1] = static_cast<uint32_t>(m.m_iOpen);
        rec.m_aValue[2] = static_cast<uint32_t>(m.m_iHigh);
        rec.m_aValue[3] = static_cast<uint32_t>(m.m_iLow);
        rec.m_aValue[4] = m.m_uVolume;
    });
}

// Starts at the beginning of the last block. Without blocks m_iBlock is -1, which iLines, bOlder
// and bNewer test before they index the counts.
C_MinutePager::C_MinutePager(const std::vector<size_t>& vCounts, int iLinesPerPage, bool bFloat)
    : m_iBlock(static_cast<int>(vCounts.size()) - 1), m_vCounts(vCounts),
      m_iPage(iLinesPerPage < 1 ? 1 : iLinesPerPage), m_bFloat(bFloat) {}

int C_MinutePager::iLines() const {
    if (m_iBlock < 0) return 0;
    const int iLeft = static_cast<int>(m_vCounts[static_cast<size_t>(m_iBlock)]) - m_iFirst;
    return iLeft < m_iPage ? iLeft : m_iPage;
}

// Runs forward through a day and then jumps to the start of the day before: 50 bars at 20 per page
// show from 0, 20 and 40, then the previous block from 0. False when there is nothing further.
bool C_MinutePager::bOlder() {
    if (m_iBlock < 0) return false;
    if (m_iFirst + iLines() < static_cast<int>(m_vCounts[static_cast<size_t>(m_iBlock)])) {
        m_iFirst += iLines();
    } else if (m_iBlock > 0) {
        --m_iBlock;
        m_iFirst = 0;
    } else {
        return false;
    }
    m_iLine = 0;
    // Position 5 lies past the value columns 0 to 4.
    m_iColumn = 5;
    return true;
}

bool C_MinutePager::bNewer() {
    if (m_iBlock < 0) return false;
    if (m_iFirst >= m_iPage) {
        m_iFirst -= m_iPage;
    } else if (m_iBlock + 1 < static_cast<int>(m_vCounts.size())) {
        ++m_iBlock;
        const int n = static_cast<int>(m_vCounts[static_cast<size_t>(m_iBlock)]);
        // Start of the day's last page: 50 bars at 20 per page give 40, and an even 40 bars give
        // 20 rather than an empty page. An empty day would give -20, which the next line lifts to
        // 0.
        m_iFirst = n % m_iPage == 0 ? n - m_iPage : n - n % m_iPage;
        if (m_iFirst < 0) m_iFirst = 0;
    } else {
        return false;
    }
    // Normally the bottom line, so Up continues without a jump; with m_bFloat the cursor goes to
    // the top line.
    m_iLine = m_bFloat ? 0 : iLines() - 1;
    m_iColumn = 5;
    return true;
}

// With m_bFloat, Up and Down stop at the page's edge, and only the page keys turn it.
bool C_MinutePager::bKey(int iKey, bool bCellKeys) {
    switch (iKey) {
    case KEY_DOWN:
        if (m_iLine < iLines() - 1) ++m_iLine;
        else if (!m_bFloat) bOlder();
        return true;
    case KEY_UP:
        if (m_iLine > 0) --m_iLine;
        else if (!m_bFloat) bNewer();
        return true;
    case KEY_PGDN: bOlder(); return true;
    case KEY_PGUP: bNewer(); return true;
    case KEY_HOME: m_iLine = 0; return true;
    case KEY_END: m_iLine = iLines() > 0 ? iLines() - 1 : 0; return true;
    case KEY_LEFT:
        // Adding 5 modulo 6 is one step left with wrap-around: 0 becomes 5, and 5 becomes 4.
        if (bCellKeys) m_iColumn = (m_iColumn + 5) % 6;
        return true;
    case KEY_RIGHT:
        if (bCellKeys) m_iColumn = (m_iColumn + 1) % 6;
        return true;
    default: return false;
    }
}

}  // namespace N_HisEdit
