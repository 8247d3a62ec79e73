#pragma once
// A screen environment for tests: the calling screen is per thread, as the
// real one is.
#include "foundation/AppFolders.h"

class C_FakeFolderEnvironment : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return m_bNetwork; }
    std::string sNodeFolder() const override { return m_sNode; }
    int iScreenCount() const override { return m_iScreens; }
    int iCurrentScreenIndex() const override { return s_iScreen; }

    bool m_bNetwork = false;
    std::string m_sNode;
    int m_iScreens = 1;
    static inline thread_local int s_iScreen = 0;
};
