// The Output nib's windows as a person sees them: every control inside its
// window, no two controls of one container on top of each other, every
// title and text within its control's room (the toolkit's one text metric),
// the texts the pane sets at run time within theirs, and the picture of
// each window (written when PDE_NIB_PICTURES names a folder).
#include "CF/Bundle.h"
#include "OutputDialog.h"
#include "OutputHelpers.h"
#include "PDEControlToolkit.h"
#include "PDEPreferences.h"
#include "UI/UIDriver.h"
#include "UI/UINib.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string kBundle = std::string(PDE_DRIVER_DIR) + "/PDEs/Output.plugin";
const std::string kNib = kBundle + "/Contents/Resources/Output.nib";
constexpr OSType kOutputCode = FourCC("OVOu");

struct Box {
    int top = 0, left = 0, bottom = 0, right = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Box BoundsOf(const pugi::xml_node& node) {
    Box b;
    std::sscanf(node.attribute("bounds").value(), "%d,%d,%d,%d", &b.top, &b.left, &b.bottom, &b.right);
    return b;
}

bool Overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Same(const Box& a, const Box& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

SInt16 FontOf(const pugi::xml_node& node) {
    const std::string font = node.attribute("font").value();
    if (font == "small") return kControlFontSmallSystemFont;
    if (font == "small-bold") return kControlFontSmallBoldSystemFont;
    if (font == "mini") return kControlFontMiniSystemFont;
    if (font == "view") return kControlFontViewSystemFont;
    return kControlFontBigSystemFont;  // the system font
}

int Width(std::string_view utf8, SInt16 font) { return UITextWidth(CFStringGetUTF16(CFSTR(utf8)), font); }

bool Hidden(const pugi::xml_node& control) { return std::string(control.attribute("visible").value()) == "false"; }

std::string Name(const pugi::xml_node& control) {
    std::string id = control.attribute("id").value();
    return std::string(control.attribute("kind").value()) + (id.empty() ? "" : " " + id);
}

// The room a control's title or text needs beside its frame (check mark,
// button edges, the group box's inset).
int Decoration(std::string_view kind) {
    if (kind == "cbox" || kind == "rdio") return 17;
    if (kind == "push" || kind == "rndb") return 8;
    if (kind == "grpb") return 16;
    return 0;
}

void CheckContainer(const std::string& window, const pugi::xml_node& parent, const Box& room) {
    std::vector<pugi::xml_node> controls;
    for (pugi::xml_node c : parent.children("control")) controls.push_back(c);
    for (size_t i = 0; i < controls.size(); ++i) {
        const pugi::xml_node& c = controls[i];
        const Box b = BoundsOf(c);
        const std::string kind = c.attribute("kind").value();
        SCOPED_TRACE(window + " " + Name(c));
        EXPECT_TRUE(b.top >= room.top && b.left >= room.left && b.bottom <= room.bottom && b.right <= room.right)
            << "outside its container";
        const SInt16 font = FontOf(c);
        for (const char* attribute : {"title", "text"}) {
            const std::string s = c.attribute(attribute).value();
            if (s.empty()) continue;
            EXPECT_LE(Width(s, font) + Decoration(kind), b.width()) << "\"" << s << "\" is cut";
            EXPECT_GE(b.height(), UITextLineHeight(font) - 2) << "\"" << s << "\" is cut";
        }
        // Two places for one value (one of them hidden) may be the same,
        // and controls that both start hidden (templates, warnings shown
        // one at a time) may share room; nothing else may lie on another
        // control.
        for (size_t j = i + 1; j < controls.size(); ++j) {
            const Box other = BoundsOf(controls[j]);
            const bool hidden = Hidden(c), otherHidden = Hidden(controls[j]);
            const bool allowed = (hidden && otherHidden) || (Same(b, other) && (hidden || otherHidden));
            EXPECT_TRUE(!Overlap(b, other) || allowed) << "lies on " << Name(controls[j]);
        }
        CheckContainer(window, c, b);
    }
}

struct NibCloser {
    void operator()(IBNibRef nib) const { DisposeNibReference(nib); }
};
struct WindowCloser {
    void operator()(OpaqueWindowPtr* w) const { DisposeWindow(w); }
};

}  // namespace

TEST(OutputNibLayout, EveryWindowReadsLikeADialog) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kNib.c_str())) << kNib;
    IBNibRef raw = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(kNib, &raw), 0);
    std::unique_ptr<OpaqueIBNibRef, NibCloser> nib(raw);
    const char* pictures = std::getenv("PDE_NIB_PICTURES");
    for (pugi::xml_node window : doc.child("nib").children("window")) {
        const std::string name = window.attribute("name").value();
        const Box b = BoundsOf(window);
        CheckContainer(name, window, Box{0, 0, b.height(), b.width()});
        WindowRef w = nullptr;
        ASSERT_EQ(CreateWindowFromNib(nib.get(), CFSTR(name), &w), 0) << name;
        std::unique_ptr<OpaqueWindowPtr, WindowCloser> owned(w);
        if (pictures) {
            EXPECT_EQ(UISaveWindowPicture(w, std::string(pictures) + "/" + name + ".png"), 0);
        }
    }
}

