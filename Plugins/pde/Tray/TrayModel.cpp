/*
 * Builds a model of the printer's paper trays, fills it with media settings and moves it to and
 * from dictionaries. TrUtilSetupContext comes first: it reads the PPD options and the pane group's
 * "MIB" dictionary, creates one tray per InputSlot choice and gives each its defaults. The reading
 * functions then ask the printer for each tray's numbers and turn them into PPD keywords by
 * scoring them against the key tables. TrUtilSaveContext and TrUtilLoadContext store and restore
 * the result, and which trays they touch depends on the target and the save flag. The functions
 * share one TrUtil, whose tray order is that of the InputSlot choices, and -1 stands for a number
 * that is absent.
 */
#include "TrayModel.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDECustomTicket.h"
#include "PDEPPDAccess.h"
#include "PDEPlugin.h"
#include "PDESnmp.h"

namespace {

constexpr std::string_view kMIBKey = "MIB";
constexpr std::string_view kTrayIndexKey = "TrayIndex";
constexpr std::string_view kBaseOidKey = "BaseOid";
constexpr std::string_view kKeyTableKey = "KeyTable";
constexpr std::string_view kDebugKey = "DEBUG";
// The same name is used in two places: the entry under "TrayList" that holds the default, and the
// flag that TrUtilSaveContext writes and TrUtilLoadContext reads. Changing it would orphan flags
// already stored.
constexpr std::string_view kSaveConfigKey = "TrayListSaveConfig";

bool InList(const TrUtil* model, SInt32 tray) { return model && tray >= 0 && tray < SInt32(model->trays.size()); }

// The input slot is the one attribute left out: its OID gives the tray's status, not a media
// number, so it needs no key table.
bool IsMediaAttribute(int attribute) { return attribute > kTrayInputSlot && attribute < kTrayAttributeCount; }

// The media attributes in order, as indexes of TrayMediaValues.
constexpr int MediaSlot(int attribute) { return attribute - kTrayMediaType; }

// Null when the PPD lacks the option. The model keeps ownership, so the pointer must not be held
// across TrUtilClearContext. Neither the model nor the attribute index is checked here.
const PPDUIOption* OptionOf(const TrUtil* model, int attribute) {
    return model->setups[size_t(attribute)].option.get();
}

// These two results end a whole pass over the trays, since further reads would meet the same dead
// connection. Other errors concern a single value or tray, and the loops carry on past them.
bool IsConnectionFailure(OSStatus status) { return status == kPDESnmpNotReachable || status == kPDESnmpNoAddress; }

// The option's own keyword for a choice compared without regard to case,
// else none.
CFStringRef ChoiceKeyword(const PPDUIOption* option, const CFStringRef& keyword) {
    if (!option || !keyword) return nullptr;
    const SInt16 index = PPDUIOptionKeyToIndex(option, keyword);
    return index >= 0 ? PPDUIOptionIndexToKey(option, index) : nullptr;
}

// ---------------------------------------------------------------- set-up

void SetupTrays(TrUtil* model, const CFTypeRef& mib) {
    // Relies on SetupAttributes having created the InputSlot option. Without that option the model
    // keeps no trays.
    const PPDUIOption* slots = OptionOf(model, kTrayInputSlot);
    if (!slots) return;
    const CFTypeRef trayIndex = CFDictionaryGetValueWithType(mib, kTrayIndexKey, kCFTypeDictionary);
    const CFTypeRef baseOids = CFDictionaryGetValueWithType(mib, kBaseOidKey, kCFTypeDictionary);
    // One tray per choice, in the same order, so a choice index is also a tray index.
    // TrUtilLoadContext depends on this when it takes the current tray from a choice index, as do
    // the main panels, which use the pop-up's value minus one.
    model->trays.resize(slots->items.size());
    for (size_t t = 0; t < slots->items.size(); ++t) {
        TrayListItem& tray = model->trays[t];
        tray.key = slots->items[t].keyword;
        tray.trayIndex = MyCFDictionaryGetIntValue(trayIndex, CFStringUTF8(tray.key));
        tray.slots[kTrayInputSlot].value = tray.key;
        // A missing index comes back as -1. Such a tray is still listed and can hold settings, but
        // it has no OIDs and cannot be queried.
        if (tray.trayIndex < 1 || !baseOids) continue;
        // The first attribute without a base ends the tray's OIDs.
        for (int a = 0; a < kTrayAttributeCount; ++a) {
            CFStringRef base =
                CFAsString(CFDictionaryGetValueWithType(baseOids, kTrayAttributeNames[size_t(a)].configKey, kCFTypeString));
            if (CFStringIsEmpty(base)) break;
            // The tray's index becomes the last component: a base B and a tray index of 2 give
            // "B.2".
            tray.slots[size_t(a)].oid = CFStringUTF8(base) + "." + std::to_string(tray.trayIndex);
        }
    }
}

// Fills the setups that the rest of the model consults: the PPD option, whether the printer can be
// asked for the attribute, and the table that maps its numbers to keywords. An attribute may have
// an OID base without a PPD option; its number then still counts in the scoring, though no value
// is stored for it.
void SetupAttributes(TrUtil* model, ppd_file_t* ppd, const CFTypeRef& mib) {
    const CFTypeRef baseOids = CFDictionaryGetValueWithType(mib, kBaseOidKey, kCFTypeDictionary);
    const CFTypeRef keyTables = CFDictionaryGetValueWithType(mib, kKeyTableKey, kCFTypeDictionary);
    for (int a = 0; a < kTrayAttributeCount; ++a) {
        const TrayAttributeName& name = kTrayAttributeNames[size_t(a)];
        TrayAttributeSetup& setup = model->setups[size_t(a)];
        setup.option.reset(CreatePPDUIOption(ppd, std::string(name.ppdOption).c_str()));
        setup.ppdPresent = setup.option != nullptr;
        setup.oidPresent = !CFStringIsEmpty(CFAsString(CFDictionaryGetValueWithType(baseOids, name.configKey, kCFTypeString)));
        if (IsMediaAttribute(a))
            setup.keyTable = TrUtilCreateKeyTable(CFDictionaryGetValueWithType(keyTables, name.configKey, kCFTypeDictionary));
    }
}

// The loop-back values replace the printer's answers in TrUtilGetTrayMIBOptionArgument. With no
// "Values" dictionary they are all 0, which counts as a value read, whereas an entry missing from
// an existing dictionary becomes -1, which does not.
void SetupDebug(TrUtil* model, const CFTypeRef& mib) {
    const CFTypeRef debug = CFDictionaryGetValueWithType(mib, kDebugKey, kCFTypeDictionary);
    model->dispEnable = CFBooleanGetValue(CFDictionaryGetValueWithType(debug, "DispEnable", kCFTypeBoolean));
    model->loopBackEnable = CFBooleanGetValue(CFDictionaryGetValueWithType(debug, "LoopBackEnable", kCFTypeBoolean));
    const CFTypeRef values = CFDictionaryGetValueWithType(debug, "Values", kCFTypeDictionary);
    for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a)
        model->debugValues[size_t(MediaSlot(a))] =
            values ? MyCFDictionaryGetIntValue(values, kTrayAttributeNames[size_t(a)].configKey) : 0;
}

