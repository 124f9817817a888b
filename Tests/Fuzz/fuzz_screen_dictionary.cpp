// libFuzzer target: the stored intermediate-server screen is read from the
// administrator file, which an administrator may edit by hand.  Any property
// list read there gives a record whose texts end inside their fields; the
// record written back and read again is the same record (less the numeric
// input type, which the stored form does not keep, and with an empty date
// or time text stored as the number 0); the dialog's item list is made from
// it.
#include "CF/PropertyList.h"
#include "DVGTScreenDictionary.h"
#include "FuzzSupport.h"
#include "MSControlList.h"

#include <cstring>
#include <memory>

namespace {

template <size_t N>
bool Ended(const char (&field)[N]) {
    return std::memchr(field, 0, N) != nullptr;
}

bool AllEnded(const MiddleServerSetting& r) {
    if (!Ended(r.Language) || !Ended(r.Screen.Id) || !Ended(r.Screen.Message) || !Ended(r.Screen.Authentication.Title))
        return false;
    for (const auto& c : r.ControlList.Control) {
        if (!Ended(c.CustomName) || !Ended(c.Id) || !Ended(c.Message) || !Ended(c.StringControl.Value) ||
            !Ended(c.DateAndTimeControl.Value.Month) || !Ended(c.DateAndTimeControl.Value.TimeZone.Hour) ||
            !Ended(c.StaticSelectionControl.Value) || !Ended(c.StringSelectionControl.Value))
            return false;
        for (const auto& s : c.StaticSelectionControl.SelectionList.Selection)
            if (!Ended(s.Id) || !Ended(s.Name)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const PListReadResult read = CFPropertyListCreateFromXMLData(std::string(reinterpret_cast<const char*>(data), size));
    CFDictionaryRef root = read.status == PListReadStatus::Ok ? CFAsDictionary(read.value) : nullptr;
    if (!root) return 0;
    CFDictionaryRef stored = CFAsDictionary(CFDictionaryGetValue(root, "IntermediateData"));
    if (!stored) stored = root;
    auto first = std::make_unique<MiddleServerSetting>();
    FUZZ_CHECK(MyDVGTConvertDataFromDict(stored, first.get()) == 0);
    FUZZ_CHECK(AllEnded(*first));

    CFDictionaryRef written;
    FUZZ_CHECK(MyDVGTConvertDataToDict(first.get(), &written) == 0 && written);
    auto second = std::make_unique<MiddleServerSetting>();
    FUZZ_CHECK(MyDVGTConvertDataFromDict(written, second.get()) == 0);
    for (auto& c : first->ControlList.Control) {
        c.NumericControl.InputType = 0;
        if (c.Type != kMSControlDateAndTime) continue;
        auto& v = c.DateAndTimeControl.Value;
        for (char* text : {v.Month, v.Day, v.Hour, v.Minute, v.TimeZone.Hour, v.TimeZone.Minute})
            if (!*text) std::strcpy(text, "0");
    }
    // Controls and entries past the record's room are neither written nor read.
    FUZZ_CHECK(std::memcmp(first.get(), second.get(), sizeof *first) == 0);

    MSControlList list;
    structConvert(*second, &list);
    FUZZ_CHECK(list.count >= 0 && list.count <= kMSMaxItems && list.items.size() == size_t(list.count));
    return 0;
}
