/*
 * Turns the alarm groups into the bytes of ALARM.SET and back: an XML text in one cell of a data
 * set, written through a zlib block stream. Reading goes from the bytes to the text, parses it in
 * C_AlarmSettingXml and walks it with that class's cursor, where each successful enter needs its
 * own leave. Writing has two ways: through the same cursor, or as a text built in one pass by
 * sAlarmSettingText, which the byte and file writers use. The loader of the user's settings also
 * keeps a copy of a damaged file and takes the complete groups out of it. Groups are appended to
 * the caller's list, which is not cleared first.
 */
#include "alarm/AlarmSettingFile.h"

#include "alarm/AlarmSetFormat.h"
#include "foundation/WholeFile.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "foundation/XmlDocument.h"
#include "foundation/XmlElementRef.h"
#include "gui/TextSearch.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace N_Alarm {

// Reads leading white space, one sign and digits, and stops at the first other character: "12abc"
// gives 12, and a text without digits gives 0. Values out of range end at the nearest limit. The
// magnitude is held at 2147483648, one above INT32_MAX, so that "-99999999999" can become
// -2147483648 while "99999999999" is cut to 2147483647 after the loop.
int32_t iAlarmAttributeInt(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n' || s[i] == '\v' || s[i] == '\f'))
        ++i;
    bool bNegative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) bNegative = s[i++] == '-';
    int64_t ll = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        ll = ll * 10 + (s[i] - '0');
        if (ll > int64_t{INT32_MAX} + 1) ll = int64_t{INT32_MAX} + 1;  // held at the edge, never wrapped
    }
    if (bNegative) ll = -ll;
    if (ll > INT32_MAX) ll = INT32_MAX;
    return static_cast<int32_t>(ll);
}

// Each value has six decimals and a comma behind it, the last one too: 5 and 0.25 give
// "5.000000,0.250000,". What lies beyond the sixth decimal is lost on a save.
std::string sAlarmArgumentText(const std::vector<double>& v) {
    // Each value whole, whatever its length, so every value keeps its comma.
    std::string s;
    for (double d : v) {
        // The longest finite double takes 309 digits, and with sign, point, six decimals and comma
        // it stays below 400 characters, so snprintf does not cut off the comma that separates it
        // from the next value.
        char sz[400];
        std::snprintf(sz, sizeof sz, "%f,", d);
        s += sz;
    }
    return s;
}

void vAlarmArgumentsFromText(const std::string& s, std::vector<double>& v) {
    v.clear();
    std::vector<std::string> vItems;
    N_GUI::vSplitString(s, ",", vItems);
    // An item that is no number becomes 0.0 instead of being dropped, so the arguments after it
    // keep their index.
    for (const std::string& t : vItems) v.push_back(std::strtod(t.c_str(), nullptr));
}

// Writes a comma behind each member, and an empty set as an empty text. A member must not hold a
// comma itself, because vAlarmSetFromText would split it in two.
std::string sAlarmSetText(const T_TextSet& s) {
    std::string t;
    for (const std::string& m : s) {
        t += m;
        t += ',';
    }
    return t;
}

// Adds to the set without emptying it, so a caller that wants just the text's members clears the
// set first, as bReadCondition does.
void vAlarmSetFromText(const std::string& s, T_TextSet& rSet) {
    std::vector<std::string> vItems;
    N_GUI::vSplitString(s, ",", vItems);
    rSet.insert(vItems.begin(), vItems.end());
}

namespace {
std::string sAlarmInt(int32_t i) { return std::to_string(i); }

// A period taken from a legacy trend line's argument, truncated; 0 for a
// value that is no 32-bit number.
int32_t iAlarmPeriodArgument(double d) {
    // Converting a double outside the target's range is undefined in C++, so the range is tested
    // before the cast. The limits allow for truncation: -2147483648.5 is still accepted and gives
    // -2147483648, while 2147483648.0 is one too many and gives 0.
    if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0) return 0;
    return static_cast<int32_t>(d);
}
}  // namespace

