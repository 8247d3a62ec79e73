#pragma once
// Exceptions of the formula platform. They carry a Big5 message that the
// catching screen shows to the user; they are thrown by value.
#include <exception>
#include <string>

namespace NPlatform {

class EException : public std::exception {
public:
    EException() = default;
    EException(const EException&) = default;
    EException& operator=(const EException&) = default;
    ~EException() override = default;

    const char* what() const noexcept override { return m_sMessage.c_str(); }

    int iFilled() const { return m_iFilled; }

protected:
    int m_iFilled = 0;
    std::string m_sMessage = "unknow exception";
};

class ERuntimeError : public EException {
public:
    explicit ERuntimeError(const std::string& sMessage) { m_sMessage = sMessage; }
    ERuntimeError(const ERuntimeError&) = default;

    // The error the compiler raises when it has no compiler object.
    static ERuntimeError NoCompiler();
};

class ESyntaxError : public EException {
public:
    // Messages are cut to this size, terminator included.
    static constexpr int kMessageBuffer = 255;

    ESyntaxError() = default;
    ESyntaxError(const ESyntaxError&) = default;

    void vSet(int iLine, int iValue, const std::string& sText, const std::string& sDetail);

    int iLine() const { return m_iLine; }
    int iValue() const { return m_iValue; }
    const std::string& sText() const { return m_sText; }

private:
    int m_iLine = 0;
    int m_iValue = 0;  // scanner state of the thrower; not part of the message
    std::string m_sText;
};

}  // namespace NPlatform
