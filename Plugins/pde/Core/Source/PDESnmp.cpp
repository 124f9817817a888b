#include "PDESnmp.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDENetSnmp.h"
#include "PDEPPDAccess.h"
#include "PDEPreferences.h"
#include "PDEPrinterAddress.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>
#pragma GCC diagnostic pop

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The application's flag (as the command-line tool keeps it) that forbids
// repairing a request after an error answer.
constexpr int kDontFixPdus = 0;

void optProc(int /*argc*/, char* const* /*argv*/, int option) {
    if (option != 'C') return;
    for (const char* p = optarg; p && *p; ++p) {
        if (*p == 'f') netsnmp_ds_toggle_boolean(NETSNMP_DS_APPLICATION_ID, kDontFixPdus);
    }
}

// The library keeps state from its first use (configuration, MIB tables);
// it is let go when this copy of the core goes (the bundle is unloaded or
// the program ends).  The library itself stays loaded from its first use:
// what its shutdown keeps (its table of textual conventions) is found again
// by the next bundle that uses it, where an unloaded library would lose it
// at every unloading.
struct SnmpLibrary {
    bool used = false;
    void use() {
        if (used) return;
        used = true;
        Dl_info library{}, ours{};
        if (dladdr(reinterpret_cast<void*>(&snmp_shutdown), &library) && library.dli_fname &&
            dladdr(static_cast<void*>(this), &ours) && library.dli_fbase != ours.dli_fbase)
            dlopen(library.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
    }
    ~SnmpLibrary() {
        if (used) snmp_shutdown("snmpapp");
    }
};
SnmpLibrary gSnmpLibrary;

bool IsAskedType(SInt32 type) {
    return type == kPDEMibInteger || type == kPDEMibOctetString || type == kPDEMibObjectIdentifier;
}

}  // namespace

OSStatus PDESnmpCopyValue(const netsnmp_variable_list* var, SInt32 type, void* out, size_t outSize) {
    if (!var || var->type != type) return kPDEParamErr;
    switch (type) {
        case kPDEMibInteger: {
            if (outSize < sizeof(SInt32) || !var->val.integer) return kPDEParamErr;
            // The library keeps an INTEGER in a long: one that an SInt32
            // cannot hold is refused, not cut.
            const long whole = *var->val.integer;
            if (whole < INT32_MIN || whole > INT32_MAX) return kPDEParamErr;
            const SInt32 value = SInt32(whole);
            std::memcpy(out, &value, sizeof value);
            return kPDENoErr;
        }
        case kPDEMibOctetString: {
            const size_t length = var->val_len < outSize - 1 ? var->val_len : outSize - 1;
            if (length > 0) std::memcpy(out, var->val.string, length);
            static_cast<char*>(out)[length] = '\0';
            return kPDENoErr;
        }
        case kPDEMibObjectIdentifier: {
            // net-snmp keeps sub-identifiers in its own (wider) oid type.
            const size_t count = var->val_len / sizeof(oid);
            if (count * sizeof(UInt32) > outSize) return kPDEParamErr;
            auto* words = static_cast<UInt32*>(out);
            for (size_t i = 0; i < count; ++i) {
                const UInt32 word = UInt32(var->val.objid[i]);
                std::memcpy(words + i, &word, sizeof word);
            }
            return kPDENoErr;
        }
    }
    return kPDEParamErr;
}