// "TrayList"/"TrayListSaveConfig"/"Default": a number (nonzero on) or a boolean.
bool SaveConfigDefault(const CFDictionaryRef& group) {
    const CFTypeRef entry =
        CFDictionaryGetValueWithType(CFDictionaryGetValueWithType(group, "TrayList", kCFTypeDictionary), kSaveConfigKey,
                                     kCFTypeDictionary);
    const CFTypeRef value = CFDictionaryGetValueWithType(entry, "Default", kCFTypeAny);
    SInt32 number = 0;
    // The number is tried first, so 0 means off and any other number means on; only a value that
    // yields no number is taken as a boolean.
    if (CFNumberGetSInt32(value, &number)) return number != 0;
    return CFBooleanGetValue(value);
}

// ---------------------------------------------------------------- query

OSStatus GetInteger(const std::string& oid, SInt32* out, PMPrintSession session) {
    SInt32 value = 0;
    const OSStatus err =
        PDECoreGetMibValue(PDECoreGetContextArgument(session), kPDEMibInteger, oid.c_str(), &value, sizeof value);
    // The caller's variable is written only on success, so a failed read leaves its earlier value
    // in place.
    if (err == kPDENoErr) *out = value;
    return err;
}

// The numbers of one tray from the printer; a connection failure ends the
// reads with its result.
OSStatus ReadMediaValues(const TrUtil* model, const TrayListItem& tray, TrayMediaValues* values,
                         PMPrintSession session) {
    for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a) {
        const std::string& oid = tray.slots[size_t(a)].oid;
        // An attribute with no OID is skipped without error and keeps the value the caller put in,
        // so the result may be partial.
        if (!model->setups[size_t(a)].oidPresent || oid.empty()) continue;
        SInt32 value = -1;
        const OSStatus err = GetInteger(oid, &value, session);
        if (IsConnectionFailure(err)) return err;
        // Any other error is dropped and only this number stays unread. The function therefore
        // returns either success or a connection failure.
        if (err == kPDENoErr) (*values)[size_t(MediaSlot(a))] = value;
    }
    return kPDENoErr;
}

