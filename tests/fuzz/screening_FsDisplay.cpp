// Any bytes as a stored formula line: the line is laid out at two widths,
// every run lies inside the region, each drawing shows at most one
// message, and every token alone is shown or refused within its buffer;
// the editor reads the same text into tokens that join back within the
// text, and its syntax guide takes every one of them.
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsParser.h"
#include "screening/FsDisplay.h"
#include "screening/FsEditor.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
class C_FuzzDisplayErrors : public I_FsErrorSink {
public:
    void vReport(const std::string& sText) override {
        if (sText.size() > 79) std::abort();
        ++m_iCount;
    }
    int m_iCount = 0;
};

std::string sFuzzNamer(bool, int iNumber, bool) { return std::to_string(iNumber); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) return 0;
    static C_FuzzDisplayErrors s_tErrors;
    pSetFsErrorSink(&s_tErrors);
    std::string sLine(reinterpret_cast<const char*>(data), size);
    vFuzzReached();
    for (int iWidth : {40, 600}) {
        int iBefore = s_tErrors.m_iCount;
        std::vector<T_FSTextRun> v;
        int y = iLayoutFormulaText(0, 0, iWidth, 160, 16, sLine, 150, sFuzzNamer, v);
        if (s_tErrors.m_iCount - iBefore > 1) std::abort();
        for (const T_FSTextRun& t : v)
            if (t.y < 0 || t.y + 16 > 160 || t.y >= y) std::abort();
    }
    const char* p = sLine.c_str();
    char szToken[FS_TOKEN_BUFFER];
    while ((p = pFSNextToken(p, szToken)) != nullptr) {
        char szOut[40];
        szOut[sizeof szOut - 1] = 'x';
        bTokenToDisplay(szToken, szOut, sizeof szOut - 1);
        if (szOut[sizeof szOut - 1] != 'x') std::abort();
    }
    C_FsEditText tText;
    const std::string sBody = sLine.size() > 4 ? sLine.substr(4) : std::string();
    tText.vSetText(sBody);
    // The editor's text holds the stored tokens, in order (blanks between
    // them may make it longer than the stored line).
    auto tokens = [](const std::string& s) {
        std::vector<std::string> v;
        char sz[FS_TOKEN_BUFFER];
        for (const char* q = s.c_str(); (q = pFSNextToken(q, sz)) != nullptr;) v.emplace_back(sz);
        return v;
    };
    if (tokens(tText.sText()) != tokens(sBody)) std::abort();
    for (int iKind : {0, 1}) {
        tText.vEnd();
        C_FsSyntaxGuide tGuide;
        tText.vFeedGuide(tGuide, iKind);
        if (iKind && tGuide.iDepth() <= 0 && tGuide.bAllows(C_FsSyntaxGuide::Comparison)) std::abort();
    }
    return 0;
}
