// Secure-print values that cannot be stored: the settings writer and the
// dialogs' SaveData leave what the model dictionary and the per-user file
// hold, the Sync says so, and a secure job whose ID or password is missing
// opens its dialog rather than print empty values.  A per-user file that
// cannot be saved at OK is told, and the job goes on.
#include "OutputDialog.h"
#include "OutputHelpers.h"

#include "PDECipherKeys.h"
#include "PDECoreFrame.h"
#include "PDECustomTicket.h"
#include "PDEDialogShape.h"
#include "PDEPreferences.h"
#include "PDEValueEncoding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

namespace {

constexpr SInt32 kMethod = 1002;
const std::string kDamagedKeys = "<plist><dict><key>AesKeyTb";

void Click(WindowRef w, SInt32 id) { UIClickControl(UIFindControl(w, kOutputSignature, id)); }

std::string Decoded(const OutputDialog& d, const char* key, const std::string& stored) {
    return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), CFSTR(stored), nullptr, d.session()));
}

std::string Str(const CFTypeRef& v) {
    CFStringRef s = CFAsString(v);
    return s ? CFStringUTF8(s) : "<none>";
}

// The key file of the dialog's driver damaged for a scope, then put back.
class DamagedKeys {
public:
    explicit DamagedKeys(const OutputDialog& d) : path_(d.keyFile()), good_(ReadFile(path_)) {
        WriteFile(path_, kDamagedKeys);
    }
    ~DamagedKeys() {
        WriteFile(path_, good_);
        PDECipherKeysFlushCache();
    }
    DamagedKeys(const DamagedKeys&) = delete;
    DamagedKeys& operator=(const DamagedKeys&) = delete;

private:
    std::string path_, good_;
};

// OK in the secure-print dialog with these values and both flags on.
void TakeSecureDialog(OutputDialog& d, const std::string& id, const std::string& password) {
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1M");
        SetText(w, 4002, id);
        SetText(w, 4004, password);
        if (GetControl32BitValue(UIFindControl(w, kOutputSignature, 4005)) == 0) Click(w, 4005);
        if (GetControl32BitValue(UIFindControl(w, kOutputSignature, 4006)) == 0) Click(w, 4006);
        Click(w, 4201);
    });
    ControlRef method = d.control(kMethod);
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
}

}  // namespace

// The writer of every Output dialog: a refused value writes nothing, and its
// "_2" copy stays as it was too; a value that encodes is written with its
// copy in the model dictionary only.
TEST(OutputSettingsWriter, ARefusedValueLeavesBothCopiesAsTheyWere) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const struct {
        const char* name;
        const char* key;
        std::string value;
        Boolean editText;
        SInt32 target;
        bool damaged;
        bool refused;
    } cases[] = {
        {"enciphered", "SecureName", "1234", true, kPDETargetModelDictionary, false, false},
        {"no key file, model dictionary", "SecureName", "1234", true, kPDETargetModelDictionary, true, true},
        {"no key file, per-user file", "SecureName", "1234", true, kPDETargetUserPList, true, true},
        {"no key file, empty value", "SecureKey", "", true, kPDETargetModelDictionary, true, true},
        {"too long, not a target", "JobName", std::string(600, 'j'), true, kPDETargetModelDictionary, false, true},
        {"a box's value", "SecureName", "True", false, kPDETargetModelDictionary, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<DamagedKeys> damage;
        if (c.damaged) damage.emplace(d);
        CFMutableDictionaryRef dict = CFDictionaryCreateMutable();
        const std::string second = std::string(c.key) + "_2";
        CFDictionarySetValue(dict, c.key, CFSTR("OLD"));
        CFDictionarySetValue(dict, second, CFSTR("OLD2"));
        Boolean refused = !c.refused;
        EXPECT_EQ(MyTicketSetKeyValueArgument(dict, c.target, CFSTR(c.key), CFSTR(c.value), c.editText, d.session(),
                                              &refused),
                  0);
        EXPECT_EQ(refused, c.refused);
        if (c.refused) {
            EXPECT_EQ(Str(CFDictionaryGetValue(dict, c.key)), "OLD");
            EXPECT_EQ(Str(CFDictionaryGetValue(dict, second)), "OLD2");
        } else if (!c.editText) {
            EXPECT_EQ(Str(CFDictionaryGetValue(dict, c.key)), c.value);
            EXPECT_EQ(Str(CFDictionaryGetValue(dict, second)), "OLD2");
        } else {
            damage.reset();
            EXPECT_EQ(Decoded(d, c.key, Str(CFDictionaryGetValue(dict, c.key))), c.value);
            EXPECT_EQ(Decoded(d, c.key, Str(CFDictionaryGetValue(dict, second))), c.value);
        }
    }
}

