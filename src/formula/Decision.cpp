/*
 * Keeps a decision in memory (its conditions, formulas, variables and settings) and stores it in
 * one file as a data set passed through zlib streams. One table of the set holds an XML text; the
 * others hold the code lists as raw items, and attributes in the XML give their table names.
 * Saving builds the XML section by section, fills the code tables on the way and writes both
 * together at the end. Loading reads the whole set first, then empties the decision and fills it
 * section by section. Code items also convert to and from the nodes of another expression form.
 * The handles at the end reach a condition by its position and check that position at each use.
 */
#include "formula/Decision.h"

#include "formula/FmaGroup.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "foundation/XmlElementRef.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

// ---- code items ---------------------------------------------------------

T_DecisionCode T_DecisionCode::tOperator(uint8_t cCode) {
    T_DecisionCode c;
    c.cKind = kDecCodeOperator;
    c.ab[0] = cCode;
    return c;
}

// The double is copied bit for bit, so a number in a code table comes back exactly, unlike the
// numbers that the XML holds as text with six decimals.
T_DecisionCode T_DecisionCode::tNumber(double d) {
    T_DecisionCode c;
    c.cKind = kDecCodeNumber;
    std::memcpy(c.ab, &d, 8);
    return c;
}

// The position is split low byte first by shifts, so its two bytes do not depend on the machine's
// byte order. Position 300 (0x012C) gives ab[0] = 44 and ab[1] = 1.
static T_DecisionCode tDecPositionCode(uint8_t cKind, uint16_t w) {
    T_DecisionCode c;
    c.cKind = cKind;
    c.ab[0] = static_cast<uint8_t>(w);
    c.ab[1] = static_cast<uint8_t>(w >> 8);
    return c;
}

T_DecisionCode T_DecisionCode::tVariable(uint16_t w) { return tDecPositionCode(kDecCodeVariable, w); }
T_DecisionCode T_DecisionCode::tFunction(uint16_t w) { return tDecPositionCode(kDecCodeFunction, w); }
T_DecisionCode T_DecisionCode::tBuiltin(uint16_t w) { return tDecPositionCode(kDecCodeBuiltin, w); }

T_DecisionCode T_DecisionCode::tSeparator() {
    T_DecisionCode c;
    c.cKind = kDecCodeSeparator;
    c.ab[0] = ',';
    return c;
}

// The kind is not looked at here: on an item of another kind the same eight bytes are simply read
// as a double, so callers test cKind first, as bDecisionCodeToNode does.
double T_DecisionCode::dNumber() const {
    double d;
    std::memcpy(&d, ab, 8);
    return d;
}

bool T_DecisionCode::operator==(const T_DecisionCode& o) const {
    return cKind == o.cKind && std::memcmp(ab, o.ab, 8) == 0;
}

namespace {
// Decision operator codes 7-12 and the node operator codes 13-18 name the
// same six two-character operators in the same order.
constexpr uint8_t kDecTwoCharFirst = kDecOpEq;
constexpr uint8_t kDecTwoCharLast = kDecOpOr;
// 13 - 7 = 6. One shift serves all six operators only as long as both enumerations keep them in
// the same order without gaps.
constexpr int kDecToNodeShift = static_cast<int>(kOpEq) - static_cast<int>(kDecOpEq);

// These operators have their own character as code in both forms, so they pass through unchanged.
// The lowest of them, '%', is 37, well above the two-character codes 7 to 18, so the two ranges
// cannot be confused.
bool bDecSingleOperator(uint8_t c) {
    return c == '+' || c == '-' || c == '*' || c == '/' || c == '%' || c == '<' || c == '>';
}
}  // namespace

// Only numbers and operators have a counterpart here. For variables, functions, built-ins,
// separators and unknown operator codes the answer is false and n keeps its old value, so the
// caller must test the result before it uses n.
bool bDecisionCodeToNode(const T_DecisionCode& c, TNode& n) {
    if (c.cKind == kDecCodeNumber) {
        n = TNode::tNumber(c.dNumber());
        return true;
    }
    if (c.cKind != kDecCodeOperator) return false;
    const uint8_t op = c.cOperator();
    if (bDecSingleOperator(op)) {
        n = TNode::tOperator(op);
        return true;
    }
    if (op >= kDecTwoCharFirst && op <= kDecTwoCharLast) {
        // Code 8, the second two-character operator, becomes 8 + 6 = 14, the second one of the
        // node form.
        n = TNode::tOperator(static_cast<uint8_t>(op + kDecToNodeShift));
        return true;
    }
    return false;
}

// The reverse of bDecisionCodeToNode, with the same rule: false leaves c as it was. The range test
// comes before the subtraction, so node codes 13 to 18 give 7 to 12 and no other code can slip
// into that range.
bool bNodeToDecisionCode(const TNode& n, T_DecisionCode& c) {
    if (n.cKind == kNodeNumber) {
        c = T_DecisionCode::tNumber(n.dNumber());
        return true;
    }
    if (n.cKind != kNodeOperator) return false;
    const uint8_t op = n.cCode();
    if (bDecSingleOperator(op)) {
        c = T_DecisionCode::tOperator(op);
        return true;
    }
    if (op >= kOpEq && op <= kOpOr) {
        c = T_DecisionCode::tOperator(static_cast<uint8_t>(op - kDecToNodeShift));
        return true;
    }
    return false;
}

