// The frame embedded into the print dialog's user pane, its view switch and
// buttons, the settings that choose the view, and a picture of it.
#include "CF/PropertyList.h"
#include "PDECoreContextRecord.h"
#include "PrintDialog.h"

#include <cairo.h>
#include <gtest/gtest.h>

namespace {
bool Has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Answers the shipped customization as XML text with the pane's view settings replaced. A null
// value adds no key, so CustomizeWith("", nullptr) yields a file in which both settings are
// absent.
std::string CustomizeWith(const std::string& key, const CFTypeRef& value, const std::string& key2 = "",
                          const CFTypeRef& value2 = nullptr) {
    CFMutableDictionaryRef root = CFAsDictionary(
        CFPropertyListReadFile(std::string(PDE_SOURCE_DIR) + "/Resources/Driver/Plist/PDECustomize.plist").value);
    // This is the dictionary inside root, not a separate one, so the edits below appear when root
    // is written out.
    CFMutableDictionaryRef output = CFAsDictionary(CFDictionaryGetValue(root, "Output"));
    // Both keys are removed first, so a case never depends on what the shipped file says.
    CFDictionaryRemoveValue(output, "PaperViewDefault");
    CFDictionaryRemoveValue(output, "PaperViewFixed");
    if (value) CFDictionarySetValue(output, key, value);
    if (value2) CFDictionarySetValue(output, key2, value2);
    return CFPropertyListCreateXMLData(root);
}
}  // namespace

TEST(CoreFrame, EmbedsTheFrameAndThePaneIntoTheUserPane) {
    PrintDialog d;
    PDECoreContext* c = d.context();
    ASSERT_TRUE(c->embedded);
    // Every slot must be filled, since the core reaches its controls through this array rather
    // than by searching the window.
    for (ControlRef control : c->frameControls) EXPECT_NE(control, nullptr);
    ControlRef frame = d.core(1000);
    ASSERT_EQ(frame, c->frameControls[kFrameControlFrame]);
    ControlRef parent = nullptr;
    GetSuperControl(frame, &parent);
    EXPECT_EQ(parent, d.userPane());
    Rect pane, bounds;
    GetControlBounds(d.userPane(), &pane);
    GetControlBounds(frame, &bounds);
    EXPECT_EQ(bounds.top, pane.top);
    EXPECT_EQ(bounds.left, pane.left);  // 486 wide in a 486-wide pane
    EXPECT_EQ(bounds.right - bounds.left, 486);
    // The pane got the pane area and the detail group; its controls came
    // from its own nib, moved by the area's top-left.
    EXPECT_EQ(CurrentFramePane().paneArea, d.core(3100));
    EXPECT_EQ(CurrentFramePane().detailGroup, d.core(3000));
    ControlRef popup = UIFindControl(d.window(), FourCC("OVOu"), 1002);
    ASSERT_NE(popup, nullptr);
    Rect area, r;
    GetControlBounds(d.core(3100), &area);
    GetControlBounds(popup, &r);
    // The popup's place in the pane's nib is 8 down and 130 across; only the area's origin is
    // added to it.
    EXPECT_EQ(r.top, area.top + 8);
    EXPECT_EQ(r.left, area.left + 130);
    // The nib windows are gone.
    EXPECT_EQ(UICopyWindowList().size(), 1u);
    // The handlers are on the print window and its buttons.
    EXPECT_EQ(c->window, d.window());
    EXPECT_EQ(c->defaultButton, d.printButton());
    EXPECT_EQ(c->cancelButton, d.cancelButton());
    EXPECT_TRUE(c->windowHandler.installed());
}

