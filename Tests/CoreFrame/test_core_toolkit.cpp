// The core's operations over the toolkit: placement, shortened static texts,
// the selection helpers on old and new systems, alerts the core tracks, and
// the wait message.
#include "CF/PropertyList.h"
#include "../UI/IconFiles.h"
#include "PDEControlToolkit.h"
#include "PDECoreContextRecord.h"
#include "PDEPreferences.h"
#include "PrintDialog.h"
#include "System/System.h"
#include "TestBundle.h"

#include <gtest/gtest.h>

namespace {
using Script = InputScript;

// Changes the global system version for one scope; the destructor puts 0x1049 back even when a
// failed assertion leaves the scope early, so later tests are not affected.
struct SystemVersion {
    explicit SystemVersion(SInt32 v) { PFSetSystemVersion(v); }
    ~SystemVersion() { PFSetSystemVersion(0x1049); }
};
}  // namespace

TEST(CoreToolkit, AutoAdjustCentresThenMovesUpByAThird) {
    // The main screen is 1200 by 900: a 300-high window centred on it has its
    // top at 300 and ends at 200; 400 wide, it is centred at left 400.
    Rect content{0, 0, SInt16(300 - kUITitleBarHeight), 400};
    // The gap above the centred window is (900 - 300) / 2 = 300 points; moving up by a third of
    // it, 100, gives the expected top of 200.
    WindowRef w = nullptr, parent = nullptr;
    CreateNewWindow(kMovableModalWindowClass, 0, &content, &w);
    Rect p{50, 50, 100, 100};
    CreateNewWindow(kDocumentWindowClass, 0, &p, &parent);
    // Both rounds expect the same place, so neither the small parent nor the position left by the
    // first round may influence the result.
    for (WindowRef over : {WindowRef(nullptr), parent}) {
        AutoAdjustWindowBounds(w, over);
        Rect s;
        // The structure region includes the title bar, which the content rectangle left out, so
        // the full height is 300 again.
        GetWindowBounds(w, kWindowStructureRgn, &s);
        EXPECT_EQ(s.top, 200);
        EXPECT_EQ(s.bottom - s.top, 300);
        EXPECT_EQ(s.left, 400);
    }
    DisposeWindow(w);
    DisposeWindow(parent);
}

