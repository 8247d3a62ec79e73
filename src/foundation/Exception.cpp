#include "foundation/Exception.h"

#include "platform/Big5.h"

#include <cstdio>

namespace NPlatform {

ERuntimeError ERuntimeError::NoCompiler() {
    return ERuntimeError(std::string("執行時期錯誤 : ") + "CCompiler::rException(){ m_pCompiler==NULL }");
}

void ESyntaxError::vSet(int iLine, int iValue, const std::string& sText, const std::string& sDetail) {
    m_iFilled = 1;
    m_iLine = iLine;
    m_iValue = iValue;
    m_sText = sText;
    // Format without a bound first, then cut, so that the cut never falls in
    // the middle of a double-byte character.
    int n = std::snprintf(nullptr, 0, "語法錯誤 : 第'%d'行語法有誤 導致'%s'無法處理 ... %s", iLine, sText.c_str(),
                          sDetail.c_str());
    if (n < 0) return;
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "語法錯誤 : 第'%d'行語法有誤 導致'%s'無法處理 ... %s", iLine, sText.c_str(),
                  sDetail.c_str());
    s.resize(static_cast<size_t>(n));
    s.resize(N_Platform::uBig5CutPos(s, kMessageBuffer - 1));
    m_sMessage = s;
}

}  // namespace NPlatform
