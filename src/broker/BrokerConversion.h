#pragma once
// The broker-branch stores behind the history download's broker group.
class I_BrokerConversion;

I_BrokerConversion& rProgramBrokerConversion();
// Installs it as the download's service.
void vInstallBrokerConversion();
