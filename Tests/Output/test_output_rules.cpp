// The Output forms' window-free rules: which texts turn a setting on and
// how they are compared, the masked summary of a secret, and the
// administrator's settings between the administrator file and a settings
// dictionary.
#include "OutputAdminSettings.h"
#include "OutputDialog.h"
#include "OutputMaskedText.h"
#include "OutputSettingRules.h"

#include "PDECustomTicket.h"
#include "PDEValueEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CFTypeRef Text(const char* s) { return s ? CFTypeRef(CFSTR(s)) : CFTypeRef(); }

std::string Value(const CFDictionaryRef& dict, const char* key) {
    return CFStringUTF8(CFAsString(CFDictionaryGetValue(dict, key)));
}

}  // namespace

// Each rule with the texts that hold and those that do not; the compare
// column is the point (a lower-case "true" turns the prompt on but not the
// intermediate server).
TEST(OutputSettingRules, WhichTextsHoldAndHowTheyAreCompared) {
    const struct {
        OutputRule rule;
        const char* value;
        bool holds;
    } cases[] = {
        {OutputRule::PopupAuthentication, "True", true},
        {OutputRule::PopupAuthentication, "true", true},
        {OutputRule::PopupAuthentication, "TRUE", true},
        {OutputRule::PopupAuthentication, "False", false},
        {OutputRule::PopupAuthentication, " True", false},
        {OutputRule::PopupAuthentication, "", false},
        {OutputRule::PopupAuthentication, nullptr, false},
        {OutputRule::PopupAccountTrack, "tRuE", true},
        {OutputRule::CustomKeyEnabled, "true", true},
        {OutputRule::CustomKeyEnabled, "1", false},
        {OutputRule::MainAuthentication, "true", true},
        {OutputRule::MainAccountTrack, "TRUE", true},
        {OutputRule::NameServerEnabled, "True", true},
        {OutputRule::NameServerEnabled, "true", false},
        {OutputRule::NameServerPublic, "TRUE", false},
        {OutputRule::AccountTrack1P, "1P", true},
        {OutputRule::AccountTrack1P, "1p", false},
        {OutputRule::NameServerScreen, "2M", true},
        {OutputRule::NameServerScreen, "2m", false},
        {OutputRule::PrivateUser, "private", true},
        {OutputRule::PrivateUser, "Public", false},
        {OutputRule::PublicUser, "PUBLIC", true},
        {OutputRule::CustomJobName, "custom", true},
        {OutputRule::AutomaticJobName, "AUTO", true},
        {OutputRule::AutomaticJobName, "Automatic", false},
        {OutputRule::ServerByNumber, "number", true},
        {OutputRule::SummaryOn, "True", true},
        {OutputRule::SummaryOn, "true", false},
    };
    for (const auto& c : cases) {
        const OutputRuleRow& row = OutputRuleRowOf(c.rule);
        SCOPED_TRACE(std::string(row.group) + "/" + std::string(row.key) + " = " + (c.value ? c.value : "(none)"));
        EXPECT_EQ(OutputRuleHolds(c.rule, Text(c.value)), c.holds);
        // The same read from where the rule's setting lives.
        CFMutableDictionaryRef where = CFDictionaryCreateMutable();
        CFMutableDictionaryRef holder = where;
        if (!row.group.empty()) {
            holder = CFDictionaryCreateMutable();
            CFDictionarySetValue(where, row.group, holder);
        }
        const std::string key = row.key.empty() ? "PopupAccountTrack" : std::string(row.key);
        if (c.value) CFDictionarySetValue(holder, key, CFSTR(c.value));
        EXPECT_EQ(row.key.empty() ? OutputRuleHoldsIn(c.rule, where, key) : OutputRuleHoldsIn(c.rule, where), c.holds);
    }
    // A switch is a string: a boolean true is not "True".
    EXPECT_FALSE(OutputRuleHolds(OutputRule::PopupAuthentication, CFBooleanCreate(true)));
    EXPECT_FALSE(OutputRuleHoldsIn(OutputRule::SummaryOn, CFDictionaryCreateMutable()));
    EXPECT_FALSE(OutputRuleHoldsIn(OutputRule::AccountTrack1P, nullptr));
}

