#pragma once
// The per-bar data arrays a day document owns for the data-source charts
// (market breadth, institutional investors, ...). The data-source library
// defines the arrays and installs the maker that gives each new day
// document its set; without a maker the members stay null and the charts
// that need them draw nothing.
class C_DAY_TEK_DOC;

class C_DOC_DATA_ARRAY {
public:
    virtual ~C_DOC_DATA_ARRAY() = default;
    // The document's companion update: true when the array took a live record.
    virtual bool bRefreshLive() { return false; }
};

using F_MakeDocArrays = void (*)(C_DAY_TEK_DOC& rDoc);
// Null removes the maker.
void vSetDocArrayMaker(F_MakeDocArrays fn);
F_MakeDocArrays fnDocArrayMaker();
