#pragma once
// Alarm conditions from group formulas: a formula picked as an alarm
// condition becomes one condition of a temporary decision file "FMA" + six
// characters in the folder "DEC\" below a base folder.
#include <memory>
#include <string>
#include <vector>

class CFmaGroup;
class C_DecisionHandle;

class C_DecisionBuilder {
public:
    static constexpr const char* kDefaultSound = ".\\AlarmWav.wav";

    explicit C_DecisionBuilder(const std::string& sBaseFolder);
    virtual ~C_DecisionBuilder();
    C_DecisionBuilder(const C_DecisionBuilder&) = delete;
    C_DecisionBuilder& operator=(const C_DecisionBuilder&) = delete;

    void vSetFmaFolder(const char* pszFolder);
    bool bMakeCondition(const std::string& sGroup, const std::string& sFormula, std::string& sOutPath,
                        std::string& sOutID);
    void vRemoveUnused(const std::vector<std::string>& vInUse);

    const std::string& sDecisionFolder() const { return m_sFolder; }
    const std::string& sTempPath() const { return m_sTempPath; }
    C_DecisionHandle& rDecision() { return *m_pDecision; }

    // "%f" without its trailing zeros and, when nothing follows it, the point.
    static std::string sArgumentText(double d);

private:
    std::unique_ptr<CFmaGroup> m_pGroup;
    std::unique_ptr<C_DecisionHandle> m_pDecision;
    std::string m_sFolder;
    std::string m_sFmaFolder;
    std::string m_sTempPath;
};
