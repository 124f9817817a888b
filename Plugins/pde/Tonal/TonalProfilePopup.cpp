// What the profile pop-ups and lists show of the registered profiles: the
// item texts, the pop-ups extended with them, and the lists' icons.
#include "TonalProfileContext.h"

#include "CF/Bundle.h"
#include "CFHelpers.h"
#include "PDEControlData.h"
#include "PDECustomControlTicket.h"
#include "PDEPPDOption.h"
#include "PDEPlugin.h"
#include "PDEPreferences.h"
#include "System/System.h"
#include "UI/UIToolkit.h"

#include <vector>

namespace {

constexpr OSType kTonalCreator = FourCC("OVIq");
constexpr size_t kIconPathBytes = 127;

}  // namespace

// The parts are joined as file name, bracketed profile name and translated location. With "a.icc",
// "Office" and "Disk", and a bundle that leaves "Disk" as it is, the text is "a.icc (Office)
// Disk"; with an empty profile name the brackets go too and it is "a.icc Disk".
CFStringRef ProfileContextCreateAliasArgument(const ProfileContext* context, const CFStringRef& fileName,
                                              const CFStringRef& profileName, const CFStringRef& location) {
    if (!context) return nullptr;
    // The stored location is the lookup key, so what is kept stays the same in every language and
    // the translation is made afresh for each item text.
    const std::string key = CFStringIsEmpty(location) ? std::string(kProfileNoLocation) : CFStringUTF8(location);
    const CFStringRef place = CFBundleCopyLocalizedString(PDECoreGetBundle(), key, "Localizable");
    if (!place) return nullptr;
    if (CFStringIsEmpty(profileName)) return CFStringCreateWithFormat("%@ %@", fileName, place);
    return CFStringCreateWithFormat("%@ (%@) %@", fileName, profileName, place);
}

bool ProfileContextExtendPopupButtonArgument(const ProfileContext* context, SInt32 type, PDEControlData* record,
                                             PMPrintSession session) {
    if (!context || !record || !record->option) return false;
    if (record->kind != kControlKindPopupButton && record->kind != kControlKindPopupGroupBox) return false;
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) != kPDENoErr || !ppd) return false;

    const UserProfileTable& table = context->registered[ProfileTypeSlot(type)];
    std::vector<CFStringRef> keywords, texts;
    for (SInt32 i = 0; i < UserProfileTableGetCount(&table); ++i) {
        const UserProfile& entry = table.items[size_t(i)];
        keywords.push_back(entry.fileName);
        texts.push_back(ProfileContextCreateAliasArgument(context, entry.fileName, entry.profileName, entry.location));
    }
    // A choice made on screen may not be in the record yet, so the record is brought up to date
    // before its value is read for keeping.
    if (record->control) PDEControlDataUpdateSetting(record);
    // Both strings are needed after the option has been cleared: the keyword to set it up again,
    // the chosen value to select it again.
    const CFStringRef chosen = CFStringCreateCopy(PDEControlDataGetPPDValueString(record));
    const CFStringRef keyword = CFStringCreateCopy(record->option->keyword);

    // Starting again from the PPD keeps items of an earlier call from piling up and drops profiles
    // that are no longer registered.
    ClearPPDUIOption(record->option);
    if (SetupPPDUIOptionWithCFKey(record->option, ppd, keyword) && !keywords.empty()) {
        // A choice is looked up without regard to case, so a file name that
        // differs from a keyword the option holds only in case would never
        // be chosen as itself: it is not offered a second time.
        std::vector<CFStringRef> addKeywords, addTexts;
        for (size_t i = 0; i < keywords.size(); ++i) {
            // The option is extended after the loop, so names taken in this call are not in it yet
            // and need the second test: of "A.icc" and "a.icc" just the first is added.
            bool held = PPDUIOptionKeyToIndex(record->option, keywords[i]) >= 0;
            for (const CFStringRef& added : addKeywords)
                held = held || CFStringEqualsIgnoringCase(CFStringUTF8(added), CFStringUTF8(keywords[i]));
            if (held) continue;
            addKeywords.push_back(keywords[i]);
            addTexts.push_back(texts[i]);
        }
        if (!addKeywords.empty())
            PPDUIOptionAppendItemsWithStrings(record->option, CFIndex(addKeywords.size()), addKeywords.data(),
                                              addTexts.data());
    }
    // The value goes back after the items are complete, since a registered profile can be selected
    // only while the option offers it.
    if (chosen) PDEControlDataSetPPDValueString(record, chosen);
    else PDEControlDataSetDefaultSetting(record);
    if (record->control) {
        RebuildPopupMenuWithPPDOption(record->control, record->option);
        PDEControlDataUpdateControl(record);
    }
    return true;
}

IconRef GetIQIconRefArgument(const CFStringRef& relativePath, OSType type, PMPrintSession /*session*/) {
    if (type != kIconTypeProfileFound && type != kIconTypeProfileHint) return nullptr;
    // The length test below caps the subtraction at the path's own size, so the unsigned
    // difference can't wrap. With a root of 20 bytes a path of 147 passes (127 left) and one of
    // 148 is refused.
    const std::string path = CFFormat("%@/%@", PDECoreCopyIconDirectoryPathString(), relativePath);
    // The limit is the installed driver's path, without the system root.
    if (path.size() - std::min(path.size(), PFSystemRoot().size()) > kIconPathBytes || !PFFileExists(path)) return nullptr;
    IconRef icon = nullptr;
    if (RegisterIconRefFromIconFile(kTonalCreator, type, path, &icon) != 0) return nullptr;
    return icon;
}
