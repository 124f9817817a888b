// SNMP replies at the value-handling layer: any bytes as the PDU of a reply,
// read by net-snmp; the first variable of what reads is taken as each kind
// of value a caller may ask for, into buffers of several sizes.
#include "FuzzSupport.h"
#include "PDENetSnmp.h"
#include "PDESnmp.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("MIBS", "", 1);
    ::setenv("SNMPCONFPATH", FuzzRoot().c_str(), 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_PERSIST_STATE, 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<u_char> bytes(data, data + size);
    netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_RESPONSE);
    pdu->version = SNMP_VERSION_1;
    size_t length = bytes.size();
    if (snmp_pdu_parse(pdu, bytes.data(), &length) == 0) {
        for (SInt32 type : {kPDEMibInteger, kPDEMibOctetString, kPDEMibObjectIdentifier}) {
            for (size_t room : {size_t(1), size_t(4), size_t(16), size_t(256)}) {
                std::vector<unsigned char> out(room + 8, 0xA5);
                const OSStatus status = PDESnmpCopyValue(pdu->variables, type, out.data(), room);
                for (size_t i = room; i < out.size(); ++i) FUZZ_CHECK(out[i] == 0xA5);
                if (status == kPDENoErr && type == kPDEMibOctetString) FUZZ_CHECK(std::memchr(out.data(), 0, room));
            }
        }
    }
    snmp_free_pdu(pdu);
    return 0;
}
