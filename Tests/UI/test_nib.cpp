/*
 * Feeds nib XML to the loader through temporary files and checks both what is refused and what is
 * built. The usual path is Open or a file written by the test, then CreateWindowFromNib, then
 * disposal of the nib, and only then a look at the window through its controls, its text dump or
 * its saved picture. That order also checks that a window does not depend on the nib it came from.
 * One test instead loads the Core.nib of each listed plugin from the driver folder.
 */
#include "IconFiles.h"
#include "TestSupport.h"
#include "UI/UINib.h"
#include "UITestUtil.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace {
// The temporary root is destroyed on return, so callers go on using the nib after that object is
// gone. The loader's status and its output pass through unchanged, which lets the same helper
// serve the failing and the succeeding cases.
OSStatus Open(const std::string& xml, IBNibRef* nib) {
    TempRoot root;
    std::string path = root.root() + "/Test.nib";
    WriteFile(path, xml);
    return UICreateNibReferenceFromFile(path, nib);
}

// Controls nested that many levels deep.
std::string Nested(int depth) {
    // Opens all the controls before closing any, so each one is the child of the one before:
    // Nested(2) gives two opening tags followed by two closing ones.
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<control kind=\"upan\" bounds=\"0,0,1,1\">";
    for (int i = 0; i < depth; ++i) s += "</control>";
    return s;
}

// Supplies a valid nib and window around the controls, so that a refusal in the table below comes
// from the controls passed in.
std::string Wrap(const std::string& controls) {
    return "<nib name=\"T\"><window name=\"W\" bounds=\"0,0,100,200\">" + controls + "</window></nib>";
}
}  // namespace

