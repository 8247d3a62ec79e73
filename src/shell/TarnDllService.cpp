#include "shell/TarnDllService.h"

#include "foundation/BugOut.h"
#include "foundation/ProgramFolders.h"
#include "foundation/Singleton.h"
#include "platform/Clock.h"
#include "shell/DataFeedBlock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string sNumber(long long v) { return std::to_string(v); }

}  // namespace

void vSplitFields(const std::string& sText, std::vector<std::string>& vFields) {
    size_t uStart = 0;
    while (uStart < sText.size()) {
        const size_t uSep = sText.find(',', uStart);
        if (uSep == std::string::npos) {
            vFields.push_back(sText.substr(uStart));
            return;
        }
        vFields.push_back(sText.substr(uStart, uSep - uStart));
        uStart = uSep + 1;
        if (uStart == sText.size()) vFields.emplace_back();
    }
}

C_TarnDllService::C_TarnDllService() {
    for (C_MemoryMapChannel* p : {&m_tRequests, &m_tAnswers}) {
        p->vSetName(kTarnDllServiceName);
        if (!p->bOpenMutex()) iBugOut(0, "[TarnDllService] %sMutex cannot be opened", kTarnDllServiceName);
    }
    for (C_MemoryMapChannel* p : {&m_tRequests, &m_tAnswers})
        if (!p->bOpen()) iBugOut(0, "[TarnDllService] %sMemoryMap cannot be opened", kTarnDllServiceName);
}

C_TarnDllService::~C_TarnDllService() {
    vStop();
    m_tCache.vClear();
    m_tRequests.vClose();
    m_tAnswers.vClose();
}

bool C_TarnDllService::bStop() {
    vStop();
    m_tCache.vClear();
    return true;
}

void C_TarnDllService::vRun() {
    iBugOut(0, "C_TarnDllService Thread Running");
    try {
        while (!bStopFlag()) {
            const int iPause = iPauseAfterPass(eServeOnce());
            if (iPause > 0) N_Platform::vSleep(iPause);
        }
    } catch (...) {
        iBugOut(0, "[Thread Exception] C_TarnDllService[%s][%d]", __FILE__, __LINE__);
    }
    iBugOut(0, "C_TarnDllService Out Run");
    m_vFields.clear();
}

int C_TarnDllService::iPauseAfterPass(E_Pass e) {
    if (e == E_Pass::kNoRequest) return 0;
    // Outside programs wait for each answer before the next request, so an
    // empty ring is looked at again after the shortest sleep.
    if (e == E_Pass::kNothing) {
        m_iBurst = 0;
        return 1;
    }
    if (++m_iBurst > 500) {
        m_iBurst = 0;
        return 1;
    }
    return 0;
}

C_TarnDllService::E_Pass C_TarnDllService::eServeOnce() {
    // A pass without the ring or its lock reads nothing and is tried again.
    if (!m_tRequests.bHasView() || !m_tRequests.bHasMutex() || !m_tRequests.bLock(2000)) return E_Pass::kNothing;
    char acBuffer[kRequestBuffer];
    size_t uLength = 0, uFull = 0;
    const bool bRead = m_tRequests.bGetNext(acBuffer, sizeof(acBuffer) - 1, uLength, uFull);
    m_tRequests.vUnlock();
    if (!bRead) return E_Pass::kNothing;
    // A request is at most 1023 bytes; a longer message is passed over.
    if (uFull > sizeof(acBuffer) - 1) {
        if (!m_bOversizeTraced) iBugOut(0, "[TarnDllService] a message of %zu bytes passed over", uFull);
        m_bOversizeTraced = true;
        return E_Pass::kNoRequest;
    }
    acBuffer[uLength] = 0;
    m_vFields.clear();
    vSplitFields(std::string(acBuffer), m_vFields);
    if (m_vFields.size() < 4 || m_vFields[0] != "GET") return E_Pass::kNoRequest;
    std::string sAnswer;
    if (bBuildAnswer(m_vFields, sAnswer)) m_tAnswers.bPut(sAnswer.c_str(), sAnswer.size() + 1);
    return E_Pass::kRequest;
}

