// Keyed control records: their values from the PPD and PDECustomize.plist,
// PPD keywords in and out, the text check with its messages, and the main
// panel's controls bound to them.
#include "ControlsPane.h"

#include "PDECustomTicket.h"
#include "PDEPPDOption.h"

#include <gtest/gtest.h>

namespace {

// The pointer is the session's own PPD, so no caller here closes it. If the call leaves it unset
// the result is null, which a test has to check before it relies on PPD options.
ppd_file_t* PPDOf(const ControlsDialog& dialog) {
    ppd_file_t* ppd = nullptr;
    GetPPDReference(dialog.session(), &ppd);
    return ppd;
}

// Entries go in one after the other, so a key given twice keeps its last value. Values may
// themselves be dictionaries, which is how the tests nest a text rule or a group of settings.
CFMutableDictionaryRef Settings(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (const auto& [key, value] : entries) CFDictionarySetValue(d, key, value);
    return d;
}

// Same dictionary as from Settings; the separate name marks the ones that end up under "TextInfo"
// in a control's settings.
CFMutableDictionaryRef Rule(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
    return Settings(entries);
}

// Finalizes the record when the scope ends, also when a failed ASSERT leaves the test early. Every
// test declares its records after the ControlsDialog, so they are finalized while the session and
// its PPD still exist.
struct Record {
    PDEControlData data;
    ~Record() { PDEControlDataFinalize(&data); }
};

}  // namespace