TEST(CoreToolkit, StaticTextThatDoesNotFitIsCut) {
    Rect b{0, 0, 100, 100};
    WindowRef w = nullptr;
    CreateNewWindow(kDocumentWindowClass, 0, &b, &w);
    const struct {
        const char* text;
        SInt16 width, height;
        const char* shown;
    } cases[] = {
        {"fits", 70, 16, "fits"},
        // 12 characters need two lines at 70 points (10 a line): the longest
        // head that fits one line with "..." is 7 characters.
        {"abcdefghijkl", 70, 16, "abcdefg..."},
        {"abcdefghijkl", 70, 32, "abcdefghijkl"},
        // Full-width characters count twice.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x96\x87\xE5\xAD\x97", 56, 16, "\xE6\x97\xA5\xE6\x9C\xAC..."},
        // Never less than one character.
        {"abcdef", 7, 16, "a..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ControlRef t;
        Rect r{0, 0, c.height, c.width};
        CreateStaticTextControl(w, &r, CFSTR(c.text), nullptr, &t);
        OmitStaticTextWithinBounds(t);
        CFStringRef shown;
        // The shortened string is read back from the control, since the helper replaces the
        // control's text itself.
        GetControlData(t, 0, kControlStaticTextCFStringTag, sizeof shown, &shown, nullptr);
        EXPECT_EQ(CFStringUTF8(shown), c.shown);
    }
    DisposeWindow(w);
}

// The helpers must give the same results under either system version, so every expectation is run
// for both.
TEST(CoreToolkit, SelectionHelpersOnOldAndNewSystems) {
    for (SInt32 version : {0x1049, 0x1028}) {
        SCOPED_TRACE(version);
        SystemVersion v(version);
        Rect b{0, 0, 100, 100};
        WindowRef w = nullptr;
        CreateNewWindow(kDocumentWindowClass, 0, &b, &w);
        ControlRef field;
        CreateEditUnicodeTextControl(w, &b, CFSTR("abcdef"), false, nullptr, &field);
        // Offsets count from zero and the end is exclusive: 2 to 4 in "abcdef" selects "cd".
        EXPECT_EQ(SetEditTextSelection(field, 2, 4), 0);
        CFStringRef selected;
        EXPECT_EQ(CopyEditTextCurSelCFString(field, &selected), 0);
        EXPECT_EQ(CFStringUTF8(selected), "cd");
        EXPECT_EQ(ReplaceEditTextCurSelCFString(field, CFSTR("XYZ"), true), 0);
        CFStringRef text;
        CopyEditTextCFString(field, &text);
        EXPECT_EQ(CFStringUTF8(text), "abXYZef");
        SInt16 a, e;
        GetEditTextSelection(field, &a, &e);
        // The three new characters start at 2, so the empty selection after them sits at 2 + 3 =
        // 5.
        EXPECT_EQ(a, 5);
        EXPECT_EQ(e, 5);
        // A null control and a null string are both answered with -50, the toolbox's parameter
        // error.
        EXPECT_EQ(CopyEditTextCFString(nullptr, &text), -50);
        EXPECT_EQ(SetStaticTextCFString(field, nullptr, false), -50);
        DisposeWindow(w);
    }
}

TEST(CoreToolkit, QuartzRectOfAControl) {
    Rect b{100, 100, 400, 500};
    WindowRef w = nullptr;
    CreateNewWindow(kDocumentWindowClass, 0, &b, &w);
    ControlRef c;
    Rect r{20, 10, 60, 110};
    CreateUserPaneControl(w, &r, 0, &c);
    // Quartz measures y upwards from the bottom of the content, while control bounds run down from
    // the top. The content is 400 - 100 = 300 high and the control's bottom is at 60, so its lower
    // edge lies at 240.
    CGRect q = MyGetControlCGRect(w, c);
    EXPECT_EQ(q.origin.x, 10);
    EXPECT_EQ(q.origin.y, 300 - 60);
    EXPECT_EQ(q.size.width, 100);
    EXPECT_EQ(q.size.height, 40);
    DisposeWindow(w);
}

TEST(CoreToolkit, AlertsAreTrackedInTheContext) {
    PrintDialog d;
    Script script;
    UIClearAlertLog();
    WindowRef seen = nullptr;
    // The step runs while the alert is up, the only time the context's alertWindow can be compared
    // with the real window; it then presses Escape to let the call return.
    script.steps.push_back([&](WindowRef alert) {
        seen = d.context()->alertWindow;
        EXPECT_EQ(seen, alert);
        UIAlertKey(alert, 27);
    });
    SInt16 item = MyShowAlertArgument(kAlertCautionAlert, CFSTR("Sure?"), CFSTR("Really."), 2, 1, nullptr, CFSTR(""),
                                      nullptr, false, d.session());
    EXPECT_EQ(item, 2);
    EXPECT_NE(seen, nullptr);
    // The pointer must be cleared once the alert ends, or the context would keep a window that is
    // gone.
    EXPECT_EQ(d.context()->alertWindow, nullptr);
    auto log = UICopyAlertLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].buttons, (std::vector<std::string>{"OK", "Cancel", ""}));
    EXPECT_EQ(log[0].cancelButton, 2);

    // The reactivation alert: Return lights item 1 for 30 ticks.
    UInt32 before = TickCount();
    script.steps.push_back([](WindowRef alert) { UIAlertKey(alert, 13); });
    item = MyShowAlertForActEvtArgument(kAlertCautionAlert, CFSTR("M"), nullptr, 2, 2, nullptr, nullptr, nullptr,
                                        false, d.session());
    EXPECT_EQ(item, 1);
    // The comparison is exact, so nothing else during the alert may advance the tick count.
    EXPECT_EQ(TickCount() - before, 30u);

    // Activation ends it with item 2 once another dialog saved the per-user
    // file since this pane loaded it.
    script.steps.push_back([](WindowRef alert) { UIAlertActivate(alert); });  // nothing newer: goes on
    // This step serves the same alert as the one before it: the first activation found nothing
    // newer and left the alert running.
    script.steps.push_back([&](WindowRef alert) {
        // Another dialog's write: the file's stamp moves past this context's.
        CFMutableDictionaryRef user = CreateUserPListDictionaryArgument(d.session());
        // The stamp is kept per pane under the pane's name; 100 more than the loaded value makes
        // the file count as newer.
        CFDictionarySetValue(user, "LastUpdated.Output", CFNumberCreateInt(int64_t(d.context()->userStamp + 100)));
        // The path is built from the context's own model key and printer ID, so the write lands in
        // the file that belongs to this dialog's printer.
        CFStringRef path = CreateUserPListPathString(d.context()->modelKey, d.context()->printerID);
        ASSERT_TRUE(CFPropertyListWriteFile(user, CFStringUTF8(path)));
        UIAlertActivate(alert);
    });
    item = MyShowAlertForActEvtArgument(kAlertCautionAlert, CFSTR("M"), nullptr, 2, 1, nullptr, nullptr, nullptr,
                                        false, d.session());
    EXPECT_EQ(item, 2);
    // Both activation steps must have been used up, which shows that the first one did not already
    // end the alert.
    EXPECT_TRUE(script.steps.empty());
    EXPECT_EQ(d.context()->alertWindow, nullptr);
}