// Each equal pair adds 1, a number the row demands but the printer did not give takes 1 away, and
// a negative number in the row that differs costs nothing. For a printer of {3, -1, -1, -1, -1},
// the row {3, -1, -1, -1, -1} scores 5 and the row {3, 2, -1, -1, -1} scores 1 - 1 + 3 = 3, so the
// row without the unconfirmed demand wins.
SInt32 Score(const TrayMediaValues& printer, const TrayMediaValues& row) {
    SInt32 score = 0;
    for (size_t i = 0; i < printer.size(); ++i) {
        if (printer[i] == row[i]) score += 1;
        else if (row[i] >= 0) score -= 1;
    }
    return score;
}

}  // namespace

// Makes one entry per keyword of the dictionary. A number the row does not state becomes -1, which
// Score treats as no demand. Anything but a dictionary gives an empty table, with which
// TrUtilFindOptionKey finds nothing.
std::vector<TrayKeyTableEntry> TrUtilCreateKeyTable(const CFTypeRef& table) {
    std::vector<TrayKeyTableEntry> rows;
    CFDictionaryRef dict = CFAsDictionary(table);
    if (!dict) return rows;
    rows.reserve(dict->items.size());
    for (const auto& [keyword, row] : dict->items) {
        TrayKeyTableEntry entry{CFSTR(keyword), kTrayValuesNotRead};
        for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a)
            entry.values[size_t(MediaSlot(a))] = MyCFDictionaryGetIntValue(row, kTrayAttributeNames[size_t(a)].configKey);
        rows.push_back(std::move(entry));
    }
    return rows;
}

// Accepts a number or a string holding one, and returns -1 for a missing entry or another type.
// Callers rely on that -1: SetupTrays takes it as no tray index, and Score as no demand.
SInt32 MyCFDictionaryGetIntValue(const CFTypeRef& dict, std::string_view key) {
    const CFTypeRef value = CFDictionaryGetValueWithType(dict, key, kCFTypeAny);
    SInt32 number = 0;
    if (CFNumberGetSInt32(value, &number)) return number;
    if (CFStringRef text = CFAsString(value)) return CFStringGetIntValue(text);
    return -1;
}

// ---------------------------------------------------------------- life