// Each row builds a fresh record with no control bound to it and looks only at the starting value.
// A usable "Default" from the settings wins over the PPD's default. A pop-up whose "Default" fits
// nothing, such as "Bogus", falls back to the PPD's Off.
TEST(ControlBinding, StartsFromCustomizeDefaultOrPPDDefault) {
    ControlsDialog dialog;
    ASSERT_EQ(dialog.initializeResult(), 0);
    ppd_file_t* ppd = PPDOf(dialog);
    ASSERT_TRUE(ppd);
    // OutputMethod: Off, Secure, Store, ... (PPD default Off); Collate:
    // False, True (PPD default True).
    const struct {
        const char* name;
        OSType kind;
        const char* key;
        // Null stands for a key that has no entry in the customisation, so the PPD alone decides.
        CFMutableDictionaryRef settings;
        // Pop-up values count choices from 1, while a numeric "Default" counts from 0: the number
        // 2 gives 3, the same item as "Store". Check boxes hold 0 or 1, so the number 7 becomes 1.
        // Edit texts keep 0 here, whatever their setting.
        SInt32 value;
        // Null skips the text comparison. An empty string does not: it demands a text object that
        // exists and is empty, as for the edit text whose "Default" is a number, which is not
        // converted to "5".
        const char* text;
    } cases[] = {
        {"pop-up, choice keyword", kControlKindPopupButton, "OutputMethod", Settings({{"Default", CFSTR("Store")}}), 3, nullptr},
        {"pop-up, choice keyword in other case", kControlKindPopupButton, "OutputMethod", Settings({{"Default", CFSTR("store")}}), 3, nullptr},
        {"pop-up, number", kControlKindPopupButton, "OutputMethod", Settings({{"Default", CFNumberCreateInt(2)}}), 3, nullptr},
        {"pop-up, neither choice nor number", kControlKindPopupButton, "OutputMethod", Settings({{"Default", CFSTR("Bogus")}}), 1, nullptr},
        {"pop-up, PPD default", kControlKindPopupButton, "OutputMethod", nullptr, 1, nullptr},
        {"pop-up, key that is no ASCII", kControlKindPopupButton, "Output\xC3\xA9", nullptr, 1, nullptr},
        {"check box, PPD default second choice", kControlKindCheckBox, "Collate", nullptr, 1, nullptr},
        {"check box, boolean false", kControlKindCheckBox, "Collate", Settings({{"Default", kCFBooleanFalse}}), 0, nullptr},
        {"check box, number 7", kControlKindCheckBox, "Offset", Settings({{"Default", CFNumberCreateInt(7)}}), 1, nullptr},
        {"edit text, number", kControlKindEditUnicodeText, "JobName", Settings({{"Default", CFNumberCreateInt(5)}}), 0, ""},
        {"edit text, string", kControlKindEditUnicodeText, "JobName", Settings({{"Default", CFSTR("abc")}}), 0, "abc"},
        {"edit text, none", kControlKindEditUnicodeText, "JobName", nullptr, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r;
        EXPECT_EQ(PDEControlDataInitialize(&r.data, c.kind, CFSTR(c.key), ppd, c.settings), 0);
        EXPECT_EQ(r.data.currentValue, c.value);
        // The starting value is stored twice, because the default has to survive later changes for
        // the record to be reset to it.
        EXPECT_EQ(r.data.defaultValue, c.value);
        EXPECT_TRUE(r.data.enabled);
        if (c.text) {
            ASSERT_TRUE(r.data.currentText);
            EXPECT_EQ(CFStringUTF8(r.data.currentText), c.text);
        }
    }
    // Limits are read from a string as well as from a number, so "-3" becomes -3. With no PPD
    // there is no option to attach, yet the rest of the record is still filled in.
    Record limits;
    PDEControlDataInitialize(&limits.data, kControlKindEditUnicodeText, CFSTR("X"), nullptr,
                             Settings({{"MinValue", CFSTR("-3")}, {"MaxValue", CFNumberCreateInt(40)},
                                       {"Enable", kCFBooleanFalse}}));
    EXPECT_EQ(limits.data.minimum, -3);
    EXPECT_EQ(limits.data.maximum, 40);
    EXPECT_FALSE(limits.data.enabled);
    EXPECT_FALSE(limits.data.option);
}

// The four records cover the ways a keyword can map: to a numbered choice, to an on/off state, to
// the text itself, and to nothing because the PPD has no such option.
TEST(ControlBinding, PPDKeywordsInAndOut) {
    ControlsDialog dialog;
    ppd_file_t* ppd = PPDOf(dialog);
    Record popup, box, text, keyless;
    PDEControlDataInitialize(&popup.data, kControlKindPopupButton, CFSTR("OutputMethod"), ppd, nullptr);
    PDEControlDataInitialize(&box.data, kControlKindCheckBox, CFSTR("Collate"), ppd, nullptr);
    PDEControlDataInitialize(&text.data, kControlKindEditUnicodeText, CFSTR("JobName"), ppd, nullptr);
    PDEControlDataInitialize(&keyless.data, kControlKindPopupButton, CFSTR("NoSuchOption"), ppd, nullptr);

    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDKeyString(&popup.data)), "OutputMethod");
    PDEControlDataSetPPDValueString(&popup.data, CFSTR("StorePrint"));
    // Off, Secure, Store and StorePrint are choices 1 to 4. The value string gives back the PPD
    // keyword, which goes into the ticket; the alias string gives the wording the PPD has for
    // people.
    EXPECT_EQ(popup.data.currentValue, 4);
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDValueString(&popup.data)), "StorePrint");
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDAliasString(&popup.data)), "Store and Print");
    // An unknown keyword selects the PPD default.
    PDEControlDataSetPPDValueString(&popup.data, CFSTR("Nope"));
    EXPECT_EQ(popup.data.currentValue, 1);
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDValueString(&popup.data)), "Off");

    PDEControlDataSetPPDValueString(&box.data, CFSTR("False"));
    EXPECT_EQ(box.data.currentValue, 0);
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDValueString(&box.data)), "False");
    // The lower-case spelling has to match the PPD's "True", and the box was just set to 0, so a
    // keyword that failed to match could not pass unnoticed.
    PDEControlDataSetPPDValueString(&box.data, CFSTR("true"));
    EXPECT_EQ(box.data.currentValue, 1);
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDAliasString(&box.data)), "On");

    PDEControlDataSetPPDValueString(&text.data, CFSTR("My job"));
    // An edit text has no choices to look up, so keyword and alias are both the text as entered.
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDValueString(&text.data)), "My job");
    EXPECT_EQ(CFStringUTF8(PDEControlDataGetPPDAliasString(&text.data)), "My job");

    // Without an option the button kinds neither read nor write keywords.
    EXPECT_FALSE(PDEControlDataGetPPDKeyString(&keyless.data));
    PDEControlDataSetPPDValueString(&keyless.data, CFSTR("Off"));
    // The record already stood at 1 and the refused keyword leaves it there; the getter then
    // answers null, not an empty string.
    EXPECT_EQ(keyless.data.currentValue, 1);
    EXPECT_FALSE(PDEControlDataGetPPDValueString(&keyless.data));
    // A null keyword changes nothing.
    PDEControlDataSetPPDValueString(&popup.data, nullptr);
    EXPECT_EQ(popup.data.currentValue, 1);

    // Defaults come back without touching a control.
    popup.data.currentValue = 5;
    // The 5 was written straight into the record, with no control bound, so the reset to 1 can
    // only come from the stored default.
    PDEControlDataSetDefaultSetting(&popup.data);
    EXPECT_EQ(popup.data.currentValue, 1);

    // The ticket: the record's choice into the model dictionary.
    PDEControlDataSetPPDValueString(&popup.data, CFSTR("Wait"));
    // The update copies the record's current choice, so the keyword has to be set before the call.
    // Setting it alone does not reach the ticket.
    UpdateTicketWithPDEControl(dialog.session(), &popup.data);
    PDEControlDataSetPPDValueString(&box.data, CFSTR("False"));
    UpdateTicketWithPDEControl(dialog.session(), &box.data);
    // The edit text holds "My job" but must leave no entry in the model dictionary, as checked at
    // the end. The null record after it has to be tolerated as well.
    UpdateTicketWithPDEControl(dialog.session(), &text.data);
    UpdateTicketWithPDEControl(dialog.session(), nullptr);
    CFDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(model, "OutputMethod"))), "Wait");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(model, "Collate"))), "False");
    EXPECT_FALSE(CFDictionaryContainsKey(model, "JobName"));
}

