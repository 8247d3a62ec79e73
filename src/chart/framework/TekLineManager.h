#pragma once
// The user-drawn lines of one chart of one commodity: one list per kind,
// each with its selected entry, the changed flag of each list and the
// point check. The chart boxes that show the same chart class for the same
// commodity in one view share one store (LineStores.h); the view adds,
// selects and removes lines through it, the store's drawer paints them.
#include "chart/framework/ChartPoint.h"
#include "kernel/Commodity.h"

#include <cstdint>
#include <string>
#include <vector>

class C_TEKCHART_BOX;
class C_TEK_CHART_MANAGER;
class C_TEK_DOC;

struct T_STRAIGHT_LINE {
    T_CHART_POINT p1, p2;
    std::vector<T_CHART_POINT> vParallels;
    uint8_t byAlarm = 0;
    int32_t iColour = 15;
    uint8_t byHorizontal = 0;
};

struct T_GANN_LINE {
    T_CHART_POINT tOrigin;
    int32_t iRising = 1;
    int32_t iColour = 15;
};

// Shape kinds; the vertical line is a Fibonacci time line with its number.
enum : int32_t {
    SHAPE_SEGMENT = 0,
    SHAPE_CIRCLE = 1,
    SHAPE_ELLIPSE = 2,
    SHAPE_ARC = 3,
    SHAPE_NUMBER_MARK = 4,
    SHAPE_VERTICAL = 5,
    SHAPE_TEXT_MARK = 6,
    SHAPE_BOX = 7,
};

struct T_SHAPE {
    T_CHART_POINT p1, p2, p3;
    int32_t iOption = 0;  // number mark: 1 written above the point
    int32_t iColour = 15;
    int32_t iKind = SHAPE_SEGMENT;
    int32_t iNumber = 0;  // the Fibonacci number of a vertical line
    std::string sText;    // a text mark's text, at most 40 bytes
    uint8_t byLabels = 0;  // box: show the percentages
};

// Golden-section kinds: 0 the box section (with the extended flag: the
// extension), 1 the left-right section.
struct T_GOLDEN_LINE {
    T_CHART_POINT p1, p2;
    uint16_t wExtended = 0;
    int32_t iKind = 0;
};

struct T_GOLDEN_LOG_LINE {
    T_CHART_POINT p1, p2;
    uint16_t wExtended = 0;
    float fValue1 = 0, fValue2 = 0;
    int32_t iKind = 0;
};

struct T_HALF_LINE {
    T_CHART_POINT p1, p2;
};

struct T_LINE_ALARM {
    T_CHART_POINT p1, p2;
    int32_t iKind = 0;
    int32_t iExtra = 0;
};

// The changed flags, one per stored list.
enum : uint32_t {
    LINES_GANN = 0x001,
    LINES_STRAIGHT = 0x002,
    LINES_GOLDEN = 0x004,
    LINES_SHAPES = 0x008,
    LINES_ALARMS = 0x010,
    LINES_GOLDEN_LOG = 0x020,
    LINES_HALF = 0x040,
    LINES_HALF_LOG = 0x080,
    LINES_GOLDEN_LR = 0x100,
    LINES_GOLDEN_LOG_LR = 0x200,
};

// A list with its selected entry (the size when the list is empty).
template <class T>
struct T_LINE_LIST {
    std::vector<T> v;
    size_t uCurrent = 0;
    bool bEmpty() const { return v.empty(); }
    T* pCurrent() { return uCurrent < v.size() ? &v[uCurrent] : nullptr; }
    // Before the selected entry (at the end when none); the new one is selected.
    void vInsert(const T& t) {
        if (uCurrent > v.size()) uCurrent = v.size();
        v.insert(v.begin() + static_cast<std::ptrdiff_t>(uCurrent), t);
    }
    void vAppend(const T& t) {
        v.push_back(t);
        uCurrent = v.size() - 1;
    }
    // The entry taking the removed one's place is selected, else the first.
    bool bRemoveCurrent() {
        if (v.empty() || uCurrent >= v.size()) return false;
        v.erase(v.begin() + static_cast<std::ptrdiff_t>(uCurrent));
        if (uCurrent >= v.size()) uCurrent = 0;
        return true;
    }
    void vStep(int n) {
        if (v.empty()) return;
        const int64_t s = static_cast<int64_t>(v.size());
        uCurrent = static_cast<size_t>(((static_cast<int64_t>(uCurrent) + n) % s + s) % s);
    }
};

class C_TekLineManager {
public:
    virtual ~C_TekLineManager() = default;

    // The position maps to a bar of the chart's document (or past its last one).
    virtual bool isValidPoint(const T_CHART_POINT& t) const = 0;
    // The position becomes the document's last bar.
    virtual void setToLastBar(T_CHART_POINT& t) const = 0;
    // Paints every list inside the box's plot; the base draws nothing.
    virtual void vDrawLines(C_TEKCHART_BOX& rBox);
    // Hands the changed lists to the settings file (the base keeps none).
    virtual void vWriteChanges();

