// The secure-print road: the output method pop-up opens the dialog, OK
// checks the fields and writes the flags, the encoded values and their
// second copies; Cancel takes everything back; Sync keeps or drops the
// values in the per-user file by the save-settings box.
#include "OutputDialog.h"

#include "PDEControlToolkit.h"
#include "PDECustomTicket.h"
#include "PDECipherKeys.h"
#include "PDECoreContextRecord.h"
#include "PDEValueEncoding.h"
#include "PrinterModels.h"

#include <gtest/gtest.h>

namespace {

// Control id of the output method pop-up on the main panel. The ids in the 4000s belong to the
// Secure1M dialog and those in the 5000s to Secure1P, so a step has to use the set of the form it
// opened.
constexpr SInt32 kMethod = 1002;

void Click(WindowRef w, SInt32 id) { UIClickControl(UIFindControl(w, kOutputSignature, id)); }

// The group is edited in place: SecureForm changes the dictionary reached through this reference
// and writes nothing back into the root.
CFMutableDictionaryRef OutputGroupOf(const CFMutableDictionaryRef& root) {
    return CFAsDictionary(CFDictionaryGetValue(root, "Output"));
}

// The secure-print group's form set to the given DialogType.
OutputDialog::Edit SecureForm(const char* type) {
    // The lambda keeps the pointer, not a copy of the text, so the type must outlive the edit; the
    // callers here pass string literals.
    return [type](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef secure = CFAsDictionary(CFDictionaryGetValue(OutputGroupOf(root), "SecurePrint"));
        CFDictionarySetValue(secure, "DialogType", CFSTR(type));
    };
}

// Decodes with a null user key, that is, without a custom key. The key argument is the setting's
// name, and the "_2" copies are decoded under the name without the suffix.
std::string Decoded(const OutputDialog& d, const char* key, const std::string& stored) {
    return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(CFSTR(key), CFSTR(stored), nullptr, d.session()));
}

bool HasWindow(const std::string& name) {
    for (WindowRef w : UICopyWindowList())
        if (UIGetWindowName(w) == name) return true;
    return false;
}

}  // namespace

// The dialog runs inside UIChooseMenuItem, which returns once the dialog is closed. The steps that
// drive it must therefore be queued before the choice, and what was stored can be checked right
// after it.
TEST(OutputSecurePrint, TheRoadOfOneRequest) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    ASSERT_TRUE(method);
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1M");
        SetText(w, 4002, "1234");
        SetText(w, 4004, "abc");
        // The order matters: 4006 is disabled until 4005 is on, so clicking them the other way
        // round would not set both flags.
        Click(w, 4005);  // save settings
        Click(w, 4006);  // do not show again
        Click(w, 4201);  // OK
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    // An empty queue proves that the step ran; without this check the expectations inside the
    // lambda could be skipped unnoticed.
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_FALSE(HasWindow("Secure1M"));

    // The per-user file: both flags, and the values encoded.
    EXPECT_EQ(d.prefs("SecureSaveConfig"), "true");
    EXPECT_EQ(d.prefs("SecureDoNotShowDialog"), "true");
    // The raw stored texts are kept so that they can be checked twice: that they differ from what
    // was typed, and that they decode back to it.
    const std::string storedName = d.prefs("SecureName"), storedKey = d.prefs("SecureKey");
    // An empty value would also pass the "is not abc" check below, so emptiness is ruled out
    // first.
    EXPECT_FALSE(storedKey.empty());
    EXPECT_NE(storedKey, "abc");
    EXPECT_EQ(Decoded(d, "SecureKey", storedKey), "abc");
    EXPECT_EQ(Decoded(d, "SecureName", storedName), "1234");
    // The second copy goes to the model dictionary and the ticket, not to the per-user file.
    EXPECT_FALSE(d.prefsHas("SecureKey_2"));

    // The model dictionary and, after the Sync, the ticket's PPD dictionary.
    EXPECT_EQ(d.model("OutputMethod"), "Secure");
    ASSERT_EQ(d.sync(), 0);
    EXPECT_EQ(d.ticket("OutputMethod"), "Secure");
    for (const char* key : {"SecureName", "SecureKey", "SecureName_2", "SecureKey_2"}) {
        SCOPED_TRACE(key);
        // Ticket and model would also agree if both lacked the key, so the comparison below means
        // something only with a value present.
        EXPECT_FALSE(d.ticket(key).empty());
        EXPECT_EQ(d.ticket(key), d.model(key));
    }
    EXPECT_EQ(Decoded(d, "SecureKey", d.ticket("SecureKey")), "abc");
    EXPECT_EQ(Decoded(d, "SecureKey", d.ticket("SecureKey_2")), "abc");

    // The summary: the method, then the ID and the password masked.
    const auto rows = d.summary();
    auto at = [&](const std::string& title) {
        for (const auto& [t, v] : rows)
            if (t == title) return v;
        return std::string("<none>");
    };
    EXPECT_EQ(at("Output Method"), "Secure Print");
    EXPECT_EQ(at("    Secure Print ID"), "1234");
    // One star per character: "abc" gives "***", while the ID above is shown as typed.
    EXPECT_EQ(at("    Password"), "***");

    // Both flags saved: choosing "Secure" again opens no dialog.
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Normal Print")), 0);
    // With the model back at "Off", the "Secure" expected below can only come from the second
    // choice.
    EXPECT_EQ(d.model("OutputMethod"), "Off");
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);  // no steps: a dialog would fail
    EXPECT_EQ(d.model("OutputMethod"), "Secure");
}