TEST(Nib, MalformedFilesGiveTheNibError) {
    // Each row is meant to hold one defect, and its name goes into the trace so that a failure
    // tells which row it was. Keep the rest of a row valid when adding one: all rows expect the
    // same error code, so a second mistake would hide whether the intended one is detected.
    const struct {
        const char* what;
        std::string xml;
    } cases[] = {
        {"not xml", "<nib><window"},
        {"wrong root", "<plist/>"},
        {"window without name", "<nib><window bounds=\"0,0,1,1\"/></nib>"},
        {"bad window bounds", "<nib><window name=\"W\" bounds=\"0,0,1\"/></nib>"},
        {"unknown kind", Wrap("<control kind=\"zzzz\" bounds=\"0,0,1,1\"/>")},
        {"short kind", Wrap("<control kind=\"pus\" bounds=\"0,0,1,1\"/>")},
        {"inverted bounds", Wrap("<control kind=\"push\" bounds=\"10,0,1,1\"/>")},
        {"bounds out of range", Wrap("<control kind=\"push\" bounds=\"0,0,1,99999\"/>")},
        {"bad id", Wrap("<control kind=\"push\" id=\"12x\" bounds=\"0,0,1,1\"/>")},
        {"bad flag", Wrap("<control kind=\"push\" enabled=\"yes\" bounds=\"0,0,1,1\"/>")},
        {"unknown attribute", Wrap("<control kind=\"push\" colour=\"red\" bounds=\"0,0,1,1\"/>")},
        {"item outside pop-up", Wrap("<control kind=\"push\" bounds=\"0,0,1,1\"><item text=\"a\"/></control>")},
        {"too deep", Wrap(Nested(40))},
        {"image on a push button", Wrap("<control kind=\"push\" image=\"a.png\" bounds=\"0,0,1,1\"/>")},
        {"image outside the nib's folder", Wrap("<control kind=\"icon\" image=\"../a.png\" bounds=\"0,0,1,1\"/>")},
        {"image at an absolute path", Wrap("<control kind=\"pict\" image=\"/tmp/a.png\" bounds=\"0,0,1,1\"/>")},
        {"empty image name", Wrap("<control kind=\"icon\" image=\"\" bounds=\"0,0,1,1\"/>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a non-null dummy, so the null check below passes only if the failing call
        // itself clears the output. The dummy must not be disposed or dereferenced.
        IBNibRef nib = reinterpret_cast<IBNibRef>(1);
        EXPECT_EQ(Open(c.xml, &nib), kNibErrMalformed);
        EXPECT_EQ(nib, nullptr);
    }
    IBNibRef nib;
    EXPECT_EQ(UICreateNibReferenceFromFile("/nonexistent/x.nib", &nib), kNibErrFileNotFound);
    // Nesting up to the limit is fine.
    ASSERT_EQ(Open(Wrap(Nested(32)), &nib), 0);
    // Only the last Open succeeded and left a nib to dispose. Its 32 nested controls load, whereas
    // the 40 in the table are refused.
    DisposeNibReference(nib);
}

// Covers nesting, pop-up items, a radio group, the disabled state passed down from a group, and
// the default button, all in one window. Kinds and commands are four characters long, hence the
// two spaces that pad "ok".
TEST(Nib, WindowsAreBuiltWithTheirControls) {
    IBNibRef nib = nullptr;
    ASSERT_EQ(Open("<nib name=\"T\"><window name=\"W\" class=\"movable-modal\" title=\"Title\" bounds=\"50,60,150,260\">"
                   "<control kind=\"grpb\" signature=\"OVOu\" id=\"1\" bounds=\"10,10,90,190\" enabled=\"false\">"
                   "  <control kind=\"popb\" signature=\"OVOu\" id=\"2\" bounds=\"20,20,40,180\" value=\"2\">"
                   "    <item text=\"A\"/><item text=\"-\" separator=\"true\"/><item text=\"B\" enabled=\"false\"/>"
                   "  </control>"
                   "  <control kind=\"rgrp\" signature=\"OVOu\" id=\"3\" bounds=\"50,20,70,180\" value=\"2\">"
                   "    <control kind=\"rdio\" title=\"x\" bounds=\"50,20,70,90\"/>"
                   "    <control kind=\"rdio\" title=\"y\" bounds=\"50,100,70,180\"/>"
                   "  </control>"
                   "</control>"
                   "<control kind=\"push\" signature=\"OVOu\" id=\"4\" bounds=\"70,10,90,80\" command=\"ok  \" "
                   "default=\"true\" title=\"OK\"/>"
                   "</window></nib>",
                   &nib),
              0);
    WindowRef w = nullptr;
    // A name the nib does not contain has its own error, distinct from that of a malformed file,
    // and the nib stays usable for the next call.
    EXPECT_EQ(CreateWindowFromNib(nib, CFSTR("Missing"), &w), kNibErrObjectNotFound);
    ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("W"), &w), 0);
    DisposeNibReference(nib);
    EXPECT_EQ(GetWindowClass(w), kMovableModalWindowClass);
    // Building a window does not show it.
    EXPECT_FALSE(IsWindowVisible(w));
    ControlRef popup = UIFindControl(w, FourCC("OVOu"), 2);
    ControlRef radios = UIFindControl(w, FourCC("OVOu"), 3);
    ASSERT_NE(popup, nullptr);
    // Values count items from 1 and the separator is counted too: A is 1, the separator 2 and B 3,
    // so the maximum is 3 and the disabled item checked below is number 3.
    EXPECT_EQ(GetControl32BitValue(popup), 2);
    EXPECT_EQ(GetControl32BitMaximum(popup), 3);
    EXPECT_EQ(GetMenuID(GetControlPopupMenuHandle(popup)), -12345);
    EXPECT_FALSE(IsMenuItemEnabled(GetControlPopupMenuHandle(popup), 3));
    EXPECT_EQ(GetControl32BitValue(radios), 2);
    EXPECT_FALSE(IsControlEnabled(popup));  // its group is disabled
    ControlRef ok = nullptr;
    GetWindowDefaultButton(w, &ok);
    EXPECT_EQ(ok, UIFindControl(w, FourCC("OVOu"), 4));
    std::string dump = UIDumpWindow(w);
    // The pop-up has no enabled attribute of its own; the dump says "latent" because the group
    // around it is off. The leading spaces are part of the text searched for, so a change of
    // indentation in the dump breaks this check.
    EXPECT_NE(dump.find("    popb OVOu/2 value=2 min=1 max=3 enabled=latent"), std::string::npos) << dump;
    EXPECT_NE(dump.find("item 3 \"B\" disabled"), std::string::npos) << dump;
    DisposeWindow(w);
}