// The codes are 0 for accepted, 1 for empty, 2 for too short, 3 for too long, 4 for out of range
// and 6 for a character that is not allowed. The character check comes before the range check, so
// "5x" answers 6 although it is no number from 1 to 9 either.
TEST(ControlBinding, TextCheckCodesAndMessages) {
    ControlsDialog dialog;  // the pane bundle's "Core" table
    const struct {
        const char* name;
        // Length is measured in display width: five full-width characters count 5 x 2 = 10 and
        // exceed 8, four count exactly 8 and fit. "Forbidden" lists character codes as decimal
        // strings, 38 being the ampersand. Empty text counts as code 1 only under a MinLength;
        // without one, a digit field with limits answers 4.
        CFMutableDictionaryRef rule;
        // Both 0 means that no range applies, so 123456 passes. Limits given upside down, 10 to 0,
        // still accept 10 and refuse 11, and the message quotes them in the order given.
        SInt32 minimum, maximum;
        const char* text;
        SInt32 code;
        const char* message;  // part of the message; none: no message
    } cases[] = {
        {"empty, MinLength 1", Rule({{"MinLength", CFNumberCreateInt(1)}, {"MaxLength", CFNumberCreateInt(8)}}), 0, 0, "", 1, "Enter a value for \xE2\x80\x9C" "Field\xE2\x80\x9D"},
        {"empty, MinLength 3", Rule({{"MinLength", CFNumberCreateInt(3)}}), 0, 0, "", 1, "needs at least 3 characters"},
        {"too short", Rule({{"MinLength", CFNumberCreateInt(3)}}), 0, 0, "ab", 2, "needs at least 3 characters"},
        {"nine letters, MaxLength 8", Rule({{"MinLength", CFNumberCreateInt(1)}, {"MaxLength", CFNumberCreateInt(8)}}), 0, 0, "abcdefghi", 3, "at most 8 characters"},
        {"five full-width characters are 10 wide", Rule({{"MaxLength", CFNumberCreateInt(8)}}), 0, 0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87\xE5\xAD\x97", 3, "at most 8"},
        {"four full-width characters fit 8", Rule({{"MaxLength", CFNumberCreateInt(8)}}), 0, 0, "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87", 0, nullptr},
        {"digit 0 below 1", Rule({{"TextType", CFSTR("digit")}}), 1, 999, "0", 4, "must be a number from 1 to 999"},
        {"digit 999", Rule({{"TextType", CFSTR("digit")}}), 1, 999, "999", 0, nullptr},
        {"digit 1000", Rule({{"TextType", CFSTR("digit")}}), 1, 999, "1000", 4, "from 1 to 999"},
        {"range 10 to 0 takes 10", Rule({{"TextType", CFSTR("digit")}}), 10, 0, "10", 0, nullptr},
        {"range 10 to 0 refuses 11", Rule({{"TextType", CFSTR("digit")}}), 10, 0, "11", 4, "from 10 to 0"},
        {"no range without limits", Rule({{"TextType", CFSTR("digit")}}), 0, 0, "123456", 0, nullptr},
        {"illegal before range", Rule({{"TextType", CFSTR("digit")}}), 1, 9, "5x", 6, "\xE2\x80\x9C" "5x\xE2\x80\x9D"},
        {"forbidden ampersand", Rule({{"Forbidden", []{ CFMutableArrayRef a = CFArrayCreateMutable(); CFArrayAppendValue(a, CFSTR("38")); return a; }()}}), 0, 0, "a&b", 6, "a&b"},
        {"empty text without MinLength", Rule({{"TextType", CFSTR("digit")}}), 1, 9, "", 4, "from 1 to 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Record r;
        PDEControlDataInitialize(&r.data, kControlKindEditUnicodeText, CFSTR("Field"), nullptr,
                                 Settings({{"TextInfo", c.rule}, {"Default", CFSTR(c.text)}}));
        // These overwrite what the initialisation derived from settings that carry no limits, so
        // they have to come after it.
        r.data.minimum = c.minimum;
        r.data.maximum = c.maximum;
        // Left unset on purpose of the check below: the call itself has to write null here when
        // the text passes, or a caller would go on to show a stale message.
        CFStringRef message;
        EXPECT_EQ(PDEControlDataCheckTextEx(&r.data, CFSTR("Field"), 0, 0, &message), c.code);
        // A caller that only needs the code may pass no place for the message; the verdict must
        // not depend on it.
        EXPECT_EQ(PDEControlDataCheckTextEx(&r.data, CFSTR("Field"), 0, 0, nullptr), c.code);
        if (c.message) {
            ASSERT_TRUE(message);
            EXPECT_NE(CFStringUTF8(message).find(c.message), std::string::npos) << CFStringUTF8(message);
        } else {
            EXPECT_FALSE(message);
        }
    }
    // Other kinds, and an edit text without a rule, always pass.
    Record box, plain;
    PDEControlDataInitialize(&box.data, kControlKindCheckBox, CFSTR("Collate"), nullptr, nullptr);
    PDEControlDataInitialize(&plain.data, kControlKindEditUnicodeText, CFSTR("Plain"), nullptr, nullptr);
    EXPECT_EQ(PDEControlDataCheckTextEx(&box.data, nullptr, 0, 0, nullptr), 0);
    EXPECT_EQ(PDEControlDataCheckTextEx(&plain.data, nullptr, 0, 0, nullptr), 0);
    // The variant that shows alerts answers true for "may go on". A check box has no text to
    // refuse, so the alert log has to stay empty too.
    EXPECT_TRUE(PDEControlDataCheckTextAndShowAlertArgument(&box.data, CFSTR("Collate"), 0, 0, dialog.session()));
    EXPECT_TRUE(UICopyAlertLog().empty());
}

// Both keys get the same rule and the same text, "4711x", in which only the x is illegal. Any
// difference between the two messages therefore comes from the key being listed as secret.
TEST(ControlBinding, IllegalTextOfASecretFieldIsNeverShown) {
    // Not named again below, but it has to stay alive: it loads the customisation fixture whose
    // "EncryptTargetKeys" decides which key is secret.
    ControlsDialog dialog;
    // "SecureID" is listed in "EncryptTargetKeys" of the fixture; "Memo" is not.
    for (const char* key : {"SecureID", "Memo"}) {
        SCOPED_TRACE(key);
        Record r;
        PDEControlDataInitialize(&r.data, kControlKindEditUnicodeText, CFSTR(key), nullptr,
                                 Settings({{"TextInfo", Rule({{"TextType", CFSTR("digit")}})},
                                           {"Default", CFSTR("4711x")}}));
        CFStringRef message;
        EXPECT_EQ(PDEControlDataCheckTextEx(&r.data, CFSTR("Label"), 0, 0, &message), 6);
        ASSERT_TRUE(message);
        std::string m = CFStringUTF8(message);
        EXPECT_NE(m.find("Label"), std::string::npos) << m;
        if (std::string(key) == "Memo") {
            EXPECT_NE(m.find("4711x"), std::string::npos) << m;
        } else {
            EXPECT_NE(m.find("\xE2\x80\x9Cx\xE2\x80\x9D"), std::string::npos) << m;
            // Searches for "4711" and not for the whole text, so a message that repeats just the
            // digits fails as well. The offending x may be shown by itself.
            EXPECT_EQ(m.find("4711"), std::string::npos) << m;
        }
    }
}

// Defaults and saved flags have different shapes: a default sits in a nested dictionary under
// "Default", a saved flag is a plain value. The result tells whether a usable value was found, so
// the caller can try the next source.
TEST(ControlBinding, SavedBooleansOfTheDialogFlags) {
    ControlsDialog dialog;
    CFMutableDictionaryRef group = Settings({{"NumberOn", Settings({{"Default", CFNumberCreateInt(3)}})},
                                             {"BoolOff", Settings({{"Default", kCFBooleanFalse}})},
                                             {"Text", Settings({{"Default", CFSTR("1")}})}});
    CFMutableDictionaryRef user = Settings({{"Saved", kCFBooleanTrue}, {"Number", CFNumberCreateInt(1)}});
    Record r;
    PDEControlDataInitialize(&r.data, kControlKindCheckBox, nullptr, nullptr, nullptr);
    // Any number counts as a flag here, and 3 is stored as 1.
    EXPECT_TRUE(PDEControlDataLoadDefaultBoolean(&r.data, group, CFSTR("NumberOn")));
    EXPECT_EQ(r.data.currentValue, 1);
    EXPECT_TRUE(PDEControlDataLoadDefaultBoolean(&r.data, group, CFSTR("BoolOff")));
    EXPECT_EQ(r.data.currentValue, 0);
    // A string is refused even when it reads "1"; only booleans and numbers serve as a default
    // flag.
    EXPECT_FALSE(PDEControlDataLoadDefaultBoolean(&r.data, group, CFSTR("Text")));
    EXPECT_FALSE(PDEControlDataLoadDefaultBoolean(&r.data, group, CFSTR("Missing")));
    // The record stood at 0 after "BoolOff", so the 1 that follows proves that the saved flag was
    // loaded.
    EXPECT_TRUE(PDEControlDataLoadUserBoolean(&r.data, user, CFSTR("Saved")));
    EXPECT_EQ(r.data.currentValue, 1);
    // A number is no saved flag: the caller falls back to the default.
    EXPECT_FALSE(PDEControlDataLoadUserBoolean(&r.data, user, CFSTR("Number")));
    EXPECT_EQ(r.data.currentValue, 1);
}

// The test calls no update function itself. The handlers bound to the controls have to carry each
// input into the record and on into the ticket.
TEST(ControlBinding, MainPanelControlsWriteTheTicket) {
    ControlsDialog dialog;
    ASSERT_EQ(dialog.initializeResult(), 0);
    ControlsMainPanel* panel = dialog.panel();
    ASSERT_TRUE(panel);
    ControlRef popup = dialog.control(10), box = dialog.control(11), name = dialog.control(12),
               arrows = dialog.control(13);
    ASSERT_TRUE(popup && box && name && arrows);
    // Bound and filled: the pop-up shows the PPD's choices, the plist's
    // default "Store"; "JobName" has "Enable" false and is hidden.
    EXPECT_EQ(panel->outputMethod.control, popup);
    EXPECT_EQ(GetControl32BitMaximum(popup), 7);
    EXPECT_EQ(GetControl32BitValue(popup), 3);
    EXPECT_EQ(GetControl32BitValue(box), 1);
    EXPECT_FALSE(UIControlOwnVisible(name));

    ASSERT_EQ(UIChooseMenuItem(popup, 2), 0);
    // The box starts at 1 from the PPD's default, so one click turns it off and the ticket gets
    // "False".
    ASSERT_EQ(UIClickControl(box), 0);
    ASSERT_EQ(UIHoldLittleArrows(arrows, kControlUpButtonPart, 2), 0);
    ASSERT_EQ(UIHoldLittleArrows(arrows, kControlDownButtonPart, 1), 0);
    // Two steps up and one down are a net step of +1, from 5 to 6.
    EXPECT_EQ(GetControl32BitValue(arrows), 6);
    // The whole log is compared, so a doubled or missing report fails. Holding an arrow reports
    // once per step: two up and one down give the three entries for control 13.
    const std::vector<std::string> expected = {"main:10:cntl:1", "main:11:cntl:1", "main:13:OsHp:1", "main:13:OsHp:1",
                                               "main:13:OsHp:1"};
    EXPECT_EQ(Hooks().log, expected);
    CFDictionaryRef model = PDECoreGetModelDictionary(dialog.session());
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(model, "OutputMethod"))), "Secure");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(model, "Collate"))), "False");
    EXPECT_EQ(panel->outputMethod.currentValue, 2);

    // Unbinding removes the handlers: no more reports.
    PDEControlDataDisposeHandlers(&panel->outputMethod);
    EXPECT_FALSE(panel->outputMethod.control);
    // Emptied first, so that anything found afterwards must come from the choice made after
    // unbinding. The control itself still exists in the window and can still be operated.
    Hooks().log.clear();
    UIChooseMenuItem(popup, 1);
    EXPECT_TRUE(Hooks().log.empty());
}
