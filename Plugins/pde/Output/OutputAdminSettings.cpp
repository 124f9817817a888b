#include "OutputAdminSettings.h"

#include "OutputHelpers.h"
#include "OutputSettingRules.h"
#include "PDETextInfo.h"
#include "PDEValueEncoding.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::string_view kPopupAuthentication = "PopupAuthentication";
constexpr std::string_view kPopupAccountTrack = "PopupAccountTrack";
constexpr std::string_view kCustomKeyEnabled = "CustomAESEnable";
constexpr std::string_view kCustomKey = "CustomAESKeyInfo";
constexpr std::string_view kNameServerEnable = "NameServerEnable";
constexpr std::string_view kAcquireInfo = "AcquireInfo";

constexpr std::array<std::string_view, 2> kKeys1M = {kPopupAuthentication, kPopupAccountTrack};
constexpr std::array<std::string_view, 4> kKeys3M = {kPopupAuthentication, kPopupAccountTrack, kCustomKeyEnabled,
                                                     kCustomKey};
constexpr std::array<std::string_view, 6> kKeys2M = {kNameServerEnable, kPopupAuthentication, kPopupAccountTrack,
                                                     kCustomKeyEnabled, kCustomKey, kAcquireInfo};

bool FormHas(OutputAdminForm form, std::string_view key) {
    for (std::string_view k : OutputAdminKeys(form))
        if (k == key) return true;
    return false;
}

// The file's non-empty string under key, or none.
CFStringRef Stored(const CFDictionaryRef& file, std::string_view key) {
    CFStringRef value = CFAsString(CFDictionaryGetValue(file, key));
    return value && CFStringGetLength(value) > 0 ? value : nullptr;
}

void ReadBox(const CFDictionaryRef& file, std::string_view key, const std::optional<bool>& fallback,
             std::optional<bool>& out) {
    if (!fallback) return;
    CFStringRef stored = Stored(file, key);
    out = stored ? OutputTextMatches(CFStringUTF8(stored), "True", OutputCompare::IgnoringCase) : *fallback;
}

}  // namespace

std::span<const std::string_view> OutputAdminKeys(OutputAdminForm form) {
    switch (form) {
        case OutputAdminForm::Admin1M: return kKeys1M;
        case OutputAdminForm::Admin2M: return kKeys2M;
        case OutputAdminForm::Admin3M: return kKeys3M;
    }
    return {};
}

OutputAdminCodec OutputAdminSessionCodec(PMPrintSession session) {
    return OutputAdminCodec{
        .decode =
            [session](std::string_view key, const CFStringRef& stored) {
                return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), stored, nullptr, session));
            },
        .writeText =
            [session](const CFMutableDictionaryRef& dict, SInt32 target, std::string_view key, const std::string& text) {
                Boolean refused = false;
                MyTicketSetKeyValueArgument(dict, target, CFSTR(key), CFSTR(text), true, session, &refused);
                return !refused;
            },
    };
}

OutputAdminSettings OutputAdminRead(const CFDictionaryRef& adminFile, const OutputAdminSettings& current,
                                    const OutputAdminSettings& defaults, const OutputAdminCodec& codec) {
    if (!adminFile || CFDictionaryGetCount(adminFile) == 0) return current;
    OutputAdminSettings read;
    ReadBox(adminFile, kPopupAuthentication, defaults.popupAuthentication, read.popupAuthentication);
    ReadBox(adminFile, kPopupAccountTrack, defaults.popupAccountTrack, read.popupAccountTrack);
    ReadBox(adminFile, kCustomKeyEnabled, defaults.customKeyEnabled, read.customKeyEnabled);
    if (defaults.customKey) {
        CFStringRef stored = Stored(adminFile, kCustomKey);
        read.customKey = stored && codec.decode ? codec.decode(kCustomKey, stored) : *defaults.customKey;
    }
    if (defaults.nameServerEnable) {
        CFStringRef stored = Stored(adminFile, kNameServerEnable);
        read.nameServerEnable = stored ? CFStringUTF8(stored) : *defaults.nameServerEnable;
    }
    return read;
}

bool OutputAdminWrite(const OutputAdminSettings& settings, OutputAdminForm form, const CFMutableDictionaryRef& dict,
                      SInt32 target, bool writable, const OutputAdminCodec& codec) {
    if (!dict || target == kPDETargetUserPList) return true;
    for (std::string_view key : OutputAdminKeys(form)) CFDictionaryRemoveValue(dict, key);
    auto box = [&](std::string_view key, const std::optional<bool>& on) {
        if (on && FormHas(form, key)) CFDictionarySetValue(dict, key, CFSTR(*on ? "True" : "False"));
    };
    // The boxes first: written into the model dictionary, the key's "_2"
    // copy is enciphered with the custom key that dictionary then puts in
    // force.
    box(kPopupAuthentication, settings.popupAuthentication);
    box(kPopupAccountTrack, settings.popupAccountTrack);
    box(kCustomKeyEnabled, settings.customKeyEnabled);
    bool stored = true;
    if (settings.customKey && FormHas(form, kCustomKey) && codec.writeText)
        stored = codec.writeText(dict, target, kCustomKey, *settings.customKey);
    if (settings.nameServerEnable && !settings.nameServerEnable->empty() && FormHas(form, kNameServerEnable))
        CFDictionarySetValue(dict, kNameServerEnable, CFSTR(*settings.nameServerEnable));
    if (target != kPDETargetAdminPList) CFDictionarySetValue(dict, "Administrator", CFSTR(writable ? "True" : "False"));
    return stored;
}

OutputAdminSettings OutputAdminLoadIntoDictionary(const CFDictionaryRef& adminFile, OutputAdminForm form,
                                                  const OutputAdminSettings& current,
                                                  const OutputAdminSettings& defaults,
                                                  const CFMutableDictionaryRef& dict, SInt32 target, bool writable,
                                                  const OutputAdminCodec& codec) {
    if (target == kPDETargetUserPList) return current;
    OutputAdminSettings read = OutputAdminRead(adminFile, current, defaults, codec);
    OutputAdminWrite(read, form, dict, target, writable, codec);
    return read;
}

size_t OutputAdminOperatorRoom(SInt16 maxWidth) { return maxWidth > 0 ? size_t(maxWidth) * 4 + 1 : 1; }

std::string OutputCopyUTF8Bounded(std::string_view text, size_t room) {
    if (room <= 1) return {};
    size_t cut = std::min(text.size(), room - 1);
    // Back to the first byte of the character the cut would split.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

std::string OutputAdminOperatorText(const CFStringRef& value, SInt16 maxWidth) {
    if (!value || CFStringGetEastAsianWidth(value) > maxWidth) return {};
    return OutputCopyUTF8Bounded(CFStringUTF8(value), OutputAdminOperatorRoom(maxWidth));
}