// A window far larger than any screen (a damaged nib) builds and dumps; its
// picture is its top left part, not a picture the memory cannot hold.
TEST(Nib, HugeWindowGivesABoundedPicture) {
    IBNibRef nib = nullptr;
    // Each side runs from -32000 to 32000, which is 64000 units. The coordinates fit in signed 16
    // bits but their difference does not, so sizes need a wider type. At four bytes a pixel the
    // full picture would take about 16 GB.
    ASSERT_EQ(Open("<nib name=\"T\"><window name=\"W\" bounds=\"-32000,-32000,32000,32000\">"
                   "<control kind=\"push\" id=\"1\" bounds=\"0,0,20,80\" title=\"OK\"/></window></nib>",
                   &nib),
              0);
    WindowRef w = nullptr;
    ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("W"), &w), 0);
    DisposeNibReference(nib);
    EXPECT_NE(UIDumpWindow(w).find("push"), std::string::npos);
    TempRoot root;
    const std::string path = root.root() + "/huge.png";
    ASSERT_EQ(UISaveWindowPicture(w, path), 0);
    CGImageRef picture = UICreateImageFromFile(path);
    ASSERT_TRUE(picture);
    // Both sides exceed the limit, so the saved picture is cut to exactly that limit in each
    // direction.
    EXPECT_EQ(CGImageGetWidth(picture), size_t(kUIPictureMaxSide));
    EXPECT_EQ(CGImageGetHeight(picture), size_t(kUIPictureMaxSide));
    CGImageRelease(picture);
    DisposeWindow(w);
}

// The system's caution icon has a picture of its own: an icon control that
// shows it draws the yellow triangle, not the frame of a missing image.
TEST(Nib, SystemCautionIconIsDrawn) {
    IBNibRef nib = nullptr;
    ASSERT_EQ(Open("<nib name=\"T\"><window name=\"W\" bounds=\"0,0,40,40\">"
                   "<control kind=\"icon\" signature=\"OVOu\" id=\"1\" bounds=\"4,4,36,36\"/></window></nib>",
                   &nib),
              0);
    WindowRef w = nullptr;
    ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("W"), &w), 0);
    DisposeNibReference(nib);
    IconRef caution = nullptr;
    ASSERT_EQ(GetIconRef(kOnSystemDisk, kSystemIconsCreator, kAlertCautionIcon, &caution), 0);
    ControlButtonContentInfo info{kControlContentIconRef, caution, nullptr};
    ControlRef icon = UIFindControl(w, FourCC("OVOu"), 1);
    ASSERT_TRUE(icon);
    ASSERT_EQ(SetControlData(icon, 0, kControlIconContentTag, sizeof info, &info), 0);
    // The test gives up its reference before the window is drawn, so the control has to keep the
    // icon alive by itself.
    ReleaseIconRef(caution);
    TempRoot root;
    const std::string path = root.root() + "/caution.png";
    ASSERT_EQ(UISaveWindowPicture(w, path), 0);
    CGImageRef picture = UICreateImageFromFile(path);
    ASSERT_TRUE(picture);
    // Inside the triangle, beside the exclamation mark: yellow.
    const uint32_t pixel = UIImageGetPixel(picture, 4 + 11, 4 + 24);
    // The pixel is read as 0xAARRGGBB: shifting by 16 gives red, by 8 green, and the low byte is
    // blue. Yellow means high red and green with low blue; 0xffffcc00, for example, passes with
    // ff, cc and 00. Bounds rather than exact values leave room for shading.
    EXPECT_GT((pixel >> 16) & 0xff, 0xc0u) << std::hex << pixel;
    EXPECT_GT((pixel >> 8) & 0xff, 0x90u) << std::hex << pixel;
    EXPECT_LT(pixel & 0xff, 0x60u) << std::hex << pixel;
    CGImageRelease(picture);
    DisposeWindow(w);
}

TEST(Nib, EveryBundleHasTheCoreNib) {
    for (const char* pane : {"Output", "Finishing", "Tray", "Stamp", "Tonal", "Folio", "Cover"}) {
        SCOPED_TRACE(pane);
        std::string path = std::string(PDE_DRIVER_DIR) + "/PDEs/" + pane + ".plugin/Contents/Resources/Core.nib";
        IBNibRef nib = nullptr;
        ASSERT_EQ(UICreateNibReferenceFromFile(path, &nib), 0);
        // The vectors are compared whole, so the order of the windows in the nib matters as well
        // as their names.
        EXPECT_EQ(UICopyNibWindowNames(nib), (std::vector<std::string>{"MainFrame", "Wait", "DeviceView", "Ver", "Ver2"}));
        DisposeNibReference(nib);
    }
}