    bool addLine(const T_CHART_POINT& p1, const T_CHART_POINT& p2);
    bool addHorizontalLine(const T_CHART_POINT& p1, const T_CHART_POINT& p2);
    bool addParallelPoint(const T_CHART_POINT& p);
    bool removeLineOrPoint();
    // Removes the selected straight line with all its parallel points.
    bool removeLine();
    bool addGannLine(const T_GANN_LINE& g);
    bool removeGannLine();
    bool addSegment(const T_CHART_POINT& p1, const T_CHART_POINT& p2);
    bool addCircle(const T_CHART_POINT& p1, const T_CHART_POINT& p2, bool bCircle);
    bool addPriceMark(const T_CHART_POINT& p, bool bAbove, int iColour);
    bool addTextMark(const T_CHART_POINT& p, const std::string& sText);
    bool addBox(const T_CHART_POINT& p1, const T_CHART_POINT& p2, bool bLabels);
    bool addArc(const T_CHART_POINT& p1, const T_CHART_POINT& p2, const T_CHART_POINT& p3);
    bool addVerticalLine(const T_CHART_POINT& p, int iNumber, int iColour);
    bool removeShape();
    bool addGoldenLine(const T_GOLDEN_LINE& g, int iKind);
    bool removeGoldenLine();
    bool addGoldenLogLine(const T_GOLDEN_LINE& g, int iKind);
    bool removeGoldenLogLine();
    bool addHalfLine(const T_HALF_LINE& h);
    bool removeHalfLine();
    bool addHalfLogLine(const T_HALF_LINE& h);
    bool removeHalfLogLine();
    bool addLineAlarm(int iKind, int iExtra);
    // The first entry with the selected line's two points (bSameAlarmPoint): its kind, removed.
    bool removeLineAlarm(int& iKind);
    // Stores the class name and the entries; flags every straight line whose
    // two points are an entry's (bSameAlarmPoint).
    void setLineAlarms(const std::vector<T_LINE_ALARM>& v, const std::string& sClassName);
    // The colour of the selected entry; false on an empty list.
    bool bSetLineColour(int iColour);
    bool bSetShapeColour(int iColour);
    bool bSetGannColour(int iColour);

    // The selected straight line's next / previous parallel point, passing on
    // to the next / previous line after its last point (the line itself
    // counts as a stop after its points) and wrapping around; bPointsOnly
    // passes over lines without parallel points.
    void vSelectNextLinePoint(bool bPointsOnly);
    void vSelectPrevLinePoint(bool bPointsOnly);

    uint32_t m_dwChanged = 0;
    T_LINE_LIST<T_STRAIGHT_LINE> m_tLines;
    size_t m_uCurrentPoint = 0;  // the parallel point of the selected line (its count: the line itself)
    T_LINE_LIST<T_GANN_LINE> m_tGann;
    T_LINE_LIST<T_SHAPE> m_tShapes;
    T_LINE_LIST<T_GOLDEN_LINE> m_tGolden;
    T_LINE_LIST<T_GOLDEN_LOG_LINE> m_tGoldenLog;
    T_LINE_LIST<T_HALF_LINE> m_tHalf;
    T_LINE_LIST<T_HALF_LINE> m_tHalfLog;
    std::vector<T_LINE_ALARM> m_vAlarms;
    std::string m_sAlarmClassName;

protected:
    bool bValid(const T_CHART_POINT& a, const T_CHART_POINT& b) const { return isValidPoint(a) && isValidPoint(b); }
};

// The store of one chart in one view: the chart manager, the chart's class
// name, the commodity and the chart's display name tell it apart; the
// registry counts the boxes that hold it.
class C_LINEMAN_NODE : public C_TekLineManager {
public:
    C_LINEMAN_NODE(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName, const C_Commodity& oCommodity,
                   const std::string& sChartName, const C_TEK_DOC* pDoc);
    bool isValidPoint(const T_CHART_POINT& t) const override;
    void setToLastBar(T_CHART_POINT& t) const override;

    C_TEK_CHART_MANAGER* m_pManager;
    std::string m_sClassName;
    C_Commodity m_oCommodity;
    std::string m_sChartName;
    const C_TEK_DOC* m_pDoc;
    int32_t m_iRefCount = 1;
};

bool operator==(const T_CHART_POINT& a, const T_CHART_POINT& b);
// An alarm's point is the line's: the same time and beyond count, and the
// same value, or the value that the older six-digit form of LINE.INI turns
// the alarm's value into (a line read back from such a file).
bool bSameAlarmPoint(const T_CHART_POINT& tAlarm, const T_CHART_POINT& tLine);
