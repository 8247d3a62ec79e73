#pragma once
// The request service outside programs ask for quote values: one worker
// thread that reads text requests "GET,<tag1>,<tag2>,<command>,..." from
// the shared ring "TarnDllService" and writes "<tag1>,<tag2>[,<result>]"
// answers into the same ring. Commands: CURVALUE, ONETICK, TICKSIZE,
// TICKVALUE, SYMBOLNAME, STATION, KIVVER.
#include "foundation/Thread.h"
#include "shell/DllCommodityCache.h"
#include "shell/MemoryMapChannel.h"

#include <string>
#include <vector>

constexpr const char* kTarnDllServiceName = "TarnDllService";

// Fields of a text split at ",": empty fields count, a trailing separator
// adds an empty last field, an empty text gives none.
void vSplitFields(const std::string& sText, std::vector<std::string>& vFields);

class C_TarnDllService : public N_System::N_Thread::C_Thread {
public:
    static constexpr size_t kRequestBuffer = 1024;

    C_TarnDllService();
    ~C_TarnDllService() override;
    bool bStop();

    // What a pass of the loop read: nothing, a message that is no request
    // (fewer than four fields, or the first not "GET"; a message too long
    // for the buffer), or a request, known command or not.
    enum class E_Pass { kNothing, kNoRequest, kRequest };
    // One pass of the loop: reads and answers at most one message.
    E_Pass eServeOnce();
    // The same; false when nothing was read.
    bool bServeOnce() { return eServeOnce() != E_Pass::kNothing; }
    // The sleep in ms that follows a pass (0: none): 1 ms when the pass read
    // nothing, and 1 ms after more than 500 requests in a row; a message
    // that is no request is passed over at once and not counted.
    int iPauseAfterPass(E_Pass e);
    // The answer to a request's fields; false when it gets none.
    bool bBuildAnswer(const std::vector<std::string>& vFields, std::string& sAnswer);

protected:
    void vRun() override;

private:
    bool bCommodityAnswer(const std::vector<std::string>& v, size_t uMinFields, std::string& sResult);

    C_MemoryMapChannel m_tRequests;
    C_MemoryMapChannel m_tAnswers;
    C_DllCommodityCache m_tCache;
    std::vector<std::string> m_vFields;
    int m_iBurst = 0;
    bool m_bOversizeTraced = false;
};

C_TarnDllService* pGetTarnDllService();
bool bStartTarnDllService();
bool bStopTarnDllService();