// ---- the file form ------------------------------------------------------

namespace {

// Six decimals are kept, so 0.001425 is stored whole and finer digits are rounded off. With twelve
// digits before the point the text is exactly 19 characters long (12 + 1 + 6). snprintf bounds and
// ends the text even for a double with hundreds of digits. "%f" and "%lf" mean the same to it.
std::string sDecFormat(const char* pszFormat, double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, pszFormat, d);
    std::string s(sz);
    if (s.size() > 19) s.resize(19);
    return s;
}
std::string sDecLong(long l) {
    std::string s = std::to_string(l);
    if (s.size() > 19) s.resize(19);
    return s;
}
std::string sDecInt(int i) { return std::to_string(i); }

// Text that does not begin with a number reads as 0 without any error, so a damaged number cannot
// be told from a stored zero.
int iDecToInt(const std::string& s) { return std::atoi(s.c_str()); }
// atof and snprintf both follow the decimal mark of the C locale. Files need the point: a comma as
// the mark would also break the TraceParameter list, which is cut at commas.
double dDecToDouble(const std::string& s) { return std::atof(s.c_str()); }

}  // namespace

// The reader and writer of one decision file: the data set and its XML.
class C_DecisionXml {
public:
    // Starts with a document that has a declaration and no root element. bSave adds the root to
    // it, while bLoadFile replaces the whole text with the one from the file.
    C_DecisionXml() { m_bValid = m_xml.pDocument() != nullptr; m_xml.bParseText("<?xml version=\"1.0\" ?>\r\n"); }

    bool bValid() const { return m_bValid; }
    bool bLoadFile(const std::string& sPath);
    bool bSaveFile(const std::string& sPath);

    void vWriteTitle(const C_Decision& d);
    void vWriteVariables(const C_Decision& d);
    void vWriteConditions(const C_Decision& d);
    void vWriteFormulas(const C_Decision& d);
    void vWriteSetting(const T_DecisionSetting& t);
    void vWriteIndexSetting(const T_IndexSetting& t);

    void vReadTitle(C_Decision& d);
    void vReadVariables(C_Decision& d);
    void vReadConditions(C_Decision& d);
    void vReadFormulas(C_Decision& d);
    void vReadSetting(T_DecisionSetting& t);
    void vReadIndexSetting(T_IndexSetting& t);

    void vWriteCodeTable(const std::string& sTable, const std::vector<T_DecisionCode>& v);
    void vReadCodeTable(const std::string& sTable, std::vector<T_DecisionCode>& v, bool bParam);
    void vWriteFunctionList(const std::string& sOwner, const std::vector<T_DecisionFunction>& v);
    void vReadFunctionList(std::vector<T_DecisionFunction>& v);
    void vWriteActionList(const std::vector<T_DecisionAction>& v);
    void vReadActionList(std::vector<T_DecisionAction>& v);

    C_XmlElementRef& rXml() { return m_xml; }

private:
    // Moves to the children of one section under the root. It starts from the top each time, so a
    // reader need not leave its section when it is done, and the order of the sections in the file
    // does not matter.
    bool bEnterSection(const std::string& sSection);
    void vOption(const std::string& sName, const std::string& sValue);
    // False means that the element is missing; sValue then keeps its old content, and the readers
    // of the settings leave their field at the value it had.
    bool bFindOption(const std::string& sName, std::string& sValue);

    // The two belong together: the XML holds the names of code tables and this set holds their
    // rows. The set must therefore stay loaded until the last section has been read.
    C_DataSet m_ds;
    C_XmlElementRef m_xml;
    bool m_bValid = false;
};

bool C_DecisionXml::bLoadFile(const std::string& sPath) {
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    if (!in) return false;
    {
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        m_ds.vRead(z);
        // Reading up to the end of the data can set the fail and end flags together, so a failure
        // counts as an error only when the end was not reached.
        if (z.fail() && !z.eof()) return false;
    }
    // The code tables are not looked at here. Each is fetched later by vReadCodeTable, when an
    // attribute in the XML names it.
    C_DataSetTable* t = m_ds.pFindTable("Decision_XML_Table");
    if (!t) return false;
    C_DataSetRow row = t->tBegin();
    if (!row.bIsValid()) return false;
    m_xml.bParseText(row.tGetCell("XML_Data").sGetString());
    return true;
}

