// Device URIs and Bonjour names: any text as a queue's device URI; the
// connection type and the printer's address come from it, Bonjour names
// resolving from the platform's table (one name answers, others fail).
#include "FuzzSupport.h"
#include "Net/PFNetService.h"
#include "PDEPrinterAddress.h"
#include "Print/PrintSession.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzRoot();
    PFNetServiceTableSetAddresses("Quorvel Q7R-3", {"127.0.0.1"});
    PFNetServiceTableSetAddresses("Quorvel Q7R-3.local", {"::1", "127.0.0.2"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string uri(reinterpret_cast<const char*>(data), size);
    if (CFStringRef text = CFStringCreateWithBytes(uri.data(), uri.size(), kCFStringEncodingUTF8))
        (void)iGetProtocolByUrl(text);
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    options.deviceURI = uri;
    PMPrintSession session = PMCreateSession(options);
    const SInt32 type = GetConnectionType(session);
    FUZZ_CHECK(type >= kPDEConnectionUnknown && type <= kPDEConnectionUSB);
    for (SInt32 asked : {type, SInt32(kPDEConnectionLPD), SInt32(kPDEConnectionBonjour)}) {
        if (CFStringRef address = CopyIPAddressLpdOrBonjour(session, asked)) {
            FUZZ_CHECK(!address->text.empty());
        }
    }
    PMRelease(session);
    return 0;
}