// The form choice is the core's and ignores case: "1p" gives the
// password-only secure-print form.
TEST(OutputSettingRules, TheFormChoiceIgnoresCase) {
    OutputDialog d([](const CFMutableDictionaryRef& root) {
        CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
        CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(output, "SecurePrint")), "DialogType", CFSTR("1p"));
    });
    ASSERT_EQ(d.initializeResult(), 0);
    std::string opened;
    Steps steps;
    steps.then([&](WindowRef w) {
        opened = UIGetWindowName(w);
        UIClickControl(UIFindControl(w, kOutputSignature, 5202));
    });
    ControlRef method = d.control(1002);
    ASSERT_EQ(UIChooseMenuItem(method, ItemOf(method, "Secure Print")), 0);
    EXPECT_EQ(opened, "Secure1P");
}

// One "*" per composed character, however many UTF-16 units or display
// columns it takes.
TEST(OutputMaskedText, OneStarPerComposedCharacter) {
    const struct {
        std::u16string text;
        const char* masked;
    } cases[] = {
        {u"", ""},
        {u"abcd", "****"},
        {u"e\u0301", "*"},                        // a base and its combining mark
        {u"\U0001F600", "*"},                     // a surrogate pair
        {u"\u6F22\u5B57", "**"},                  // full width: two columns, one character each
        {u"\U0001F44D\U0001F3FD", "*"},           // an emoji with its modifier
        {u"a\u0308b\u0301c", "***"},
        {std::u16string(1, char16_t(0xD800)) + u"a", "**"},  // a lone surrogate still counts
    };
    for (const auto& c : cases) {
        CFStringRef text = CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(c.text.data()), c.text.size());
        SCOPED_TRACE(CFStringUTF8(text));
        EXPECT_EQ(CFStringUTF8(OutputCopyMaskedText(text)), c.masked);
        EXPECT_EQ(CFStringUTF8(OutputCopyMaskedSummaryValue(text, CFSTR("Not set"))),
                  c.text.empty() ? "Not set" : c.masked);
    }
    EXPECT_EQ(CFStringUTF8(OutputCopyMaskedSummaryValue(nullptr, CFSTR("Not set"))), "Not set");
}

namespace {

// A codec that shows what went through it: stored texts are "enc:" and the
// text; a text "refuse" is refused.
struct FakeCodec {
    std::vector<std::string> written;  // "<target> <key>=<text>"
    OutputAdminCodec codec() {
        return OutputAdminCodec{
            .decode = [](std::string_view, const CFStringRef& stored) {
                const std::string& s = CFStringUTF8(stored);
                return s.rfind("enc:", 0) == 0 ? s.substr(4) : std::string();
            },
            .writeText =
                [this](const CFMutableDictionaryRef& dict, SInt32 target, std::string_view key, const std::string& text) {
                    written.push_back(std::to_string(target) + " " + std::string(key) + "=" + text);
                    if (text == "refuse") return false;
                    CFDictionarySetValue(dict, key, CFSTR("enc:" + text));
                    return true;
                },
        };
    }
};

const OutputAdminSettings k3MDefaults{
    .popupAuthentication = false, .popupAccountTrack = false, .customKeyEnabled = false, .customKey = ""};

CFMutableDictionaryRef File(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
    CFMutableDictionaryRef file = CFDictionaryCreateMutable();
    for (const auto& [key, value] : entries) CFDictionarySetValue(file, key, value);
    return file;
}

}  // namespace