// Texts the pane puts into static texts when a dialog runs fit there too;
// the warnings shown with a caution icon get a picture of their own
// ("<window>-warning.png").
TEST(OutputNibLayout, TextsSetAtRunTimeFit) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(kNib.c_str()));
    CFBundleRef bundle = CFBundleCreate(kBundle);
    ASSERT_TRUE(bundle);
    IBNibRef raw = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(kNib, &raw), 0);
    std::unique_ptr<OpaqueIBNibRef, NibCloser> nib(raw);
    const char* pictures = std::getenv("PDE_NIB_PICTURES");
    const struct {
        const char* window;
        int id;
        const char* key;
        int cautionIcon;  // the warning's icon, 0 for a text that is no warning
    } rows[] = {
        {"Admin2M", 12019, "NameServer2M_ConnectAlert", 12018},
        {"Intermediate2M", 9804, "NameServer2M_ConnectAlert", 9803},
        // The date and time labels take their templates' edges.
        {"Intermediate2M", 9830, "NameServer2M_TitleYear", 0},
        {"Intermediate2M", 9831, "NameServer2M_TitleMonth", 0},
        {"Intermediate2M", 9832, "NameServer2M_TitleDay", 0},
        {"Intermediate2M", 9833, "NameServer2M_TitleHour", 0},
        {"Intermediate2M", 9834, "NameServer2M_TitleMinute", 0},
        {"Intermediate2M", 9835, "NameServer2M_TitleTimeZone", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.window) + " " + std::to_string(row.id));
        pugi::xml_node w = doc.child("nib").find_child_by_attribute("window", "name", row.window);
        pugi::xml_node c = w.find_node([&](const pugi::xml_node& n) {
            return std::string(n.name()) == "control" && n.attribute("id").as_int() == row.id;
        });
        ASSERT_TRUE(c);
        const CFStringRef text = CFBundleCopyLocalizedString(bundle, row.key, "Localizable");
        ASSERT_NE(CFStringUTF8(text), row.key);
        EXPECT_LE(Width(CFStringUTF8(text), FontOf(c)), BoundsOf(c).width()) << CFStringUTF8(text);
        if (!pictures || !row.cautionIcon) continue;
        WindowRef window = nullptr;
        ASSERT_EQ(CreateWindowFromNib(nib.get(), CFSTR(row.window), &window), 0);
        std::unique_ptr<OpaqueWindowPtr, WindowCloser> owned(window);
        ControlRef icon = UIFindControl(window, kOutputCode, row.cautionIcon);
        ControlRef warning = UIFindControl(window, kOutputCode, row.id);
        ASSERT_TRUE(icon && warning);
        EXPECT_EQ(PDECoreSetIconSystemArgument(icon, kAlertCautionIcon), 0);
        SetStaticTextCFString(warning, text, false);
        ShowControl(icon);
        ShowControl(warning);
        EXPECT_EQ(UISaveWindowPicture(window, std::string(pictures) + "/" + row.window + "-warning.png"), 0);
    }
}

// The icons the dialogs draw come from the driver folder into the icon
// place at each form's head, or beside each block of the prompt.
TEST(OutputNibLayout, TheDialogsIconsComeFromTheDriverFolder) {
    OutputDialog d;
    ASSERT_EQ(d.initializeResult(), 0);
    IBNibRef raw = nullptr;
    ASSERT_EQ(UICreateNibReferenceFromFile(kNib, &raw), 0);
    std::unique_ptr<OpaqueIBNibRef, NibCloser> nib(raw);
    const std::string icons = CFStringUTF8(PDECoreCopyIconDirectoryPathString()) + "/pv/";
    const struct {
        const char* window;
        SInt32 id;
        SInt32 kind;
        const char* file;
    } rows[] = {
        {"Box1M", 7500, kOutputIconHDD, "JobManage/Jobmanagement_HDD.icns"},
        {"Authentic1M", 9500, kOutputIconAuthenticationOn, "Authentication/Authentication_on.icns"},
        {"Account1M", 10500, kOutputIconAccountOn, "AccountTrack/Account_on.icns"},
        {"Account1P", 11500, kOutputIconAccountOn, "AccountTrack/Account_on.icns"},
        {"Popup1M", 13501, kOutputIconAuthenticationOff, "Authentication/Authentication_off.icns"},
        {"Popup1M", 13511, kOutputIconAccountOff, "AccountTrack/Account_off.icns"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.window) + " " + std::to_string(row.id));
        WindowRef w = nullptr;
        ASSERT_EQ(CreateWindowFromNib(nib.get(), CFSTR(row.window), &w), 0);
        std::unique_ptr<OpaqueWindowPtr, WindowCloser> owned(w);
        DrawOutputIconArgument(w, ControlID{kOutputCode, row.id}, row.kind, d.session());
        ControlRef icon = UIFindControl(w, kOutputCode, row.id);
        ControlButtonContentInfo info{};
        ASSERT_EQ(GetControlData(icon, 0, kControlIconContentTag, sizeof info, &info, nullptr), 0);
        ASSERT_EQ(info.contentType, kControlContentIconRef);
        EXPECT_EQ(UIGetIconPath(info.iconRef), icons + row.file);
        EXPECT_TRUE(IsControlVisible(icon));
    }
}
