// XML property lists: any bytes are read; what reads is written and read
// again, and from then on writing and reading change nothing (the first
// writing may drop what the format does not keep, such as fractions of a
// second in a date).
#include "CF/PropertyList.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PListReadResult read = CFPropertyListCreateFromXMLData(std::string(reinterpret_cast<const char*>(data), size));
    if (read.status != PListReadStatus::Ok) {
        FUZZ_CHECK(!read.value && !read.error.empty());
        return 0;
    }
    FUZZ_CHECK(read.value);
    const std::string xml = CFPropertyListCreateXMLData(read.value);
    FUZZ_CHECK(!xml.empty());
    const PListReadResult again = CFPropertyListCreateFromXMLData(xml);
    FUZZ_CHECK(again.status == PListReadStatus::Ok);
    const std::string xml2 = CFPropertyListCreateXMLData(again.value);
    FUZZ_CHECK(xml2 == xml);
    const PListReadResult third = CFPropertyListCreateFromXMLData(xml2);
    FUZZ_CHECK(third.status == PListReadStatus::Ok && CFEqual(third.value, again.value));
    (void)CFCopyDescription(read.value);
    return 0;
}