bool TrUtilSetupContext(TrUtil* model, PMPrintSession session, const CFDictionaryRef& paneGroup) {
    // Discards the former contents before anything is read. Without a "MIB" dictionary the model
    // stays empty and the result is still true; without a PPD it has no trays and the result is
    // false.
    if (!model) return false;
    TrUtilClearContext(model);
    const CFTypeRef mib = CFDictionaryGetValueWithType(paneGroup, kMIBKey, kCFTypeDictionary);
    if (!mib) return true;
    ppd_file_t* ppd = nullptr;
    GetPPDReference(session, &ppd);
    if (ppd) {
        // The order matters: SetupTrays needs the InputSlot option made here, and the reset
        // further down needs the trays, the options and saveConfigDefault.
        SetupAttributes(model, ppd, mib);
        SetupTrays(model, mib);
        SetupDebug(model, mib);
    }
    model->saveConfigDefault = SaveConfigDefault(paneGroup);
    TrUtilResetContext(model, false);
    return ppd != nullptr;
}

void TrUtilClearContext(TrUtil* model) {
    // Assigning a fresh model also releases the PPD options it owned and drops the current tray,
    // the enabled flags and the save flag.
    if (model) *model = TrUtil{};
}

// ---------------------------------------------------------------- values

SInt32 TrUtilGetTrayCount(const TrUtil* model) { return model ? SInt32(model->trays.size()) : 0; }

SInt32 TrUtilGetCurrentIndex(const TrUtil* model) { return model ? model->currentTray : 0; }

// The index is stored unchecked. The main panels test it against the tray count first; with an
// index outside the list, TrUtilSaveContext writes nothing and returns false.
void TrUtilSetCurrentIndex(TrUtil* model, SInt32 tray) {
    if (model) model->currentTray = tray;
}

CFStringRef TrUtilGetTrayOption(const TrUtil* model, SInt32 tray, OSType code) {
    const int a = TrayAttributeOfCode(code);
    if (!InList(model, tray) || a == kTrayAttributeCount) return nullptr;
    return model->trays[size_t(tray)].slots[size_t(a)].value;
}

// A null value is ignored, so this cannot clear a setting. The value is not compared with the
// option's choices either; TrUtilCopyOptionAlias returns none for one that is not among them.
void TrUtilSetTrayOption(TrUtil* model, SInt32 tray, OSType code, const CFStringRef& value) {
    const int a = TrayAttributeOfCode(code);
    if (!InList(model, tray) || a == kTrayAttributeCount || !value) return;
    model->trays[size_t(tray)].slots[size_t(a)].value = CFStringCreateCopy(value);
}

CFStringRef TrUtilCopyOptionAlias(const TrUtil* model, SInt32 tray, OSType code) {
    const int a = TrayAttributeOfCode(code);
    if (!InList(model, tray) || a == kTrayAttributeCount) return nullptr;
    const CFStringRef value = model->trays[size_t(tray)].slots[size_t(a)].value;
    const PPDUIOption* option = OptionOf(model, a);
    if (!option || !value || PPDUIOptionKeyToIndex(option, value) < 0) return nullptr;
    CFStringRef alias = PPDUIOptionKeyToAlias(option, value);
    return alias ? CFStringCreateCopy(alias) : nullptr;
}

// States beyond the last tray are ignored, and trays beyond the count keep their flag. With 3
// states and 5 trays, trays 3 and 4 are unchanged.
void TrUtilSetTrayEnabledStates(TrUtil* model, const UInt8* states, SInt32 count) {
    if (!model || !states) return;
    for (SInt32 t = 0; t < count && t < SInt32(model->trays.size()); ++t) model->trays[size_t(t)].enabled = states[t] != 0;
}

