// The status screen's text on a LAN data server: after the connection's
// lines, the node list with every client that logged in.
#include "app/ScreenLayerServices.h"

#include "feed/NetwareManager.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusScreenNodes, ADataServerListsItsClientsAndAClientListsNone) {
    const T_LanSettings tLan = g_tLan;
    C_NetwareManager& m = rNetwareManager();
    m.rHooks().fnDataServer = [] { return bIsNetServer(); };
    m.vResetClientRegistry();
    m.vSetMaxClientNo(4);
    g_tLan.bNetware = true;
    g_tLan.bDataServer = true;
    m.ClientRegister("CL000042", true, false);
    C_AppKeyFilterHooks hooks;
    std::string s = "connected\n";
    hooks.vAppendServerNodeList(s);
    EXPECT_EQ(s.rfind("connected\nKIV_Server NodeID=", 0), 0u) << s;
    EXPECT_NE(s.find("CL000042"), std::string::npos) << s;
    g_tLan.bDataServer = false;
    std::string sClient = "connected\n";
    hooks.vAppendServerNodeList(sClient);
    EXPECT_EQ(sClient, "connected\n");
    m.vResetClientRegistry();
    m.rHooks().fnDataServer = nullptr;
    g_tLan = tLan;
}

}  // namespace
