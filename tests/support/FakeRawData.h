/*
 * The series data sits in a TShared that the test owns and that must outlive each object using it;
 * several objects can share one, and their refreshes and trims then add up there. A series is
 * named by its position in the order of adding, which indexes the field names and the vector
 * pointers alike. Single-value reads go through pValueAt, while pValues and bHeldValues hand out
 * the shared vectors themselves. Write and Read save and restore the list of fields, not the
 * values.
 */
#pragma once
// A raw-data interface over fixed day series for the template tests: every
// registered series is one field of one commodity on the same bars, so the
// base bar, the period bar and the series bar are one number.
#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "formula/RawData.h"

class FakeRawData : public N_User_RW_Interface::IRawData {
public:
    struct TShared {
        std::map<std::string, std::vector<double>> mFields;  // "c", "h", "l", "v", "o"
        int32_t iLastHistory = -1;                           // -1: every bar is history
        int iRefreshes = 0;
        bool bNewData = false;  // the answer of bAnyNewData
        std::vector<std::vector<int32_t>> vTrims;
    };
    explicit FakeRawData(TShared* p) : m_p(p) {}

    bool bAddSeries(const char*, const char* pszField, int32_t iKind, int32_t, const std::vector<double>*) override {
        // Unknown fields are refused here, so the map lookup below finds an existing vector and
        // does not create one.
        if (iKind < 1 || iKind > 7 || !bIsSeriesName(pszField)) return false;
        m_vFields.push_back(pszField);
        m_vSeries.push_back(&m_p->mFields[pszField]);
        return true;
    }
    bool bLoad() override { return true; }
    bool bRefreshAll() override { return ++m_p->iRefreshes, true; }
    // Bars are counted on the "c" field; with no bars this gives -1.
    int32_t iLastBar() override { return static_cast<int32_t>(vBars().size()) - 1; }
    int32_t iLastBarOf(int32_t, int32_t) override { return iLastBar(); }
    int32_t iLastHistoryBar() override { return m_p->iLastHistory < 0 ? iLastBar() : m_p->iLastHistory; }
    bool bAnyNewData() override { return m_p->bNewData; }
    bool bTrim(const std::vector<int32_t>& v) override { return m_p->vTrims.push_back(v), true; }
    const double* pValueAligned(int32_t s, int32_t b, int32_t k) override { return pValueAt(s, b, k); }
    const double* pValueAt(int32_t s, int32_t b, int32_t k) override {
        // The result points at this one member, so each call overwrites the value of the one
        // before; a caller must copy it before asking for another. Bar 5 with k of 2 reads element
        // 3, and with k of 7 the index is -2 and the value 0.
        m_d = 0;
        const auto* v = pValues(s);
        // Widened to 64 bits first, so extreme bar numbers and offsets cannot overflow in the
        // subtraction.
        const int64_t i = static_cast<int64_t>(b) - k;
        if (v && i >= 0 && i < static_cast<int64_t>(v->size())) m_d = (*v)[static_cast<size_t>(i)];
        return &m_d;
    }
    bool bHeldValues(int32_t s, const double*& p, int32_t& iFirst, int32_t& n) override {
        const auto* v = pValues(s);
        // On refusal the three output arguments stay untouched.
        if (!v || v->empty()) return false;
        p = v->data(), iFirst = 0, n = static_cast<int32_t>(v->size());
        return true;
    }
    const std::vector<double>* pValues(int32_t s) override {
        if (s < 0 || static_cast<size_t>(s) >= m_vSeries.size()) return nullptr;
        return m_vSeries[static_cast<size_t>(s)];
    }
    const std::vector<int32_t>* pTimes(int32_t) override { return vTimes(); }
    const std::vector<int32_t>* pTimesOf(int32_t, int32_t) override { return vTimes(); }
    int32_t iMapToPeriod(int32_t, int32_t, int32_t b) override { return b; }
    int32_t iMapToSeries(int32_t s, int32_t b) override {
        const auto* v = pValues(s);
        return v && b >= 0 && b < static_cast<int32_t>(v->size()) ? b : -1;
    }
    void vValuesAcross(int32_t s, int32_t iFrom, int32_t n, int32_t k, double* pOut) override {
        for (int32_t i = 0; i < n; ++i) {
            // The qualified names bypass virtual dispatch, so a loop over many bars makes direct
            // calls. The offset k is applied after the mapping: a bar outside the series gives 0
            // even if bar minus k would lie inside.
            const int32_t b = FakeRawData::iMapToSeries(s, iFrom + i);
            pOut[i] = b < 0 ? 0.0 : *FakeRawData::pValueAt(s, b, k);
        }
    }
    void vMapToSeriesAcross(int32_t s, int32_t iFrom, int32_t n, int32_t* pOut) override {
        const auto* v = pValues(s);
        const int64_t nHeld = v ? static_cast<int64_t>(v->size()) : 0;
        for (int32_t i = 0; i < n; ++i) {
            const int64_t b = int64_t{iFrom} + i;
            // With three bars held, a start of -1 and n of 5 give -1, 0, 1, 2, -1.
            pOut[i] = b >= 0 && b < nHeld ? static_cast<int32_t>(b) : -1;
        }
    }
    bool bMapsInARow(int32_t s, int32_t iFrom, int32_t n, int32_t& rFirst) override {
        const auto* v = pValues(s);
        // The whole range must lie inside the series. Over five bars, a start of 2 with n of 3
        // passes, while n of 4 is refused and rFirst is left as it was.
        if (!v || n <= 0 || iFrom < 0 || int64_t{iFrom} + n > static_cast<int64_t>(v->size())) return false;
        rFirst = iFrom;
        return true;
    }
    void vMapToPeriodAcross(int32_t, int32_t, int32_t iFrom, int32_t n, int32_t* pOut) override {
        for (int32_t i = 0; i < n; ++i) pOut[i] = iFrom + i;
    }
    int32_t iPeriodCount() override { return 1; }
    void vClearSeries() override { m_vFields.clear(), m_vSeries.clear(); }
    // The null test comes first because building the std::string key from a null pointer is
    // undefined.
    bool bIsSeriesName(const char* psz) override { return psz && m_p->mFields.count(psz); }
    int32_t iFindBarOf(int32_t, int32_t, int64_t) override { return -1; }
    int32_t iFindBar(int32_t, int64_t) override { return -1; }
    std::vector<int32_t> vDates(int32_t) override { return *vTimes(); }
    std::vector<int32_t> vTimesOfDay(int32_t) override { return {}; }
    std::vector<int32_t> vDateTimes(int32_t) override { return *vTimes(); }
    // The field names, one per line, ended by an empty line.
    std::istream& Read(std::istream& s) override {
        // Reading replaces the current series. Unknown names are skipped, so the series after them
        // move down one number; the blank line is consumed and the rest of the stream is left for
        // the next reader.
        m_vFields.clear();
        std::string t;
        m_vSeries.clear();
        while (std::getline(s, t) && !t.empty())
            if (m_p->mFields.count(t)) m_vFields.push_back(t), m_vSeries.push_back(&m_p->mFields[t]);
        return s;
    }
    std::ostream& Write(std::ostream& s) override {
        for (const auto& f : m_vFields) s << f << '\n';
        return s << '\n';
    }
    const std::vector<std::string>& vFields() const { return m_vFields; }

private:
    const std::vector<double>& vBars() {
        // Looked up once and kept; later bars are still seen because the pointer is to the vector,
        // not its elements. If the test set no "c", indexing creates an empty one, and
        // bIsSeriesName then accepts that name.
        if (!m_pBars) m_pBars = &m_p->mFields["c"];
        return *m_pBars;
    }
    const std::vector<int32_t>* vTimes() {
        // Rebuilt on each call into the same member, so an earlier returned pointer sees the new
        // contents. Entries are the start value plus the bar number with no calendar carry: bar 31
        // gives 20260132.
        m_vTimes.clear();
        for (size_t i = 0; i < vBars().size(); ++i) m_vTimes.push_back(20260101 + static_cast<int32_t>(i));
        return &m_vTimes;
    }
    TShared* m_p;
    std::vector<std::string> m_vFields;
    std::vector<const std::vector<double>*> m_vSeries;  // the fields' vectors stay in place in the map
    std::vector<int32_t> m_vTimes;
    double m_d = 0;
    const std::vector<double>* m_pBars = nullptr;
};
