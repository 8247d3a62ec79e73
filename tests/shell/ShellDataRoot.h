#pragma once
// A fresh data root for a shell fixture, which has its own base class.
#include "support/TempRootFolder.h"

struct C_ShellDataRoot : C_TempDataRoot {
    void TestBody() override {}
    using C_TempDataRoot::bExists;
    using C_TempDataRoot::sAt;
    using C_TempDataRoot::SetUp;
    using C_TempDataRoot::sRead;
    using C_TempDataRoot::TearDown;
    using C_TempDataRoot::vWrite;
};
