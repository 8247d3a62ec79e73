/*
 * Gives the methods of both interfaces a body that returns an empty value or does nothing, so that
 * a struct derived from either one compiles with just the overrides its test cares about.
 */
#pragma once
// Quote and tick interfaces of a weighted kind that hold nothing: the
// commodity tests need only that they exist (a test overrides what it reads).

#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"

#include <map>
#include <string>

struct T_NullCurStatus : N_APKernel::N_Interface::I_CurStatus {
    int iGetIdByName(const std::string&) override { return -1; }
    // The map is left as it was, not cleared, so entries the caller put there earlier stay.
    void vGetReaders(std::map<int, C_CurValueReader*>&) override {}
    C_CurValueReader* pGetReader(int) override { return nullptr; }
    int32_t iGetInt32(int) override { return 0; }
    std::string sGetText(int) override { return {}; }
    void vGetTable(int, C_DataSetTable&) override {}
    bool bIsChanged(int) override { return false; }
    void vDump() override {}
};

struct T_NullTick : N_APKernel::N_Interface::I_Tick {
    int iGetIdByName(const std::string&) override { return -1; }
    int iGetValue(int) override { return 0; }
    std::string sGetText(int) override { return {}; }
    bool bIsChanged(int) override { return false; }
    bool bIsStreamChanged(int) override { return false; }
    int iGetRow() override { return 0; }
    // The row never moves: iGetRow stays 0 whatever iMoveRow or vSetRow was given.
    int iMoveRow(int) override { return 0; }
    void vSetRow(int) override {}
    int iGetCount(int) override { return 0; }
    void vBeginBatch() override {}
    void vEndBatch() override {}
    void vDump() override {}
    bool bIsExtraRowCode(const std::string&) override { return false; }
};