namespace {
// The image a control shows, none when it is empty.
CGImageRef ContentImage(ControlRef c) {
    // Null covers three cases alike: the call failed, the content is of another type, or the image
    // itself is null. The callers below do not release the result.
    ControlButtonContentInfo info{};
    if (GetControlData(c, kControlNoPart, kControlIconContentTag, sizeof info, &info, nullptr) != 0) return nullptr;
    return info.contentType == kControlContentCGImageRef ? info.imageRef : nullptr;
}
}  // namespace

// Pictures named in the nib are found from the nib's folder and shown by
// the control; a file that is missing or no image leaves its control empty
// without failing the window.
TEST(Nib, ImagesAreShownFromTheNibsFolder) {
    TempRoot root;
    const std::string folder = root.root() + "/Resources";
    std::filesystem::create_directories(folder + "/Pict");
    // Unequal sides make a swap of width and height show up, and opaque red is easy to recognise
    // when read back.
    WriteFile(folder + "/Pict/Red.png", SolidPNG(3, 2, 0xffff0000));
    WriteFile(folder + "/Pict/Broken.png", "not a picture");
    // Controls 1 and 2 share one good picture under two kinds. The others fail in different ways:
    // 3 names a file that does not exist, 4 a file that is no image, and 5 the folder Pict itself.
    WriteFile(folder + "/T.nib",
              "<nib name=\"T\"><window name=\"W\" bounds=\"0,0,100,200\">"
              "<control kind=\"icon\" signature=\"OVFn\" id=\"1\" bounds=\"0,0,20,20\" image=\"Pict/Red.png\"/>"
              "<control kind=\"pict\" signature=\"OVFn\" id=\"2\" bounds=\"0,30,40,60\" image=\"Pict/Red.png\"/>"
              "<control kind=\"icon\" signature=\"OVFn\" id=\"3\" bounds=\"0,70,20,90\" image=\"Pict/Missing.png\"/>"
              "<control kind=\"icon\" signature=\"OVFn\" id=\"4\" bounds=\"0,90,20,110\" image=\"Pict/Broken.png\"/>"
              "<control kind=\"icon\" signature=\"OVFn\" id=\"5\" bounds=\"0,110,20,130\" image=\"Pict\"/>"
              "</window></nib>");
    IBNibRef nib = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(folder + "/T.nib", &nib), 0);
    WindowRef w = nullptr;
    ASSERT_EQ(CreateWindowFromNib(nib, CFSTR("W"), &w), 0);
    DisposeNibReference(nib);

    for (SInt32 id : {1, 2}) {
        CGImageRef image = ContentImage(UIFindControl(w, FourCC("OVFn"), id));
        ASSERT_NE(image, nullptr) << id;
        EXPECT_EQ(CGImageGetWidth(image), 3u);
        EXPECT_EQ(CGImageGetHeight(image), 2u);
        // Column 2, row 1 is the last pixel of the 3 by 2 picture, so the image was read to its
        // end.
        EXPECT_EQ(UIImageGetPixel(image, 2, 1), 0xffff0000u);
    }
    for (SInt32 id : {3, 4, 5}) EXPECT_EQ(ContentImage(UIFindControl(w, FourCC("OVFn"), id)), nullptr) << id;
    const std::string dump = UIDumpWindow(w);
    // The dump gives the picture's own size, 3x2, not the 20 by 20 of the control.
    EXPECT_NE(dump.find("icon OVFn/1 value=0 min=0 max=0 enabled=on visible=on bounds=0,0,20,20 image=3x2\n"),
              std::string::npos)
        << dump;
    // The line break straight after the bounds of control 3 shows that an empty control gets no
    // image entry in the dump.
    EXPECT_NE(dump.find("bounds=0,70,20,90\n"), std::string::npos) << dump;

    // The control keeps its picture after the nib is gone and the file with it.
    std::filesystem::remove(folder + "/Pict/Red.png");
    EXPECT_NE(ContentImage(UIFindControl(w, FourCC("OVFn"), 2)), nullptr);
    DisposeWindow(w);
}
