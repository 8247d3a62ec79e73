#pragma once
// The user-line store of one chart kept in the window's LINE.INI: read
// when the first box of the chart opens it, the lists that changed written
// back when the last box lets it go, and the painter of its lines inside a
// box. The key ties the lines to the chart class, chart name, period and
// commodity: "C_KCHART<日線>2330".
#include "chart/framework/TekLineManager.h"

#include <memory>
#include <string>

class C_IniRef;

// The storage key: class<section>code ("C_SelftChart" with the chart name
// after the class), every blank removed.
std::string sLineStorageKey(const std::string& sClassName, const std::string& sChartName, const std::string& sSection,
                            const std::string& sCode);
// The text forms of the lists (the count, then the entries, blank-separated).
std::string sStraightLinesText(const T_LINE_LIST<T_STRAIGHT_LINE>& t);
std::string sGannLinesText(const T_LINE_LIST<T_GANN_LINE>& t);
std::string sGoldenLinesText(const T_LINE_LIST<T_GOLDEN_LINE>& t, int iKind);
std::string sGoldenLogLinesText(const T_LINE_LIST<T_GOLDEN_LOG_LINE>& t, int iKind);
std::string sHalfLinesText(const T_LINE_LIST<T_HALF_LINE>& t);
std::string sShapesText(const T_LINE_LIST<T_SHAPE>& t, int iKind);

class C_LINE_INI_NODE : public C_LINEMAN_NODE {
public:
    C_LINE_INI_NODE(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName, const C_Commodity& oCommodity,
                    const std::string& sChartName, const C_TEK_DOC* pDoc, C_IniRef* pLineIni);
    ~C_LINE_INI_NODE() override;
    void vDrawLines(C_TEKCHART_BOX& rBox) override;
    // The changed lists into LINE.INI, which is saved.
    void vWriteChanges() override { vWriteBack(); }

    // Parsers of the text forms, appending to the lists (format 1: the older
    // straight and Gann lines without colours).
    void vReadStraightLines(const std::string& s, int iFormat);
    void vReadGannLines(const std::string& s, int iFormat);
    void vReadGoldenLines(const std::string& s, int iKind, bool bLog);
    void vReadHalfLines(const std::string& s, bool bLog);
    void vReadShapes(const std::string& s);
    void vWriteBack();

    std::string m_sKey;

private:
    void vLoad();
    // A list's text that did not read whole: traced, and the file is kept
    // as "LINE.INI.bad" before its next save.
    void vNoteUnread(const char* pszList, const std::string& s);
    C_IniRef* m_pLineIni;
};

// The program's maker of these stores (the manager's LINE.INI).
std::unique_ptr<C_LINEMAN_NODE> pMakeLineIniNode(C_TEK_CHART_MANAGER* pManager, const std::string& sClassName,
                                                 const C_Commodity& oCommodity, const std::string& sChartName,
                                                 const C_TEK_DOC* pDoc);
