// The event bridge of bound edit texts: keys filtered by the field's text
// rule, widths, pastes, inline input and the change reports.
#include "ControlsPane.h"

#include "PDEControlEventBridge.h"
#include "PDEControlToolkit.h"
#include "PDEEditTextAccess.h"

#include <gtest/gtest.h>

namespace {

CFMutableDictionaryRef Dict(std::initializer_list<std::pair<const char*, CFTypeRef>> entries) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    for (const auto& [key, value] : entries) CFDictionarySetValue(d, key, value);
    return d;
}

// One edit text in a window made here, bound to a record with the rule.
class Field {
public:
    explicit Field(CFMutableDictionaryRef rule, const char* text = "", bool password = false) {
        Rect b{100, 100, 200, 400};
        CreateNewWindow(kDocumentWindowClass, 0, &b, &window_);
        Rect r{10, 10, 30, 290};
        CreateEditUnicodeTextControl(window_, &r, CFSTR(text), password, nullptr, &control_);
        ShowWindow(window_);
        SelectWindow(window_);
        PDEControlDataInitialize(&record_, kControlKindEditUnicodeText, CFSTR("Field"), nullptr,
                                 rule ? Dict({{"TextInfo", rule}}) : nullptr);
        PDEControlDataInstallHandlers(&record_, control_, Changed, this);
        SetKeyboardFocus(window_, control_, kControlEditTextPart);
        SetEditTextSelection(control_, 0x7fff, 0x7fff);
        reports.clear();
    }
    ~Field() {
        PDEControlDataDisposeHandlers(&record_);
        PDEControlDataFinalize(&record_);
        DisposeWindow(window_);
    }
    WindowRef window() const { return window_; }
    ControlRef control() const { return control_; }
    PDEControlData& record() { return record_; }
    std::string text() const { return Text(control_); }
    std::vector<std::string> reports;  // "OsHp:<kind>"

private:
    static OSStatus Changed(void* user, WindowRef window, PDEControlData* record, EventRef event, SInt32) {
        auto* self = static_cast<Field*>(user);
        EXPECT_EQ(window, self->window_);
        EXPECT_EQ(record, &self->record_);
        self->reports.push_back(FourCCString(GetEventClass(event)) + ":" + std::to_string(GetEventKind(event)));
        return 0;
    }
    WindowRef window_ = nullptr;
    ControlRef control_ = nullptr;
    PDEControlData record_;
};

CFMutableDictionaryRef RuleOf(const char* type, int maxLength) {
    CFMutableDictionaryRef rule = Dict({{"TextType", CFSTR(type)}});
    if (maxLength) CFDictionarySetValue(rule, "MaxLength", CFNumberCreateInt(maxLength));
    return rule;
}

}  // namespace

