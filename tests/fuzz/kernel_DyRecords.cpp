// Dynamic records from arbitrary bytes through the parsers, both handlers,
// both pumps and the DYCUR reader: no crash, no access outside the input,
// and every value stored whole.
#include "kernel/DyCommodityTable.h"
#include "kernel/DyNotifyRecord.h"
#include "kernel/DyPacketPump.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/PacketShellService.h"

#include "FuzzEntry.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;
    // An exact-size copy, so that a read past the input is caught.
    std::unique_ptr<uint8_t[]> p(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(p.get(), data, size);
    const int32_t n = static_cast<int32_t>(size);

    T_DyPacketRecord r;
    vFuzzReached();
    if (r.bParse(p.get(), n)) {
        for (const T_DyPacketValue& v : r.vGetValues()) {
            const std::string b = v.oValue.sGetBytes();
            if (!b.empty() && iDyValueSize(reinterpret_cast<const uint8_t*>(b.data())) > static_cast<int32_t>(b.size()))
                std::abort();
        }
    }
    C_DyNotifyRecord notify;
    notify.bParse(p.get(), n);

    C_DyCommodityTable table;
    C_PacketShellService_0x941 h941(table);
    C_PacketShellService_0x942 h942(table);
    h941.iApplyPacket(p.get(), n);
    h942.iApplyPacket(p.get(), n);
    C_DyPacketPump pump5F3(table, "Channel#5F3");
    C_DyPacketPump pump003(table, "Channel#003");
    pump5F3.bProcess5F3(p.get(), n);
    T_DyPacketOrigin origin;
    pump003.vProcess003(p.get(), n, &origin);
    table.vShowAll();

    std::istringstream s(std::string(reinterpret_cast<const char*>(data), size));
    C_DyCommodityTable loaded;
    loaded.vLoad(s);
    return 0;
}
