#pragma once
// A fresh data root with a fresh INI keeper; the keeper is made again after
// each test, since tests destroy it to work without one.
#include "foundation/IniKeeper.h"

#include "support/TempRootFolder.h"

class C_IniKeeperFixture : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vCreateIniKeeper();
    }
    void TearDown() override {
        vDestroyIniKeeper();
        vCreateIniKeeper();
        C_TempDataRoot::TearDown();
    }
};