TEST(ControlEvents, TypedKeysAreFilteredByTheRule) {
    const struct {
        const char* type;
        int maxLength;
        std::u16string typed;
        const char* shown;
    } cases[] = {
        {"digit", 4, u"12a345", "1234"},
        {"sindigit", 3, u"-123", "-123"},
        {"sindigit", 3, u"1-23", "123"},
        {"sindigit", 3, u"1234", "123"},
        {"alpha", 0, u"a1b_C", "abC"},
        {"xdigit", 0, u"09aAfFgG", "09AF"},
        {"default", 4, u"\u65E5\u672C\u8A9E", "\xE6\x97\xA5\xE6\x9C\xAC"},  // full-width counts 2
        {"default", 5, u"ab\u65E5\u672C", "ab\xE6\x97\xA5"},
        {"pagenum", 0, u"1-3,x5", "1-3,5"},
        {"graph", 0, u"a b\u00A5", "ab\xC2\xA5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " typed " + CFStringUTF8(CFStringCreateWithCharacters(reinterpret_cast<const UniChar*>(c.typed.data()), c.typed.size())));
        Field f(RuleOf(c.type, c.maxLength));
        UITypeText(f.window(), c.typed);
        EXPECT_EQ(f.text(), c.shown);
        // One report per key that went in; a refused key reports nothing and
        // leaves the record alone until the owner reads the control.
        EXPECT_EQ(f.reports.size(), CFStringGetLength(CFSTR(c.shown)));
        EXPECT_EQ(CFStringUTF8(f.record().currentText), "");
    }
}

TEST(ControlEvents, ARefusedKeyLeavesTheSelectionAndTextAlone) {
    Field f(RuleOf("digit", 4), "12");
    SetEditTextSelection(f.control(), 0, 1);
    UIPressKey(f.window(), 'x');
    EXPECT_EQ(f.text(), "12");
    SInt16 start = 0, end = 0;
    GetEditTextSelection(f.control(), &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 1);
    EXPECT_TRUE(f.reports.empty());
    // Typing over a selection: its width does not count.
    Field full(RuleOf("digit", 4), "1234");
    SetEditTextSelection(full.control(), 1, 2);
    UIPressKey(full.window(), '9');
    EXPECT_EQ(full.text(), "1934");
}

TEST(ControlEvents, DeletionReportsAChangeAfterTheKey) {
    Field f(RuleOf("digit", 4), "123");
    UIPressKey(f.window(), 8);
    EXPECT_EQ(f.text(), "12");
    ASSERT_EQ(f.reports.size(), 1u);
    EXPECT_EQ(f.reports[0], "OsHp:2");
    // Moving the focus away forgets an unreported change.
    SetKeyboardFocus(f.window(), nullptr, 0);
    EXPECT_EQ(f.reports.size(), 1u);
}

TEST(ControlEvents, PastedTextIsCheckedAndValidated) {
    const struct {
        const char* name;
        const char* type;
        int maxLength;
        const char* before;
        int caret;  // -1: end
        const char* scrap;
        const char* after;
        size_t reports;
    } cases[] = {
        {"fits, no limit", "alpha", 0, "", -1, "ab", "ab", 1},
        {"too wide is refused whole", "default", 4, "", -1, "abcde", "", 0},
        {"too wide with the text", "default", 4, "abc", -1, "de", "abc", 0},
        {"rejected characters are dropped", "digit", 0, "", -1, "9a8b", "98", 1},
        {"full-width cut to width", "default", 5, "a", -1, "\xE6\x97\xA5\xE6\x9C\xAC", "a\xE6\x97\xA5\xE6\x9C\xAC", 1},
        {"minus only at the start", "sindigit", 3, "12", -1, "-5", "12", 0},
        {"minus at the start", "sindigit", 3, "12", 0, "-", "-12", 1},
        {"no second minus", "sindigit", 3, "-12", 0, "-", "-12", 0},
        {"newline dropped in a single line", "default", 0, "x", -1, "a\nb", "xab", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Field f(RuleOf(c.type, c.maxLength), c.before);
        if (c.caret >= 0) SetEditTextSelection(f.control(), SInt16(c.caret), SInt16(c.caret));
        UISetScrapText(CFSTR(c.scrap));
        UISendCommand(f.window(), kHICommandPaste);
        EXPECT_EQ(f.text(), c.after);
        EXPECT_EQ(f.reports.size(), c.reports);
    }
    // Command-V takes the same way.
    Field f(RuleOf("digit", 0));
    UISetScrapText(CFSTR("1x2"));
    UIPressKey(f.window(), 'v', cmdKey);
    EXPECT_EQ(f.text(), "12");
    UISetScrapText(nullptr);
}

TEST(ControlEvents, InlineInputIsValidated) {
    // Committed inline input is cut to the width; the yen sign of the
    // Japanese input method is taken as a typed key.
    Field wide(RuleOf("default", 4));
    UIInlineInput(wide.window(), u"\u65E5\u672C\u8A9E", 1, 11);
    EXPECT_EQ(wide.text(), "\xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(wide.reports.size(), 1u);

    Field yenDigit(RuleOf("digit", 0));
    UIInlineInput(yenDigit.window(), u"\u00A5", 1, 11);
    EXPECT_EQ(yenDigit.text(), "");
    EXPECT_TRUE(yenDigit.reports.empty());

    Field yenGraph(RuleOf("graph", 0));
    UIInlineInput(yenGraph.window(), u"\u00A5", 1, 11);
    EXPECT_EQ(yenGraph.text(), "\xC2\xA5");
    EXPECT_EQ(yenGraph.reports.size(), 1u);
}

TEST(ControlEvents, PreparationOfTheField) {
    const struct {
        const char* type;
        SInt32 script;
    } cases[] = {{"default", 0}, {"digit", kControlKeyScriptBehaviorRequireRoman},
                 {"pagenum2", kControlKeyScriptBehaviorRequireRoman}, {"sindigit", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Field f(RuleOf(c.type, 0));
        Boolean single = false;
        SInt32 script = 0;
        GetControlData(f.control(), 0, kControlEditTextSingleLineTag, sizeof single, &single, nullptr);
        GetControlData(f.control(), 0, kControlEditTextKeyScriptBehaviorTag, sizeof script, &script, nullptr);
        EXPECT_TRUE(single);
        EXPECT_EQ(script, c.script);
    }
    // Disabling greys the text; enabling makes it black again.
    Field f(RuleOf("default", 0));
    DisableControl(f.control());
    EventRef e = nullptr;
    CreateEvent(nullptr, kEventClassControl, kEventControlEnabledStateChanged, 0, 0, &e);
    ControlRef c = f.control();
    SetEventParameter(e, kEventParamDirectObject, typeControlRef, sizeof c, &c);
    SendEventToEventTarget(e, GetControlEventTarget(c));
    ControlFontStyleRec style{};
    GetControlFontStyle(c, &style);
    EXPECT_TRUE(style.flags & kControlUseForeColorMask);
    EXPECT_EQ(style.foreColor.red, 0x8080);
    ReleaseEvent(e);
    // Unbound, the field takes every key again.
    PDEControlDataDisposeHandlers(&f.record());
    UITypeText(f.window(), u"x\u65E5");
    EXPECT_EQ(f.text(), "x\xE6\x97\xA5");
}

TEST(ControlEvents, ListControlBridgeKinds5And6) {
    Rect b{100, 100, 300, 400};
    WindowRef w = nullptr;
    CreateNewWindow(kDocumentWindowClass, 0, &b, &w);
    Rect r{10, 10, 190, 290};
    ControlRef list = nullptr;
    UICreateControl(w, &r, kControlKindDataBrowser, &list);
    struct Seen {
        std::vector<std::string> events;
    } seen;
    auto handler = [](EventHandlerCallRef, EventRef e, void* user) -> OSStatus {
        auto* s = static_cast<Seen*>(user);
        ControlRef ctrl = nullptr;
        GetEventParameter(e, kEventParamControlRef, typeControlRef, nullptr, sizeof ctrl, nullptr, &ctrl);
        if (GetEventKind(e) == kPDEBridgeItemData) {
            PDEDBItemDataRecord rec{};
            GetEventParameter(e, kEventParamDirectObject, kPDEBridgeTypeItemData, nullptr, sizeof rec, nullptr, &rec);
            s->events.push_back("item " + std::to_string(rec.item) + " property " + std::to_string(rec.property) +
                                (rec.setValue ? " set" : " get") + (ctrl == rec.browser ? "" : " wrong list"));
            OSStatus answer = rec.property == 7 ? OSStatus(kPDENoErr) : OSStatus(errDataBrowserPropertyNotSupported);
            SetEventParameter(e, kPDEBridgeParamAnswer, typeSInt32, sizeof answer, &answer);
        } else {
            PDEDBNotificationRecord rec{};
            GetEventParameter(e, kEventParamDirectObject, kPDEBridgeTypeNotification, nullptr, sizeof rec, nullptr,
                              &rec);
            s->events.push_back("item " + std::to_string(rec.item) + " message " + std::to_string(rec.message));
        }
        return kPDENoErr;
    };
    EventHandlerUPP upp = NewEventHandlerUPP(handler);
    EventTypeSpec eventTypes[] = {{kPDEBridgeEventClass, kPDEBridgeItemData}, {kPDEBridgeEventClass, kPDEBridgeNotification}};
    EventHandlerRef installed = nullptr;
    InstallEventHandler(GetControlEventTarget(list), upp, 2, eventTypes, &seen, &installed);
    EXPECT_EQ(DBSendItemDataEventCallback(list, 3, 7, nullptr, false), 0);
    EXPECT_EQ(DBSendItemDataEventCallback(list, 3, 8, nullptr, true), errDataBrowserPropertyNotSupported);
    DBSendNotificationEventCallback(list, 4, kDataBrowserItemSelected);
    const std::vector<std::string> expected = {"item 3 property 7 get", "item 3 property 8 set", "item 4 message 5"};
    EXPECT_EQ(seen.events, expected);
    // Installed as the list's callbacks, the list's own requests arrive too.
    DataBrowserCallbacks callbacks;
    InitDataBrowserCallbacks(&callbacks);
    callbacks.itemDataCallback = DBSendItemDataEventCallback;
    callbacks.itemNotificationCallback = DBSendNotificationEventCallback;
    ASSERT_EQ(SetDataBrowserCallbacks(list, &callbacks), 0);
    seen.events.clear();
    DataBrowserItemID item = 9;
    AddDataBrowserItems(list, kDataBrowserNoItem, 1, &item, 0);
    ASSERT_FALSE(seen.events.empty());
    EXPECT_EQ(seen.events.front(), "item 9 message 1");
    RemoveEventHandler(installed);
    // Nobody answers: 0.
    EXPECT_EQ(DBSendItemDataEventCallback(list, 3, 8, nullptr, false), 0);
    DisposeEventHandlerUPP(upp);
    DisposeWindow(w);
}

TEST(ControlEvents, EditTextAccessors) {
    Field f(nullptr, "-42 apples");
    Str255 pascal;
    ASSERT_EQ(GetEditTextText(f.control(), pascal), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pascal + 1), pascal[0]), "-42 apples");
    EXPECT_EQ(GetEditTextIntValue(f.control()), -42);
    EXPECT_EQ(GetEditTextText(nullptr, pascal), -50);
    EXPECT_EQ(GetEditTextText(f.control(), nullptr), -50);
    EXPECT_EQ(GetEditTextIntValue(nullptr), 0);
    // Widths: the text less its selection; the first code point.
    SetEditTextCFString(f.control(), CFSTR("a\xE6\x97\xA5\xF0\xA0\x80\x80"), false);
    SetEditTextSelection(f.control(), 1, 2);
    EXPECT_EQ(MyGetEditTextByteSize(f.control()), 3);
    EXPECT_EQ(MyGetEditTextUInt32CodeAtIndex(f.control()), UniChar32('a'));
    SetEditTextCFString(f.control(), CFSTR("\xF0\xA0\x80\x80"), false);
    EXPECT_EQ(MyGetEditTextUInt32CodeAtIndex(f.control()), 0x20000u);
    SetEditTextCFString(f.control(), CFSTR(""), false);
    EXPECT_EQ(MyGetEditTextUInt32CodeAtIndex(f.control()), 0u);
    EXPECT_EQ(MyGetEditTextByteSize(nullptr), 0);

    // A text of more than 255 bytes comes out cut at a character boundary.
    std::string longText(254, 'x');
    longText += "\xE6\x97\xA5";
    SetEditTextCFString(f.control(), CFSTR(longText), false);
    ASSERT_EQ(GetEditTextText(f.control(), pascal), 0);
    EXPECT_EQ(pascal[0], 254);
    const unsigned char in[] = {3, 'a', 'b', 'c'};
    EXPECT_EQ(SetEditTextText(f.control(), in, false), 0);
    EXPECT_EQ(f.text(), "abc");
    EXPECT_EQ(SetEditTextText(nullptr, in, false), -50);

    Rect r{40, 10, 60, 200};
    ControlRef popup = nullptr;
    CreatePopupButtonControl(f.window(), &r, CFSTR(""), -12345, false, 0, 0, 0, &popup);
    MenuRef menu = nullptr;
    CreateNewMenu(-12345, 0, &menu);
    SetControlPopupMenuHandle(popup, menu);
    MenuRef got = nullptr;
    EXPECT_EQ(GetPopupButtonMenuRef(popup, &got), 0);
    EXPECT_EQ(got, menu);
    EXPECT_NE(GetPopupButtonMenuRef(f.control(), &got), 0);
}

TEST(ControlEvents, InsertedTextNeverGoesPastTheWidth) {
    // A field already wider than its limit (set by a program) takes no
    // committed input: the allowed width is 0, not "no limit".
    Field f(RuleOf("digit", 4), "12345");
    UIInlineInput(f.window(), u"6", 0, 0);
    EXPECT_EQ(f.text(), "12345");
    // A paste of more than 32767 bytes (but fewer units than a selection
    // can count) is validated whole.
    Field big(RuleOf("digit", 0));
    std::string scrap;
    for (int i = 0; i < 12000; ++i) scrap += "1a";
    UISetScrapText(CFSTR(scrap));
    UISendCommand(big.window(), kHICommandPaste);
    UISetScrapText(nullptr);
    EXPECT_TRUE(big.text() == std::string(12000, '1')) << big.text().size() << " characters";
}