// Without a document the object stays invalid and its loading, reading and writing methods answer
// false or do nothing. A valid one starts with the XML declaration alone, so it can be filled
// element by element without loading a file first.
C_AlarmSettingXml::C_AlarmSettingXml()
    : m_pXml(std::make_unique<C_XmlElementRef>()), m_pDataSet(std::make_unique<C_DataSet>()) {
    m_bValid = m_pXml->pDocument() != nullptr;
    if (m_bValid) m_pXml->bParseText(kszAlarmDeclaration);
}

C_AlarmSettingXml::~C_AlarmSettingXml() = default;

std::string C_AlarmSettingXml::sDocumentText() const { return m_pXml->sGetText(); }

namespace {
// The document text the file's bytes carry; false when the stream or the
// table is damaged, or bytes follow the set (the program writes the file
// whole: a save would drop them unseen); the text then holds what could
// still be taken.
bool bSettingTextOfBytes(C_DataSet& ds, const std::string& sBytes, std::string& sText) {
    std::istringstream in(sBytes);
    bool bStream = true;
    {
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        ds.vRead(z);
        // A failure that comes with the end of the data is let through here; what follows tests
        // how far the reading got.
        bStream = !(z.fail() && !z.eof());
        // The set ends with the stream's last block: no byte after it, and
        // no stream data left unread.
        const auto pos = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
        // Both ends are tested: the position in the raw bytes, and whether the unpacked stream
        // still has data. If reading stopped at byte 480 of a file of 500, the 20 bytes left make
        // the result false.
        if (bStream && (pos != std::streampos(std::streamoff(sBytes.size())) ||
                        z.peek() != std::istream::traits_type::eof()))
            bStream = false;
    }
    // The text is fetched even when the stream was found damaged, since the salvage works on it.
    // Without the table the text stays as the caller passed it; with a table that has no row it
    // becomes empty.
    C_DataSetTable* t = ds.pFindTable(kszAlarmSettingTable);
    if (!t) return false;
    C_DataSetRow row = t->tBegin();
    sText = row.bIsValid() ? row.tGetCell(kszAlarmSettingColumn).sGetString() : std::string();
    return bStream;
}
}  // namespace

// Reads into the member data set, the same one bSaveToBytes later puts the text into and writes
// out. The parse is reached only when the stream and the table were whole.
bool C_AlarmSettingXml::bLoadFromBytes(const std::string& sBytes) {
    if (!m_bValid) return false;
    std::string sText;
    if (!bSettingTextOfBytes(*m_pDataSet, sBytes, sText)) return false;
    // A text that does not parse is no settings file: nothing of it is read.
    return m_pXml->bParseText(sText);
}

// Takes the complete groups out of a damaged file. The text is cut behind the last "</OneGroup>"
// and the two elements still open there are closed again: if the data breaks off inside the third
// group, the first two remain and the third is lost. Without one complete group it answers false.
bool C_AlarmSettingXml::bSalvageFromBytes(const std::string& sBytes) {
    if (!m_bValid) return false;
    std::string sText;
    C_DataSet ds;
    // The result is ignored on purpose, as false is the expected case here. The separate data set
    // keeps the damaged content out of the member.
    bSettingTextOfBytes(ds, sBytes, sText);
    static constexpr const char kszGroupEnd[] = "</OneGroup>";
    const size_t uEnd = sText.rfind(kszGroupEnd);
    if (uEnd == std::string::npos) return false;
    // sizeof counts the terminating zero, so 1 is taken off: the end tag has 11 characters and
    // sizeof gives 12.
    sText.resize(uEnd + sizeof kszGroupEnd - 1);
    sText += "\r\n</AlarmGroupList>\r\n</AlarmSetting>\r\n";
    return m_pXml->bParseText(sText);
}

bool C_AlarmSettingXml::bLoad(const std::string& sPath) {
    if (!m_bValid || sPath.empty()) return false;
    std::string sBytes;
    if (eReadWholeFile(sPath, sBytes) != E_FileRead::kRead) return false;
    return bLoadFromBytes(sBytes);
}