// Returns the media of each tray to the PPD defaults and the save flag to its configured default,
// which is also the result. With skipFirst, tray 0 keeps its media. The current tray and the
// enabled flags are not touched.
bool TrUtilResetContext(TrUtil* model, bool skipFirst) {
    if (!model) return false;
    for (size_t t = skipFirst ? 1 : 0; t < model->trays.size(); ++t)
        for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a)
            if (const PPDUIOption* option = OptionOf(model, a))
                model->trays[t].slots[size_t(a)].value = PPDUIOptionGetDefaultKey(option);
    model->saveConfig = model->saveConfigDefault;
    return model->saveConfig;
}

// ---------------------------------------------------------------- query

OSStatus TrUtilGetTrayMIBStatusArgument(TrUtil* model, SInt32 tray, SInt32* status, PMPrintSession session) {
    // A disabled tray counts as success without asking the printer, and status is then not
    // written, so the caller must set it beforehand. Status may be null when only the result
    // matters.
    if (!InList(model, tray)) return kTrayOutOfList;
    const TrayListItem& item = model->trays[size_t(tray)];
    if (!item.enabled) return kPDENoErr;
    const std::string& oid = item.slots[kTrayInputSlot].oid;
    if (oid.empty()) return kPDEParamErr;
    SInt32 value = 0;
    const OSStatus err = GetInteger(oid, &value, session);
    if (err == kPDENoErr && status) *status = value;
    return err;
}

// Reads one tray's numbers and replaces its media with the best matching keywords. Slots are
// written only after all reads are done, so a tray that returns an error keeps its former settings
// in full.
OSStatus TrUtilGetTrayMIBOptionArgument(TrUtil* model, SInt32 tray, PMPrintSession session) {
    if (!InList(model, tray)) return kTrayOutOfList;
    TrayListItem& item = model->trays[size_t(tray)];
    TrayMediaValues values = kTrayValuesNotRead;
    if (model->loopBackEnable) {
        if (model->dispEnable) Logging("[Tray-Mib-Debug]Debug mode(read from plist data)\n");
        values = model->debugValues;
    } else {
        if (item.enabled) {
            SInt32 status = 0;
            const OSStatus err = TrUtilGetTrayMIBStatusArgument(model, tray, &status, session);
            // Only a connection failure stops here. A tray whose status cannot be read for another
            // reason, such as having no status OID, still has its media read.
            if (IsConnectionFailure(err)) return err;
            if (err == kPDENoErr && (status & kTrayStatusUnusableBit)) return kTrayUnusable;
        }
        const OSStatus err = ReadMediaValues(model, item, &values, session);
        if (err != kPDENoErr) return err;
    }
    if (model->dispEnable)
        Logging("[Tray-Mib-Debug]MediaType = %d,MediaColor = %d,MediaHole = %d,MediaWeight = %d,SecondSide = %d\n",
                values[0], values[1], values[2], values[3], values[4]);
    // One number is enough to go on. If all were -1, rows with few demands would score well by
    // matching absent values, and the tray would get media the printer never reported.
    bool anyRead = false;
    for (SInt32 v : values) anyRead = anyRead || v >= 0;
    if (!anyRead) return kTrayNothingRead;
    for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a) {
        const TrayAttributeSetup& setup = model->setups[size_t(a)];
        if (!setup.ppdPresent) continue;
        CFStringRef found;
        // The full set of numbers is scored for each attribute, not just its own. When no keyword
        // is found, the slot keeps its former value.
        if (TrUtilFindOptionKey(setup.keyTable, setup.option.get(), values, &found, model->dispEnable) && found)
            item.slots[size_t(a)].value = found;
    }
    return kPDENoErr;
}