// Three steps follow one choice: OK with a bad ID, the alert, then the same dialog again. The
// alert comes up while the dialog is still open, so its step is queued between the two dialog
// steps.
TEST(OutputSecurePrint, ABadIDShowsTheAlertAndWritesNothing) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    Steps steps;
    steps.then([&](WindowRef w) {
        // The ID is refused for its letter: in "12a4" the "a" is the character that the alert
        // quotes.
        SetText(w, 4002, "12a4");
        SetText(w, 4004, "abc");
        Click(w, 4005);
        Click(w, 4201);
    });
    steps.then([&](WindowRef alert) {
        // A failed ASSERT inside a lambda leaves only that lambda, not the test.
        ASSERT_TRUE(UIIsAlertWindow(alert));
        const UIAlertRecord shown = UICopyAlertLog().back();
        // The escapes are the UTF-8 bytes of the curly quotation marks around the field's label.
        EXPECT_NE(shown.message.find("\xE2\x80\x9CSecure Print ID\xE2\x80\x9D"), std::string::npos) << shown.message;
        // The literal is split because "a" is a hex digit: written in one piece, the escape before
        // it would run on into the letter.
        EXPECT_NE(shown.message.find("\xE2\x80\x9C" "a\xE2\x80\x9D"), std::string::npos) << shown.message;
        EXPECT_EQ(shown.message.find("12a4"), std::string::npos) << shown.message;
        UIAnswerAlert(alert, 1);
    });
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1M");  // still open
        Click(w, 4202);                             // Cancel
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
    // The flag is absent, not "false": an accepted OK with the save box off does write "false", so
    // absence shows that the refused OK stored nothing.
    EXPECT_FALSE(d.prefsHas("SecureSaveConfig"));
    EXPECT_FALSE(d.prefsHas("SecureName"));
    // The decoded text is compared, so the check does not depend on the form an empty value takes
    // in the model.
    EXPECT_EQ(Decoded(d, "SecureName", d.model("SecureName")), "");
    EXPECT_EQ(d.ticket("OutputMethod"), "Off");
}