namespace {
// The document text into the set's "SettingData" cell, the set through the
// zlib block stream into bytes.
bool bSettingTextToBytes(C_DataSet& ds, const std::string& sText, std::string& sOut) {
    C_DataSetTable* t = ds.pTable(kszAlarmSettingTable);
    C_DataSetTableRef ref(t);
    ref.bAddStringColumn(kszAlarmSettingColumn, "");
    C_DataSetRow row = t->tBegin();
    // A set that was loaded has its row, and the text in it is replaced. A new set has none, so
    // one is appended before the cell is written. The reader looks at the first row only.
    if (!row.bIsValid()) {
        row = t->tBegin();
        row.vAppendRow();
    }
    row.tGetCell(kszAlarmSettingColumn).vSetString(sText);
    return bSaveDataSetZlib(sOut, ds);
}

bool bWriteSettingBytesToFile(const std::string& sPath, const std::string& sBytes) {
    if (!bWriteFileAtomic(sPath, sBytes)) {
        iBugOut(0, "[Alarm] %s could not be written: the settings stay as they were", sPath.c_str());
        return false;
    }
    return true;
}
}  // namespace

bool C_AlarmSettingXml::bSaveToBytes(std::string& sOut) {
    return m_bValid && bSettingTextToBytes(*m_pDataSet, m_pXml->sGetText(), sOut);
}

// The bytes are complete before the file is touched, so a failure while building them leaves the
// file on disk as it was.
bool C_AlarmSettingXml::bSave(const std::string& sPath) {
    std::string sBytes;
    return !sPath.empty() && bSaveToBytes(sBytes) && bWriteSettingBytesToFile(sPath, sBytes);
}

// Looks for the next element of that name on the current level and steps into it. The reading
// loops rest on this: after a leave the search goes on behind the element just left, and false
// ends the loop. After false there is nothing to leave.
bool C_AlarmSettingXml::bEnterElement(const char* pszName) {
    if (!m_bValid || !m_pXml->bFindElement(pszName)) return false;
    return m_pXml->bIntoElement();
}

// Uses an element that the search finds and adds one otherwise, so the document does not get a
// second root or group list when these are already there.
void C_AlarmSettingXml::vAddEnterElement(const char* pszName) {
    if (!m_bValid) return;
    if (!m_pXml->bFindElement(pszName)) m_pXml->bAddElement(pszName);
    m_pXml->bIntoElement();
}

void C_AlarmSettingXml::vLeaveElement() {
    if (m_bValid) m_pXml->bOutOfElement();
}

// The timer sits in an inner element with the same name as the root, so the caller must have
// entered the root before; bReadAlarmDocument does.
bool C_AlarmSettingXml::bReadMessageTimer(int32_t& iTimer) {
    if (!m_bValid || !m_pXml->bFindElement(kszXmlAlarmSetting)) return false;
    iTimer = iAlarmAttributeInt(m_pXml->sGetAttribute(kszXmlMessageTimer));
    return true;
}

bool C_AlarmSettingXml::bReadGroup(T_AlarmGroup& g) {
    if (!m_bValid || !m_pXml->bFindElement(kszXmlGroup)) return false;
    const C_XmlElementRef& x = *m_pXml;
    // Any number other than 0 counts as on, so "5" is read as 1 and written back as 1.
    g.Switch = iAlarmAttributeInt(x.sGetAttribute("Switch")) != 0 ? 1 : 0;
    g.Name = x.sGetAttribute("Name");
    g.Type = x.sGetAttribute("Type");
    g.Index = x.sGetAttribute("Index");
    return true;
}