bool TrUtilFindOptionKey(std::span<const TrayKeyTableEntry> rows, const PPDUIOption* option,
                         const TrayMediaValues& printer, CFStringRef* out, bool debug) {
    if (!option) return false;
    // Lower than any possible score, as five numbers give at least -5, so the first row is always
    // taken as the starting point.
    SInt32 best = -100;
    CFStringRef candidate;
    bool found = false;
    for (const TrayKeyTableEntry& row : rows) {
        const SInt32 score = Score(printer, row.values);
        // A tie keeps the earlier row: with scores 3, 5, 5 the second row stays the candidate.
        if (score <= best) continue;
        best = score;
        candidate = ChoiceKeyword(option, row.keyword);
        if (candidate) found = true;
        if (debug) Logging("[Tray-Mib-Debug]found %@(MatchNum = %d)\n", candidate, score);
    }
    if (out) *out = candidate;
    if (debug) Logging("[Tray-Mib-Debug]----------found Option >>>%@<<<----------\n", candidate);
    return found && candidate;
}

// Probes the enabled trays that have a status OID and gives up at the first connection failure;
// other errors do not count against the read. If the printer can be reached, the model check gives
// the answer. Tray 0 is left out here and in TrUtilReadTraysArgument.
bool TrUtilCheckReadAllowedArgument(TrUtil* model, PMPrintSession session) {
    for (SInt32 t = 1; t < TrUtilGetTrayCount(model); ++t) {
        const TrayListItem& tray = model->trays[size_t(t)];
        if (!tray.enabled || tray.slots[kTrayInputSlot].oid.empty()) continue;
        if (IsConnectionFailure(TrUtilGetTrayMIBStatusArgument(model, t, nullptr, session))) return false;
    }
    return PDECoreCheckMibPrinterModel(PDECoreGetContextArgument(session));
}

TrayReadResult TrUtilReadTraysArgument(TrUtil* model, PMPrintSession session) {
    bool failed = false;
    for (SInt32 t = 1; t < TrUtilGetTrayCount(model); ++t) {
        if (!model->trays[size_t(t)].enabled) continue;
        const OSStatus err = TrUtilGetTrayMIBOptionArgument(model, t, session);
        // Ends the pass at once. Trays read before this point keep their new media, so the model
        // may be partly updated.
        if (IsConnectionFailure(err)) return TrayReadResult::kConnectionLost;
        // Remembers the failure but continues, so one unusable tray does not keep the others from
        // being read.
        failed = failed || err != kPDENoErr;
    }
    return failed ? TrayReadResult::kSomeFailed : TrayReadResult::kAllRead;
}

// ---------------------------------------------------------------- storage

bool TrUtilSaveContext(const TrUtil* model, const CFMutableDictionaryRef& dict, SInt32 target) {
    // An empty model or a current tray outside the list leaves the dictionary untouched.
    if (!model || !dict || !InList(model, model->currentTray)) return false;
    const TrayListItem& current = model->trays[size_t(model->currentTray)];
    // Only the model dictionary gets the current tray's own key and media as the plain settings;
    // the other targets receive at most the flag and the tray list.
    if (target == kPDETargetModelDictionary) {
        if (current.key) CFDictionarySetValue(dict, kTrayAttributeNames[kTrayInputSlot].settingKey, CFStringCreateCopy(current.key));
        for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a)
            if (model->setups[size_t(a)].ppdPresent && current.slots[size_t(a)].value)
                CFDictionarySetValue(dict, kTrayAttributeNames[size_t(a)].settingKey,
                                     CFStringCreateCopy(current.slots[size_t(a)].value));
    }
    // Written for every target, even when the list is removed below, so that a later load knows
    // whether a list is to be expected.
    CFDictionarySetValue(dict, kSaveConfigKey, CFSTR(model->saveConfig ? "True" : "False"));

    size_t first = 0;
    // There are three outcomes. The model dictionary takes all trays from 0; the user's plist with
    // the flag on takes them from 1; anything else, including the user's plist with the flag off,
    // has its stored list removed so that no stale media is loaded later.
    if (target == kPDETargetUserPList && model->saveConfig) first = 1;
    else if (target != kPDETargetModelDictionary) {
        CFDictionaryRemoveValue(dict, kPDETrayListSettingKey);
        return true;
    }
    const CFDictionaryRef stored = CFAsDictionary(CFDictionaryGetValue(dict, kPDETrayListSettingKey));
    // Works on a copy of the stored list and of each entry, so trays and keys this model does not
    // know survive the save.
    CFMutableDictionaryRef list = stored ? CFDictionaryCreateMutableCopy(stored) : CFDictionaryCreateMutable();
    if (!list) return true;
    for (size_t t = first; t < model->trays.size(); ++t) {
        const TrayListItem& tray = model->trays[t];
        if (CFStringIsEmpty(tray.key)) continue;
        const CFDictionaryRef old = CFAsDictionary(CFDictionaryGetValue(list, CFStringUTF8(tray.key)));
        CFMutableDictionaryRef entry = old ? CFDictionaryCreateMutableCopy(old) : CFDictionaryCreateMutable();
        if (!entry) continue;
        for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a)
            if (model->setups[size_t(a)].ppdPresent && tray.slots[size_t(a)].value)
                CFDictionarySetValue(entry, kTrayAttributeNames[size_t(a)].settingKey,
                                     CFStringCreateCopy(tray.slots[size_t(a)].value));
        CFDictionarySetValue(list, CFStringUTF8(tray.key), entry);
    }
    CFDictionarySetValue(dict, kPDETrayListSettingKey, list);
    return true;
}

