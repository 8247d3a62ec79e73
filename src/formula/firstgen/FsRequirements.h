#pragma once
// The indicator objects a screening run computes per stock, gathered from
// the indicator nodes of every compiled item: requests for the same
// indicator type and period code merge into one object where its
// parameters allow. One list for day items and one for minute items.
#include <cstddef>
#include <vector>

struct T_FSNode;
struct T_FSExpr;

struct T_FSRequirement {
    int iType = 0;
    int iBars = 0; // the largest days-ago + 1 of the nodes it serves
    int iMinute = 0;
    int iPeriodCode = 0;
    int aiParam[5] = {0, 0, 0, 0, 0};
    int iLineCount = 0;
    int iParamCount = 0;
};

// Result lines and fixed parameter counts of an indicator type; -1 for the
// one-parameter-per-line types (1 at creation, up to 5 merged).
int iFSRequirementLines(int iType);
int iFSRequirementParams(int iType);

class C_FSRequirementList {
public:
    explicit C_FSRequirementList(int iMinute) : m_iMinute(iMinute) {}
    // Every registered item of the list's minute flag, in registry order;
    // then the bar count (week x 6, month x 26, minute x the session's
    // five-minute bars).
    bool bBuild(int iFiveMinuteBars);
    // The same with the session's five-minute bar count.
    bool bBuild();
    bool bAdd(const T_FSNode& rNode, const T_FSExpr& rItem);
    // From requirement iFrom on, the first one of the node's type and the
    // item's period code that accepts the node.
    bool bMerge(std::size_t iFrom, const T_FSNode& rNode, int iPeriodCode);
    bool bCreate(const T_FSNode& rNode, const T_FSExpr& rItem);
    void vClear();

    int iBarCount() const { return m_iBarCount; }
    int iMinute() const { return m_iMinute; }
    const std::vector<T_FSRequirement>& aItems() const { return m_aItems; }

private:
    int m_iBarCount = 0;
    int m_iMinute = 0;
    std::vector<T_FSRequirement> m_aItems;
};