TEST(CoreFrame, EmbeddingThatThePaneRefusesIsTriedAgainAtOpen) {
    CurrentFramePane() = FramePane{};
    // Initialize has already embedded the frame at this point, even though the dialog is not
    // opened.
    PrintDialog d(false);
    // A second Open after a failed OnEmbed does not make a second frame.
    CurrentFramePane().embedResult = -1;
    // Clearing the flag makes Open go through the embedding again, this time with a pane that
    // refuses.
    d.context()->embedded = false;
    // The pane's own error comes back from Open, and the flag stays false so that the next Open
    // tries once more.
    EXPECT_EQ(PDECoreOnOpen(d.context()), -1);
    EXPECT_FALSE(d.context()->embedded);
    CurrentFramePane().embedResult = 0;
    EXPECT_EQ(PDECoreOnOpen(d.context()), 0);
    EXPECT_TRUE(d.context()->embedded);
    UInt16 frames = 0;
    // Only direct children are counted, so a second frame beside the first would give 2.
    CountSubControls(d.userPane(), &frames);
    EXPECT_EQ(frames, 1);
    CurrentFramePane().calls.clear();
    UIClickControl(d.core(1102));
    // The exact list also shows that the repeated attempts left one set of handlers: a doubled
    // handler would record the pair twice.
    EXPECT_EQ(CurrentFramePane().calls, (std::vector<std::string>{"OnReset", "OnUpdate:1"}));
}

TEST(CoreFrame, WithoutAUserPaneThereIsNoFrame) {
    CurrentFramePane() = FramePane{};
    TempRoot root;
    root.seedDriver();
    // The session is made by hand because PrintDialog always supplies a user pane.
    PMSessionOptions options;
    options.queueName = "Q7R-3";
    options.ppdPath = root.addQueue("Q7R-3", BundledPPDPath());
    PMPrintSession session = PMCreateSession(options);
    PDECoreContext* c = PDECoreCreateContext(CFSTR("Output"), FramePaneVTable());
    // The null before the session is the user pane. Initialize and Open must still succeed,
    // leaving the context without window or handlers.
    EXPECT_EQ(PDECoreOnInitialize(c, nullptr, nullptr, nullptr, session), 0);
    EXPECT_EQ(PDECoreOnOpen(c), 0);
    EXPECT_FALSE(c->embedded);
    EXPECT_EQ(c->window, nullptr);
    EXPECT_FALSE(c->windowHandler.installed());
    // The view state has an answer even with no switch on screen: 1, the paper view.
    EXPECT_EQ(PDECoreGetViewStateArgument(session), 1);
    // The same order as in PrintDialog: terminate, release the context, then the session it was
    // using.
    PDECoreOnTerminate(c);
    PDECoreReleaseContext(c);
    PMRelease(session);
}

TEST(CoreFrame, ButtonsCallThePaneAndUpdate) {
    PrintDialog d;
    UIClickControl(d.core(1102));
    EXPECT_EQ(CurrentFramePane().calls, (std::vector<std::string>{"OnReset", "OnUpdate:1"}));
    // Cleared so that the second click is judged alone; it must not reset the pane, only update
    // it.
    CurrentFramePane().calls.clear();
    UIClickControl(d.core(1101));  // opens the device window, then the update
    EXPECT_EQ(CurrentFramePane().calls, (std::vector<std::string>{"OnUpdate:1"}));
    EXPECT_FALSE(IsControlEnabled(d.core(1101)));  // while the device window is open
    EXPECT_GT(UIGetControlDrawCount(d.core(1101)), 0u);
}

TEST(CoreFrame, SwitchingViewsShowsAndHidesTheGroups) {
    PrintDialog d;
    ControlRef paper = d.core(2000), detail = d.core(3000);
    EXPECT_TRUE(IsControlVisible(paper));
    EXPECT_FALSE(IsControlVisible(detail));

    ControlRef radio2 = nullptr;
    // Sub-control indexes start at 1, so index 2 is the second radio button and matches view state
    // 2, the detail view.
    GetIndexedSubControl(d.core(1100), 2, &radio2);
    UIClickControl(radio2);
    EXPECT_EQ(PDECoreGetViewStateArgument(d.session()), 2);
    EXPECT_FALSE(IsControlVisible(paper));
    EXPECT_TRUE(IsControlVisible(detail));
    // Looks for one entry rather than comparing the list, so further calls during the switch do
    // not fail the test.
    EXPECT_TRUE(Has(CurrentFramePane().calls, "OnUpdate:1"));

    // Back to the paper view: the focus in the detail view is cleared first.
    ControlRef field = UIFindControl(d.window(), FourCC("OVOu"), 1004);
    // The focus is put on a field of the group about to be hidden; left there, typing would go to
    // a control nobody can see.
    SetKeyboardFocus(d.window(), field, kControlEditTextPart);
    ControlRef radio1 = nullptr;
    GetIndexedSubControl(d.core(1100), 1, &radio1);
    UIClickControl(radio1);
    // Starts as the field and not as null, so the null expected below must have been written by
    // GetKeyboardFocus.
    ControlRef focus = field;
    GetKeyboardFocus(d.window(), &focus);
    EXPECT_EQ(focus, nullptr);
    EXPECT_TRUE(IsControlVisible(paper));
    EXPECT_FALSE(IsControlVisible(detail));
}

