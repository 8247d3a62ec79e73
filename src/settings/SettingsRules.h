#pragma once
// The rules of the settings screen's values that need no screen: the
// longest input and the limits of a typed value per CONFIG.DAT key, the
// download-time text of the schedule rows, the transport row's two keys,
// and the one-line form every stored value takes.
#include <cstddef>
#include <cstdint>
#include <string>

namespace N_SetUpSys {

// The longest text the key-in dialog takes for the key; 0: no limit.
size_t uEditMaxLength(const std::string& sKey);

// The value a typed text becomes under the key's limits; sOld is the row's
// text before the edit. A value in range keeps the text as typed (a float
// is written "%.2f"); one out of range becomes its bound or the old value,
// written "%ld" (or "%.2f"). Keys without limits keep the typed text.
std::string sApplyEditLimit(const std::string& sKey, const std::string& sOld, const std::string& sTyped);

// What the key's edit box takes: any text, a whole number, a decimal
// number, or a server address (a dotted address or a host name, typed as
// any text).
enum E_SettingEntry : uint8_t { ENTRY_TEXT, ENTRY_INTEGER, ENTRY_DECIMAL, ENTRY_ADDRESS };
E_SettingEntry eSettingEntry(const std::string& sKey);

// Why a typed text cannot be the key's value (a number key's text that is
// not a number, an address the connect step cannot use: neither four
// numbers 0-255 nor a host name that resolves); empty when it can. An empty text goes to the key's limits as any number does.
std::string sRefuseSettingText(const std::string& sKey, const std::string& sTyped);

// A download-time row's text "h:m" as seconds after midnight; kNeverDue
// (99:00) when it is not a time. psHour and psMinute get the two parts.
int32_t iParseDownloadTime(const std::string& sText, std::string* psHour = nullptr, std::string* psMinute = nullptr);

// The transport row: "IPX" or "Y" is IPX, "UDP" or "N" is UDP, anything
// else neither; the values of USEIPX(Y/N) and USEUDP(Y/N).
struct T_TransportKeys {
    const char* pszUseIpx;
    const char* pszUseUdp;
};
T_TransportKeys tTransportKeys(const std::string& sValue);

// A value as it may be stored as "%s=%s": its first line, without CR or LF.
std::string sOneLineValue(const std::string& sText);

}  // namespace N_SetUpSys
