#pragma once
// A screen for the small pickers: scripted keys (ESC once the script is
// spent), the texts drawn with their rows, the saved and restored areas and
// the status and error boxes shown.
#include "lists/KeyInBox.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class C_RecordingScreen : public I_KeyInScreen {
public:
    C_RecordingScreen() { vSetKeyInScreen(this); }
    ~C_RecordingScreen() override { vSetKeyInScreen(nullptr); }

    int iPollKey() override {
        if (m_qKeys.empty()) return 27;
        const int k = m_qKeys.front();
        m_qKeys.pop_front();
        if (m_iBppAfterKeys >= 0 && m_qKeys.empty()) m_iBpp = m_iBppAfterKeys;
        return k;
    }
    int iScreenWidth() override { return 640; }
    int iScreenHeight() override { return 480; }
    int iFontSize() override { return 16; }
    int iBytesPerPixel() override { return m_iBpp; }
    int32_t lImageSize(int, int, int, int) override { return 64; }
    void vGetImage(int, int, int, int, void*) override { ++m_iGets; }
    void vPutImage(int, int, const void*) override { ++m_iPuts; }
    void vFillBar(int x1, int y1, int, int, int iColor) override {
        // A row fill clears what the row showed.
        if (x1 == m_iRowX) m_mRows.erase(y1);
        m_vFills.push_back(iColor);
    }
    void vDrawText(int x, int y, const std::string& s, int) override {
        m_vTexts.push_back(s);
        if (x == m_iRowX) m_mRows[y] = s;
    }
    void vBeepAndWait(uint32_t) override {}
    void vShowStatus(const std::string& s) override { m_vStatus.push_back(s); }
    void vShowError(int iType, const std::string& s, float f) override {
        m_vErrors.push_back(std::to_string(iType) + ":" + s + ":" + std::to_string(static_cast<int>(f)));
    }

    void vType(const std::string& s) {
        for (char c : s) m_qKeys.push_back(static_cast<unsigned char>(c));
    }
    // What row r of a list at (m_iRowX, iTop) shows, "" when nothing.
    std::string sRow(int iTop, int r) const {
        auto it = m_mRows.find(iTop + r * 16);
        return it == m_mRows.end() ? std::string() : it->second;
    }

    std::deque<int> m_qKeys;
    int m_iBpp = 2;
    int m_iBppAfterKeys = -1;   // >= 0: the display mode once the script is spent
    int m_iGets = 0, m_iPuts = 0;
    int m_iRowX = -1;           // the left edge of the list whose rows are kept
    std::map<int, std::string> m_mRows;
    std::vector<int> m_vFills;
    std::vector<std::string> m_vTexts, m_vStatus, m_vErrors;
};
