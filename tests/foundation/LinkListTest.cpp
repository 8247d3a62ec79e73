#include "foundation/LinkList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element that records the order in which it is destroyed.
struct T_ListElement {
    int iId;
    std::vector<int>* pGone;
    T_ListElement(int i, std::vector<int>* p) : iId(i), pGone(p) {}
    T_ListElement(T_ListElement&& o) noexcept : iId(o.iId), pGone(o.pGone) { o.pGone = nullptr; }
    T_ListElement& operator=(T_ListElement&&) = delete;
    ~T_ListElement() {
        if (pGone) pGone->push_back(iId);
    }
};

TEST(LinkList, RemovingByIndexKeepsTheOthersInOrderAndRefusesAnIndexPastTheEnd) {
    struct T_Case {
        std::vector<int> vStart;
        size_t iIndex;
        bool bRemoved;
        std::vector<int> vAfter;
    };
    const T_Case aCases[] = {
        {{1, 2}, 0, true, {2}},        {{1, 2}, 1, true, {1}}, {{7}, 0, true, {}},
        {{1, 2, 3}, 3, false, {1, 2, 3}}, {{}, 0, false, {}},   {{4, 5, 6}, 1, true, {4, 6}},
    };
    for (const T_Case& c : aCases) {
        C_LinkList<int> l;
        for (int v : c.vStart) EXPECT_TRUE(bListAppend(l, v));
        EXPECT_EQ(bListRemoveAt(l, c.iIndex), c.bRemoved) << c.vStart.size() << " at " << c.iIndex;
        EXPECT_EQ(std::vector<int>(l.begin(), l.end()), c.vAfter);
    }
}

TEST(LinkList, ClearingDestroysFromTheTailAndAClearedListStartsAfresh) {
    std::vector<int> vGone;
    C_LinkList<T_ListElement> l;
    for (int i = 1; i <= 3; ++i) bListAppend(l, T_ListElement(i, &vGone));
    vClearList(l);
    EXPECT_TRUE(l.empty());
    EXPECT_EQ(vGone, (std::vector<int>{3, 2, 1}));
    bListAppend(l, T_ListElement(9, nullptr));
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l.front().iId, 9);
}

TEST(LinkList, SubListsEachHoldTheirFirstElementAndGoFromTheLast) {
    C_LinkListOfLists<std::string> l;
    EXPECT_TRUE(bListAppendSubList(l, std::string("a")));
    EXPECT_TRUE(bListAppendSubList(l, std::string("b")));
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[0]->front(), "a");
    EXPECT_EQ(l[1]->size(), 1u);
    bListAppend(*l[1], std::string("c"));
    vListDestroySubLists(l);
    EXPECT_TRUE(l.empty());
}

}  // namespace