// Restores what TrUtilSaveContext wrote. Trays, attributes or flags missing from the dictionary
// keep the values the model already has.
bool TrUtilLoadContext(TrUtil* model, const CFDictionaryRef& dict, SInt32 target) {
    if (!model) return true;
    const CFStringRef flag = CFAsString(CFDictionaryGetValueWithType(dict, kSaveConfigKey, kCFTypeString));
    // Must come before the target is examined, because the flag just loaded decides whether the
    // user's plist list is used.
    if (!CFStringIsEmpty(flag)) model->saveConfig = CFStringEqualsIgnoringCase(CFStringUTF8(flag), "True");

    size_t first = 0;
    if (target == kPDETargetModelDictionary) {
        const PPDUIOption* slots = OptionOf(model, kTrayInputSlot);
        const CFStringRef chosen = CFAsString(
            CFDictionaryGetValueWithType(dict, kTrayAttributeNames[kTrayInputSlot].settingKey, kCFTypeString));
        SInt32 index = 0;
        // With no stored choice the PPD's default tray is taken. A stored keyword the PPD does not
        // offer gives a negative index, which becomes tray 0 below.
        if (slots) index = chosen ? PPDUIOptionKeyToIndex(slots, chosen) : slots->defaultIndex;
        model->currentTray = index >= 0 ? index : 0;
    } else if (target == kPDETargetUserPList && model->saveConfig) {
        first = 1;
    } else {
        return true;
    }
    const CFTypeRef list = CFDictionaryGetValueWithType(dict, kPDETrayListSettingKey, kCFTypeDictionary);
    if (!list) return true;
    for (size_t t = first; t < model->trays.size(); ++t) {
        TrayListItem& tray = model->trays[t];
        const CFTypeRef entry = CFDictionaryGetValueWithType(list, CFStringUTF8(tray.key), kCFTypeDictionary);
        if (!entry) continue;
        for (int a = kTrayMediaType; a < kTrayAttributeCount; ++a) {
            const PPDUIOption* option = OptionOf(model, a);
            const CFStringRef stored = CFAsString(
                CFDictionaryGetValueWithType(entry, kTrayAttributeNames[size_t(a)].settingKey, kCFTypeString));
            if (!option || !stored) continue;
            // Takes the PPD's own spelling of the keyword, or the option's default if the stored
            // choice no longer exists, so a loaded slot does not hold a keyword unknown to this
            // PPD.
            const CFStringRef choice = ChoiceKeyword(option, stored);
            tray.slots[size_t(a)].value = choice ? choice : PPDUIOptionGetDefaultKey(option);
        }
    }
    return true;
}
