/*
 * Builds one command line from an argument list, or takes a finished one, and cuts it into program
 * name and argument text. The constructor ends in bSplit, so both ways fill the same members, and
 * vArgv cuts the argument text further on demand.
 */
#include "foundation/CommandLine.h"

#include "foundation/BugOut.h"

#include <cstring>

W_CommandLine::W_CommandLine(int argc, const char* const* argv, const char* pszProgram) {
    std::string sProgram = pszProgram ? pszProgram : (argc > 0 && argv && argv[0] ? argv[0] : "");
    std::string s = "\"" + sProgram + "\"";
    for (int i = 1; i < argc && argv; ++i) {
        if (!argv[i]) continue;
        size_t n = std::strlen(argv[i]);
        // The limit leaves one byte for the terminator: at 250 characters an argument of 8 still
        // fits (259), one of 9 does not. The first that does not fit ends the line, so later,
        // shorter ones are left out too.
        if (s.size() + 1 + n > kMaxLine - 1) {
            iBugOut(0, "[W_CommandLine] line over %d bytes: arguments from %d left out",
                    static_cast<int>(kMaxLine), i);
            break;
        }
        s += ' ';
        s += argv[i];
    }
    bSplit(s.c_str());
}

bool W_CommandLine::bSplit(const char* pszText) {
    if (!pszText) return false;
    // Copied before any member changes, so pszText may point into this object's own line.
    std::string s = pszText;
    m_sLine = s;
    m_bHasArguments = false;
    m_sArguments.clear();
    size_t afterName;
    if (!s.empty() && s[0] == '"') {
        size_t q = s.find('"', 1);
        if (q == std::string::npos) q = s.size();
        m_sProgram = s.substr(1, q - 1);
        m_sQuotedProgram = s.substr(0, q < s.size() ? q + 1 : q);
        afterName = q < s.size() ? q + 1 : q;
    } else {
        size_t b = s.find(' ');
        if (b == std::string::npos) b = s.size();
        m_sProgram = s.substr(0, b);
        m_sQuotedProgram = "\"" + m_sProgram + "\"";
        afterName = b;
    }
    // Only one blank is consumed, so further ones stay in the argument text. A line that ends in
    // that blank has no arguments.
    size_t b = s.find(' ', afterName);
    if (b != std::string::npos && b + 1 < s.size()) {
        m_sArguments = s.substr(b + 1);
        m_bHasArguments = true;
    }
    return true;
}

std::vector<std::string> W_CommandLine::vSplitArguments(const std::string& sText) {
    std::vector<std::string> v;
    std::string cur;
    bool bInWord = false, bQuoted = false;
    for (char c : sText) {
        if (c == '"') {
            bQuoted = !bQuoted;
            // A quote alone starts a word, so "" gives an empty argument, and "b c"d gives the
            // single word b cd.
            bInWord = true;
        } else if ((c == ' ' || c == '\t') && !bQuoted) {
            if (bInWord) v.push_back(cur);
            cur.clear();
            bInWord = false;
        } else {
            cur += c;
            bInWord = true;
        }
    }
    if (bInWord) v.push_back(cur);
    return v;
}

std::vector<std::string> W_CommandLine::vArgv() const {
    std::vector<std::string> v{m_sProgram};
    if (m_bHasArguments) {
        auto a = vSplitArguments(m_sArguments);
        v.insert(v.end(), a.begin(), a.end());
    }
    return v;
}
