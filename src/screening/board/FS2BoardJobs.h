#pragma once
// The screened-stock board's long steps and what they gather: the job
// runner (a worker thread while the screen thread cycles the waiting text),
// the gold-stock hits of the alarm group "黃金股設定" through a narrow source
// the program fills from the alarm kernel, and the small helpers of the
// board's keys (list files, the lower-strip cycle, the layouts, the refresh
// window and the sort order).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace N_FS2MixQuo {

// Condition name to (commodity key text to hit flag), both ordered byte-wise.
using T_FS2GoldHitMap = std::map<std::string, std::map<std::string, bool>>;

inline constexpr const char* kGoldGroupName = "黃金股設定";

struct T_FS2GoldCondition {
    std::string sName;
    bool bOn = false;
};
struct T_FS2GoldGroup {
    std::string sName;
    bool bOn = false;
    std::vector<T_FS2GoldCondition> vConditions;
};
// One row of a condition's current hit table: "商品Key" and "條件名稱".
struct T_FS2GoldHitRow {
    std::string sKeyText;
    std::string sCondition;
};

// What the board needs of the alarm layer. The hit map calls take the alarm
// kernel's lock themselves.
class I_FS2GoldSource {
public:
    virtual ~I_FS2GoldSource() = default;
    // An alarm-manager session's groups from ALARM.SET; false when the
    // session cannot open or load.
    virtual bool bLoadGroups(std::vector<T_FS2GoldGroup>& vGroups) = 0;
    // The kernel's current hit table of one condition.
    virtual void vConditionHits(const std::string& sCondition, std::vector<T_FS2GoldHitRow>& vRows) = 0;
    virtual int iCountGoldHits() = 0;
    virtual T_FS2GoldHitMap tCopyGoldHits() = 0;
    virtual void vReplaceGoldHits(const T_FS2GoldHitMap& t) = 0;
    // The kernel's alarm keys for the "B" trace aid.
    virtual std::string sAlarmKeysText() = 0;
};
// The program's source; null (the default) means no alarm kernel: gold mode
// then shows an empty list with one trace line.
void vSetFS2GoldSource(I_FS2GoldSource* p);
I_FS2GoldSource* pFS2GoldSource();

// The first group whose name begins with "黃金股設定", or null.
const T_FS2GoldGroup* pFindGoldGroup(const std::vector<T_FS2GoldGroup>& vGroups);
// That group when it is usable (on, with a condition on); null otherwise,
// with the trace line of the case.
const T_FS2GoldGroup* pActiveGoldGroup(const std::vector<T_FS2GoldGroup>& vGroups, const char* pszCaller);
// The hits of the group's enabled conditions; a row is kept when bValidKey
// says its key makes a commodity, under the key text fnKeyText gives.
T_FS2GoldHitMap tGatherGoldHits(I_FS2GoldSource& src, const T_FS2GoldGroup& group,
                                const std::function<bool(const std::string&, std::string&)>& fnValidKey);
// The set keys in map order (condition, then key), each once at its first place.
std::vector<std::string> vGoldKeysOfHits(const T_FS2GoldHitMap& t);

// The waiting text of step n (○ ◎ ● ◎ repeating).
const char* pszWaitingText(int iStep);
inline constexpr uint32_t kWaitingStepMs = 300;

// Runs one job on a worker thread and returns once it has been joined.
// While it runs, fnPump is called over and over (it hands one event to the
// waiting label's own application); every 300 ms by fnNow fnShow gets the
// next waiting text, and "" at the end. A worker that cannot start skips
// the job; an exception of the job is traced and ends it.
struct T_FS2JobHooks {
    std::function<uint32_t()> fnNow;
    std::function<void()> fnPump;
    std::function<void(const char*)> fnShow;
};
// True when the job ran (the worker started).
bool bRunFS2Job(int iJob, const std::function<void()>& fnJob, const T_FS2JobHooks& hooks);

// The refresh window: due when now lies outside [armed, next], with the wrap.
bool bFS2RefreshDue(uint32_t dwNow, uint32_t dwArmed, uint32_t dwNext);

// "FS_STK.DAT" for index 0, "FS_STK%02d.dat" for 1-9.
std::string sPotentialGroupFile(int iIndex);
// "USERSTK.DAT" with its seventh character the index digit.
std::string sUserListFile(int iIndex);
// Ctrl/Alt + '1'..'9' give 0..8, '0' gives 9; -1 for any other key.
int iListIndexOfKey(int iKey, int iModifier);
// 0, 1, 2, 3, 4, then 0 again.
int iNextLowerMode(int iMode);

struct T_FS2Rect {
    int32_t x = 0, y = 0, w = 0, h = 0;
    bool operator==(const T_FS2Rect&) const = default;
};
// Screen mode 0: chart panel, tick panel, grid rectangle and grid control;
// mode 1: the grid alone (chart and tick panel empty).
struct T_FS2Layout {
    T_FS2Rect tChart, tTick, tGridArea, tGrid;
};
T_FS2Layout tFS2Layout(int iScreenMode, int32_t iWidth, int32_t iBoardHeight);

// One record of the board's sort.
struct T_FS2SortRecord {
    int32_t iRow = 0;
    int32_t iValue = 0;
    char szText[30] = {};
    float fValue = 0;
};
// The sort kind of a header: 0 int descending, 1 text ascending, 2 float descending.
int iFS2SortKind(const std::string& sColumn);
// a × 100 / b when both are nonzero and differ, else 0.
float fFS2Ratio(int32_t a, int32_t b);
void vOrderFS2SortRecords(std::vector<T_FS2SortRecord>& v, const std::string& sColumn);
// The current-status field a header sorts by ("" when it has none).
std::string sFS2SortField(const std::string& sHeader);

// The popup menu (F1, right button) and the save menu ("V").
std::string sFS2PopupMenuText();
std::string sFS2SaveMenuText();
// The file a save-menu return digit writes: 0 "FS_STK.DAT", d "FS_STK%02d.dat".
std::string sSaveGroupFile(int iDigit);

}  // namespace N_FS2MixQuo
