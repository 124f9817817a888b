// The DevGate device description: any bytes as the document the printer
// sends; the check answers one of its results and sets only what it found.
#include "DevGate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DVGTConfiguration configuration{80, false};
    const SInt32 result = DVGTCheckDeviceDescription(data, size, 3.1, &configuration);
    FUZZ_CHECK(result == kDVGTNoErr || result == kDVGTInvalidVersion || result == kDVGTHTTPInvalidServerResponse);
    if (result != kDVGTNoErr) FUZZ_CHECK(configuration.port == 80 && !configuration.ssl);
    return 0;
}