// PaperViewDefault picks the view and PaperViewFixed only disables the switch: false with fixed
// gives view 2 that the user cannot leave. The string "False" is not a boolean, so it counts as
// absent and view 1 remains.
TEST(CoreFrame, PaperViewSettingsChooseTheView) {
    const struct {
        const char* name;
        std::string customize;
        SInt32 view;
        bool switchEnabled;
    } cases[] = {
        {"absent", CustomizeWith("", nullptr), 1, true},
        {"default false", CustomizeWith("PaperViewDefault", kCFBooleanFalse), 2, true},
        {"default true, fixed", CustomizeWith("PaperViewDefault", kCFBooleanTrue, "PaperViewFixed", kCFBooleanTrue), 1,
         false},
        {"default false, fixed",
         CustomizeWith("PaperViewDefault", kCFBooleanFalse, "PaperViewFixed", kCFBooleanTrue), 2, false},
        {"default not a boolean", CustomizeWith("PaperViewDefault", CFSTR("False")), 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new dialog, because the customization is written to the driver folder
        // before the context is created.
        PrintDialog d(true, c.customize);
        // The value of the radio group is the number of the view, so it can be compared with the
        // expected view directly.
        EXPECT_EQ(GetControl32BitValue(d.core(1100)), c.view);
        EXPECT_EQ(IsControlEnabled(d.core(1100)), c.switchEnabled);
        EXPECT_EQ(IsControlVisible(d.core(2000)), c.view == 1);
        EXPECT_EQ(IsControlVisible(d.core(3000)), c.view == 2);
    }
}

TEST(CoreFrame, OpenAndCloseEnableAndDisableTheUserPane) {
    PrintDialog d(false);
    // The button itself was not disabled; it reports so because the user pane around it is, and
    // Open and Close change its state through that parent.
    EXPECT_FALSE(IsControlEnabled(d.core(1102)));
    PDECoreOnOpen(d.context());
    EXPECT_TRUE(IsControlEnabled(d.core(1102)));
    PDECoreOnClose(d.context());
    EXPECT_FALSE(IsControlEnabled(d.core(1102)));
    EXPECT_FALSE(d.context()->open);
}

TEST(CoreFrame, PictureOfTheEmbeddedFrame) {
    PrintDialog d;
    std::string path = d.root().root() + "/print.png";
    ASSERT_EQ(UISaveWindowPicture(d.window(), path), 0);
    // Setting the variable to a path keeps a second copy there, as the first lies in the dialog's
    // temporary folder.
    if (const char* keep = std::getenv("PDE_KEEP_PICTURE")) UISaveWindowPicture(d.window(), keep);
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // The picture matches the window's content: 726 - 200 = 526 wide and 640 - 100 = 540 high.
    EXPECT_EQ(cairo_image_surface_get_width(s), 526);
    EXPECT_EQ(cairo_image_surface_get_height(s), 540);
    auto pixel = [&](int x, int y) {
        cairo_surface_flush(s);
        // The stride counts bytes and may include padding, so the row is found with a byte pointer
        // before it is read as 32-bit pixels. The mask drops the top byte, leaving red, green and
        // blue.
        const uint8_t* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xffffff;
    };
    EXPECT_EQ(pixel(2, 2), 0xeeeeeeu);  // background
    // The default button (Print) is filled darker than the others.
    EXPECT_EQ(pixel(420, 515), 0xbfbfbfu);
    EXPECT_EQ(pixel(40, 515), 0xf3f3f3u);
    // The edit text of the pane is white inside.
    Rect field;
    GetControlBounds(UIFindControl(d.window(), FourCC("OVOu"), 1004), &field);
    // Three points in from the right and top edges, so the sample misses the field's border.
    EXPECT_EQ(pixel(field.right - 3, field.top + 3), 0xffffffu);
    cairo_surface_destroy(s);
}
