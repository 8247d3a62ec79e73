#pragma once
// The front end of the formula group language: a table-driven scanner and a
// parser that hands every reduced rule to the group builder as a numbered
// item, one statement at a time. The builder ends up holding the group; the
// caller saves it when the compile reported no error.
#include <cstdio>
#include <memory>
#include <string>

#include "foundation/Exception.h"

class CFmaBuilder;

namespace NPlatform {

class MyScanner {
public:
    enum EToken {
        kEnd = 0,  // end of a statement (";", a dollar word, a line break in brackets, the end of the text)
        kIdent = 256, kString, kParam, kPctPct, kNumber, kEq, kGe, kLe, kNe, kAnd, kOr,
        kBPeriod, kBNumber, kBAt, kBDate, kBTime, kBBars
        // single-character tokens are their own byte
    };
    // Token texts reach the parser cut to this many bytes.
    static constexpr size_t kMaxText = 127;

    void vSetText(std::string s) { m_sText = std::move(s); m_uPos = 0; }
    // Next token; its text is sText().
    int iNext();
    const std::string& sText() const { return m_sToken; }
    int iLine() const { return m_iLine; }
    int iColumn() const { return m_iColumn; }
    // The scanner has handed out the end of the whole text.
    bool bAtEnd() const { return m_bAtEnd; }

private:
    int iNormal();
    int iBracket();
    void vAdvance(size_t n, bool bColumn = true);
    void vToken(size_t n);

    std::string m_sText;
    size_t m_uPos = 0;
    std::string m_sToken;
    int m_iLine = 1;
    int m_iColumn = 0;
    bool m_bBracket = false;
    bool m_bAtEnd = false;
};

class MyCompiler {
public:
    // Owns the builder: a group builder, or the one given (a caller that
    // passes one includes formula/FmaBuilder.h).
    MyCompiler();
    explicit MyCompiler(std::unique_ptr<CFmaBuilder> pBuilder);
    ~MyCompiler();
    MyCompiler(const MyCompiler&) = delete;
    MyCompiler& operator=(const MyCompiler&) = delete;

    // Opens a source file (a program path); false when it cannot be opened.
    bool bOpenSource(const std::string& sPath);
    // A source held in memory (the fuzz target and the tool's tests).
    void vOpenText(std::string sText);
    // Compiles statement by statement; true when no error was reported.
    bool bRun();

    CFmaBuilder& rBuilder() { return *m_pBuilder; }
    ESyntaxError& rError() { return m_error; }

    // Parse stacks stop growing at this many entries.
    static constexpr int kMaxDepth = 10000;

private:
    friend class MyParserImpl;
    int iReadToken();
    void vSyntaxError();
    void vSemanticError(const std::string& sMessage);
    bool bItem(int iKind, const std::string& sText);
    bool bReadSource();

    std::unique_ptr<CFmaBuilder> m_pBuilder;
    MyScanner m_scanner;
    FILE* m_pSource = nullptr;
    ESyntaxError m_error;
    bool m_bRunning = false;
    bool m_bFailed = false;
    bool m_bHaveText = false;
    // Location of the last token read.
    int m_iFirstLine = 1, m_iFirstColumn = 0, m_iLastLine = 1, m_iLastColumn = 0;
    std::string m_sLocText;
};

}  // namespace NPlatform

// Holder of one compiler; rException() gives its error.
class CCompiler {
public:
    explicit CCompiler(NPlatform::MyCompiler* pCompiler = nullptr) : m_pCompiler(pCompiler) {}
    ~CCompiler();
    CCompiler(const CCompiler&) = delete;
    CCompiler& operator=(const CCompiler&) = delete;

    NPlatform::MyCompiler* pCompiler() { return m_pCompiler; }
    // Throws NPlatform::ERuntimeError when it holds no compiler.
    NPlatform::ESyntaxError& rException();

private:
    NPlatform::MyCompiler* m_pCompiler;
};
