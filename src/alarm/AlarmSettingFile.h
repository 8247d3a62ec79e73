#pragma once
// ALARM.SET: the message timer and the alarm groups with their conditions,
// an XML text in a typed data set behind a zlib block stream (the names in
// alarm/AlarmSetFormat.h). Every reader and writer of the file goes
// through C_AlarmSettingXml and the two whole-file operations.
#include "alarm/AlarmSettings.h"
#include "foundation/WholeFile.h"

#include <cstdint>
#include <memory>
#include <string>

class C_DataSet;
class C_XmlElementRef;

namespace N_Alarm {

class C_AlarmSettingXml {
public:
    // An empty document holding the declaration line.
    C_AlarmSettingXml();
    ~C_AlarmSettingXml();
    C_AlarmSettingXml(const C_AlarmSettingXml&) = delete;
    C_AlarmSettingXml& operator=(const C_AlarmSettingXml&) = delete;

    // False when the file cannot be read, lacks "AlarmSettingTable", or its
    // text does not parse.
    bool bLoad(const std::string& sPath);
    // Writes beside the file and renames over it: on failure the old file stays.
    bool bSave(const std::string& sPath);
    // The bytes bSave writes.
    bool bSaveToBytes(std::string& sOut);
    bool bLoadFromBytes(const std::string& sBytes);
    // Of a file that does not load: the groups whole before the damage
    // (a text cut short, or garbled after them), closed as a document.
    bool bSalvageFromBytes(const std::string& sBytes);

    bool bEnterElement(const char* pszName);
    void vAddEnterElement(const char* pszName);
    void vLeaveElement();

    bool bReadMessageTimer(int32_t& iTimer);
    bool bReadGroup(T_AlarmGroup& g);
    bool bReadCondition(T_AlarmCondition& c);
    bool bWriteMessageTimer(int32_t iTimer);
    bool bWriteGroup(const T_AlarmGroup& g);
    bool bWriteCondition(const T_AlarmCondition& c);

    std::string sDocumentText() const;

private:
    bool m_bValid = false;
    std::unique_ptr<C_XmlElementRef> m_pXml;
    std::unique_ptr<C_DataSet> m_pDataSet;
};

// Appends the groups read to vGroups and stores the timer; false (nothing
// appended) for a missing or damaged file. A condition without ModifyTime
// is read with stamps 0. The conditions of a OneGroup without Group belong
// to no group: they go to pUnread (each such group with empty Name, Type
// and Index), which a reader that saves hands back to the writer, so that a
// read and a save lose nothing the file held.
bool bReadAlarmSettingFile(const std::string& sPath, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                           T_AlarmGroupList* pUnread = nullptr);
// pUnread: written after the groups, each a OneGroup without Group.
bool bWriteAlarmSettingFile(const std::string& sPath, int32_t iMessageTimer, const T_AlarmGroupList& vGroups,
                            const T_AlarmGroupList* pUnread = nullptr);
// How the user's file read: whole, not there, or there but not whole.
// kUnreadable: there and not readable (a folder, no read right), left as it is.
enum class E_AlarmSetRead { kRead, kMissing, kDamaged, kUnreadable };
// The user's ALARM.SET as a session or the kernel reads it. A file that is
// there but does not read whole is kept as "ALARM.SET.bad" byte for byte
// (sCopy its path, "" when no copy could be made: then nothing may be saved
// over it), traced, and what of it still reads is appended.
// pFileRead, when given, is how the file read (kUnreadable: which of the two).
E_AlarmSetRead eLoadUserAlarmSettings(const std::string& sPath, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                                      T_AlarmGroupList* pUnread, std::string& sCopy, E_FileRead* pFileRead = nullptr);
// The same over the file's bytes.
bool bReadAlarmSettingBytes(const std::string& sBytes, int32_t& iMessageTimer, T_AlarmGroupList& vGroups,
                            T_AlarmGroupList* pUnread = nullptr);
bool bWriteAlarmSettingBytes(int32_t iMessageTimer, const T_AlarmGroupList& vGroups, std::string& sOut,
                             const T_AlarmGroupList* pUnread = nullptr);
// The document of the settings, element by element through the class (the
// form every editor of a loaded document uses).
bool bWriteAlarmSettingDocument(C_AlarmSettingXml& x, int32_t iMessageTimer, const T_AlarmGroupList& vGroups);
// The same document as one text, built in one pass: the whole-file writers
// use it, since each element edit of the class moves the rest of the text.
std::string sAlarmSettingText(int32_t iMessageTimer, const T_AlarmGroupList& vGroups,
                              const T_AlarmGroupList* pUnread = nullptr);

// The text forms of the attributes: lenient integers (blanks, a sign, the
// leading digits, else 0), "%f," per argument value, members each followed by ",".
int32_t iAlarmAttributeInt(const std::string& s);
std::string sAlarmArgumentText(const std::vector<double>& v);
void vAlarmArgumentsFromText(const std::string& s, std::vector<double>& v);
std::string sAlarmSetText(const T_TextSet& s);
void vAlarmSetFromText(const std::string& s, T_TextSet& rSet);

}  // namespace N_Alarm