// Answers false only when the object is invalid or there is no Condition element; missing stamps
// are no failure. The sets and the arguments are replaced, so nothing from an earlier use of c
// remains.
bool C_AlarmSettingXml::bReadCondition(T_AlarmCondition& c) {
    if (!m_bValid || !m_pXml->bFindElement(kszXmlCondition)) return false;
    const C_XmlElementRef& x = *m_pXml;
    c.Switch = iAlarmAttributeInt(x.sGetAttribute("Switch")) != 0 ? 1 : 0;
    c.DecFile = x.sGetAttribute("DecFile");
    c.DecCondID = x.sGetAttribute("DecCondID");
    c.AlarmConditionID = x.sGetAttribute("AlarmConditionID");
    c.Text = x.sGetAttribute("Text");
    c.PeriodType = iAlarmAttributeInt(x.sGetAttribute("PeriodType"));
    c.PeriodCount = iAlarmAttributeInt(x.sGetAttribute("PeriodCount"));
    // The file has no attribute for the argument names, so old ones must not stay beside the new
    // values.
    c.ArgumentNames.clear();
    vAlarmArgumentsFromText(x.sGetAttribute("Argument"), c.Argument);
    // A trend line of the older form carries its period as arguments 8 and 9.
    if (c.DecCondID == kszTrendLineFile && c.Argument.size() == 9) {
        c.PeriodType = iAlarmPeriodArgument(c.Argument[7]);
        c.PeriodCount = iAlarmPeriodArgument(c.Argument[8]);
    }
    c.StockID.clear();
    c.KeyID.clear();
    vAlarmSetFromText(x.sGetAttribute("StockID"), c.StockID);
    vAlarmSetFromText(x.sGetAttribute("KeyID"), c.KeyID);
    c.AlarmMsg = x.sGetAttribute("AlarmMsg");
    c.ActionMode = iAlarmAttributeInt(x.sGetAttribute("ActionMode"));
    c.Sound = x.sGetAttribute("Sound");
    c.Authority.clear();
    vAlarmSetFromText(x.sGetAttribute("Authority"), c.Authority);
    // A condition without its stamps is kept with the new condition's 0: its
    // definition is whole, and a save would otherwise delete it from the file.
    if (!m_pXml->bFindElement(kszXmlModifyTime)) {
        c.ModifyTime = T_AlarmCondition().ModifyTime;
        iBugOut(0, "[Alarm] ALARM.SET: condition [%s][%s] has no ModifyTime: kept with stamps 0", c.AlarmConditionID.c_str(),
                c.Text.c_str());
        return true;
    }
    // The successful search moved the cursor that x refers to, so these attributes belong to
    // ModifyTime. StockID here is a time stamp, not the commodity list of the same name read
    // above, which is why Condition has to be read out completely before the search.
    c.ModifyTime.Condition = iAlarmAttributeInt(x.sGetAttribute("Condition"));
    c.ModifyTime.Action = iAlarmAttributeInt(x.sGetAttribute("Action"));
    c.ModifyTime.StockID = iAlarmAttributeInt(x.sGetAttribute("StockID"));
    return true;
}

bool C_AlarmSettingXml::bWriteMessageTimer(int32_t iTimer) {
    if (!m_bValid || !m_pXml->bAddElement(kszXmlAlarmSetting)) return false;
    return m_pXml->bSetAttribute(kszXmlMessageTimer, sAlarmInt(iTimer));
}

bool C_AlarmSettingXml::bWriteGroup(const T_AlarmGroup& g) {
    if (!m_bValid || !m_pXml->bAddElement(kszXmlGroup)) return false;
    C_XmlElementRef& x = *m_pXml;
    const std::string asValues[4] = {sAlarmInt(g.Switch), g.Name, g.Type, g.Index};
    for (size_t i = 0; i < std::size(kaszGroupAttributes); ++i)
        if (!x.bSetAttribute(kaszGroupAttributes[i], asValues[i])) return false;
    return true;
}