TEST(OutputSecurePrint, CancelPutsTheMethodAndTheFieldsBack) {
    OutputDialog d(SecureForm("1P"));
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    const MenuItemIndex before = GetControl32BitValue(method);
    Steps steps;
    steps.then([&](WindowRef w) {
        EXPECT_EQ(UIGetWindowName(w), "Secure1P");
        // Both the plain field (5002) and the masked one (5006) are filled, so that text left
        // behind in either would show when the dialog opens again.
        SetText(w, 5002, "typed");
        SetText(w, 5006, "typed");
        Click(w, 5202);  // Cancel
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_EQ(GetControl32BitValue(method), SInt32(before));
    EXPECT_EQ(d.model("OutputMethod"), "Off");
    EXPECT_EQ(d.ticket("OutputMethod"), "Off");
    // The field was empty when the dialog opened: it is empty again.
    steps.then([&](WindowRef w) {
        EXPECT_EQ(Text(UIFindControl(w, kOutputSignature, 5002)), "");
        EXPECT_EQ(Text(UIFindControl(w, kOutputSignature, 5006)), "");
        Click(w, 5202);
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
    EXPECT_EQ(Decoded(d, "SecureKey", d.model("SecureKey")), "");
}

TEST(OutputSecurePrint, SaveSettingsOffKeepsTheValuesOutOfThePerUserFile) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    Steps steps;
    steps.then([&](WindowRef w) {
        SetText(w, 4002, "77");
        SetText(w, 4004, "pw");
        Click(w, 4201);  // save settings stays off
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    // The flag itself is written even when it is off; only the values are kept out of the file.
    EXPECT_EQ(d.prefs("SecureSaveConfig"), "false");
    // The per-user file is checked after the Sync because that is where the values are kept or
    // dropped according to the flag.
    ASSERT_EQ(d.sync(), 0);
    EXPECT_FALSE(d.prefsHas("SecureName"));
    EXPECT_FALSE(d.prefsHas("SecureKey"));
    EXPECT_EQ(Decoded(d, "SecureName", d.model("SecureName")), "77");
    EXPECT_EQ(Decoded(d, "SecureKey", d.model("SecureKey_2")), "pw");
}

TEST(OutputSecurePrint, TheHideBoxSwapsTheTwoFields) {
    OutputDialog d(SecureForm("1P"));
    ASSERT_EQ(d.initializeResult(), 0);
    ControlRef method = d.control(kMethod);
    Steps steps;
    steps.then([&](WindowRef w) {
        ControlRef shown = UIFindControl(w, kOutputSignature, 5002);
        ControlRef masked = UIFindControl(w, kOutputSignature, 5006);
        ControlRef hide = UIFindControl(w, kOutputSignature, 5003);
        // The starting state is read, not assumed. If the box is on, 5006 is visible and 5002 is
        // the other; after the click the roles are reversed, and the checks below hold from either
        // start.
        const bool hidden = GetControl32BitValue(hide) != 0;
        ControlRef visible = hidden ? masked : shown, other = hidden ? shown : masked;
        EXPECT_TRUE(IsControlVisible(visible));
        EXPECT_FALSE(IsControlVisible(other));
        // Focus, text and selection are set before the click because the swap has to carry all
        // three over. The selection 1 to 3 covers "ec" in "secret", so a reset to the start or the
        // end would be noticed.
        SetKeyboardFocus(w, visible, kControlEditTextPart);
        SetEditTextCFString(visible, CFSTR("secret"), false);
        SetEditTextSelection(visible, 1, 3);
        UIClickControl(hide);
        EXPECT_NE(GetControl32BitValue(hide) != 0, hidden);
        EXPECT_TRUE(IsControlVisible(other));
        EXPECT_FALSE(IsControlVisible(visible));
        EXPECT_EQ(Text(other), "secret");
        SInt16 start = 0, end = 0;
        GetEditTextSelection(other, &start, &end);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(end, 3);
        ControlRef focus = nullptr;
        GetKeyboardFocus(w, &focus);
        EXPECT_EQ(focus, other);
        // Written at once.
        EXPECT_EQ(d.model("SecureHidePass"), hidden ? "False" : "True");
        Click(w, 5201);
    });
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
    // The text was typed into one field and OK was clicked with the other one visible, so the
    // stored value shows that OK works after a swap.
    EXPECT_EQ(Decoded(d, "SecureKey", d.model("SecureKey")), "secret");
    EXPECT_FALSE(d.model("SecureKey").empty());
    EXPECT_EQ(d.model("SecureKey_2"), "");  // this form stores no second copy

    // The summary masks the password unless the model says it shows.
    auto password = [&] {
        for (const auto& [t, v] : d.summary())
            if (t == "    Password") return v;
        return std::string("<none>");
    };
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
    // The setting is changed directly in the model and the summary is built again on each call:
    // "True" gives six stars for "secret", "False" gives the text itself.
    CFDictionarySetValue(model, "SecureHidePass", CFSTR("True"));
    EXPECT_EQ(password(), "******");
    CFDictionarySetValue(model, "SecureHidePass", CFSTR("False"));
    EXPECT_EQ(password(), "secret");
}

// The second box depends on the first: turning save on enables it without ticking it, and turning
// save off both clears and disables it.
TEST(OutputSecurePrint, SaveOffGreysOutDoNotShow) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    Steps steps;
    steps.then([&](WindowRef w) {
        ControlRef save = UIFindControl(w, kOutputSignature, 4005);
        ControlRef noShow = UIFindControl(w, kOutputSignature, 4006);
        EXPECT_EQ(GetControl32BitValue(save), 0);
        EXPECT_FALSE(IsControlEnabled(noShow));
        UIClickControl(save);
        EXPECT_TRUE(IsControlEnabled(noShow));
        UIClickControl(noShow);
        EXPECT_EQ(GetControl32BitValue(noShow), 1);
        UIClickControl(save);  // off again: do-not-show off and greyed
        EXPECT_EQ(GetControl32BitValue(noShow), 0);
        EXPECT_FALSE(IsControlEnabled(noShow));
        Click(w, 4202);
    });
    ControlRef method = d.control(kMethod);
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_TRUE(steps.steps.empty());
}

// A value OK cannot store is refused before anything is written, with an
// alert that names the field by its label, never its text, and says why.
TEST(OutputSecurePrint, AValueOKCannotStoreIsRefusedWithItsReason) {
    // A property list cut off in the middle of a key name, so it cannot be parsed.
    const std::string kNoKeyFile = "<plist><dict><key>AesKeyTb";
    const struct {
        const char* name;
        std::string id, password;
        // desCipher switches the session to DES; damagedKeys overwrites the key file with the
        // truncated list.
        bool desCipher, damagedKeys;
        const char* label;
        // Only a part of the alert's message, searched for as a substring.
        const char* reason;
    } cases[] = {
        // Without a length rule the field takes any text; one over the
        // encoder's limit must not be stored as an empty value.
        {"too long", "12", std::string(600, 'k'), false, false, "Password", "is too long to be stored"},
        {"too long for the block cipher", "12", std::string(65, 'k'), true, false, "Password", "is too long"},
        {"a character the block cipher cannot carry", "12", "pa+ss", true, false, "Password",
         "holds a character that the printer\xE2\x80\x99s encryption cannot carry"},
        {"no key file", "1234", "abc", false, true, "Secure Print ID", "cipher key file is missing or damaged"},
    };
    // A new dialog per case keeps the cipher and the key file of one row from reaching the next.
    // The reasons depend on the cipher: 65 characters and the "+" in "pa+ss" are refused under
    // DES, while the 600-character row uses the session's own cipher.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OutputDialog d([](const CFMutableDictionaryRef& root) {
            CFMutableDictionaryRef secure = CFAsDictionary(CFDictionaryGetValue(OutputGroupOf(root), "SecurePrint"));
            // This removes the password's length rule, so that the long texts get as far as the
            // encoder's own limit.
            CFDictionaryRemoveValue(secure, "SecureKey");
        });
        ASSERT_EQ(d.initializeResult(), 0);
        // Both changes come after a successful initialization and before the dialog opens, so the
        // trouble first shows when OK encodes the values.
        if (c.desCipher) d.core()->cipherType = kCipherDES;
        if (c.damagedKeys) WriteFile(d.keyFile(), kNoKeyFile);
        // The raw stored texts are compared again at the end. Decoding them could hide a rewrite,
        // such as an empty value stored in place of the refused one.
        const std::string stored = d.model("SecureName") + "/" + d.model("SecureKey");
        Steps steps;
        steps.then([&](WindowRef w) {
            SetText(w, 4002, c.id);
            SetText(w, 4004, c.password);
            Click(w, 4201);
        });
        steps.then([&](WindowRef alert) {
            ASSERT_TRUE(UIIsAlertWindow(alert));
            const std::string message = UICopyAlertLog().back().message;
            EXPECT_NE(message.find(std::string("\xE2\x80\x9C") + c.label + "\xE2\x80\x9D"), std::string::npos)
                << message;
            EXPECT_NE(message.find(c.reason), std::string::npos) << message;
            // The password must not appear in the message even when the alert is about the ID, as
            // in the key file case.
            EXPECT_EQ(message.find(c.password), std::string::npos) << message;
            UIAnswerAlert(alert, 1);
        });
        steps.then([&](WindowRef w) {
            EXPECT_EQ(UIGetWindowName(w), "Secure1M");
            Click(w, 4202);
        });
        ControlRef method = d.control(kMethod);
        ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
        EXPECT_TRUE(steps.steps.empty());
        EXPECT_EQ(d.model("OutputMethod"), "Off");
        EXPECT_FALSE(d.prefsHas("SecureSaveConfig"));
        EXPECT_EQ(d.model("SecureName") + "/" + d.model("SecureKey"), stored);
        // Drops the cached cipher keys, so that nothing read from the damaged file is carried into
        // later tests.
        if (c.damagedKeys) PDECipherKeysFlushCache();
    }
}
