#pragma once
// A command line split into the program name and the argument text, as the
// process runner and the restart build and take them.
#include <string>
#include <vector>

class W_CommandLine {
public:
    // The built line never exceeds this, terminator included.
    static constexpr size_t kMaxLine = 260;

    W_CommandLine() = default;
    // Builds "\"program\" arg1 arg2 ..." from the argument list (program
    // name: pszProgram, else the first argument) and splits it. Arguments
    // that would not fit whole in kMaxLine are left out, with a trace line.
    W_CommandLine(int argc, const char* const* argv, const char* pszProgram = nullptr);
    virtual ~W_CommandLine() = default;

    bool bSplit(const char* pszText);

    const std::string& sQuotedProgram() const { return m_sQuotedProgram; }
    const std::string& sProgram() const { return m_sProgram; }
    // Null when there are no arguments.
    const char* pszArguments() const { return m_bHasArguments ? m_sArguments.c_str() : nullptr; }
    const std::string& sLine() const { return m_sLine; }

    // The argument text as an argument vector: blanks separate, double
    // quotes group and are removed. Big5 trail bytes are never a blank or a
    // quote, so this byte walk is safe on Big5 text.
    static std::vector<std::string> vSplitArguments(const std::string& sText);
    // Program name first, then the arguments.
    std::vector<std::string> vArgv() const;

private:
    std::string m_sLine;
    std::string m_sQuotedProgram;
    std::string m_sProgram;
    std::string m_sArguments;
    bool m_bHasArguments = false;
};