// The values stand in the order of kaszConditionAttributes and are paired with it by index, so a
// new attribute needs the same place in both. vAlarmConditionText has the same array and
// bReadCondition reads by name; all of them must be changed together.
bool C_AlarmSettingXml::bWriteCondition(const T_AlarmCondition& c) {
    if (!m_bValid || !m_pXml->bAddElement(kszXmlCondition)) return false;
    C_XmlElementRef& x = *m_pXml;
    const std::string asValues[14] = {sAlarmInt(c.Switch),     c.DecFile,
                                      c.DecCondID,             c.AlarmConditionID,
                                      c.Text,                  sAlarmInt(c.PeriodType),
                                      sAlarmInt(c.PeriodCount), sAlarmArgumentText(c.Argument),
                                      sAlarmSetText(c.StockID), sAlarmSetText(c.KeyID),
                                      c.AlarmMsg,              sAlarmInt(c.ActionMode),
                                      c.Sound,                 sAlarmSetText(c.Authority)};
    for (size_t i = 0; i < std::size(kaszConditionAttributes); ++i)
        if (!x.bSetAttribute(kaszConditionAttributes[i], asValues[i])) return false;
    // From here the cursor stands on ModifyTime, so the attributes of Condition must all be set
    // before.
    if (!x.bFindElement(kszXmlModifyTime) && !x.bAddElement(kszXmlModifyTime)) return false;
    const std::string asTimes[3] = {sAlarmInt(c.ModifyTime.Condition), sAlarmInt(c.ModifyTime.Action),
                                    sAlarmInt(c.ModifyTime.StockID)};
    for (size_t i = 0; i < std::size(kaszModifyTimeAttributes); ++i)
        if (!x.bSetAttribute(kaszModifyTimeAttributes[i], asTimes[i])) return false;
    return true;
}

namespace {
// Walks the root, the timer and the group list, and answers false when one of them is missing. The
// groups are collected in local lists and handed over at the end, so the callers' lists stay
// unchanged on false.
bool bReadAlarmDocument(C_AlarmSettingXml& x, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                        T_AlarmGroupList* pUnread) {
    if (!x.bEnterElement(kszXmlAlarmSetting)) return false;
    if (!x.bReadMessageTimer(iMessageTimer)) return false;
    if (!x.bEnterElement(kszXmlGroupList)) return false;
    T_AlarmGroupList vRead, vUnread;
    while (x.bEnterElement(kszXmlOneGroup)) {
        T_AlarmGroup g;
        // The result is kept rather than acted on at once: the conditions are read either way, and
        // only then is it decided whether the group is used, set aside or dropped because it is
        // empty.
        const bool bGroup = x.bReadGroup(g);
        while (x.bEnterElement(kszXmlOneCondition)) {
            T_AlarmCondition c;
            // An element without a Condition inside adds nothing, but it is still left below, as
            // it was entered.
            if (x.bReadCondition(c)) g.Conditions.push_back(std::move(c));
            x.vLeaveElement();
        }
        if (bGroup) {
            vRead.push_back(std::move(g));
        } else if (!g.Conditions.empty()) {
            // No group to run them in, nothing of them is lost either: the
            // reader that saves keeps them aside and writes them back.
            iBugOut(0, "[Alarm] ALARM.SET: a OneGroup without Group holds %d conditions: not used, %s",
                    static_cast<int>(g.Conditions.size()), pUnread ? "written back as they are" : "left in the file");
            vUnread.push_back(std::move(g));
        }
        x.vLeaveElement();
    }
    x.vLeaveElement();
    vGroups.insert(vGroups.end(), std::make_move_iterator(vRead.begin()), std::make_move_iterator(vRead.end()));
    if (pUnread) pUnread->insert(pUnread->end(), std::make_move_iterator(vUnread.begin()), std::make_move_iterator(vUnread.end()));
    return true;
}
}  // namespace

bool bReadAlarmSettingFile(const std::string& sPath, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                           T_AlarmGroupList* pUnread) {
    C_AlarmSettingXml x;
    if (sPath.empty() || !x.bLoad(sPath)) return false;
    return bReadAlarmDocument(x, iMessageTimer, vGroups, pUnread);
}

