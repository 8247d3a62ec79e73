#pragma once
// Custom chart definitions: the ".cht" files that describe a user-defined
// indicator (its formula lines, its conditions and a block of settings), the
// active view that the chart shows, and the user's per-window preference
// entries in the chart document "usrChart.cfg".
//
// A definition is built empty, loaded once from a file and then read by the
// chart, the editors or the list screen; it is never copied.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class C_XmlDocument;

// A function of a formula group as a definition names it.
struct T_FormulaRef {
    std::string sGroup;      // base name of the ".fma" group file
    std::string sFunction;
    std::string sParameter;  // "12,26,": each value followed by ","
    std::string sPath;       // group file found when resolved; empty when none
    std::string sDisplay;    // the function's display text, or its name

    // Up to n values of the parameter text, stopping at an empty piece.
    int iParseParameters(double* adValues, int n) const;
    bool operator==(const T_FormulaRef&) const = default;
};

struct T_FormulaLine {
    T_FormulaRef tRef;
    int16_t nColor = 0;
    int16_t nUpColor = 6;
    int16_t nDownColor = 7;
    float fInvert = 0;
    std::string sSuffix;
    std::string sLineEffect = "NoEffect";
    int16_t nLineStyle = 0;
    int16_t nLineWidth = 1;
    bool operator==(const T_FormulaLine&) const = default;
};

struct T_ChartCondition {
    T_FormulaRef tRef;
    T_FormulaRef tTrace;
    int32_t iPosition = 1;  // 1 up, -1 down
    int16_t nColor = 0;
    std::string sSign = "▼";
    std::string sTrace;
    std::string sTraceColor = "NoColor";
    bool operator==(const T_ChartCondition&) const = default;
};

// What the chart shows: the view triple, then the series references in
// series order (lines, conditions, the "on" traces), the lines and conditions.
struct T_CustomChartView {
    uint8_t cKOverlap = 0;
    int32_t iBarFormula = 255;  // 255: none
    int32_t iShiftDay = 0;
    std::vector<T_FormulaRef> vRefs;
    std::vector<T_FormulaLine> vLines;
    std::vector<T_ChartCondition> vConditions;

    void vClear();
};

struct T_CustomChartSetting {
    uint8_t cKOverlap = 0;
    int32_t iBarFormula = 255;
    int32_t iShiftDay = 0;
    uint8_t cShowIndexValue = 1;
    uint8_t cShowIndexText = 1;
    uint8_t cHasPreference = 1;
    uint8_t cShowParameter = 1;
    int32_t iMinFormulaNo = 0;
    int32_t iMaxFormulaNo = 0;
    int32_t iDefaultFormulaNo = 0;
    std::string sName;
    std::string sCName;
    std::string sLastModify;
    std::string sIndexComment;
    std::string sUserDefineSign;
};

class C_CustomChartDef {
public:
    // The text that ChartName's two names hold until a file or
    // vSetChartName sets them.
    static constexpr const char* kNamePlaceholder = "Unnamed";

    C_CustomChartDef();
    ~C_CustomChartDef();
    C_CustomChartDef(const C_CustomChartDef&) = delete;
    C_CustomChartDef& operator=(const C_CustomChartDef&) = delete;

    // Program path; the period text keys the preference entry (empty: none
    // applied); the preference document stays the caller's.
    bool bLoad(const std::string& sPath, const std::string& sPeriod = std::string(),
               C_XmlDocument* pPreference = nullptr);
    // Reads a document already in memory (what bLoad does after the file).
    bool bReadDocument(C_XmlDocument& doc);

    // Writes the file from the view's lines, conditions and triple; a new
    // definition goes to "userfma\cht\csm<name>.cht" under the data root.
    void vSave(const T_CustomChartView& view);
    // Whether the last vSave wrote the file.
    bool bSaved() const { return m_bSaved; }
    // The view as this file's entry for the period in the preference document.
    void vWritePreference(const T_CustomChartView& view);
    void vCopyToView(T_CustomChartView& view) const;
    void vResolveFormulaRef(T_FormulaRef& ref, const std::string& sGroup, const std::string& sFunction) const;
    void vSetChartName(const std::string& sName, const std::string& sCName);

    const std::vector<T_FormulaLine>& vLines() const { return m_vLines; }
    const std::vector<T_ChartCondition>& vConditions() const { return m_vConditions; }
    const std::string& sPath() const { return m_sPath; }
    const std::string& sPeriod() const { return m_sPeriod; }
    const T_CustomChartSetting& tSetting() const { return m_tSetting; }
    T_CustomChartSetting& rSetting() { return m_tSetting; }
    T_CustomChartView* pView() const { return m_pView.get(); }
    C_XmlDocument* pPreference() const { return m_pPreference; }
    void vSetPreference(C_XmlDocument* p) { m_pPreference = p; }

    // Path and name helpers; program paths use "\".
    static std::optional<std::string> oGetExtension(const std::string& sPath);
    static std::optional<std::string> oGetFileName(const std::string& sPath);
    // Palette index of a colour name; a name outside the table gives 15.
    static int iColorFromName(const std::string& sName);
    static const char* pszColorName(int iColor);
    static int iLineStyleFromName(const std::string& sName);
    static const char* pszLineStyleName(int iStyle);
    // Accepted only in the exact "%d" form of its value.
    static bool bParseStrictInt(const std::string& s, int32_t& iValue);
    // Whether a group name may be used in a file path.
    static bool bPlainGroupName(const std::string& sGroup);

private:
    bool bReadFormulaGroup(C_XmlDocument& doc, int iGroup);
    bool bReadConditionGroup(C_XmlDocument& doc, int iGroup);
    void vReadSetting(C_XmlDocument& doc, int iSetting);
    int iPreferenceEntry(C_XmlDocument& doc) const;
    void vApplyPreference(C_XmlDocument& doc, int iEntry);
    bool bFinish();
    void vWriteFresh(C_XmlDocument& doc, const T_CustomChartView& view) const;
    bool bWriteUpdate(C_XmlDocument& doc, const T_CustomChartView& view) const;
    void vDropPreferenceOfFile();

    std::vector<T_FormulaLine> m_vLines;
    std::vector<T_ChartCondition> m_vConditions;
    std::string m_sPath;
    T_CustomChartSetting m_tSetting;
    std::unique_ptr<T_CustomChartView> m_pView;
    C_XmlDocument* m_pPreference = nullptr;
    std::string m_sPeriod;
    bool m_bSaved = false;
};