// Values taken at OK with the key file in place; then the file is damaged.
// The Sync cannot encipher them again: the per-user file, the model
// dictionary and the ticket keep them as stored, and the Sync answers that a
// value was not stored.  A reload that cannot decipher them keeps the
// dialog's values; with the file back all is as before.
TEST(OutputSecurePrint, AKeyFileThatCannotBeUsedKeepsTheStoredValues) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    TakeSecureDialog(d, "1234", "abc");
    ASSERT_EQ(d.sync(), 0);
    const char* keys[] = {"SecureName", "SecureKey"};
    std::map<std::string, std::string> prefs, model, ticket;
    for (const char* key : keys) {
        prefs[key] = d.prefs(key);
        model[key] = d.model(key);
        model[std::string(key) + "_2"] = d.model((std::string(key) + "_2").c_str());
        ticket[key] = d.ticket(key);
        ASSERT_FALSE(prefs[key].empty());
    }
    auto expectKept = [&] {
        for (const char* key : keys) {
            SCOPED_TRACE(key);
            EXPECT_EQ(d.prefs(key), prefs[key]);
            EXPECT_EQ(d.model(key), model[key]);
            EXPECT_EQ(d.model((std::string(key) + "_2").c_str()), model[std::string(key) + "_2"]);
            EXPECT_EQ(d.ticket(key), ticket[key]);
        }
        EXPECT_EQ(d.prefs("SecureSaveConfig"), "true");
        EXPECT_EQ(d.prefs("SecureDoNotShowDialog"), "true");
    };
    auto shownID = [&] {
        for (const auto& [t, v] : d.summary())
            if (t == "    Secure Print ID") return v;
        return std::string("<none>");
    };
    {
        DamagedKeys damage(d);
        EXPECT_EQ(d.sync(), kPDEDialogValueNotStored);
        expectKept();
        EXPECT_EQ(d.sync(true), 0);
        EXPECT_EQ(shownID(), "1234");
        EXPECT_EQ(d.sync(), kPDEDialogValueNotStored);
        expectKept();
    }
    EXPECT_EQ(d.sync(), 0);
    expectKept();
    EXPECT_EQ(Decoded(d, "SecureName", d.prefs("SecureName")), "1234");
}

// A print dialog opened while the key file is damaged, nothing typed and
// nothing stored: nothing is lost, and the Sync of a user who never prints
// securely goes on as before.
TEST(OutputSecurePrint, NothingStoredIsNothingLost) {
    // The edit of the customisation file runs in the dialog's root, before
    // the pane is initialized.
    OutputDialog d([](const CFMutableDictionaryRef&) {
        WriteFile(CFStringUTF8(PDECoreCopyCipherKeysPlistPathString()), kDamagedKeys);
    });
    ASSERT_EQ(d.initializeResult(), 0);
    EXPECT_EQ(d.sync(), 0);
    EXPECT_FALSE(d.prefsHas("SecureName"));
    EXPECT_EQ(d.model("SecureName"), "");
}

// Both flags saved, but the values are not there: choosing "Secure Print"
// and printing a secure job each open the dialog.  A dialog not taken at
// print time stops the print; taken, the job carries the values.
TEST(OutputSecurePrint, MissingValuesOpenTheDialogWhateverTheFlags) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    WriteFile(d.prefsFile(), R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>SecureDoNotShowDialog</key><true/>
<key>SecureSaveConfig</key><true/>
</dict></plist>
)");
    ASSERT_EQ(d.sync(true), 0);

    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1M");
        Click(w, 4202);  // Cancel
    });
    ControlRef method = d.control(kMethod);
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_EQ(d.model("OutputMethod"), "Off");

    // A secure job from the ticket, its values missing.
    CFDictionarySetValue(PDECoreGetModelDictionary(d.session()), "OutputMethod", CFSTR("Secure"));
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1M");
        Click(w, 4202);
    });
    EXPECT_NE(PDECoreOnOK(d.core()), 0);
    EXPECT_TRUE(steps.steps.empty());
    steps.then([&](WindowRef w) {
        SetText(w, 4002, "55");
        SetText(w, 4004, "pw");
        Click(w, 4201);
    });
    EXPECT_EQ(PDECoreOnOK(d.core()), 0);
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_EQ(Decoded(d, "SecureName", d.ticket("SecureName")), "55");
    EXPECT_EQ(PDECoreOnOK(d.core()), 0);  // filled now: no dialog
}

// The per-user file cannot be saved at OK: the values serve this job all
// the same (the dialog is taken, the model dictionary and the ticket hold
// them, the print goes on), and an alert tells why they were not kept.
TEST(OutputSecurePrint, AFailedSaveAtOKIsToldAndTheJobGoesOn) {
    const struct {
        const char* name;
        std::function<void(const std::string& file)> spoil;
        OSStatus status;
        const char* explanation;
    } cases[] = {
        {"read-only file", [](const std::string& file) {
             WriteFile(file, ReadFile(FixturePath("Plist/Prefs-SecureSaved.plist")));
             std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
         },
         kPDEPListWritePermErr, "The preference file is read-only"},
        {"a folder in its place", [](const std::string& file) { std::filesystem::create_directory(file); },
         kPDEPListIOErr, "The preference file could not be written."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d;
        ASSERT_EQ(d.initializeResult(), 0);
        c.spoil(d.prefsFile());
        Steps steps;
        steps.then([&](WindowRef w) {
            SetText(w, 4002, "4321");
            SetText(w, 4004, "xyz");
            Click(w, 4201);
        });
        steps.then([&](WindowRef alert) {
            ASSERT_TRUE(UIIsAlertWindow(alert));
            const UIAlertRecord shown = UICopyAlertLog().back();
            EXPECT_NE(shown.message.find("could not be saved for the next one"), std::string::npos) << shown.message;
            EXPECT_NE(shown.explanation.find(c.explanation), std::string::npos) << shown.explanation;
            UIAnswerAlert(alert, 1);
        });
        ControlRef method = d.control(kMethod);
        ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
        EXPECT_TRUE(steps.steps.empty());
        CoreDialog* dialog = OutputPluginGetDialogData(d.pane(), kOutputGroupSecurePrint);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->result, kCoreDialogResultOK);
        EXPECT_EQ(dialog->saveStatus, c.status);
        for (WindowRef w : UICopyWindowList()) EXPECT_NE(UIGetWindowName(w), "Secure1M");
        EXPECT_EQ(d.model("OutputMethod"), "Secure");
        EXPECT_EQ(Decoded(d, "SecureName", d.ticket("SecureName")), "4321");
        EXPECT_EQ(PDECoreOnOK(d.core()), 0);  // the print goes on
        EXPECT_EQ(d.sync(), c.status);
    }
}