// Tells four cases apart: no file or no path, a file that is there but cannot be read, one read
// whole, and a damaged one. Only the damaged case makes a copy, and sCopy is empty in the others.
// For kDamaged the lists may still have gained groups, so the caller has to look at both the
// result and the lists.
E_AlarmSetRead eLoadUserAlarmSettings(const std::string& sPath, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                                      T_AlarmGroupList* pUnread, std::string& sCopy, E_FileRead* pFileRead) {
    sCopy.clear();
    if (pFileRead) *pFileRead = E_FileRead::kMissing;
    std::string sBytes;
    // A file there that cannot be read is left as it is: the writers of the
    // settings never save over it in this run.
    if (sPath.empty()) return E_AlarmSetRead::kMissing;
    const E_FileRead eFile = eReadWholeFile(sPath, sBytes);
    if (pFileRead) *pFileRead = eFile;
    if (eFile != E_FileRead::kRead) return bThereButUnread(eFile) ? E_AlarmSetRead::kUnreadable : E_AlarmSetRead::kMissing;
    if (bReadAlarmSettingBytes(sBytes, iMessageTimer, vGroups, pUnread)) return E_AlarmSetRead::kRead;
    // The copy is made before the salvage, so it is attempted even when no group can be taken out.
    sCopy = sKeepDamagedCopy(sPath, "讀取不完整");
    C_AlarmSettingXml x;
    // The salvage fills local variables first; if it fails, it adds nothing to the caller's timer
    // and lists.
    T_AlarmGroupList vRead, vUnread;
    int32_t iTimer = iMessageTimer;
    if (x.bSalvageFromBytes(sBytes) && bReadAlarmDocument(x, iTimer, vRead, &vUnread)) {
        iMessageTimer = iTimer;
        vGroups.insert(vGroups.end(), vRead.begin(), vRead.end());
        if (pUnread) pUnread->insert(pUnread->end(), vUnread.begin(), vUnread.end());
    }
    iBugOut(0, "[Alarm] %s does not read whole: %d groups of it read", sPath.c_str(), static_cast<int>(vRead.size()));
    return E_AlarmSetRead::kDamaged;
}

bool bReadAlarmSettingBytes(const std::string& sBytes, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                            T_AlarmGroupList* pUnread) {
    C_AlarmSettingXml x;
    if (!x.bLoadFromBytes(sBytes)) return false;
    return bReadAlarmDocument(x, iMessageTimer, vGroups, pUnread);
}

// Fills the document through the cursor, with the same nesting the reader walks. It stays inside
// the root at the end, and a false leaves the cursor at the point of failure with the document
// partly filled. It takes no groups that were set aside; sAlarmSettingText does.
bool bWriteAlarmSettingDocument(C_AlarmSettingXml& x, int32_t iMessageTimer, const T_AlarmGroupList& vGroups) {
    x.vAddEnterElement(kszXmlAlarmSetting);
    if (!x.bWriteMessageTimer(iMessageTimer)) return false;
    x.vAddEnterElement(kszXmlGroupList);
    for (const T_AlarmGroup& g : vGroups) {
        // Each group and condition is a new element: the search for one
        // starts after the element just left.
        x.vAddEnterElement(kszXmlOneGroup);
        if (!x.bWriteGroup(g)) return false;
        for (const T_AlarmCondition& c : g.Conditions) {
            x.vAddEnterElement(kszXmlOneCondition);
            if (!x.bWriteCondition(c)) return false;
            x.vLeaveElement();
        }
        x.vLeaveElement();
    }
    x.vLeaveElement();
    return true;
}