// The administrator file read into a form's settings: boxes on for "True"
// in any case, missing, empty and non-string values give the defaults, the
// key is decoded, and a missing or empty file changes nothing.
TEST(OutputAdminSettings, ReadingTheAdministratorFile) {
    FakeCodec fake;
    const OutputAdminSettings current{
        .popupAuthentication = true, .popupAccountTrack = true, .customKeyEnabled = true, .customKey = "typed"};
    for (const CFDictionaryRef& none : {CFDictionaryRef(), CFDictionaryRef(CFDictionaryCreateMutable())}) {
        OutputAdminSettings kept = OutputAdminRead(none, current, k3MDefaults, fake.codec());
        EXPECT_EQ(kept.popupAuthentication, true);
        EXPECT_EQ(kept.customKey, "typed");
    }
    const struct {
        CFTypeRef stored;
        bool on;
    } boxes[] = {
        {CFSTR("True"), true},  {CFSTR("true"), true}, {CFSTR("TRUE"), true},          {CFSTR("False"), false},
        {CFSTR("yes"), false},  {CFSTR("1"), false},   {CFSTR(""), false},             {CFBooleanCreate(true), false},
        {CFTypeRef(), false},
    };
    for (const auto& b : boxes) {
        SCOPED_TRACE(CFStringUTF8(CFAsString(b.stored)));
        CFMutableDictionaryRef file = File({{"PopupAccountTrack", CFSTR("True")}});
        if (b.stored) CFDictionarySetValue(file, "PopupAuthentication", b.stored);
        OutputAdminSettings read = OutputAdminRead(file, current, k3MDefaults, fake.codec());
        EXPECT_EQ(read.popupAuthentication, b.on);
        EXPECT_EQ(read.popupAccountTrack, true);
        EXPECT_EQ(read.customKeyEnabled, false);  // missing: the default, not the current value
        EXPECT_EQ(read.customKey, "");
    }
    OutputAdminSettings defaults = k3MDefaults;
    defaults.customKey = "default key";
    defaults.nameServerEnable = "False";
    OutputAdminSettings read = OutputAdminRead(
        File({{"CustomAESKeyInfo", CFSTR("enc:secret")}, {"NameServerEnable", CFSTR("True")}}), current, defaults,
        fake.codec());
    EXPECT_EQ(read.customKey, "secret");
    EXPECT_EQ(read.nameServerEnable, "True");
    // A setting the form has no enabled control for is not read.
    read = OutputAdminRead(File({{"NameServerEnable", CFSTR("True")}, {"PopupAuthentication", CFSTR("True")}}),
                           current, OutputAdminSettings{.popupAccountTrack = false}, fake.codec());
    EXPECT_FALSE(read.nameServerEnable);
    EXPECT_FALSE(read.popupAuthentication);
    EXPECT_EQ(read.popupAccountTrack, false);
}

// The settings into a dictionary per target: the boxes as "True"/"False"
// strings, the key through the encoder, "Administrator" by writability
// except in the administrator file, nothing at all for the per-user file;
// the form's keys are removed first, others kept.
TEST(OutputAdminSettings, WritingPerTarget) {
    const OutputAdminSettings settings{
        .popupAuthentication = true, .popupAccountTrack = false, .customKeyEnabled = true, .customKey = "k"};
    const struct {
        OutputAdminForm form;
        SInt32 target;
        bool writable;
        std::vector<std::pair<const char*, const char*>> want;  // "" : absent
        size_t encoded;
    } cases[] = {
        {OutputAdminForm::Admin3M, kPDETargetModelDictionary, true,
         {{"PopupAuthentication", "True"}, {"PopupAccountTrack", "False"}, {"CustomAESEnable", "True"},
          {"CustomAESKeyInfo", "enc:k"}, {"Administrator", "True"}, {"Other", "kept"}},
         1},
        {OutputAdminForm::Admin3M, kPDETargetModelDictionary, false, {{"Administrator", "False"}}, 1},
        {OutputAdminForm::Admin3M, kPDETargetAdminPList, true,
         {{"PopupAuthentication", "True"}, {"CustomAESKeyInfo", "enc:k"}, {"Administrator", ""}}, 1},
        // Form 1M has no key: its stale entries stay, none is written.
        {OutputAdminForm::Admin1M, kPDETargetModelDictionary, true,
         {{"PopupAuthentication", "True"}, {"CustomAESEnable", "stale"}, {"CustomAESKeyInfo", "stale"}}, 0},
        {OutputAdminForm::Admin3M, kPDETargetUserPList, true,
         {{"PopupAuthentication", "stale"}, {"NameServerEnable", "stale"}, {"Administrator", ""}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.form)) + " target " + std::to_string(c.target));
        FakeCodec fake;
        CFMutableDictionaryRef dict = File({{"PopupAuthentication", CFSTR("stale")},
                                            {"CustomAESEnable", CFSTR("stale")},
                                            {"CustomAESKeyInfo", CFSTR("stale")},
                                            {"NameServerEnable", CFSTR("stale")},
                                            {"Other", CFSTR("kept")}});
        EXPECT_TRUE(OutputAdminWrite(settings, c.form, dict, c.target, c.writable, fake.codec()));
        for (const auto& [key, value] : c.want) EXPECT_EQ(Value(dict, key), value) << key;
        EXPECT_EQ(fake.written.size(), c.encoded);
    }
    // A control disabled in PDECustomize.plist: its key is removed, not
    // written.  Form 2M's pop-up goes as its keyword.
    FakeCodec fake;
    CFMutableDictionaryRef dict = File({{"PopupAccountTrack", CFSTR("True")}, {"AcquireInfo", CFSTR("x")}});
    OutputAdminWrite(OutputAdminSettings{.popupAuthentication = false, .nameServerEnable = "True"},
                     OutputAdminForm::Admin2M, dict, kPDETargetAdminPList, true, fake.codec());
    EXPECT_FALSE(CFDictionaryContainsKey(dict, "PopupAccountTrack"));
    EXPECT_FALSE(CFDictionaryContainsKey(dict, "AcquireInfo"));
    EXPECT_EQ(Value(dict, "PopupAuthentication"), "False");
    EXPECT_EQ(Value(dict, "NameServerEnable"), "True");
    // A refused key is reported and not written.
    dict = CFDictionaryCreateMutable();
    EXPECT_FALSE(OutputAdminWrite(OutputAdminSettings{.customKey = "refuse"}, OutputAdminForm::Admin3M, dict,
                                  kPDETargetModelDictionary, true, fake.codec()));
    EXPECT_FALSE(CFDictionaryContainsKey(dict, "CustomAESKeyInfo"));
}

