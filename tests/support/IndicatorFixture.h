#pragma once
// The indicator tests' fixture: the 300 daily bars of data/ohlcv300.csv as
// K records (stamped day x 86400 + 43200), the oracle CSVs the twin
// libraries computed from them, and the comparison of a chart's series with
// an oracle column from a first bar on.
#include "chart/framework/GridRec.h"
#include "chart/framework/SeriesAverages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace indicatortest {

inline std::string sDataPath(const std::string& sName) { return std::string(TQ_TEST_DATA_DIR) + "/" + sName; }

inline std::vector<T_GRID_REC> vFixtureBars(const std::string& sFile = "ohlcv300.csv") {
    std::vector<T_GRID_REC> v;
    std::ifstream is(sDataPath(sFile));
    std::string sLine;
    std::getline(is, sLine);
    while (std::getline(is, sLine)) {
        std::istringstream ls(sLine);
        std::string a[6];
        for (std::string& s : a) std::getline(ls, s, ',');
        T_GRID_REC r;
        r.lTime = std::atoi(a[0].c_str()) * 86400 + 43200;
        r.fOpen = std::strtof(a[1].c_str(), nullptr);
        r.fHigh = std::strtof(a[2].c_str(), nullptr);
        r.fLow = std::strtof(a[3].c_str(), nullptr);
        r.fClose = std::strtof(a[4].c_str(), nullptr);
        r.fVolume = std::strtof(a[5].c_str(), nullptr);
        v.push_back(r);
    }
    return v;
}

// One oracle file: its title line, its columns, NaN for "NA".
struct T_Oracle {
    std::string sTitle;
    std::vector<std::string> vsColumns;
    std::vector<std::vector<double>> vvColumns;

    const std::vector<double>& rColumn(const std::string& s) const {
        for (size_t i = 0; i < vsColumns.size(); ++i)
            if (vsColumns[i] == s) return vvColumns[i];
        ADD_FAILURE() << "no column " << s << " in " << sTitle;
        static const std::vector<double> vNone;
        return vNone;
    }
    const std::vector<double>& rFirst() const { return vvColumns.at(0); }
};

inline T_Oracle tReadOracle(const std::string& sName) {
    T_Oracle t;
    std::ifstream is(sDataPath("oracle/" + sName + ".csv"));
    EXPECT_TRUE(is.good()) << "no oracle " << sName;
    std::getline(is, t.sTitle);
    std::string sLine;
    std::getline(is, sLine);
    std::istringstream hs(sLine);
    std::string s;
    std::getline(hs, s, ',');  // "bar"
    while (std::getline(hs, s, ',')) t.vsColumns.push_back(s);
    t.vvColumns.resize(t.vsColumns.size());
    while (std::getline(is, sLine)) {
        std::istringstream ls(sLine);
        std::getline(ls, s, ',');
        for (auto& v : t.vvColumns) {
            std::getline(ls, s, ',');
            v.push_back(s == "NA" ? std::numeric_limits<double>::quiet_NaN() : std::strtod(s.c_str(), nullptr));
        }
    }
    return t;
}

// The series equals the oracle from bar iFrom on, within a relative
// tolerance (and an absolute one near 0); every oracle value there exists.
inline void vExpectTwin(const std::vector<float>& vSeries, const std::vector<double>& vOracle, size_t uFrom,
                        double dRelative = 1e-4, double dAbsolute = 1e-6) {
    ASSERT_EQ(vSeries.size(), vOracle.size());
    ASSERT_LT(uFrom, vOracle.size());
    int iFailures = 0;
    for (size_t i = uFrom; i < vOracle.size() && iFailures < 5; ++i) {
        ASSERT_FALSE(std::isnan(vOracle[i])) << "the oracle has no value at bar " << i;
        const double d = vSeries[i];
        if (std::fabs(d - vOracle[i]) > std::max(dAbsolute, dRelative * std::fabs(vOracle[i]))) {
            ADD_FAILURE() << "bar " << i << ": " << d << " against " << vOracle[i];
            ++iFailures;
        }
    }
}

}  // namespace indicatortest
