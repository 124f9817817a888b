#include "OutputNameServer2MScreen.h"

#include "DVGTAdminStore.h"
#include "DVGTScreenDictionary.h"
#include "DVGTSession.h"
#include "MSControlValues.h"
#include "PDEControlToolkit.h"
#include "PDECoreContext.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"

#include <new>

namespace {

// A screen with the flag it belongs to.
struct KnownScreen {
    SInt32 flag = 0;
    std::unique_ptr<MiddleServerSetting> screen;
};

// The record of a stored form; none for none or one that does not read.
std::unique_ptr<MiddleServerSetting> ScreenFromDictionary(const CFDictionaryRef& data) {
    if (!data) return nullptr;
    std::unique_ptr<MiddleServerSetting> record(new (std::nothrow) MiddleServerSetting());
    if (!record || MyDVGTConvertDataFromDict(data, record.get()) != 0) return nullptr;
    return record;
}

// Two screens are the same when their stored forms are: what the stored
// form cannot keep (leading zeros, icons, ...) is no change of the screen.
bool SameScreen(const MiddleServerSetting* a, const MiddleServerSetting* b) {
    if (!a || !b) return false;
    if (a == b) return true;
    CFDictionaryRef da, db;
    if (MyDVGTConvertDataToDict(a, &da) != 0 || MyDVGTConvertDataToDict(b, &db) != 0) return false;
    return CFEqual(da, db);
}

// Whether the per-user dictionary holds any key of the user's copy.
bool HasUserCopy(const CFDictionaryRef& user) {
    return CFDictionaryContainsKey(user, kNameServer2MUserDataKey) ||
           CFDictionaryContainsKey(user, kNameServer2MUserFlagKey) ||
           CFDictionaryContainsKey(user, kNameServer2MUserAdminFlagKey);
}

// Removes the user's copy from the dictionary (the caller writes the file).
void RemoveUserCopy(const CFMutableDictionaryRef& user) {
    CFDictionaryRemoveValue(user, kNameServer2MUserDataKey);
    CFDictionaryRemoveValue(user, kNameServer2MUserFlagKey);
    CFDictionaryRemoveValue(user, kNameServer2MUserAdminFlagKey);
}

// The user's copy while the administrator's flag is still the one it stands
// in for; none otherwise.
KnownScreen ValidUserCopy(const CFDictionaryRef& user, SInt32 adminFlag) {
    KnownScreen copy;
    SInt32 standsFor = 0;
    if (!CFNumberGetSInt32(CFDictionaryGetValue(user, kNameServer2MUserAdminFlagKey), &standsFor) ||
        standsFor != adminFlag || !CFNumberGetSInt32(CFDictionaryGetValue(user, kNameServer2MUserFlagKey), &copy.flag))
        return {};
    copy.screen = ScreenFromDictionary(CFAsDictionary(CFDictionaryGetValue(user, kNameServer2MUserDataKey)));
    if (!copy.screen) return {};
    return copy;
}

// A fetched screen and the printer's flag for it: into the administrator
// file when the user may write it (the user's copy then goes), else the
// user's copy.  A failed save of the administrator file also falls back to
// the copy, so the screen is not fetched again at every opening.
void Remember(PMPrintSession session, SInt32 adminFlag, SInt32 printerFlag, const MiddleServerSetting& screen) {
    PDECoreContext* core = PDECoreGetContextArgument(session);
    if (!core) return;
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    if (IsAdminPListWritable(core->modelKey, core->printerID) &&
        SaveCustomDevGateStruct(session, &screen) == kPDENoErr &&
        SaveCustomDevGateFlag(session, printerFlag) == kPDENoErr) {
        if (HasUserCopy(user)) {
            RemoveUserCopy(user);
            PDECoreSaveUserPListArgument(session, user);
        }
        return;
    }
    CFDictionaryRef data;
    if (MyDVGTConvertDataToDict(&screen, &data) != 0 || !data) return;
    CFDictionarySetValue(user, kNameServer2MUserDataKey, data);
    CFDictionarySetValue(user, kNameServer2MUserFlagKey, CFNumberCreateInt(printerFlag));
    CFDictionarySetValue(user, kNameServer2MUserAdminFlagKey, CFNumberCreateInt(adminFlag));
    PDECoreSaveUserPListArgument(session, user);
}

}  // namespace

std::unique_ptr<MiddleServerSetting> NameServer2MTakeScreen(PMPrintSession session, SInt32 savedFlag) {
    CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(session);
    // The screen the user's entries belong to: the user's copy when there is
    // one (valid or stale), else the administrator's.
    KnownScreen known = ValidUserCopy(user, savedFlag);
    std::unique_ptr<MiddleServerSetting> entriesScreen;
    if (!known.screen) {
        known.flag = savedFlag;
        LoadCustomDevGateStruct(session, &known.screen);
        entriesScreen = ScreenFromDictionary(CFAsDictionary(CFDictionaryGetValue(user, kNameServer2MUserDataKey)));
        if (HasUserCopy(user)) {
            RemoveUserCopy(user);
            PDECoreSaveUserPListArgument(session, user);
        }
    }
    const MiddleServerSetting* belongsTo = entriesScreen ? entriesScreen.get() : known.screen.get();

    WindowRef wait = WaitMessageStart(nullptr);
    std::unique_ptr<MiddleServerSetting> taken;
    SInt32 printerFlag = 0;
    if (MyDVGTGetInformartion(session, kDVGTRequestRenewalFlag, nullptr, &printerFlag) != kDVGTNoErr ||
        printerFlag == known.flag) {
        taken = std::move(known.screen);
    } else {
        std::unique_ptr<MiddleServerSetting> fetched;
        const SInt32 status = MyDVGTGetInformartion(session, kDVGTRequestMiddleServer, nullptr, &fetched);
        if (status == kDVGTNoErr) {
            if (fetched) Remember(session, savedFlag, printerFlag, *fetched);
            taken = std::move(fetched);
        } else if (known.screen) {
            taken = std::move(known.screen);
        } else {
            taken = std::move(fetched);
        }
    }
    WaitMessageEnd(wait);

    if (taken && !SameScreen(taken.get(), belongsTo))
        MSControlValueClearData(session, CreateUserPListDictionaryArgument(session));
    return taken;
}