namespace {
// Only the value is escaped. The name goes out as it is, so it has to be a valid XML attribute
// name.
void vAlarmAttribute(std::string& s, const char* pszName, const std::string& sValue) {
    s += ' ';
    s += pszName;
    s += "=\"";
    s += C_XmlDocument::sEscapeText(sValue, true);
    s += '"';
}

// Writes the condition and its stamps as two sibling elements, the layout bReadCondition expects.
// The values pair with kaszConditionAttributes by index.
void vAlarmConditionText(std::string& s, const T_AlarmCondition& c) {
    const std::string asValues[14] = {sAlarmInt(c.Switch),     c.DecFile,
                                      c.DecCondID,             c.AlarmConditionID,
                                      c.Text,                  sAlarmInt(c.PeriodType),
                                      sAlarmInt(c.PeriodCount), sAlarmArgumentText(c.Argument),
                                      sAlarmSetText(c.StockID), sAlarmSetText(c.KeyID),
                                      c.AlarmMsg,              sAlarmInt(c.ActionMode),
                                      c.Sound,                 sAlarmSetText(c.Authority)};
    s += "<OneCondition>\r\n<Condition";
    for (size_t i = 0; i < std::size(kaszConditionAttributes); ++i)
        vAlarmAttribute(s, kaszConditionAttributes[i], asValues[i]);
    s += "/>\r\n<ModifyTime";
    vAlarmAttribute(s, kaszModifyTimeAttributes[0], sAlarmInt(c.ModifyTime.Condition));
    vAlarmAttribute(s, kaszModifyTimeAttributes[1], sAlarmInt(c.ModifyTime.Action));
    vAlarmAttribute(s, kaszModifyTimeAttributes[2], sAlarmInt(c.ModifyTime.StockID));
    s += "/>\r\n</OneCondition>\r\n";
}
}  // namespace

// Builds the document by appending text, without a cursor or a search. The groups set aside follow
// after the normal ones, so a file with A, a group without its Group element, and B is written
// back as A, B and then that group.
std::string sAlarmSettingText(int32_t iMessageTimer, const T_AlarmGroupList& vGroups, const T_AlarmGroupList* pUnread) {
    std::string s = kszAlarmDeclaration;
    s += "<AlarmSetting>\r\n<AlarmSetting";
    vAlarmAttribute(s, kszXmlMessageTimer, sAlarmInt(iMessageTimer));
    s += "/>\r\n";
    if (vGroups.empty() && (!pUnread || pUnread->empty())) {
        s += "<AlarmGroupList/>\r\n";
    } else {
        s += "<AlarmGroupList>\r\n";
        for (const T_AlarmGroup& g : vGroups) {
            s += "<OneGroup>\r\n<Group";
            const std::string asValues[4] = {sAlarmInt(g.Switch), g.Name, g.Type, g.Index};
            for (size_t i = 0; i < std::size(kaszGroupAttributes); ++i)
                vAlarmAttribute(s, kaszGroupAttributes[i], asValues[i]);
            s += "/>\r\n";
            for (const T_AlarmCondition& c : g.Conditions) vAlarmConditionText(s, c);
            s += "</OneGroup>\r\n";
        }
        // The groups read without their Group element, again without it.
        if (pUnread)
            for (const T_AlarmGroup& g : *pUnread) {
                // No Group element is made up for them, so the next reading sets them aside again
                // and the round trip keeps their conditions.
                s += "<OneGroup>\r\n";
                for (const T_AlarmCondition& c : g.Conditions) vAlarmConditionText(s, c);
                s += "</OneGroup>\r\n";
            }
        s += "</AlarmGroupList>\r\n";
    }
    s += "</AlarmSetting>\r\n";
    return s;
}

bool bWriteAlarmSettingBytes(int32_t iMessageTimer, const T_AlarmGroupList& vGroups, std::string& sOut,
                             const T_AlarmGroupList* pUnread) {
    // Starts from a new data set, so the bytes hold the settings table alone and nothing of an
    // earlier file.
    C_DataSet ds;
    return bSettingTextToBytes(ds, sAlarmSettingText(iMessageTimer, vGroups, pUnread), sOut);
}

// The steps run from left to right and stop at the first failure, so the file is written only with
// complete bytes.
bool bWriteAlarmSettingFile(const std::string& sPath, int32_t iMessageTimer, const T_AlarmGroupList& vGroups,
                            const T_AlarmGroupList* pUnread) {
    std::string sBytes;
    return !sPath.empty() && bWriteAlarmSettingBytes(iMessageTimer, vGroups, sBytes, pUnread) &&
           bWriteSettingBytesToFile(sPath, sBytes);
}

}  // namespace N_Alarm