namespace {

// One query: every request's OID in one session and one GET request.  Each
// request gets its own status; a failure of the whole exchange is every
// request's.
void PdeSnmpGet(PMPrintSession printSession, const std::string& address, PDEMibRequest* requests, size_t count) {
    auto failAll = [&](OSStatus err) {
        for (size_t i = 0; i < count; ++i) requests[i].status = err;
    };
    // Outside text must never read as an option of the argument list.
    if (address.empty() || address[0] == '-') return failAll(kPDESnmpNoAddress);
    CFStringRef community = PDECoreCopySnmpCommunityArgument(printSession);
    std::vector<std::string> words = {"snmpget", "-Os", "-c", CFStringUTF8(community), "-v", "1", address};
    std::vector<size_t> asked;  // the requests whose OID is in the request, in its order
    for (size_t i = 0; i < count; ++i) {
        if (requests[i].oid[0] == '-') {
            requests[i].status = kPDESnmpRequestFailed;
            continue;
        }
        words.push_back(requests[i].oid);
        asked.push_back(i);
    }
    if (asked.empty()) return;
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int argc = int(words.size());
    auto failAsked = [&](OSStatus err) {
        for (size_t i : asked) requests[i].status = err;
    };

    netsnmp_session session = {};
    gSnmpLibrary.use();
    const int first = snmp_parse_args(argc, argv.data(), &session, "C:", optProc);
    if (first < 0 || first >= argc || size_t(argc - first) != asked.size()) {
        free(session.community);
        return failAsked(kPDEParamErr);
    }
    // The driver's retry count and time-out, where the library would take
    // its own defaults.
    if (session.retries == SNMP_DEFAULT_RETRIES) session.retries = GetSnmpTimeoutCountArgument(printSession);
    if (session.timeout == SNMP_DEFAULT_TIMEOUT) session.timeout = GetSnmpTimeoutArgument(printSession);

    netsnmp_session* ss = snmp_open(&session);
    if (!ss) {
        snmp_sess_perror("snmpget", &session);
        free(session.community);
        return failAsked(kPDESnmpNotReachable);
    }

    // The request's variables, kept so that a retry is built from them.
    struct Binding {
        oid name[MAX_OID_LEN];
        size_t length = MAX_OID_LEN;
        size_t request = 0;
    };
    std::vector<Binding> bindings;
    for (int i = first; i < argc; ++i) {
        Binding b;
        b.request = asked[size_t(i - first)];
        if (!snmp_parse_oid(argv[i], b.name, &b.length)) {
            snmp_perror(argv[i]);
            requests[b.request].status = kPDESnmpRequestFailed;
        } else {
            bindings.push_back(b);
        }
    }
    // Each try after an error answer drops the one variable the answer
    // names, from this request's own variables (never from the answer's,
    // which the other side fills as it likes), so there are at most as many
    // tries as the request had variables.
    while (!bindings.empty()) {
        netsnmp_pdu* pdu = snmp_pdu_create(SNMP_MSG_GET);
        for (const Binding& b : bindings) snmp_add_null_var(pdu, b.name, b.length);
        netsnmp_pdu* response = nullptr;
        const int status = snmp_synch_response(ss, pdu, &response);  // takes the request
        bool again = false;
        if (status == STAT_SUCCESS && response) {
            if (response->errstat == SNMP_ERR_NOERROR) {
                // The answer's variables stand in the request's order; a
                // request the answer has no variable for fails.
                const netsnmp_variable_list* var = response->variables;
                for (const Binding& b : bindings) {
                    PDEMibRequest& r = requests[b.request];
                    r.status = var ? PDESnmpCopyValue(var, r.type, r.out, r.outSize) : kPDESnmpRequestFailed;
                    if (var) var = var->next_variable;
                }
            } else {
                const OSStatus err =
                    response->errstat == SNMP_ERR_NOSUCHNAME ? kPDESnmpNoSuchObject : kPDESnmpRequestFailed;
                const long index = response->errindex;
                if (!netsnmp_ds_get_boolean(NETSNMP_DS_APPLICATION_ID, kDontFixPdus) && index >= 1 &&
                    size_t(index) <= bindings.size() && bindings.size() > 1) {
                    requests[bindings[size_t(index - 1)].request].status = err;
                    bindings.erase(bindings.begin() + (index - 1));
                    again = true;
                } else {
                    for (const Binding& b : bindings) requests[b.request].status = err;
                }
            }
        } else {
            OSStatus err = kPDESnmpNotReachable;
            if (status != STAT_TIMEOUT) {
                snmp_sess_perror("snmpget", ss);
                err = kPDESnmpNoAddress;
            }
            for (const Binding& b : bindings) requests[b.request].status = err;
        }
        if (response) snmp_free_pdu(response);
        if (!again) break;
    }
    snmp_close(ss);
    free(session.community);
}

bool IsValidRequest(const PDEMibRequest& r) {
    return r.oid && *r.oid && r.out && r.outSize > 0 && IsAskedType(r.type);
}

}  // namespace

CFStringRef PDECoreCopySnmpCommunityArgument(PMPrintSession /*session*/) {
    CFStringRef community = CFAsString(PDECoreCopyCustomInfoValue({"PrinterInfo", "ReadCommunity"}));
    return CFStringIsEmpty(community) ? CFSTR(kPDEDefaultReadCommunity) : community;
}