bool C_TarnDllService::bCommodityAnswer(const std::vector<std::string>& v, size_t uMinFields, std::string& sResult) {
    if (v.size() < uMinFields) return false;
    I_DllCommodity* p = m_tCache.pLookup(v[4]);
    if (!p) return false;
    const std::string& sCommand = v[3];
    if (sCommand == "SYMBOLNAME") {
        sResult = p->sName();
        return true;
    }
    if (sCommand == "CURVALUE") {
        sResult = sNumber(p->iCurValue(v[5]));
        return true;
    }
    if (!p->bHasTickData()) {
        if (sCommand != "TICKSIZE") return false;
        sResult = sNumber(0);
        return true;
    }
    p->vOpenTicks();
    const int iCount = p->iTickCount();
    bool bOk = true;
    if (sCommand == "TICKSIZE") {
        sResult = sNumber(iCount);
    } else if (sCommand == "TICKVALUE") {
        const uint32_t uIndex = uint32_t(std::atoi(v[5].c_str()));
        const int iField = p->iTickFieldIndex(v[6]);
        bOk = uIndex < uint32_t(iCount);
        if (bOk) sResult = sNumber(iField < 0 ? 0 : p->iTickValue(int(uIndex), iField));
    } else {  // ONETICK
        uint32_t uFirst = uint32_t(std::atoi(v[5].c_str())), uLast = uint32_t(std::atoi(v[6].c_str()));
        if (uFirst > uLast) std::swap(uFirst, uLast);
        bOk = uFirst < uint32_t(iCount);
        static const char* const apszFields[] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
        int aiField[5];
        for (int i = 0; i < 5; ++i) aiField[i] = p->iTickFieldIndex(apszFields[i]);
        // The answer must fit the ring: a long range lists the ticks that fit.
        const size_t uRoom = size_t(C_MemoryMapChannel::kCapacity - 5) - v[1].size() - v[2].size() - 3;
        for (uint32_t u = uFirst; bOk && u <= uLast && u < uint32_t(iCount); ++u) {
            if (sResult.size() + 60 > uRoom) break;
            if (u != uFirst) sResult += ",";
            for (int i = 0; i < 5; ++i) {
                if (i) sResult += ",";
                sResult += sNumber(aiField[i] < 0 ? 0 : p->iTickValue(int(u), aiField[i]));
            }
        }
    }
    p->vCloseTicks();
    return bOk;
}

bool C_TarnDllService::bBuildAnswer(const std::vector<std::string>& v, std::string& sAnswer) {
    if (v.size() < 4 || v[0] != "GET") return false;
    const std::string& sCommand = v[3];
    std::string sResult;
    bool bResult = false;
    if (sCommand == "CURVALUE") bResult = bCommodityAnswer(v, 6, sResult);
    else if (sCommand == "ONETICK") bResult = bCommodityAnswer(v, 7, sResult);
    else if (sCommand == "TICKSIZE") bResult = bCommodityAnswer(v, 5, sResult);
    else if (sCommand == "TICKVALUE") bResult = bCommodityAnswer(v, 7, sResult);
    else if (sCommand == "SYMBOLNAME") bResult = bCommodityAnswer(v, 5, sResult);
    else if (sCommand == "STATION") {
        bResult = true;
        sResult = sNumber(tGetStationNumbers().nStation);
    } else if (sCommand == "KIVVER") {
        bResult = true;
        sResult = sNumber(uProgramVersionNumber());
    } else {
        return false;  // an unknown command gets no answer
    }
    sAnswer = v[1] + "," + v[2];
    if (bResult) sAnswer += "," + sResult;
    // The ring takes at most 4079 bytes; a longer result is not sent whole.
    if (sAnswer.size() + 1 > size_t(C_MemoryMapChannel::kCapacity - 5)) sAnswer = v[1] + "," + v[2];
    return true;
}

C_TarnDllService* pGetTarnDllService() { return &N_System::N_Memory::C_Singleton<C_TarnDllService>::rInstance(); }

bool bStartTarnDllService() {
    C_TarnDllService* p = pGetTarnDllService();
    if (p->bRunning()) return true;
    return p->bStart();
}

bool bStopTarnDllService() { return pGetTarnDllService()->bStop(); }
