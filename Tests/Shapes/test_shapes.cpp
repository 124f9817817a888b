// The panel and dialog shapes on a pane of 60 main-panel records and a
// dialog of 50, through a print dialog: records past any fixed number,
// the core encoder as the dialogs' writer, the exact Cancel restore, and
// what a pane's exception becomes at the plug-in interface.
#include "ShapesPane.h"

#include "PDEControlToolkit.h"
#include "PDECoreFrame.h"
#include "PlugIn/PDEInterface.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using Steps = InputScript;

std::string Text(ControlRef control) {
    CFStringRef s;
    return CopyEditTextCFString(control, &s) == 0 ? CFStringUTF8(s) : "<none>";
}
void SetText(ControlRef control, const std::string& text) { SetEditTextCFString(control, CFSTR(text), false); }
ControlRef Field(WindowRef dialog, SInt32 row) {
    return UIFindControl(dialog, kShapesSignature, kShapesFirstDialogID + row - 1);
}

PDEUUIDBytes Bytes(const char* s) {
    CFUUIDBytes b = CFUUIDGetUUIDBytes(CFUUIDCreateFromString(s));
    PDEUUIDBytes out;
    std::memcpy(&out, &b, sizeof out);
    return out;
}

}  // namespace

TEST(Shapes, SixtyPanelRecordsAndFiftyDialogRecords) {
    ShapesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    ASSERT_TRUE(d.panel());
    ASSERT_TRUE(d.rowsRecord());
    EXPECT_EQ(d.panel()->records.size(), size_t(kShapesPanelRows + 1));
    EXPECT_EQ(d.rowsRecord()->records.size(), size_t(kShapesDialogRows));

    // The last panel record binds its control and reaches the ticket.
    SetText(d.control(kShapesPanelRows), "last");
    ASSERT_EQ(PDECoreOnSync(d.core(), d.session(), false), 0);
    EXPECT_EQ(d.model(ShapesKey('P', kShapesPanelRows)), "last");

    // The box opens the dialog; its last field's text is stored through the
    // core's encoder (hexadecimal) and read back decoded.
    Steps steps;
    steps.then([](WindowRef dialog) {
        EXPECT_EQ(UIGetWindowName(dialog), "Rows");
        SetText(Field(dialog, kShapesDialogRows), "fifty");
        UISendCommand(dialog, kHICommandOK);
    });
    ASSERT_EQ(UIClickControl(d.control(kShapesBoxID)), 0);
    EXPECT_EQ(d.rows()->result, kCoreDialogResultOK);
    EXPECT_EQ(GetControl32BitValue(d.control(kShapesBoxID)), 1);
    EXPECT_EQ(d.model(ShapesKey('D', kShapesDialogRows)), "6669667479");
    const int loads = Shapes().ownLoads;
    ASSERT_EQ(PDECoreOnSync(d.core(), d.session(), true), 0);
    EXPECT_EQ(Shapes().ownLoads, loads + 2);  // the model dictionary and the per-user file
    PDEControlData& last = d.rowsRecord()->records.back();
    EXPECT_EQ(CFStringUTF8(last.currentText), "fifty");

    // Cancel puts back exactly what the dialog opened with, an empty field
    // included, also for a form with a LoadData of its own (which the
    // restore does not call).
    ASSERT_EQ(UIClickControl(d.control(kShapesBoxID)), 0);  // off: no dialog
    std::string shown;
    steps.then([&](WindowRef dialog) {
        shown = Text(Field(dialog, kShapesDialogRows));
        SetText(Field(dialog, kShapesDialogRows), "other");
        SetText(Field(dialog, 1), "first");
        UISendCommand(dialog, kHICommandCancel);
    });
    ASSERT_EQ(UIClickControl(d.control(kShapesBoxID)), 0);
    EXPECT_EQ(shown, "fifty");
    EXPECT_EQ(d.rows()->result, kCoreDialogResultCancel);
    EXPECT_EQ(GetControl32BitValue(d.control(kShapesBoxID)), 0);  // a dialog not taken puts the box back
    EXPECT_EQ(CFStringUTF8(last.currentText), "fifty");
    EXPECT_EQ(CFStringUTF8(d.rowsRecord()->records.front().currentText), "");
    EXPECT_EQ(Shapes().ownLoads, loads + 2);
    EXPECT_EQ(d.model(ShapesKey('D', kShapesDialogRows)), "6669667479");

    // No PPD constraint concerns the pane: by the form's policy its list is
    // made again at each update, each time freeing the one before.
    for (int i = 0; i < 3; ++i) ASSERT_EQ(PDECoreUpdateArgument(0, d.session()), 0);
    EXPECT_TRUE(d.panel()->ppdList);
    EXPECT_EQ(d.panel()->ppdCount, 0);
}

// What a pane throws reaches the host as a status: -108 when memory ran
// out, -50 for anything else; the print dialog goes on.
TEST(Shapes, AnExceptionInAPaneOperationIsAnErrorStatus) {
    ShapesDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    void* instance = d.instance();
    ASSERT_TRUE(instance);
    const auto* unknown = *static_cast<PDEIUnknownVTbl**>(instance);
    PDEInterface* pde = nullptr;
    ASSERT_EQ(unknown->QueryInterface(instance, Bytes(kPDEExtensionInterfaceIDString), reinterpret_cast<void**>(&pde)),
              kPDE_S_OK);
    const struct {
        int throws;
        PDEOSStatus result;
    } cases[] = {{1, kPDEParamErr}, {2, kPDEMemFullErr}, {0, kPDENoErr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throws);
        Shapes().throwInSummary = c.throws;
        CFObject* titles = reinterpret_cast<CFObject*>(1);
        CFObject* values = reinterpret_cast<CFObject*>(1);
        EXPECT_EQ(pde->vtable->GetSummaryText(d.core(), &titles, &values), c.result);
        EXPECT_EQ(titles != nullptr, c.result == 0);
        EXPECT_EQ(values != nullptr, c.result == 0);
        if (titles) CFBridgeReleaseObject(titles);
        if (values) CFBridgeReleaseObject(values);
        EXPECT_EQ(pde->vtable->Sync(d.core(), d.session(), 0), 0);
    }
    pde->vtable->Release(&pde);
}

// A handler lives exactly as long as its holder.
TEST(ScopedEventHandler, RemovedWithItsHolder) {
    Rect bounds{100, 100, 200, 300};
    WindowRef window = nullptr;
    CreateNewWindow(kDocumentWindowClass, 0, &bounds, &window);
    Rect at{10, 10, 30, 100};
    ControlRef button = nullptr;
    CreatePushButtonControl(window, &at, CFSTR("Hit"), &button);
    int hits = 0;
    static constexpr EventTypeSpec kHit[] = {{kEventClassControl, kEventControlHit}};
    auto count = [](EventHandlerCallRef, EventRef, void* data) -> OSStatus {
        ++*static_cast<int*>(data);
        return eventNotHandledErr;
    };
    {
        ScopedEventHandler handler(GetControlEventTarget(button), count, kHit, &hits);
        ASSERT_TRUE(handler.installed());
        UIClickControl(button);
        EXPECT_EQ(hits, 1);
        ScopedEventHandler moved = std::move(handler);
        EXPECT_FALSE(handler.installed());
        UIClickControl(button);
        EXPECT_EQ(hits, 2);  // once: the move took the handler, it did not copy it
    }
    UIClickControl(button);
    EXPECT_EQ(hits, 2);
    EXPECT_FALSE(ScopedEventHandler(nullptr, count, kHit, &hits).installed());
    DisposeWindow(window);
}
