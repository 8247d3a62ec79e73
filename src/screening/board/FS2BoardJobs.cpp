/*
 * Runs the board's long jobs off the screen thread and holds the small pure rules its keys, files,
 * layout and sort follow. bRunFS2Job starts a worker, then stays on the calling thread pumping
 * events and cycling the waiting text until the worker ends. Gold mode goes from pActiveGoldGroup,
 * which picks a usable group, through tGatherGoldHits to vGoldKeysOfHits, which flattens the hits
 * into a list. The only state shared between calls is the gold source pointer, kept atomic; the
 * other helpers depend on their arguments alone.
 */
#include "screening/board/FS2BoardJobs.h"

#include "frame/HelpMenus.h"
#include "foundation/BugOut.h"
#include "foundation/Thread.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>

namespace N_FS2MixQuo {

namespace {

std::atomic<I_FS2GoldSource*> g_pFS2GoldSource{nullptr};

// The worker of one job: lives on the stack of bRunFS2Job and is joined there.
class C_ThreadToCalculateAlarmCondition : public N_System::N_Thread::C_Thread {
public:
    // The job is held by reference, not copied, so the function passed in must stay alive until
    // the worker is joined. bRunFS2Job meets this by joining before it returns.
    C_ThreadToCalculateAlarmCondition(int iJob, const std::function<void()>& fnJob) : m_iJob(iJob), m_fnJob(fnJob) {}
    // Stops here, not just in the base: vRun uses this class's members, so the worker has to be
    // finished before they go away.
    ~C_ThreadToCalculateAlarmCondition() override { vStop(); }

protected:
    void vRun() override {
        vTraceRunning("C_ThreadToCalculateAlarmCondition");
        // Either handler ends the job only; the run still reaches its closing trace. The caller is
        // not told, so bRunFS2Job returns true for a job that threw.
        try {
            if (m_fnJob) m_fnJob();
        } catch (const std::exception& e) {
            iBugOut(0, "[FS2MixQuo] job %d: %s", m_iJob, e.what());
            vTraceException("C_ThreadToCalculateAlarmCondition", "RealTime/FS2_QuoMix", __LINE__);
        } catch (...) {
            vTraceException("C_ThreadToCalculateAlarmCondition", "RealTime/FS2_QuoMix", __LINE__);
        }
        vTraceOutRun("C_ThreadToCalculateAlarmCondition");
    }

private:
    int m_iJob;
    const std::function<void()>& m_fnJob;
};

constexpr int kBelowNormalPriority = -1;

struct T_FS2FieldOfHeader {
    const char* pszHeader;
    const char* pszField;
};
constexpr T_FS2FieldOfHeader kaFS2SortFields[] = {
    {"買進", "委買價一"}, {"賣出", "委賣價一"}, {"成交", "成交價"},     {"漲跌", "漲跌"},
    {"漲幅", "漲幅"},     {"總量", "總成交量"}, {"代碼", "輸入碼"},     {"現量", "現成交量"},
    {"買賣氣", "買賣氣"}, {"內盤", "內盤量"},   {"外盤", "外盤量"},     {"最高", "最高價"},
    {"最低", "最低價"},   {"昨收", "昨收價"},   {"未平倉", "未平倉量"}, {"價差", "價差"},
    {"量增率", "量增率"}, {"昨收量", "昨收量"},
};

}  // namespace

void vSetFS2GoldSource(I_FS2GoldSource* p) { g_pFS2GoldSource.store(p); }
I_FS2GoldSource* pFS2GoldSource() { return g_pFS2GoldSource.load(); }

// Compares only the leading bytes, so a group whose name has a suffix after kGoldGroupName also
// matches, and the first match wins. The result points into the caller's vector and is good only
// while that vector is unchanged.
const T_FS2GoldGroup* pFindGoldGroup(const std::vector<T_FS2GoldGroup>& vGroups) {
    const size_t n = std::strlen(kGoldGroupName);
    auto it = std::find_if(vGroups.begin(), vGroups.end(),
                           [n](const T_FS2GoldGroup& g) { return g.sName.compare(0, n, kGoldGroupName) == 0; });
    return it == vGroups.end() ? nullptr : &*it;
}

// The checks run from group to conditions, so the trace names the first reason for not
// calculating. A group that is absent altogether returns null without a trace line.
const T_FS2GoldGroup* pActiveGoldGroup(const std::vector<T_FS2GoldGroup>& vGroups, const char* pszCaller) {
    const T_FS2GoldGroup* it = pFindGoldGroup(vGroups);
    if (!it) return nullptr;
    if (!it->bOn) {
        iBugOut(0, "[黃金股設定][%s] 組別沒有 on 起來，不計算", pszCaller);
        return nullptr;
    }
    if (it->vConditions.empty()) {
        iBugOut(0, "[黃金股設定][%s] 設定裡面沒有條件，不計算", pszCaller);
        return nullptr;
    }
    if (std::none_of(it->vConditions.begin(), it->vConditions.end(), [](const T_FS2GoldCondition& c) { return c.bOn; })) {
        iBugOut(0, "[黃金股設定][%s] 設定裡面全面條件都沒有on起來，不計算", pszCaller);
        return nullptr;
    }
    return it;
}

T_FS2GoldHitMap tGatherGoldHits(I_FS2GoldSource& src, const T_FS2GoldGroup& group,
                                const std::function<bool(const std::string&, std::string&)>& fnValidKey) {
    T_FS2GoldHitMap t;
    std::vector<T_FS2GoldHitRow> vRows;
    for (const T_FS2GoldCondition& c : group.vConditions) {
        if (!c.bOn) continue;
        vRows.clear();
        src.vConditionHits(c.sName, vRows);
        for (const T_FS2GoldHitRow& r : vRows) {
            std::string sKey;
            // Filed under the condition name the row carries, not the one asked for. Rows that
            // repeat a condition and key fall onto the same entry.
            if (fnValidKey(r.sKeyText, sKey)) t[r.sCondition][sKey] = true;
        }
    }
    return t;
}

std::vector<std::string> vGoldKeysOfHits(const T_FS2GoldHitMap& t) {
    std::vector<std::string> v;
    std::set<std::string> seen;
    // A commodity hit by two conditions is listed once, under the condition that sorts first: hits
    // {A: 1, 2} and {B: 2, 3} give 1, 2, 3.
    for (const auto& [sCondition, m] : t)
        for (const auto& [sKey, bHit] : m)
            if (bHit && seen.insert(sKey).second) v.push_back(sKey);
    return v;
}

const char* pszWaitingText(int iStep) {
    static const char* const k[] = {"資料處理中, 請稍待○", "資料處理中, 請稍待◎", "資料處理中, 請稍待●",
                                    "資料處理中, 請稍待◎"};
    // The second modulo keeps the index in 0 to 3 for negative steps too: -1 gives -1 + 4 = 3.
    return k[((iStep % 4) + 4) % 4];
}

// fnNow is called without a test and must be set; fnPump and fnShow may be empty. When the worker
// cannot start, none of the hooks is called.
bool bRunFS2Job(int iJob, const std::function<void()>& fnJob, const T_FS2JobHooks& hooks) {
    C_ThreadToCalculateAlarmCondition oThread(iJob, fnJob);
    if (!oThread.bStart(kBelowNormalPriority)) {
        iBugOut(0, "[FS2MixQuo] job %d skipped: the worker thread could not start", iJob);
        return false;
    }
    uint32_t dwArmed = hooks.fnNow();
    uint32_t dwNext = dwArmed + kWaitingStepMs;
    int iStep = 0;
    while (oThread.bRunning()) {
        if (hooks.fnPump) hooks.fnPump();
        const uint32_t dwNow = hooks.fnNow();
        if (bFS2RefreshDue(dwNow, dwArmed, dwNext)) {
            if (hooks.fnShow) hooks.fnShow(pszWaitingText(iStep++));
            dwArmed = dwNow;
            dwNext = dwNow + kWaitingStepMs;
        }
    }
    // Clears the waiting text once the worker has stopped running; the join follows, so whatever
    // the job wrote is complete when the caller continues.
    if (hooks.fnShow) hooks.fnShow("");
    oThread.vStop();
    return true;
}

bool bFS2RefreshDue(uint32_t dwNow, uint32_t dwArmed, uint32_t dwNext) {
    // The deadline wrapped past zero. Armed at 4294967040 with 300 ms to go, next is 44: a clock
    // of 4294967200 or 20 is still inside the window, 45 is outside it and due.
    if (dwNext < dwArmed) return dwNext < dwNow && dwNow < dwArmed;
    // Without a wrap, armed at 1000 and next at 1300, the refresh is due from 1301 on, and also
    // when the clock reads less than 1000.
    return dwNow < dwArmed || dwNow > dwNext;
}

std::string sPotentialGroupFile(int iIndex) {
    const std::string sBase = "FS_STK.DAT";
    // An index outside 1 to 9 falls back to the base file; 3 gives "FS_STK03.dat".
    if (iIndex <= 0 || iIndex > 9) return sBase;
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%02d.dat", sBase.substr(0, sBase.find('.')).c_str(), iIndex);
    return sz;
}

std::string sUserListFile(int iIndex) {
    std::string s = "USERSTK.DAT";
    // Position 6 is the final K of the name, so index 3 gives "USERST3.DAT". The clamp keeps the
    // character a digit: 12 is treated as 9.
    s[6] = static_cast<char>('0' + std::clamp(iIndex, 0, 9));
    return s;
}

int iListIndexOfKey(int iKey, int iModifier) {
    const int c = iKey - iModifier;
    // The key must carry the modifier, and what remains after removing it must be a plain digit. A
    // second modifier held down leaves a larger value and is refused.
    if ((iKey & iModifier) == 0 || c < '0' || c > '9') return -1;
    return c == '0' ? 9 : c - '1';
}

int iNextLowerMode(int iMode) {
    // Mode 5 is stepped over: 4 would lead to 5 and goes to 0 instead.
    const int n = (iMode + 1) % 6;
    return n == 5 ? 0 : n;
}

T_FS2Layout tFS2Layout(int iScreenMode, int32_t W, int32_t H) {
    T_FS2Layout t;
    if (iScreenMode == 1) {
        t.tGridArea = {0, 0, W, H};
        t.tGrid = {2, 2, W - 4, H - 4};
        return t;
    }
    const int32_t W2 = (W + 1) / 2;
    // The chart reaches one or two rows into the lower panels: at a height of 600 it covers 302
    // rows while they start at 300. The lower strip takes H / 2 rows and ends exactly at the
    // bottom, also for an odd height.
    t.tChart = {0, 0, W, H / 2 + 2};
    t.tTick = {W2, H - H / 2, W2, H / 2};
    t.tGridArea = {0, H - H / 2, W2, H / 2};
    t.tGrid = {t.tGridArea.x + 2, t.tGridArea.y + 2, t.tGridArea.w - 4, t.tGridArea.h - 4};
    return t;
}

int iFS2SortKind(const std::string& s) {
    if (s == "代碼") return 1;
    if (s == "漲幅" || s == "量增率" || s == "買賣氣") return 2;
    return 0;
}

float fFS2Ratio(int32_t a, int32_t b) {
    if (a == 0 || b == 0 || a == b) return 0;
    // Converted to float before multiplying, so large volumes cannot overflow an integer.
    return static_cast<float>(a) * 100.0f / static_cast<float>(b);
}

// The column decides which member of the record is compared, so the caller must have filled the
// one iFS2SortKind implies. Records that compare equal may come out in any order.
void vOrderFS2SortRecords(std::vector<T_FS2SortRecord>& v, const std::string& sColumn) {
    switch (iFS2SortKind(sColumn)) {
    case 1:
        std::sort(v.begin(), v.end(), [](const T_FS2SortRecord& a, const T_FS2SortRecord& b) {
            // Bounded by the array size, so a text filling all 30 bytes without a terminator is
            // still compared within the record.
            return std::strncmp(a.szText, b.szText, sizeof a.szText) < 0;
        });
        break;
    case 2:
        std::sort(v.begin(), v.end(),
                  [](const T_FS2SortRecord& a, const T_FS2SortRecord& b) { return a.fValue > b.fValue; });
        break;
    default:
        std::sort(v.begin(), v.end(),
                  [](const T_FS2SortRecord& a, const T_FS2SortRecord& b) { return a.iValue > b.iValue; });
        break;
    }
}

std::string sFS2SortField(const std::string& sHeader) {
    for (const T_FS2FieldOfHeader& f : kaFS2SortFields)
        if (sHeader == f.pszHeader) return f.pszField;
    return {};
}

std::string sFS2PopupMenuText() {
    // A row a line, the first after the head; the quote screens' row set in further.
    using R = N_Frame::T_HelpMenuRow;
    constexpr auto row = [](const char* pszReturn, const char* pszHotKey, const char* pszText, const char* pszLead = "    ") {
        return R{pszReturn, pszHotKey, pszText, pszLead, " ", 0, N_Frame::E_HelpMenuRow::Item, "\n"};
    };
    static const R kRows[] = {
        row("ESC", "ESC", "返回", "\n    "),   row("C_TAB", "C_TAB", "切換主操作視窗"), row("T", "T", "商品重整頻率設定"),
        row("R", "R", "重整警示條件"),         row("G", "G", "警示股設定"),             row("V", "V", "儲存至潛力股"),
        row("A_1", "A_0~9", "自選股報價"),     row("C_1", "C_0~9", "潛力股報價"),       row("~", "~", "切換報價模式"),
        row("C_B", "C_B", "即時資料補送"),     row("ENTER", "ENTER", "進入Tick走勢圖"), row("F3", "F3/F4", "報價畫面", "\t   "),
        row("F8", "F8", "日線技術分析"),       row("F9", "F9", "分線技術分析"),         row("S_F3", "S_F3", "報價全版/組合畫面切換"),
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

std::string sFS2SaveMenuText() {
    std::string s = "<Menu>\n";
    for (int k = 1; k <= 10; ++k) {
        // The return digit is one less than the label, as in iListIndexOfKey. The tenth item shows
        // 0 and returns 9, which sSaveGroupFile turns into "FS_STK09.dat"; the first shows 1,
        // returns 0 and means "FS_STK.DAT".
        const int d = k - 1;
        s += "    <Item Return='" + std::to_string(d) + "'>儲存至潛力股" + std::to_string(k % 10) + "</Item>\n";
    }
    return s + "</Menu>";
}

std::string sSaveGroupFile(int iDigit) {
    if (iDigit <= 0 || iDigit > 9) return "FS_STK.DAT";
    char sz[32];
    std::snprintf(sz, sizeof sz, "FS_STK%02d.dat", iDigit);
    return sz;
}

}  // namespace N_FS2MixQuo
