#pragma once
// A LAN data server's option-rows replies read the option quote store: a
// series' calls are its first row list, its puts the second.
void vAttachLanOptionRows(bool bAttach);
