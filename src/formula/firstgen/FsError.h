#pragma once
// The one reporter of first-generation formula messages. On a screen thread
// vShowFsError draws the error box and waits for a key; a thread that has
// no screen to wait on (the screening robot) installs a sink for itself,
// and the same text then goes there instead, without a wait.
#include <string>
#include <string_view>

class I_FsErrorSink {
public:
    virtual ~I_FsErrorSink() = default;
    virtual void vReport(const std::string& sText) = 0;
};

// Installs a sink for the calling thread only (null: the box again);
// returns the one it replaces. The caller keeps the sink alive.
I_FsErrorSink* pSetFsErrorSink(I_FsErrorSink* pSink);

// Sends each message as one trace line: the prefix, then the text.
class C_FsTraceErrorSink : public I_FsErrorSink {
public:
    explicit C_FsTraceErrorSink(std::string sPrefix) : m_sPrefix(std::move(sPrefix)) {}
    void vReport(const std::string& sText) override;

private:
    std::string m_sPrefix;
};

// The error box: 10 f + 2 wide, f + 2 high (f the font size), its right edge
// 4 f from the screen's right edge, its top (height - (f + 2)) / 2 - 2 f;
// fill 4, frame 15, text 14; waits for a key and restores the area. Without
// memory for the area the text goes to the status box, and the key is waited
// for all the same.
void vShowFsError(const std::string& sText);

// A message made of a fixed text and a token, cut to the 79 bytes of an
// 80-byte buffer on a Big5 character boundary.
std::string sFsMessage(std::string_view sFirst, std::string_view sSecond);

// The length of the longest front of the text of at most uMax bytes that
// ends on a Big5 character boundary.
size_t uFsBig5Cut(std::string_view sText, size_t uMax);