// Must come after all the vWrite calls: the XML text is taken as it stands now, and the code
// tables that go out with it were filled by those calls.
bool C_DecisionXml::bSaveFile(const std::string& sPath) {
    C_DataSetTable* t = m_ds.pTable("Decision_XML_Table");
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn("XML_Data", "");
    C_DataSetRow row = t->tBegin();
    row.vAppendRow();
    row.tGetCell("XML_Data").vSetString(m_xml.sGetText());
    std::ofstream out(N_Platform::sNativePath(sPath), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    // The compressing stream writes through the buffer of out, so it is flushed first and out
    // after it. Being declared later it is also destroyed first, while that buffer still exists.
    N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
    m_ds.vWrite(z);
    z.flush();
    out.flush();
    return !z.fail() && static_cast<bool>(out);
}

// The table is rebuilt empty, so the rows of an earlier list under the same name cannot remain. An
// empty list still gets its table and column, and reads back as an empty list.
void C_DecisionXml::vWriteCodeTable(const std::string& sTable, const std::vector<T_DecisionCode>& v) {
    C_DataSetTable* t = m_ds.pTable(sTable);
    *t = C_DataSetTable(sTable);
    C_DataSetTableRef ref(t);
    ref.bAddBinaryColumn("BinaryData");
    C_DataSetRow row = t->tBegin();
    for (const T_DecisionCode& c : v) {
        row.vAppendRow();
        // The item goes out as its raw bytes, so the layout of T_DecisionCode is a file layout: a
        // change to it makes the length test in vReadCodeTable refuse existing files.
        row.tGetCell("BinaryData").vSetBinary(&c, sizeof c);
    }
}

// A cell whose length is not 9 ends the reading and empties the list: a
// shorter one cannot be an item, and no value is read past its end.
void C_DecisionXml::vReadCodeTable(const std::string& sTable, std::vector<T_DecisionCode>& v, bool bParam) {
    v.clear();
    C_DataSetTable* t = m_ds.pFindTable(sTable);
    // A name without a table gives an empty list and no log entry, unlike a cell of the wrong
    // length. bParam changes nothing but the text of that entry.
    if (!t) return;
    for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
        int iLen = 0;
        const uint8_t* p = row.tGetCell("BinaryData").pGetBinary(iLen);
        if (!p || iLen != static_cast<int>(sizeof(T_DecisionCode))) {
            iBugOut(0, "◢█◣策略檔 %s 碼長度錯誤[%d]%s", sTable.c_str(), iLen, bParam ? " (參數)" : "");
            v.clear();
            return;
        }
        T_DecisionCode c;
        std::memcpy(&c, p, sizeof c);
        v.push_back(c);
    }
}

bool C_DecisionXml::bEnterSection(const std::string& sSection) {
    m_xml.vResetPos();
    if (!m_xml.bFindElement("Decision") || !m_xml.bIntoElement()) return false;
    if (!m_xml.bFindElement(sSection)) return false;
    return m_xml.bIntoElement();
}

void C_DecisionXml::vOption(const std::string& sName, const std::string& sValue) {
    m_xml.bAddElement(sName);
    m_xml.bSetAttribute("Option", sValue);
}

bool C_DecisionXml::bFindOption(const std::string& sName, std::string& sValue) {
    if (!m_xml.bFindElement(sName)) return false;
    sValue = m_xml.sGetAttribute("Option");
    return true;
}

// Name and Explain are attributes of the title element itself. That is why vReadTitle finds the
// element but does not go into it, and does not use bEnterSection.
void C_DecisionXml::vWriteTitle(const C_Decision& d) {
    m_xml.bAddElement("Decision_Title");
    m_xml.bSetAttribute("Name", d.sName);
    m_xml.bSetAttribute("Explain", d.sExplain);
}

void C_DecisionXml::vReadTitle(C_Decision& d) {
    m_xml.vResetPos();
    if (!m_xml.bFindElement("Decision") || !m_xml.bIntoElement() || !m_xml.bFindElement("Decision_Title")) return;
    d.sName = m_xml.sGetAttribute("Name");
    d.sExplain = m_xml.sGetAttribute("Explain");
}

// The order of the list is part of the data: variable codes hold positions in it, so sorting it or
// leaving out an entry would make them point at other variables.
void C_DecisionXml::vWriteVariables(const C_Decision& d) {
    m_xml.bAddElement("Variable_List");
    m_xml.bIntoElement();
    for (const T_DecisionVariable& v : d.vVariables) {
        m_xml.bAddElement("Variable");
        m_xml.bSetAttribute("Name", v.sName);
        m_xml.bSetAttribute("Value", sDecFormat("%lf", v.dValue));
    }
    m_xml.bOutOfElement();
}

// Entries are appended to what is there, so the list has to be empty at the start; bLoad sees to
// that with vReset. A missing section leaves it empty.
void C_DecisionXml::vReadVariables(C_Decision& d) {
    if (!bEnterSection("Variable_List")) return;
    // The loop relies on each find going on behind the element found last, and it ends when no
    // further one of that name follows.
    while (m_xml.bFindElement("Variable")) {
        T_DecisionVariable v;
        v.sName = m_xml.sGetAttribute("Name");
        v.dValue = dDecToDouble(m_xml.sGetAttribute("Value"));
        d.vVariables.push_back(v);
    }
}

void C_DecisionXml::vWriteFunctionList(const std::string& sOwner, const std::vector<T_DecisionFunction>& v) {
    m_xml.bAddElement("Function_List");
    m_xml.bIntoElement();
    for (size_t i = 0; i < v.size(); ++i) {
        // The owner's table name is part of this one, which keeps the names apart across the file.
        // The second function of the first condition gets "CondTable_0_Param_1". Two lists with
        // the same name would overwrite each other, as vWriteCodeTable empties the table first.
        const std::string sTable = sOwner + "_Param_" + std::to_string(i);
        vWriteCodeTable(sTable, v[i].vParamCode);
        m_xml.bAddElement("Function");
        m_xml.bSetAttribute("GroupName", v[i].GroupName);
        m_xml.bSetAttribute("Function", v[i].Function);
        m_xml.bSetAttribute("Parameter_Table", sTable);
    }
    // Returns to the level of the caller, so that the element it adds next stands beside this list
    // and not inside it. Each bIntoElement of the writers that is followed by siblings needs this
    // counterpart.
    m_xml.bOutOfElement();
}

