#pragma once
// Fake frame services for the frame tests: commodities whose current-status
// fields a test sets by display name, a recording marquee, the link state
// and the event count.
#include "frame/FrameServices.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace frametest {

struct T_FakeRecord {
    std::map<std::string, int64_t> mValues;
    std::map<std::string, std::string> mTexts;
};

class C_FakeCommodity : public N_Frame::I_FrameCommodity {
public:
    explicit C_FakeCommodity(std::shared_ptr<T_FakeRecord> p) : m_p(std::move(p)) {}
    int iFieldIndex(const std::string& sName) override {
        for (size_t i = 0; i < m_vNames.size(); ++i)
            if (m_vNames[i] == sName) return static_cast<int>(i);
        m_vNames.push_back(sName);
        return static_cast<int>(m_vNames.size() - 1);
    }
    bool bHasValue(int i) override { return lGetValue(i) != 0; }
    int64_t lGetValue(int i) override {
        auto it = m_p->mValues.find(m_vNames.at(static_cast<size_t>(i)));
        return it == m_p->mValues.end() ? 0 : it->second;
    }
    std::string sGetText(int i) override {
        auto it = m_p->mTexts.find(m_vNames.at(static_cast<size_t>(i)));
        return it == m_p->mTexts.end() ? std::string() : it->second;
    }
    std::shared_ptr<T_FakeRecord> m_p;
    std::vector<std::string> m_vNames;
};

class C_FakeMarquee : public N_Frame::I_NewsMarquee {
public:
    explicit C_FakeMarquee(std::string* pLog) : m_pLog(pLog) {}
    void vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) override {
        *m_pLog += "rect" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," +
                   std::to_string(h) + ";";
    }
    void vSetFontSize(int iSize) override { *m_pLog += "font" + std::to_string(iSize) + ";"; }
    void vDraw() override { *m_pLog += "draw;"; }
    void vStep() override { *m_pLog += "step;"; }
    std::string* m_pLog;
};

class C_FakeFrameServices : public N_Frame::I_FrameServices {
public:
    C_FakeFrameServices() { N_Frame::vSetFrameServices(this); }
    ~C_FakeFrameServices() override { N_Frame::vSetFrameServices(nullptr); }

    std::shared_ptr<T_FakeRecord> pRecord(const std::string& sCode) {
        auto& p = m_mRecords[sCode];
        if (!p) p = std::make_shared<T_FakeRecord>();
        return p;
    }
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const std::string& sCode) override {
        return std::make_unique<C_FakeCommodity>(pRecord(sCode));
    }
    std::unique_ptr<N_Frame::I_FrameCommodity> pMakeCommodity(const N_Frame::T_NameID& k) override {
        m_vWorldKeys.push_back(std::to_string(k.iServiceId) + ":" + k.sSymbol);
        return std::make_unique<C_FakeCommodity>(pRecord(std::to_string(k.iServiceId) + ":" + k.sSymbol));
    }
    std::unique_ptr<N_Frame::I_NewsMarquee> pNewNewsMarquee() override {
        if (!m_bMarquee) return nullptr;
        return std::make_unique<C_FakeMarquee>(&m_sMarqueeLog);
    }
    int64_t lEstimateDayVolume(int64_t v) override { return m_lEstimate < 0 ? v : m_lEstimate; }
    bool bIsTSConnected() override { return m_bConnected; }
    int iServerEventCount() override { return m_iEvents; }
    int iServerTimeOffset() override { return m_iOffset; }
    int iTradingMinutes() override { return 270; }

    std::map<std::string, std::shared_ptr<T_FakeRecord>> m_mRecords;
    std::vector<std::string> m_vWorldKeys;
    std::string m_sMarqueeLog;
    bool m_bMarquee = true;
    int64_t m_lEstimate = 0;
    bool m_bConnected = false;
    int m_iEvents = 0;
    int m_iOffset = 0;
};

}  // namespace frametest
