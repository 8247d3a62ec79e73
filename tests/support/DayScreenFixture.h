#pragma once
// The day chart screen over a TEK.INI of the test's text: a data root and
// its ini keeper, the name directory and record kernel behind the lookup
// manager, and the view and screen, made afresh by rOpenDayScreen and torn
// down before the kernel goes.
#include "chart/view/DayTekScreen.h"

#include "support/ChartViewFixture.h"
#include "support/ChartTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"

#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "shell/IniRef.h"

#include <fstream>
#include <memory>
#include <string>

class C_DayScreenTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        m_oManager.vAdd(&m_oKernel);
        N_ApKernel::vSetLookupManager(&m_oManager);
    }
    void TearDown() override {
        vCloseDayScreen();
        N_ApKernel::vSetLookupManager(nullptr);
        C_ChartRootTest::TearDown();
    }
    // A stock the names and the kernel know, under that key.
    void vAddStock(const T_StockInfoKeys& k, int iMarket, int iCode, const char* pszName) {
        m_oNames.vAdd(iMarket, iCode, std::to_string(iCode).c_str(), pszName, 2);
        m_oKernel.m_mRecords[k] = {std::to_string(iCode), pszName, 0, 0, 0, 0.0, true};
    }
    void vCloseDayScreen() {
        m_pScreen.reset();
        m_pView.reset();
        m_pTek.reset();
    }
    // The screen of the commodity over a view whose TEK.INI holds the text
    // (written after the keeper let the old file go), not yet prepared.
    FO_DAY_TEK_SCREEN& rOpenDayScreen(const std::string& sTekText, const C_Commodity& oCommodity,
                                      I_DayHistorySource& rSource, bool bNested = false) {
        vCloseDayScreen();
        vDestroyIniKeeper();
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << sTekText;
        vCreateIniKeeper();
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pView = std::make_unique<C_DAY_TEK_VIEW>(m_pTek.get(), nullptr,
                                                   T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
        m_pScreen = std::make_unique<FO_DAY_TEK_SCREEN>(oCommodity, m_pView.get(), nullptr, 0, bNested, &rSource);
        return *m_pScreen;
    }

    C_FakeNameDirectory m_oNames;
    C_FakeRecordKernel m_oKernel{"上市", 0, "TW"};
    chartview::C_Manager m_oManager;
    std::unique_ptr<C_IniRef> m_pTek;
    std::unique_ptr<C_DAY_TEK_VIEW> m_pView;
    std::unique_ptr<FO_DAY_TEK_SCREEN> m_pScreen;
};
