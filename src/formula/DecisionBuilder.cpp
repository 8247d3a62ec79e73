/*
 * Turns a formula of a group file into an alarm condition inside a temporary decision file, which
 * the constructor creates under a fresh name. vSetFmaFolder comes before bMakeCondition, which
 * reads the group file from that folder, writes the formula call as condition text, adds or reuses
 * a condition of the decision held in memory and saves that decision under m_sTempPath. The caller
 * gets back the path and the condition's ID. vRemoveUnused works on the folder alone and deletes
 * temporary files that the caller does not list.
 */
#include "formula/DecisionBuilder.h"

#include "formula/Decision.h"
#include "formula/FmaGroup.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>

namespace {

// ASCII letters upper-cased; the byte after a lead byte of 0x80 or above is kept.
std::string sUpperDecisionPath(const std::string& s) {
    std::string r = s;
    for (size_t i = 0; i < r.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(r[i]);
        // In double-byte text such as Big5 the second byte can fall in the range a-z; changing it
        // would turn the character into another one.
        if (c >= 0x80) {
            ++i;
            continue;
        }
        if (c >= 'a' && c <= 'z') r[i] = static_cast<char>(c - 32);
    }
    return r;
}

// "FMA" and six letters or digits, made by an exclusive create so that two
// builders never share a name.
std::string sMakeDecisionTempPath(const std::string& sFolder) {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device rd;
    std::mt19937 gen(rd());
    std::uniform_int_distribution<int> pick(0, 35);
    for (int iTry = 0; iTry < 1000; ++iTry) {
        std::string sName = "FMA";
        for (int i = 0; i < 6; ++i) sName += kChars[pick(gen)];
        const std::string sPath = sFolder + sName;
        const int fd = ::open(N_Platform::sNativePath(sPath).c_str(), O_CREAT | O_EXCL | O_WRONLY, 0644);
        if (fd >= 0) {
            ::close(fd);
            return sPath;
        }
        // A name clash is worth another draw; a missing folder or denied access would fail the
        // same way again.
        if (errno != EEXIST) break;
    }
    iBugOut(0, "C_DecisionBuilder: %s 無法建立暫存策略檔", sFolder.c_str());
    return std::string();
}

}  // namespace

C_DecisionBuilder::C_DecisionBuilder(const std::string& sBaseFolder)
    : m_pGroup(std::make_unique<CFmaGroup>()), m_pDecision(std::make_unique<C_DecisionHandle>()),
      m_sFolder(sBaseFolder + "DEC\\") {
    // The folder has to exist before the exclusive create; if that fails, m_sTempPath stays empty
    // and bMakeCondition refuses to work.
    bMakeDirectoryTree(m_sFolder);
    m_sTempPath = sMakeDecisionTempPath(m_sFolder);
    if (!m_sTempPath.empty()) m_pDecision->pDecision()->bLoad(m_sTempPath);
}

C_DecisionBuilder::~C_DecisionBuilder() = default;

void C_DecisionBuilder::vSetFmaFolder(const char* pszFolder) {
    if (!pszFolder) return;
    m_sFmaFolder = pszFolder;
    if (m_sFmaFolder.empty() || m_sFmaFolder.back() != '\\') m_sFmaFolder += '\\';
}

std::string C_DecisionBuilder::sArgumentText(double d) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%f", d);
    std::string s(sz);
    if (s.size() > 31) s.resize(31);
    // The cut to 31 characters can remove the point, and trailing zeros then belong to the whole
    // number and must stay. With a point, 12.500000 becomes 12.5 and 20.000000 becomes 20.
    if (s.find('.') != std::string::npos) {
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
}

bool C_DecisionBuilder::bMakeCondition(const std::string& sGroup, const std::string& sFormula, std::string& sOutPath,
                                       std::string& sOutID) {
    sOutPath = m_sTempPath;
    C_Decision* d = m_pDecision->pDecision();
    if (!d || sGroup.empty() || sFormula.empty() || m_sTempPath.empty()) return false;
    TFmaHeader h;
    if (!m_pGroup->bLoadFile(m_sFmaFolder + sGroup + ".fma") || !m_pGroup->bGetFormulaHeader(sFormula.c_str(), h))
        return false;
    std::string sText = "\"" + sGroup + "\".\"" + sFormula + "\"";
    const int n = h.cMaxParam > 8 ? 8 : h.cMaxParam;
    if (n > 0) {
        sText += "(";
        for (int i = 0; i < n; ++i) {
            if (i) sText += ",";
            sText += sArgumentText(h.adDefaults[i]);
        }
        sText += ")";
    }
    // strnlen bounds the read, so a name that fills the whole array without a terminator is still
    // taken correctly.
    std::string sShown(h.szPetName, strnlen(h.szPetName, sizeof h.szPetName));
    if (sShown.empty()) sShown = sFormula;
    const std::string sMessage = sShown + " 條件成立!!";

    // The text is the key. Defaults 5 and 20 end it in (5,20), and asking again reuses that
    // condition and its ID; a default changed to 6 gives another text and so a new condition.
    for (T_DecisionCondition& c : d->vConditions) {
        if (c.Text != sText) continue;
        sOutID = c.Function_ID;
        c.Name = sShown;
        if (!c.vActions.empty()) c.vActions[0].Alarm_Message = sMessage;
        return d->bSave(m_sTempPath);
    }
    const int iPos = d->iAddCondition();
    const bool bCompiled = d->bSetConditionText(iPos, sText);
    if (!bCompiled) iBugOut(0, "C_DecisionBuilder: %s %s", sText.c_str(), d->sLastError().c_str());
    // Taken after iAddCondition, because growth of vConditions may move its elements.
    T_DecisionCondition& c = d->vConditions[static_cast<size_t>(iPos)];
    c.Name = sShown;
    c.vActions[0].Alarm_Message = sMessage;
    c.vActions[0].Alarm_Sound = kDefaultSound;
    // A text that does not compile is not saved, so the file stays as it was.
    const bool bSaved = bCompiled && d->bSave(m_sTempPath);
    sOutID = c.Function_ID;
    return bCompiled && bSaved;
}

// Only plain files named "FMA*" directly in the folder go; a link or a
// subfolder stays.
void C_DecisionBuilder::vRemoveUnused(const std::vector<std::string>& vInUse) {
    // The builder's own m_sTempPath has no exemption: the caller must list it to keep it.
    std::set<std::string> sUpper, sNative;
    for (const std::string& s : vInUse) {
        sUpper.insert(sUpperDecisionPath(s));
        sNative.insert(N_Platform::sNativePath(s));
    }
    std::vector<std::string> vDelete;
    C_FindFile ff;
    for (bool b = ff.bFindFirst(m_sFolder + "FMA*.*"); b; b = ff.bFindNext()) {
        if (ff.bIsFolder()) continue;
        const std::string sPath = m_sFolder + ff.sFileName();
        if (sUpper.count(sUpperDecisionPath(sPath))) continue;
        const std::string sFile = N_Platform::sNativePath(sPath);
        if (sNative.count(sFile)) continue;
        std::error_code ec;
        // is_regular_file follows links, so a link has to be tested for separately.
        if (std::filesystem::is_symlink(sFile, ec) || !std::filesystem::is_regular_file(sFile, ec)) continue;
        vDelete.push_back(sFile);
    }
    ff.vFindClose();
    for (const std::string& s : vDelete)
        if (std::remove(s.c_str()) != 0) iBugOut(0, "C_DecisionBuilder: %s 無法刪除", s.c_str());
}