// Current parent: the "Function_List" element.
void C_DecisionXml::vReadFunctionList(std::vector<T_DecisionFunction>& v) {
    while (m_xml.bFindElement("Function")) {
        T_DecisionFunction f;
        f.GroupName = m_xml.sGetAttribute("GroupName");
        f.Function = m_xml.sGetAttribute("Function");
        vReadCodeTable(m_xml.sGetAttribute("Parameter_Table"), f.vParamCode, true);
        v.push_back(std::move(f));
    }
}

void C_DecisionXml::vWriteActionList(const std::vector<T_DecisionAction>& v) {
    m_xml.bAddElement("Action_List");
    m_xml.bIntoElement();
    for (const T_DecisionAction& a : v) {
        m_xml.bAddElement("Action");
        m_xml.bIntoElement();
        m_xml.bAddElement("Alarm_Action");
        m_xml.bSetAttribute("Alarm_Message", a.Alarm_Message);
        m_xml.bSetAttribute("Alarm_Sound", a.Alarm_Sound);
        m_xml.bAddElement("Decision_Action");
        m_xml.bSetAttribute("Position", sDecInt(a.Position));
        m_xml.bSetAttribute("Action_Type", sDecInt(a.Action_Type));
        m_xml.bSetAttribute("Amount", sDecInt(a.Amount));
        m_xml.bAddElement("Index_Sign");
        m_xml.bSetAttribute("Color", a.tSign.Color);
        m_xml.bSetAttribute("Position", a.tSign.Position);
        m_xml.bSetAttribute("Sign", a.tSign.Sign);
        m_xml.bSetAttribute("Trace", sDecInt(a.tSign.Trace ? 1 : 0));
        m_xml.bSetAttribute("TraceGroup", a.tSign.TraceGroup);
        m_xml.bSetAttribute("TraceFunction", a.tSign.TraceFunction);
        // Each value is followed by a comma, the last one too: 5 and 10 give
        // "5.000000,10.000000,".
        std::string sParams;
        for (double d : a.tSign.TraceParameter) sParams += sDecFormat("%lf", d) + ",";
        m_xml.bSetAttribute("TraceParameter", sParams);
        m_xml.bSetAttribute("TraceColor", a.tSign.TraceColor);
        m_xml.bOutOfElement();
    }
    m_xml.bOutOfElement();
}

// Empty pieces are skipped, which absorbs the comma at the end. In "5.000000,10.000000," (19
// characters) the pieces are 0 to 7 and 9 to 17; the last turn starts at 19, finds nothing and
// ends the loop. An empty text gives an empty list.
static std::vector<double> vDecSplitDoubles(const std::string& s) {
    std::vector<double> v;
    size_t i = 0;
    while (i <= s.size()) {
        size_t j = s.find(',', i);
        if (j == std::string::npos) j = s.size();
        if (j > i) v.push_back(dDecToDouble(s.substr(i, j - i)));
        i = j + 1;
    }
    return v;
}

// The three child elements are each optional, and fields of a missing one keep their defaults.
// They are searched in the order in which vWriteActionList adds them.
void C_DecisionXml::vReadActionList(std::vector<T_DecisionAction>& v) {
    while (m_xml.bFindElement("Action")) {
        T_DecisionAction a;
        m_xml.bIntoElement();
        if (m_xml.bFindElement("Alarm_Action")) {
            a.Alarm_Message = m_xml.sGetAttribute("Alarm_Message");
            a.Alarm_Sound = m_xml.sGetAttribute("Alarm_Sound");
            // An empty sound means none and is not logged. A refused one is cleared here, before
            // the action is stored, so the action keeps its message and its other fields but no
            // sound.
            if (!a.Alarm_Sound.empty() && !bDecisionSoundAllowed(a.Alarm_Sound)) {
                iBugOut(0, "◢█◣策略檔 警示音效路徑不在資料夾內，不播放[%s]", a.Alarm_Sound.c_str());
                a.Alarm_Sound.clear();
            }
        }
        if (m_xml.bFindElement("Decision_Action")) {
            a.Position = static_cast<uint8_t>(iDecToInt(m_xml.sGetAttribute("Position")));
            a.Action_Type = static_cast<uint8_t>(iDecToInt(m_xml.sGetAttribute("Action_Type")));
            // The casts keep the low bits, so a number beyond the field's range wraps: 65537 would
            // become an Amount of 1.
            a.Amount = static_cast<uint16_t>(iDecToInt(m_xml.sGetAttribute("Amount")));
        }
        if (m_xml.bFindElement("Index_Sign")) {
            a.tSign.Color = m_xml.sGetAttribute("Color");
            a.tSign.Position = m_xml.sGetAttribute("Position");
            a.tSign.Sign = m_xml.sGetAttribute("Sign");
            a.tSign.Trace = iDecToInt(m_xml.sGetAttribute("Trace")) != 0;
            a.tSign.TraceGroup = m_xml.sGetAttribute("TraceGroup");
            a.tSign.TraceFunction = m_xml.sGetAttribute("TraceFunction");
            a.tSign.TraceParameter = vDecSplitDoubles(m_xml.sGetAttribute("TraceParameter"));
            a.tSign.TraceColor = m_xml.sGetAttribute("TraceColor");
        }
        m_xml.bOutOfElement();
        v.push_back(std::move(a));
    }
}

