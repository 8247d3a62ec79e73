#pragma once
// The bar charts of the home page's chart page. C_BAS_BAR_CHART draws
// plain bars between two axes; C_BAS_TEXT_BAR_CHART adds the scale ticks
// with their numbers, the period labels and the axis units. The tallest
// bar fills four fifths of the plot height.
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class C_BAS_BAR_CHART {
public:
    C_BAS_BAR_CHART();
    virtual ~C_BAS_BAR_CHART();
    C_BAS_BAR_CHART(const C_BAS_BAR_CHART&) = delete;
    C_BAS_BAR_CHART& operator=(const C_BAS_BAR_CHART&) = delete;

    virtual void vClear();
    virtual int iBarHeight(T v) const;
    virtual int iBarWidth() const;
    virtual int iBarCenter(int i) const;
    virtual void vFitToScreen();
    virtual void vDrawBackground();
    virtual void vDrawXAxis(int iColor);
    virtual void vDrawYAxis(int iColor);
    virtual void vDrawBars();

    // n zero values and the default layout; false when they cannot be made.
    bool bInit(int n);
    // False outside the bars; the maximum follows the largest value (and 0).
    bool bSetValue(T v, int i);
    // Refused when the plot would pass the right limit or rise above the top.
    bool bSetPosition(int x, int iBottom);
    void vDraw();

    int16_t iCount() const { return m_iCount; }
    T tValue(int i) const { return i >= 0 && i < m_iCount ? m_vValues[static_cast<std::size_t>(i)] : T{}; }

    int16_t m_iRightLimit = 0, m_iBottomLimit = 0;
    int16_t m_x = 0;
    int16_t m_iBottom = 0;
    T m_tMaximum{};
    int16_t m_iWidth = 0, m_iHeight = 0;
    int16_t m_iGap = 0;
    int16_t m_iBarColor = 0;
    int16_t m_iBackColor = 0;

protected:
    int16_t m_iCount = 0;
    std::vector<T> m_vValues;
};

template <typename T>
class C_BAS_TEXT_BAR_CHART : public C_BAS_BAR_CHART<T> {
public:
    static constexpr int kUnitBytes = 9;
    C_BAS_TEXT_BAR_CHART();
    ~C_BAS_TEXT_BAR_CHART() override;

    void vClear() override;
    void vFitToScreen() override;
    void vDrawBackground() override;
    void vDrawXAxis(int iColor) override;
    void vDrawYAxis(int iColor) override;
    void vDrawBars() override;

    // A text of 9 bytes or more is cut to 8 (never inside a character).
    void vSetXUnit(const char* psz);
    const char* pszXUnit() const { return m_szXUnit; }

    int16_t m_iScaleSteps = 3;
    int16_t m_iScaleNumbers = 1;
    int16_t m_iValueNumbers = 0;
    int16_t m_iFirstLabel = 1;
    int16_t m_iLabelStep = 1;
    char m_szYUnit[kUnitBytes] = {};

private:
    void vDrawScale();
    char m_szXUnit[kUnitBytes] = {};
};
