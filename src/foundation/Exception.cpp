#include "foundation/Exception.h"

#include "platform/Big5.h"

namespace NPlatform {

ERuntimeError ERuntimeError::NoCompiler() {
    return ERuntimeError(std::string("執行時期錯誤 : ") + "CCompiler::rException(){ m_pCompiler==NULL }");
}

void ESyntaxError::vSet(int iLine, int iValue, const std::string& sText, const std::string& sDetail) {
    m_iFilled = 1;
    m_iLine = iLine;
    m_iValue = iValue;
    m_sText = sText;
    // The format "語法錯誤 : 第'%d'行語法有誤 導致'%s'無法處理 ... %s", built whole
    // and then cut, so that the cut never falls inside a double-byte character.
    std::string s = "語法錯誤 : 第'" + std::to_string(iLine) + "'行語法有誤 導致'" + std::string(sText.c_str()) +
                    "'無法處理 ... " + std::string(sDetail.c_str());
    s.resize(N_Platform::uBig5CutPos(s, kMessageBuffer - 1));
    m_sMessage = s;
}

}  // namespace NPlatform
