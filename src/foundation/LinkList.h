#pragma once
// The program's list of values: appended at the tail, emptied from the tail,
// taken from the front by index. A list of lists owns its sub-lists. The
// operations work on any sequence container with push_back and erase, so the
// callers that keep a plain vector use the same steps.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

template <class T>
using C_LinkList = std::deque<T>;

// Appends a copy of v; true (a failed allocation throws).
template <class L, class T>
bool bListAppend(L& rList, T&& v) {
    rList.push_back(std::forward<T>(v));
    return true;
}

// Destroys the elements from the last to the first.
template <class L>
void vClearList(L& rList) {
    while (!rList.empty()) rList.pop_back();
}

// Removes the element at iIndex; false when there is none.
template <class L>
bool bListRemoveAt(L& rList, size_t iIndex) {
    if (iIndex >= rList.size()) return false;
    rList.erase(std::next(rList.begin(), static_cast<std::ptrdiff_t>(iIndex)));
    return true;
}

// A list of lists: each element a list of its own, holding one first element.
template <class T>
using C_LinkListOfLists = C_LinkList<std::unique_ptr<C_LinkList<T>>>;

template <class T>
bool bListAppendSubList(C_LinkListOfLists<T>& rList, T v) {
    auto p = std::make_unique<C_LinkList<T>>();
    bListAppend(*p, std::move(v));
    return bListAppend(rList, std::move(p));
}

// Removes the sub-lists from the last to the first, each cleared before it goes.
template <class T>
void vListDestroySubLists(C_LinkListOfLists<T>& rList) {
    while (!rList.empty()) {
        std::unique_ptr<C_LinkList<T>> p = std::move(rList.back());
        bListRemoveAt(rList, rList.size() - 1);
        if (p) vClearList(*p);
    }
}
