#include "app/FormulaSelectorWiring.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "chart/user/IndicatorEditor.h"
#include "display/DrawApi.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "formula/FmaGroupList.h"
#include "formula/FmaParamEditor.h"
#include "formula/FmaSelector.h"
#include "foundation/BugOut.h"

namespace {

void vFswCopy(char* pDest, size_t uField, const std::string& s) {
    std::memset(pDest, 0, uField);
    vAppendByBytes(s.c_str(), pDest, uField, uField - 1);
}

class C_FormulaSelectorPlatform : public I_IndicatorFormulaPlatform {
public:
    bool bChooseFunction(int iKind, const T_Rect& rWindow, T_ChosenFunction& tChosen) override {
        const int k = iKind == 1 ? 1 : 0;
        const int f = std::max(1, iGetFontSize());
        T_SavedImage saved(iGetMaxX(), iGetMaxY());
        // The window is cleared and framed one pixel outside in colour 11; the
        // group list stands left of a double divider 6.5 text widths in, the
        // formulas right of it, both the window's whole height.
        const int xDiv = rWindow.left + f * 13 / 2;
        vSetFillStyle(1, 0);
        vDrawBar(rWindow.left, rWindow.top, rWindow.right, rWindow.bottom);
        vDrawRectangleColor(rWindow.left - 1, rWindow.top - 1, rWindow.right + 1, rWindow.bottom + 1, 11);
        vDrawRectangleColor(xDiv, rWindow.top, xDiv, rWindow.bottom, 11);
        vDrawRectangleColor(xDiv + 2, rWindow.top, xDiv + 2, rWindow.bottom, 11);
        T_FmaRect aRects[4];
        T_FmaRect& g = aRects[C_FmaSelector::kGroupPane];
        T_FmaRect& p = aRects[C_FmaSelector::kFormulaPane];
        g.left = static_cast<int16_t>(rWindow.left + 1);
        g.right = static_cast<int16_t>(xDiv - 2);
        p.left = static_cast<int16_t>(xDiv + 4);
        p.right = static_cast<int16_t>(rWindow.right - 2);
        g.top = static_cast<int16_t>(rWindow.top + 1);
        g.bottom = static_cast<int16_t>(rWindow.bottom - 1);
        // The formula pane's title strip is drawn one pixel above its top.
        p.top = static_cast<int16_t>(rWindow.top + 2);
        p.bottom = static_cast<int16_t>(rWindow.bottom - 2);
        aRects[C_FmaSelector::kOwnerRect1] = p;
        aRects[C_FmaSelector::kOwnerRect3] = g;
        C_FmaSelector s;
        int iResult = C_FmaSelector::kCancelled;
        if (s.bLoadUserGroups(k, &m_aiSelected[k], aRects)) {
            iResult = s.iShowAndRun();
        } else {
            // The pane says why (no group, or which one failed in the trace);
            // the user reads it before the editor comes back.
            iBugOut(0, "[FmaSelector] the selector does not open: %s",
                    s.vGroups().empty() ? "no group" : "a group does not load");
            iWaitKey();
        }
        if (saved.m_pBuffer) vPutImage(0, 0, saved.m_pBuffer);
        if (iResult != C_FmaSelector::kChosen) return false;
        const T_FmaEntry& e = s.rChosen();
        tChosen.sTitle = e.szDisplay;
        tChosen.sFunction = e.szName;
        tChosen.sGroup = e.szGroup;
        tChosen.iParamCount = std::clamp<int>(e.nArgs, 0, 8);
        std::copy(e.adArgs, e.adArgs + 8, tChosen.adValues);
        return true;
    }

    bool bEditFormulaParameters(T_FmaParamRecord& rec) override {
        T_FmaEntry e;
        vFswCopy(e.szDisplay, sizeof e.szDisplay, rec.szTitle[0] ? rec.szTitle : rec.szFunction);
        vFswCopy(e.szName, sizeof e.szName, rec.szFunction);
        vFswCopy(e.szGroup, sizeof e.szGroup, rec.szGroup);
        e.nArgs = static_cast<int16_t>(std::clamp(rec.iParamCount, 0, 8));
        std::copy(rec.adValues, rec.adValues + 8, e.adArgs);
        C_FmaParamEditor ed;
        // A chart line keeps the period of its chart: only the arguments change.
        if (!ed.bRun(e, "", false)) return false;
        std::copy(e.adArgs, e.adArgs + 8, rec.adValues);
        return true;
    }

private:
    // The group used last per kind: the selector reopens on it.
    int m_aiSelected[2] = {0, 0};
};

C_FormulaSelectorPlatform g_oFormulaSelectorPlatform;

}  // namespace

I_IndicatorFormulaPlatform& rFormulaSelectorPlatform() { return g_oFormulaSelectorPlatform; }

void vInstallFormulaSelector() { vSetIndicatorFormulaPlatform(&g_oFormulaSelectorPlatform); }