void C_DecisionXml::vWriteConditions(const C_Decision& d) {
    m_xml.bAddElement("Condition_List");
    m_xml.bIntoElement();
    for (size_t i = 0; i < d.vConditions.size(); ++i) {
        const T_DecisionCondition& c = d.vConditions[i];
        // The number is the position in the list at the time of saving and serves only to find the
        // table again. It is not an identity; conditions are looked up by Function_ID.
        const std::string sTable = "CondTable_" + std::to_string(i);
        vWriteCodeTable(sTable, c.vLogical);
        m_xml.bAddElement("OneCondition");
        m_xml.bIntoElement();
        m_xml.bAddElement("Condition");
        m_xml.bSetAttribute("Text", c.Text);
        m_xml.bSetAttribute("Name", c.Name);
        m_xml.bSetAttribute("Function_ID", c.Function_ID);
        m_xml.bSetAttribute("Modify_Time", sDecLong(c.Modify_Time));
        m_xml.bSetAttribute("Explain", c.Explain);
        // Written as the link between the XML and the data set: the reader takes the table name
        // from this attribute and does not work it out from the position.
        m_xml.bSetAttribute("Logical_Table", sTable);
        vWriteFunctionList(sTable, c.vFunctions);
        vWriteActionList(c.vActions);
        m_xml.bOutOfElement();
    }
    m_xml.bOutOfElement();
}

void C_DecisionXml::vReadConditions(C_Decision& d) {
    if (!bEnterSection("Condition_List")) return;
    while (m_xml.bFindElement("OneCondition")) {
        m_xml.bIntoElement();
        T_DecisionCondition c;
        // A record without its main element is still walked through, which leaves the cursor at
        // the right level for the next one, but it is then dropped. One with a damaged code table
        // is kept with an empty vLogical, so its text is not lost.
        const bool bMain = m_xml.bFindElement("Condition");
        if (bMain) {
            c.Text = m_xml.sGetAttribute("Text");
            c.Name = m_xml.sGetAttribute("Name");
            c.Function_ID = m_xml.sGetAttribute("Function_ID");
            c.Modify_Time = static_cast<int32_t>(std::atol(m_xml.sGetAttribute("Modify_Time").c_str()));
            c.Explain = m_xml.sGetAttribute("Explain");
            vReadCodeTable(m_xml.sGetAttribute("Logical_Table"), c.vLogical, false);
        }
        if (m_xml.bFindElement("Function_List")) {
            m_xml.bIntoElement();
            vReadFunctionList(c.vFunctions);
            m_xml.bOutOfElement();
        }
        if (m_xml.bFindElement("Action_List")) {
            m_xml.bIntoElement();
            vReadActionList(c.vActions);
            m_xml.bOutOfElement();
        }
        m_xml.bOutOfElement();
        if (bMain) d.vConditions.push_back(std::move(c));
    }
}

void C_DecisionXml::vWriteFormulas(const C_Decision& d) {
    m_xml.bAddElement("Formula_List");
    m_xml.bIntoElement();
    for (size_t i = 0; i < d.vFormulas.size(); ++i) {
        const T_DecisionFormula& f = d.vFormulas[i];
        // The prefix differs from that of the conditions, so formula 0 and condition 0 do not
        // share a table, nor do their parameter tables.
        const std::string sTable = "FormTable_" + std::to_string(i);
        vWriteCodeTable(sTable, f.vLogical);
        m_xml.bAddElement("OneFormula");
        m_xml.bIntoElement();
        m_xml.bAddElement("Formula");
        m_xml.bSetAttribute("Text", f.Text);
        m_xml.bSetAttribute("Name", f.Name);
        m_xml.bSetAttribute("Function_ID", f.Function_ID);
        m_xml.bSetAttribute("Explain", f.Explain);
        m_xml.bSetAttribute("Logical_Table", sTable);
        vWriteFunctionList(sTable, f.vFunctions);
        // A formula has one sign of its own directly in its record, where a condition has a list
        // of actions with a sign in each.
        m_xml.bAddElement("Index_Sign");
        m_xml.bSetAttribute("Color", f.Color);
        m_xml.bSetAttribute("Suffix", f.Suffix);
        m_xml.bSetAttribute("LineEffect", f.LineEffect);
        m_xml.bSetAttribute("Invert_Value", sDecFormat("%f", f.Invert_Value));
        m_xml.bSetAttribute("UpColor", f.UpColor);
        m_xml.bSetAttribute("NegColor", f.NegColor);
        m_xml.bOutOfElement();
    }
    m_xml.bOutOfElement();
}

