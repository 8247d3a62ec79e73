#pragma once
// A setting value of the form id,text.
#include <cstdint>
#include <string>

struct T_IdText {
    int32_t iId = 0;
    std::string sText;

    T_IdText() = default;
    T_IdText(int32_t id, std::string text) : iId(id), sText(std::move(text)) {}
    T_IdText(const T_IdText&) = default;
    T_IdText& operator=(const T_IdText&) = default;

    // "%d,%s", cut to 49 characters.
    std::string sToText() const;
    void vSetText(const char* pszText) { sText = pszText ? pszText : ""; }
    void vSetId(int32_t id) { iId = id; }
    // Equal ids and texts of the same length and bytes.
    bool operator==(const T_IdText& o) const { return iId == o.iId && sText == o.sText; }
};
