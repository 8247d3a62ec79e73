#pragma once
// The launcher's check before it offers the broker screens: TOP.DB and
// INFO.DB must open (else "無券商資料,請洽客服!" and false); a missing
// MII.DB shows the same box but lets the screens open.
#include <functional>
#include <string>

bool bCheckBrokerStores();
// The error box of the check (tests replace it).
std::function<void(const std::string&)>& rBrokerStoreBox();