TEST(CoreToolkit, WaitMessage) {
    PrintDialog d;
    WindowRef wait = WaitMessageStart(d.window());
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(UIGetThemeCursor(), kThemeWatchCursor);
    EXPECT_EQ(FrontWindow(), wait);
    ControlRef text = UIFindControl(wait, kCoreSignature, 5300);
    CFStringRef shown;
    GetControlData(text, 0, kControlStaticTextCFStringTag, sizeof shown, &shown, nullptr);
    // The last three bytes are the UTF-8 form of a single ellipsis character, not three dots.
    EXPECT_EQ(CFStringUTF8(shown), "Please wait\xE2\x80\xA6");
    WaitMessageEnd(wait);
    // The caller's variable still holds the old pointer, so it is only tested for validity here.
    EXPECT_FALSE(IsValidWindowPtr(wait));
    EXPECT_EQ(UIGetThemeCursor(), kThemeArrowCursor);
    // Ending without a window must be harmless, so a caller need not check whether a message was
    // shown.
    WaitMessageEnd(nullptr);
}

TEST(CoreToolkit, IconsOfTheDriverFolderAsControlContent) {
    PrintDialog d;
    WriteFile(d.root().driver() + "/Icons/Hint.icns", Icns({{"ic07", SolidPNG(2, 2, 0xff336699)}}));
    ControlRef icon = d.core(1200);
    // Hidden first, so that being visible afterwards proves the call shows the control, here even
    // though the icon is missing and the result is -1.
    HideControl(icon);
    EXPECT_EQ(PDECoreSetIconArgument(CFSTR("Missing.icns"), icon, FourCC("ICN\x01"), d.session()), -1);
    EXPECT_TRUE(IsControlVisible(icon));
    ControlButtonContentInfo info{};
    GetControlData(icon, 0, kControlIconContentTag, sizeof info, &info, nullptr);
    EXPECT_EQ(info.contentType, 0);

    HideControl(icon);
    // The count is taken after hiding, so the check below allows exactly one draw for showing the
    // control and setting its icon together.
    UInt32 draws = UIGetControlDrawCount(icon);
    EXPECT_EQ(PDECoreSetIconArgument(CFSTR("Hint.icns"), icon, FourCC("ICN\x01"), d.session()), 0);
    EXPECT_TRUE(IsControlVisible(icon));
    EXPECT_EQ(UIGetControlDrawCount(icon), draws + 1);
    GetControlData(icon, 0, kControlIconContentTag, sizeof info, &info, nullptr);
    ASSERT_EQ(info.contentType, kControlContentIconRef);
    UInt16 owners = 0;
    GetIconRefOwners(info.iconRef, &owners);
    EXPECT_EQ(owners, 1);  // only the control holds it: the registration is gone
    IconRef again = nullptr;
    // Looking the icon up by creator and type must fail, or a later icon under the same pair could
    // meet the old registration.
    EXPECT_NE(GetIconRef(kOnSystemDisk, FourCC("OVOu"), FourCC("ICN\x01"), &again), 0);
    EXPECT_NE(UIDumpWindow(d.window()).find("Icons/Hint.icns"), std::string::npos);

    EXPECT_EQ(PDECoreSetIconSystemArgument(icon, kAlertCautionIcon), 0);
    GetControlData(icon, 0, kControlIconContentTag, sizeof info, &info, nullptr);
    // The system icon replaces the file's icon in the same control.
    EXPECT_EQ(UIGetIconPath(info.iconRef), "system:caut");
}