OSStatus GetMibValueIPv4(PMPrintSession session, SInt32 type, const char* oid, void* out, size_t outSize,
                         const CFStringRef& address) {
    PDEMibRequest request{.type = type, .oid = oid, .out = out, .outSize = outSize};
    if (!IsValidRequest(request)) return kPDEParamErr;
    if (!session) return kPDESnmpNoSession;
    const std::string text = CFStringUTF8(address);
    if (text.empty()) return kPDESnmpNoAddress;
    PdeSnmpGet(session, text, &request, 1);
    return request.status;
}

OSStatus GetMibValueGeneral(PMPrintSession session, SInt32 type, const char* oid, void* out, size_t outSize) {
    if (!oid || !*oid || !out || outSize == 0 || !IsAskedType(type)) return kPDEParamErr;
    if (!session) return kPDESnmpNoSession;
    CFStringRef address = CopyIPAddressLpdOrBonjour(session, GetConnectionType(session));
    if (!address) return kPDESnmpNoAddress;
    return GetMibValueIPv4(session, type, oid, out, outSize, address);
}

OSStatus PDECoreGetMibValues(PDECoreContext* context, PDEMibRequest* requests, size_t count) {
    if (!requests || count == 0) return kPDEParamErr;
    PDECoreCustomizeScope customize;  // the community, retries and time-outs: one reading
    OSStatus first = kPDENoErr;
    auto answer = [&](OSStatus err) {
        for (size_t i = 0; i < count; ++i) requests[i].status = err;
        return err;
    };
    for (size_t i = 0; i < count; ++i)
        if (!IsValidRequest(requests[i])) return answer(kPDEParamErr);
    if (!context || !context->session) return answer(kPDESnmpNoSession);
    std::string address;
    if (context->connectionType != kPDEConnectionUnknown && context->printerAddress) {
        address = CFStringUTF8(context->printerAddress);
    } else {
        context->connectionType = GetConnectionType(context->session);
        CFStringRef found = CopyIPAddressLpdOrBonjour(context->session, context->connectionType);
        if (found) PDECoreSetIPAddress(context, found);
        // Not found: the general path looks once more, keeping nothing.
        else found = CopyIPAddressLpdOrBonjour(context->session, GetConnectionType(context->session));
        address = CFStringUTF8(found);
    }
    if (address.empty()) answer(kPDESnmpNoAddress);
    else PdeSnmpGet(context->session, address, requests, count);
    bool forget = false;
    for (size_t i = 0; i < count; ++i) {
        const OSStatus err = requests[i].status;
        if (first == kPDENoErr) first = err;
        forget = forget || err == kPDESnmpNotReachable || err == kPDESnmpNoAddress;
    }
    if (forget) {
        context->connectionType = kPDEConnectionUnknown;
        PDECoreSetIPAddress(context, nullptr);
    }
    return first;
}

OSStatus PDECoreGetMibValue(PDECoreContext* context, SInt32 type, const char* oid, void* out, size_t outSize) {
    PDEMibRequest request{.type = type, .oid = oid, .out = out, .outSize = outSize};
    if (!IsValidRequest(request)) return kPDEParamErr;
    if (!context || !context->session) return kPDESnmpNoSession;
    return PDECoreGetMibValues(context, &request, 1);
}

bool PDECoreMibModelCheckWanted(PDECoreContext* context, const char** ppdModel) {
    if (ppdModel) *ppdModel = nullptr;
    if (!context) return false;
    if (context->modelCheck == -1) {
        CFTypeRef flag = PDECoreCopyCustomInfoValue({"PrinterInfo", "ModelCheck"});
        context->modelCheck = CFAsBoolean(flag) && CFBooleanGetValue(flag) ? 1 : 0;
    }
    if (context->modelCheck == 0) return false;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(context->session, &ppd);
    if (!ppd) return false;
    if (ppdModel) *ppdModel = ppd->modelname;
    return true;
}

bool PDECoreCheckMibPrinterModel(PDECoreContext* context) {
    const char* wanted = nullptr;
    if (!PDECoreMibModelCheckWanted(context, &wanted)) return true;
    char model[256] = {};
    if (PDECoreGetMibValue(context, kPDEMibOctetString, kPDEOidDeviceDescr, model, sizeof model) != kPDENoErr)
        return false;
    return wanted && std::strcmp(model, wanted) == 0;
}