void C_DecisionXml::vReadFormulas(C_Decision& d) {
    if (!bEnterSection("Formula_List")) return;
    while (m_xml.bFindElement("OneFormula")) {
        m_xml.bIntoElement();
        T_DecisionFormula f;
        const bool bMain = m_xml.bFindElement("Formula");
        if (bMain) {
            f.Text = m_xml.sGetAttribute("Text");
            f.Name = m_xml.sGetAttribute("Name");
            f.Function_ID = m_xml.sGetAttribute("Function_ID");
            f.Explain = m_xml.sGetAttribute("Explain");
            vReadCodeTable(m_xml.sGetAttribute("Logical_Table"), f.vLogical, false);
        }
        if (m_xml.bFindElement("Function_List")) {
            m_xml.bIntoElement();
            vReadFunctionList(f.vFunctions);
            m_xml.bOutOfElement();
        }
        if (m_xml.bFindElement("Index_Sign")) {
            f.Color = m_xml.sGetAttribute("Color");
            f.Suffix = m_xml.sGetAttribute("Suffix");
            f.LineEffect = m_xml.sGetAttribute("LineEffect");
            // Back to the float it was written from, as far as six decimals carry it.
            f.Invert_Value = static_cast<float>(dDecToDouble(m_xml.sGetAttribute("Invert_Value")));
            f.UpColor = m_xml.sGetAttribute("UpColor");
            f.NegColor = m_xml.sGetAttribute("NegColor");
        }
        m_xml.bOutOfElement();
        if (bMain) d.vFormulas.push_back(std::move(f));
    }
}

// To add a setting, put it at the same place here and in vReadSetting. Files without it still
// load, since a missing option leaves the default.
void C_DecisionXml::vWriteSetting(const T_DecisionSetting& t) {
    m_xml.bAddElement("Decision_Setting");
    m_xml.bIntoElement();
    vOption("Version", t.Version);
    vOption("Operator_Type", sDecInt(t.Operator_Type));
    vOption("Price_Type", sDecInt(t.Price_Type));
    vOption("Trade_Type", sDecInt(t.Trade_Type));
    vOption("Broker_Fee", sDecFormat("%f", t.Broker_Fee));
    vOption("Exchange_Tax", sDecFormat("%f", t.Exchange_Tax));
    vOption("Broker_Fee_Type", sDecInt(t.Broker_Fee_Type));
    vOption("Used_Margin", sDecInt(t.Used_Margin ? 1 : 0));
    vOption("Margin_Deposit", sDecFormat("%f", t.Margin_Deposit));
    vOption("Margin_Fee", sDecFormat("%f", t.Margin_Fee));
    vOption("Margin_Rate", sDecFormat("%f", t.Margin_Rate));
    vOption("Used_Finance", sDecInt(t.Used_Finance ? 1 : 0));
    vOption("Finance_Deposit", sDecFormat("%f", t.Finance_Deposit));
    vOption("Finance_Rate", sDecFormat("%f", t.Finance_Rate));
    vOption("Future_Deposit", sDecInt(t.Future_Deposit));
    vOption("Future_Cost", sDecInt(t.Future_Cost));
    m_xml.bOutOfElement();
}

void C_DecisionXml::vReadSetting(T_DecisionSetting& t) {
    if (!bEnterSection("Decision_Setting")) return;
    std::string s;
    // The four helpers share s as a buffer and write to their field only when the option was
    // found. u8 and i16 wrap numbers that are too large for the field: 256 read as u8 gives 0.
    auto u8 = [&](const char* psz, uint8_t& r) { if (bFindOption(psz, s)) r = static_cast<uint8_t>(iDecToInt(s)); };
    auto f = [&](const char* psz, float& r) { if (bFindOption(psz, s)) r = static_cast<float>(dDecToDouble(s)); };
    // Only numbers above zero count as true here, so "-1" is false. The helper of the same name in
    // vReadIndexSetting takes any number but zero as true.
    auto b = [&](const char* psz, bool& r) { if (bFindOption(psz, s)) r = iDecToInt(s) > 0; };
    auto i16 = [&](const char* psz, int16_t& r) { if (bFindOption(psz, s)) r = static_cast<int16_t>(iDecToInt(s)); };
    if (bFindOption("Version", s)) t.Version = s;
    u8("Operator_Type", t.Operator_Type);
    u8("Price_Type", t.Price_Type);
    u8("Trade_Type", t.Trade_Type);
    f("Broker_Fee", t.Broker_Fee);
    f("Exchange_Tax", t.Exchange_Tax);
    u8("Broker_Fee_Type", t.Broker_Fee_Type);
    b("Used_Margin", t.Used_Margin);
    f("Margin_Deposit", t.Margin_Deposit);
    f("Margin_Fee", t.Margin_Fee);
    f("Margin_Rate", t.Margin_Rate);
    b("Used_Finance", t.Used_Finance);
    f("Finance_Deposit", t.Finance_Deposit);
    f("Finance_Rate", t.Finance_Rate);
    i16("Future_Deposit", t.Future_Deposit);
    i16("Future_Cost", t.Future_Cost);
}