// Every Sync carries the administrator file into the job with the pane's
// own encoder: the key enciphered in the model dictionary, with its copy
// under the custom key, which decodes with that key only; the file itself
// holds no copy and no "Administrator".
TEST(OutputAdminSettings, TheAdministratorFileReachesTheJobEnciphered) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    const OutputAdminCodec codec = OutputAdminSessionCodec(d.session());
    const OutputAdminSettings typed{
        .popupAuthentication = true, .popupAccountTrack = true, .customKeyEnabled = true, .customKey = "K3y-Of-Site"};
    CFMutableDictionaryRef file = CFDictionaryCreateMutable();
    ASSERT_TRUE(OutputAdminWrite(typed, OutputAdminForm::Admin3M, file, kPDETargetAdminPList, true, codec));
    EXPECT_FALSE(CFDictionaryContainsKey(file, "Administrator"));
    EXPECT_FALSE(CFDictionaryContainsKey(file, "CustomAESKeyInfo_2"));
    const std::string stored = Value(file, "CustomAESKeyInfo");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find("K3y"), std::string::npos);

    CFMutableDictionaryRef model = PDECoreGetModelDictionary(d.session());
    CFDictionaryRemoveValue(model, "CustomAESEnable");
    OutputAdminSettings read = OutputAdminLoadIntoDictionary(file, OutputAdminForm::Admin3M, k3MDefaults, k3MDefaults,
                                                             model, kPDETargetModelDictionary, false, codec);
    EXPECT_EQ(read.customKey, "K3y-Of-Site");
    EXPECT_EQ(read.popupAuthentication, true);
    EXPECT_EQ(d.model("PopupAuthentication"), "True");
    EXPECT_EQ(d.model("CustomAESEnable"), "True");
    EXPECT_EQ(d.model("Administrator"), "False");
    EXPECT_EQ(d.model("CustomAESKeyInfo"), stored);
    // The copy is the key's encoding under the key itself.
    auto copy = [&](const char* userKey) {
        return CFStringUTF8(MyCFStringCreateCopyWithDecodeArgument(
            CFSTR("CustomAESKeyInfo"), CFSTR(d.model("CustomAESKeyInfo_2")), userKey ? CFSTR(userKey) : CFStringRef(),
            d.session()));
    };
    EXPECT_EQ(copy("K3y-Of-Site"), "K3y-Of-Site");
    EXPECT_NE(copy(nullptr), "K3y-Of-Site");
    // The per-user file gets nothing.
    CFMutableDictionaryRef prefs = CFDictionaryCreateMutable();
    OutputAdminLoadIntoDictionary(file, OutputAdminForm::Admin3M, k3MDefaults, k3MDefaults, prefs, kPDETargetUserPList,
                                  true, codec);
    EXPECT_EQ(CFDictionaryGetCount(prefs), 0);
}