TEST(CoreToolkit, ImagesDrawnIntoAContext) {
    TempRoot root;
    std::string tiff = root.root() + "/pv.tif";
    WriteSolidTIFF(tiff, 8, 6, 1, 2, 3, 255);
    CGContextRef cg = UICreateRecordingContext();
    // The recorded line holds both sizes: 30 by 40 is the target rectangle, 8x6 the image's own
    // pixels.
    MyDrawImageFileToContext(cg, CGRectMake(1, 2, 30, 40), CFURLCreateWithFileSystemPath(tiff, false));
    MyDrawImageFileToContext(cg, CGRectMake(1, 2, 30, 40), CFURLCreateWithFileSystemPath(tiff + ".no", false));
    // The rectangle and size, the drawing's alpha and the file; the missing
    // file draws nothing.
    EXPECT_EQ(UICopyContextOps(cg), std::vector<std::string>{"image 1,2,30,40 8x6 alpha=1 file=\"" + tiff + "\""});
    // An image with transparent pixels, drawn at a lower alpha.
    std::string clear = root.root() + "/clear layer.tif";
    // With 128 instead of 255 as its last value the image is partly see-through, which the
    // recorder marks as "transparent".
    WriteSolidTIFF(clear, 4, 4, 9, 9, 9, 128);
    CGContextSaveGState(cg);
    CGContextSetAlpha(cg, 0.5);
    MyDrawImageFileToContext(cg, CGRectMake(0, 0, 4, 4), CFURLCreateWithFileSystemPath(clear, false));
    CGContextRestoreGState(cg);
    MyDrawImageFileToContext(cg, CGRectMake(0, 0, 4, 4), CFURLCreateWithFileSystemPath(clear, false));
    const std::vector<std::string> ops = UICopyContextOps(cg);
    // The six are the first image, save, alpha, image, restore and image. The missing file added
    // none, and the final alpha of 1 shows that the restore undid the 0.5.
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[1], "save");
    EXPECT_EQ(ops[2], "alpha 0.5");
    EXPECT_EQ(ops[3], "image 0,0,4,4 4x4 alpha=0.5 transparent file=\"" + clear + "\"");
    EXPECT_EQ(ops[5], "image 0,0,4,4 4x4 alpha=1 transparent file=\"" + clear + "\"");
    UIReleaseRecordingContext(cg);
    CGImageRef image = MyCreateImageFromURL(CFURLCreateWithFileSystemPath(tiff, false));
    EXPECT_EQ(CGImageGetWidth(image), 8u);
    // The image came from a Create function, so the test owns it and must release it.
    CGImageRelease(image);
}