void C_DecisionXml::vWriteIndexSetting(const T_IndexSetting& t) {
    m_xml.bAddElement("Index_Setting");
    m_xml.bIntoElement();
    // sDecInt takes an int, so flags go out as 0 or 1, and the one-byte numbers as digits instead
    // of as characters.
    vOption("Modify_Time", sDecInt(t.Modify_Time));
    vOption("OverlapKChart", sDecInt(t.OverlapKChart));
    vOption("ShowValue", sDecInt(t.ShowValue));
    vOption("ShowText", sDecInt(t.ShowText));
    vOption("UserPreference", sDecInt(t.UserPreference));
    vOption("ShowParameter", sDecInt(t.ShowParameter));
    vOption("ShiftDay", sDecInt(t.ShiftDay));
    vOption("MinFormulaNum", sDecInt(t.MinFormulaNum));
    vOption("MaxFormulaNum", sDecInt(t.MaxFormulaNum));
    vOption("DefFormulaNum", sDecInt(t.DefFormulaNum));
    vOption("BarChartFormulaNo", sDecInt(t.BarChartFormulaNo));
    vOption("UserSign", t.UserSign);
    m_xml.bOutOfElement();
}

void C_DecisionXml::vReadIndexSetting(T_IndexSetting& t) {
    if (!bEnterSection("Index_Setting")) return;
    std::string s;
    auto i32 = [&](const char* psz, int32_t& r) { if (bFindOption(psz, s)) r = iDecToInt(s); };
    auto u8 = [&](const char* psz, uint8_t& r) { if (bFindOption(psz, s)) r = static_cast<uint8_t>(iDecToInt(s)); };
    auto b = [&](const char* psz, bool& r) { if (bFindOption(psz, s)) r = iDecToInt(s) != 0; };
    i32("Modify_Time", t.Modify_Time);
    b("OverlapKChart", t.OverlapKChart);
    b("ShowValue", t.ShowValue);
    b("ShowText", t.ShowText);
    b("UserPreference", t.UserPreference);
    b("ShowParameter", t.ShowParameter);
    i32("ShiftDay", t.ShiftDay);
    u8("MinFormulaNum", t.MinFormulaNum);
    u8("MaxFormulaNum", t.MaxFormulaNum);
    u8("DefFormulaNum", t.DefFormulaNum);
    u8("BarChartFormulaNo", t.BarChartFormulaNo);
    if (bFindOption("UserSign", s)) t.UserSign = s;
}

// ---- the decision -------------------------------------------------------

bool bDecisionSoundAllowed(const std::string& sSound) {
    // The call needs somewhere to put the native path, but the callers want only yes or no, so it
    // is dropped.
    std::string sNative;
    return N_Platform::bOutsidePath(sSound, sNative);
}

bool C_Decision::bSave(const std::string& sPath) const {
    if (sPath.empty()) return false;
    C_DecisionXml x;
    if (!x.bValid()) return false;
    C_XmlElementRef& r = x.rXml();
    r.vResetPos();
    // All sections are children of this one root element, the place where bEnterSection and
    // vReadTitle look for them.
    r.bAddElement("Decision");
    r.bIntoElement();
    x.vWriteTitle(*this);
    x.vWriteVariables(*this);
    x.vWriteConditions(*this);
    x.vWriteFormulas(*this);
    x.vWriteSetting(tSetting);
    x.vWriteIndexSetting(tIndex);
    return x.bSaveFile(sPath);
}

bool C_Decision::bLoad(const std::string& sPath) {
    if (sPath.empty()) return false;
    C_DecisionXml x;
    // The file is read completely before the reset, so when it cannot be opened or unpacked, or
    // lacks its XML table, the decision keeps its old content.
    if (!x.bValid() || !x.bLoadFile(sPath)) return false;
    // Needed before the readers run: they append to the lists and skip what the file lacks, so
    // content of the earlier decision would otherwise remain. A missing section is no error; its
    // part stays at the defaults and the result is still true.
    vReset();
    x.vReadTitle(*this);
    x.vReadVariables(*this);
    x.vReadConditions(*this);
    x.vReadFormulas(*this);
    x.vReadSetting(tSetting);
    x.vReadIndexSetting(tIndex);
    return true;
}

void C_Decision::vReset() {
    sName.clear();
    sExplain.clear();
    tSetting = T_DecisionSetting();
    tIndex = T_IndexSetting();
    vVariables.clear();
    vConditions.clear();
    vFormulas.clear();
}

// The first match wins when an ID occurs twice. An empty sID is compared like any other and finds
// the first condition that has no ID.
int C_Decision::iFindCondition(const std::string& sID) const {
    for (size_t i = 0; i < vConditions.size(); ++i)
        if (vConditions[i].Function_ID == sID) return static_cast<int>(i);
    return -1;
}

int C_Decision::iAddCondition() {
    T_DecisionCondition c;
    // A new condition starts with one default action, so tAction(0) works on it at once. Adding to
    // the list can move the conditions in memory, so references from rCondition must be fetched
    // again, while a C_ConditionHandle goes by position and stays usable.
    c.vActions.emplace_back();
    vConditions.push_back(std::move(c));
    return static_cast<int>(vConditions.size()) - 1;
}

