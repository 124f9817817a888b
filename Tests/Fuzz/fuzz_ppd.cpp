// PPD files: any bytes as a queue's PPD, read by libcups through the print
// session (with its texts read in their LanguageEncoding), then by the
// core's PPD code: the nickname, the encoding, every option's record with
// its lookups, the fixed-size records, the readers, the constraints, the
// installable options and the FileVersion line.
#include "FuzzSupport.h"
#include "PDEDeviceView.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "Print/PrintSession.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

#include <memory>

namespace {

// Takes one option through the full record, the tiny record and the lookups by keyword. Only the
// keyword and the first choice are read from found; the rest is looked up again in ppd.
void Option(ppd_file_t* ppd, const ppd_option_t& found) {
    std::unique_ptr<PPDUIOption, void (*)(PPDUIOption*)> option(CreatePPDUIOption(ppd, found.keyword),
                                                                 DeletePPDUIOption);
    if (option) {
        // A record that gets made has at least one item, so the default index always has an item
        // to name.
        FUZZ_CHECK(option->itemCount > 0 && size_t(option->itemCount) == option->items.size());
        FUZZ_CHECK(option->defaultIndex >= 0 && option->defaultIndex < option->itemCount);
        // Runs one step past the end on purpose: with 3 items, indexes 0 to 2 must give a key and
        // index 3 must give none.
        for (CFIndex i = 0; i <= option->itemCount; ++i) {
            CFStringRef key = PPDUIOptionIndexToKey(option.get(), i);
            CFStringRef text = PPDUIOptionIndexToAlias(option.get(), i);
            FUZZ_CHECK((i < option->itemCount) == bool(key));
            if (key) (void)PPDUIOptionKeyToIndex(option.get(), key);
            if (text) (void)PPDUIOptionAliasToKey(option.get(), text);
        }
        (void)PPDUIOptionGetDefaultAlias(option.get());
    }
    PPDUIOptionTiny tiny{};
    // Cleared only when the setup succeeded.
    if (SetupPPDUIOptionTiny(&tiny, ppd, found.keyword)) ClearPPDUIOptionTiny(&tiny);
    // strnlen keeps the read inside the fixed-size field even without a terminating zero. A
    // keyword that is not valid UTF-8 gives no string, and the remaining lookups are skipped.
    CFStringRef keyword = CFStringCreateWithBytes(found.keyword, strnlen(found.keyword, sizeof found.keyword),
                                                  kCFStringEncodingUTF8);
    if (!keyword) return;
    (void)PDECustomGetPPDDefaultItem(keyword, ppd);
    (void)PDECustomGetPPDAliasKey(keyword, ppd);
    (void)PDECustomGetJobTicketPPDDictByValue(keyword, ppd, 0);
    // The first choice may be read only when the count is positive; 41 is the size of the libcups
    // choice field.
    if (found.num_choices > 0) {
        CFStringRef choice = CFStringCreateWithBytes(found.choices[0].choice, strnlen(found.choices[0].choice, 41),
                                                     kCFStringEncodingUTF8);
        if (choice) (void)PDECustomGetPPDAliasItem(keyword, choice, ppd);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The file has to exist before the session is created with its path, and is unlinked after the
    // session is released.
    const std::string path = FuzzWriteFile(data, size, ".ppd");
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    options.deviceURI = "usb://Quorvel/Q7R-3";
    options.ppdPath = path;
    PMPrintSession session = PMCreateSession(options);
    // Stays null when the session yields no PPD; the version lookup below still runs then.
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (ppd) {
        (void)CreateNickNameCFStringFromPPDArgument(session);
        // Starts as the invalid id, so the check proves that the call stored an encoding.
        CFStringEncoding encoding = kCFStringEncodingInvalidId;
        GetCFStringEncodingFromPPD(ppd, &encoding);
        FUZZ_CHECK(encoding != kCFStringEncodingInvalidId);
        for (int g = 0; g < ppd->num_groups; ++g) {
            const ppd_group_t& group = ppd->groups[g];
            for (int o = 0; o < group.num_options; ++o) Option(ppd, group.options[o]);
            // Options sit directly in a group or in its subgroups; one level of subgroups is
            // walked.
            for (int s = 0; s < group.num_subgroups; ++s)
                for (int o = 0; o < group.subgroups[s].num_options; ++o) Option(ppd, group.subgroups[s].options[o]);
        }
        (void)CreatePPDConstraintsArray(ppd);
        (void)CreatePPDInstallableOptionDict(ppd);
    }
    (void)GetPpdVersionArgument(session);
    // ppd was obtained through the session and is not closed here, so the release follows its last
    // use.
    PMRelease(session);
    ::unlink(path.c_str());
    return 0;
}
