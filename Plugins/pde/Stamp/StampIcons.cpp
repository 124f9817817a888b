/*
 * Turns the current choice of a Stamp option into a picture in a control. updateStampIconsArgument
 * drives the path: CurrentChoice finds the choice, StampChoiceIconFor maps it to a file name and a
 * type, and StampShowIconArgument registers that file and hands the icon to the control. Both Get
 * functions go through Register, differing only in where the type comes from. Nothing is kept here
 * between calls; a registration is known by creator and type, so the compile-time checks keep the
 * families' types apart.
 */
#include "StampIcons.h"

#include "PDECoreTypes.h"
#include "PDECustomTicket.h"
#include "PDEDocumentGetters.h"
#include "PDEPPDAccess.h"
#include "PDEPPDOption.h"
#include "PDEPaperView.h"
#include "PDEPreferences.h"
#include "StampCustomize.h"
#include "StampPlugin.h"
#include "System/System.h"
#include "UI/UIDriver.h"

#include <initializer_list>

namespace {

// No two families share a type, and none is the core's: a picture
// registered for one never stands in for another's.
struct Range {
    UInt32 first, last;
};
constexpr bool Disjoint(std::initializer_list<Range> ranges) {
    // Tests each pair once. Closed ranges overlap when each starts no later than the other ends:
    // 0x9A-0x9D and 0x9E-0xA1 pass because 0x9E is past 0x9D.
    for (const Range* a = ranges.begin(); a != ranges.end(); ++a)
        for (const Range* b = a + 1; b != ranges.end(); ++b)
            if (a->first <= b->last && b->first <= a->last) return false;
    return true;
}
constexpr Range Of(const StampIconFamily& f) { return {f.first(), f.last()}; }
// The chip range is read from the table's first and last rows, so those rows must keep the lowest
// and highest n for this check to cover the others.
static_assert(Disjoint({
                  {kStampCoreIconFirst, kStampCoreIconLast},
                  {kStampColorConverter.front().n, kStampColorConverter.back().n},
                  Of(kStampEffectIcons),
                  Of(kStampOverWriteIcons),
                  Of(kStampAngleIcons),
                  Of(kStampPositionIcons),
                  Of(kStampSecondOverWriteIcons),
                  {0xB6, 0xB8},
              }),
              "two Stamp icon families share a type");
// The eleven positions take 0xA7 to 0xB1; adding 100 gives 0x10B to 0x115, clear of the ranges
// checked above.
static_assert(kStampPositionIcons.last() + kStampLandscapeOffset > 0xFF,
              "landscape positions must lie past every one-byte type");

IconRef Register(const CFStringRef& fileName, OSType type) {
    std::optional<std::string> path = StampIconFilePath(fileName);
    if (!path) return nullptr;
    IconRef icon = nullptr;
    if (RegisterIconRefFromIconFile(kStampPaneCode, type, *path, &icon) != 0) return nullptr;
    return icon;
}

// The key's choice: the model dictionary's string, else the PPD's default.
CFStringRef CurrentChoice(const CFStringRef& key, PMPrintSession session) {
    CFStringRef value;
    // An empty stored string counts as no choice and falls through to the PPD's default.
    if (PDECustomGetJobTicketPPDDict(session, key, &value) == 0 && !CFStringUTF8(value).empty()) return value;
    ppd_file_t* ppd = nullptr;
    if (GetPPDReference(session, &ppd) != 0 || !ppd) return nullptr;
    return PDECustomGetPPDDefaultItem(key, ppd);
}

bool IsLandscape(PMPrintSession session) {
    // Starting values for a portrait-or-landscape answer when a getter leaves its output alone, as
    // neither status is checked. Pages per sheet matters too, because the layout can turn the
    // page.
    SInt32 orientation = 1, pages = 1;
    GetDocumentOrientation(session, &orientation);
    GetNupFaces(session, &pages);
    return IsRotateForDirNup(orientation, pages);
}

}  // namespace

std::optional<std::string> StampIconFilePath(const CFStringRef& fileName) {
    const std::string& name = CFStringUTF8(fileName);
    if (name.empty()) return std::nullopt;
    const std::string driverPath = std::string(kPDEDriverFolder) + "/Icons/" + name;
    if (driverPath.size() > kStampIconPathMax) return std::nullopt;
    return PFResolvePath(driverPath);
}

IconRef GetStampIconRefArgument(const CFStringRef& fileName, PMPrintSession /*session*/) {
    // The type follows the colour word, not the whole name: two files with "Red" in their names
    // both get ICN(0x92), and the later one takes the place of the earlier.
    return Register(fileName, StampColorChipType(CFStringUTF8(fileName)));
}

IconRef GetStampOtherIconRefArgument(const CFStringRef& fileName, OSType type, PMPrintSession /*session*/) {
    return Register(fileName, type);
}

std::optional<StampChoiceIcon> StampChoiceIconFor(const CFDictionaryRef& paneGroup, std::string_view group,
                                                  std::string_view choice, OSType type, bool orientationVariant,
                                                  bool landscape, bool direct) {
    std::string name(choice);
    // For a choice "X" in landscape the name becomes "LandX" and the type grows by 100. Without
    // the variant, landscape has no effect.
    if (orientationVariant) {
        name = (landscape ? "Land" : "Port") + name;
        if (landscape) type += kStampLandscapeOffset;
    }
    CFStringRef file = direct ? StampCopyIconFileNameGeneral(paneGroup, name, group)
                              : StampCopyOtherIconFileName(paneGroup, name, group);
    if (!file) return std::nullopt;
    return StampChoiceIcon{file, type};
}

OSStatus StampShowIconArgument(WindowRef window, SInt32 controlID, const CFStringRef& fileName, OSType type,
                               PMPrintSession session) {
    // Looked up before registering, so a missing control leaves an existing registration of this
    // type untouched.
    ControlRef control = UIFindControl(window, kStampPaneCode, controlID);
    if (!control) return kPDERefused;
    IconRef icon = GetStampOtherIconRefArgument(fileName, type, session);
    if (!icon) return kPDERefused;
    ControlButtonContentInfo info{kControlContentIconRef, icon, nullptr};
    OSStatus result = SetControlData(control, 0, kControlIconContentTag, sizeof info, &info);
    if (result == 0) {
        ShowControl(control);
        Draw1Control(control);
    }
    // Reached whether or not the control took the icon, since the reference from the registration
    // is this function's to release.
    ReleaseIconRef(icon);
    return result;
}

OSStatus updateStampIconsArgument(void* /*record*/, WindowRef window, const CFStringRef& ticketKey,
                                  const CFStringRef& groupKey, OSType iconType, SInt32 controlID,
                                  Boolean orientationVariant, Boolean direct, PMPrintSession session) {
    if (!window || !ticketKey || !groupKey) return kPDERefused;
    CFStringRef choice = CurrentChoice(ticketKey, session);
    if (CFStringUTF8(choice).empty()) return kPDERefused;
    const bool landscape = orientationVariant && IsLandscape(session);
    // The type is passed on as given, not worked out from the choice, so the caller must supply
    // the one that matches the current choice.
    std::optional<StampChoiceIcon> icon =
        StampChoiceIconFor(StampCopyPaneGroupArgument(session), CFStringUTF8(groupKey), CFStringUTF8(choice), iconType,
                           orientationVariant, landscape, direct);
    if (!icon) return kPDERefused;
    return StampShowIconArgument(window, controlID, icon->fileName, icon->type, session);
}