T_DecisionCondition& C_Decision::rCondition(int iPos) {
    if (iPos >= 0 && iPos < static_cast<int>(vConditions.size())) return vConditions[static_cast<size_t>(iPos)];
    // The shared empty record; emptied again on each use, so a write to it is lost.
    thread_local T_DecisionCondition tEmpty;
    tEmpty = T_DecisionCondition();
    return tEmpty;
}

// A position out of range gives an empty record, as in rCondition. Each thread has its own, but
// within a thread two such references name the same record, and the next call with a bad position
// empties it.
T_DecisionVariable& C_Decision::rVariable(int iPos) {
    if (iPos >= 0 && iPos < static_cast<int>(vVariables.size())) return vVariables[static_cast<size_t>(iPos)];
    thread_local T_DecisionVariable tEmpty;
    tEmpty = T_DecisionVariable();
    return tEmpty;
}

// ---- handles ------------------------------------------------------------

C_DecisionHandle::C_DecisionHandle() : m_pDecision(std::make_unique<C_Decision>()) {}
// The decision goes with its handle. Condition handles made from this one keep a pointer back to
// it and must not be used after this.
C_DecisionHandle::~C_DecisionHandle() = default;

int C_DecisionHandle::iConditionCount() const {
    return m_pDecision ? static_cast<int>(m_pDecision->vConditions.size()) : 0;
}

std::string C_DecisionHandle::sName() const { return m_pDecision ? m_pDecision->sName : std::string(); }

C_ConditionHandle C_DecisionHandle::tAddCondition() {
    if (!m_pDecision) return C_ConditionHandle(this, -1, false);
    return C_ConditionHandle(this, m_pDecision->iAddCondition(), true);
}

// A bad position still gives a handle, one that is marked invalid. Its getters answer with empty
// strings, so callers can chain the calls without a test of their own.
C_ConditionHandle C_DecisionHandle::tCondition(int iPos) {
    if (!m_pDecision || iPos < 0 || iPos >= iConditionCount()) return C_ConditionHandle(this, -1, false);
    return C_ConditionHandle(this, iPos, true);
}

C_ConditionHandle C_DecisionHandle::tFindCondition(const std::string& sID) {
    if (!m_pDecision) return C_ConditionHandle(this, -1, false);
    return C_ConditionHandle(this, m_pDecision->iFindCondition(sID), true);
}

// Everything a condition handle does goes through here. The position is tested at each call
// because a load or reset may have shortened the list since; -1 gives null as well. After a load
// the same handle means whatever condition now stands at that position.
const T_DecisionCondition* C_ConditionHandle::pCondition() const {
    if (!m_bValid || !m_pDecision || !m_pDecision->pDecision()) return nullptr;
    C_Decision* d = m_pDecision->pDecision();
    if (m_iPos < 0 || m_iPos >= static_cast<int>(d->vConditions.size())) return nullptr;
    return &d->vConditions[static_cast<size_t>(m_iPos)];
}

std::string C_ConditionHandle::sText() const { const T_DecisionCondition* p = pCondition(); return p ? p->Text : std::string(); }
std::string C_ConditionHandle::sName() const { const T_DecisionCondition* p = pCondition(); return p ? p->Name : std::string(); }
std::string C_ConditionHandle::sFunctionID() const {
    const T_DecisionCondition* p = pCondition();
    return p ? p->Function_ID : std::string();
}

// An empty name is ignored, so a name can be replaced through the handle but not removed.
void C_ConditionHandle::vSetName(const std::string& s) {
    if (s.empty() || !pCondition()) return;
    const_cast<T_DecisionCondition*>(pCondition())->Name = s;
}

// Lists the variables in the parameters of the condition's first function, in the order of the
// code; numbers, operators and separators are passed over. Only the "$V_" names are counted for
// the numbering: "$V_a", "N", "$V_b" are shown as 參數1, N and 參數2. A variable used twice is listed
// twice.
void C_ConditionHandle::vGetParameters(std::vector<std::pair<std::string, double>>& v) const {
    v.clear();
    const T_DecisionCondition* p = pCondition();
    if (!p || p->vFunctions.empty()) return;
    C_Decision* d = m_pDecision->pDecision();
    int iAnon = 0;
    for (const T_DecisionCode& c : p->vFunctions[0].vParamCode) {
        if (c.cKind != kDecCodeVariable) continue;
        if (c.wPosition() >= d->vVariables.size()) continue;  // a damaged file: never read outside the list
        const T_DecisionVariable& var = d->vVariables[c.wPosition()];
        // compare stops at the end of a shorter name, so an empty or very short one is just
        // unequal and raises no exception.
        if (var.sName.compare(0, 3, "$V_") == 0)
            v.emplace_back("參數" + std::to_string(++iAnon), var.dValue);
        else
            v.emplace_back(var.sName, var.dValue);
    }
}

// The action handle gets the address of the action, not a position. It holds only until the list
// of actions changes or the decision is reset or loaded again, so fetch it anew after that. A bad
// position gives a default handle.
C_ActionHandle C_ConditionHandle::tAction(int iPos) const {
    const T_DecisionCondition* p = pCondition();
    if (!p || iPos < 0 || iPos >= static_cast<int>(p->vActions.size())) return C_ActionHandle();
    return C_ActionHandle(const_cast<T_DecisionAction*>(&p->vActions[static_cast<size_t>(iPos)]));
}
