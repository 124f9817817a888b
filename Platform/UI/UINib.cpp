// The nib reader (pugixml).  A nib is checked whole when it is opened, so a
// window is built only from a file that is well-formed throughout.
#include "UI/UINib.h"

#include "UI/UIInternal.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>

// Keeps the parsed tree, from which CreateWindowFromNib can build windows as often as needed until
// the nib is disposed of.
struct OpaqueIBNibRef {
    pugi::xml_document doc;
    std::filesystem::path folder;  // where the nib file is: images are found from here
};

namespace {
// Limits the recursion in CheckControl, and with it that in Build, which sees only checked nibs. A
// control directly in a window has depth 1, so 32 levels pass and the 33rd fails.
constexpr int kMaxDepth = 32;

// CheckControl rejects a nib that uses a kind not listed here.
const OSType kKnownKinds[] = {
    kControlKindUserPane, kControlKindRadioGroup, kControlKindRadioButton, kControlKindPushButton,
    kControlKindCheckBox, kControlKindPopupButton, kControlKindPopupGroupBox, kControlKindEditUnicodeText,
    kControlKindStaticText, kControlKindPictureControl, kControlKindIcon, kControlKindGroupBox,
    kControlKindLittleArrows, kControlKindRoundButton, kControlKindBevelButton, kControlKindSlider,
    kControlKindSeparator, kControlKindTabs, kControlKindDataBrowser, kControlKindPicture, kControlKindPlacard,
};

// The code an attribute's four characters name; false for any other length.
bool ReadCode(const char* s, OSType* out) {
    // On failure the result isn't touched, so callers can keep a default in it.
    const std::optional<OSType> code = FourCCFromText(s);
    if (code) *out = *code;
    return code.has_value();
}

// The whole text must be one decimal number within lo and hi: "12px" leaves characters over and
// fails, as do a leading space and a plus sign. Empty text fails too, and pugixml gives that for
// an absent attribute, so Build can use a false result to mean "not given".
bool Int(const char* s, long lo, long hi, long* out) {
    const char* end = s + std::strlen(s);
    long v = 0;
    auto [p, ec] = std::from_chars(s, end, v);
    if (ec != std::errc() || p != end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// Reads four numbers in the order top, left, bottom, right, with spaces allowed around each: "10,
// 20, 110, 220" is 100 high and 200 wide.
bool Bounds(const char* s, Rect* out) {
    long v[4];
    std::string text(s);
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', pos);
        // The first three numbers need a comma after them and the fourth must have none. "1,2,3"
        // fails at the third number and "1,2,3,4,5" at the fourth.
        if ((i < 3) != (comma != std::string::npos)) return false;
        std::string part = text.substr(pos, i < 3 ? comma - pos : std::string::npos);
        while (!part.empty() && part.front() == ' ') part.erase(0, 1);
        while (!part.empty() && part.back() == ' ') part.pop_back();
        if (!Int(part.c_str(), -32768, 32767, &v[i])) return false;
        pos = comma + 1;
    }
    // An empty rectangle is allowed, an inverted one isn't.
    if (v[2] < v[0] || v[3] < v[1]) return false;
    *out = Rect{SInt16(v[0]), SInt16(v[1]), SInt16(v[2]), SInt16(v[3])};
    return true;
}

// Kinds that show a picture, so that an image may be named for them.
bool ShowsImage(OSType kind) {
    return kind == kControlKindIcon || kind == kControlKindPictureControl || kind == kControlKindPicture;
}

// An image names a file below the nib's folder: a relative path without
// "." or ".." parts.
bool ImagePath(const char* s) {
    std::filesystem::path p(s);
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    // Compared part by part, so "img/../x.png" is refused while a name such as "a..b.png" passes.
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

// Accepts exactly "true" or "false". An absent attribute reads as empty and returns false with the
// result untouched, so callers must test the return value before they look at the flag.
bool Flag(const pugi::xml_attribute& a, bool* out) {
    std::string v = a.value();
    if (v == "true") *out = true;
    else if (v == "false") *out = false;
    else return false;
    return true;
}

// Checks a control and everything nested in it. The kind and bounds are required, and an unknown
// attribute or element fails the whole nib, so a new attribute must be added here as well as in
// Build.
bool CheckControl(const pugi::xml_node& n, int depth) {
    if (depth > kMaxDepth) return false;
    OSType kind = 0;
    if (!ReadCode(n.attribute("kind").value(), &kind)) return false;
    if (std::find(std::begin(kKnownKinds), std::end(kKnownKinds), kind) == std::end(kKnownKinds)) return false;
    Rect r;
    if (!Bounds(n.attribute("bounds").value(), &r)) return false;
    for (pugi::xml_attribute a : n.attributes()) {
        std::string name = a.name();
        long v;
        bool b;
        OSType code;
        // Kind and bounds were checked above; title and text may hold anything.
        if (name == "kind" || name == "bounds" || name == "title" || name == "text") continue;
        if (name == "signature" || name == "command") {
            // Only attributes present in the file get here, so an empty value is an error, while
            // leaving the attribute out is fine.
            if (!ReadCode(a.value(), &code)) return false;
        } else if (name == "id" || name == "value" || name == "min" || name == "max") {
            if (!Int(a.value(), INT32_MIN, INT32_MAX, &v)) return false;
        } else if (name == "enabled" || name == "visible" || name == "password" || name == "default" ||
                   name == "cancel") {
            if (!Flag(a, &b)) return false;
        } else if (name == "font") {
            std::string f = a.value();
            if (f != "system" && f != "small" && f != "small-bold" && f != "mini" && f != "view") return false;
        } else if (name == "image") {
            if (!ShowsImage(kind) || !ImagePath(a.value())) return false;
        } else {
            return false;
        }
    }
    for (pugi::xml_node k : n.children()) {
        // Comments and stray text between the elements are passed over.
        if (k.type() != pugi::node_element) continue;
        std::string name = k.name();
        if (name == "control") {
            if (!CheckControl(k, depth + 1)) return false;
        } else if (name == "item") {
            // Build appends items to the control's menu, and it gives a menu only to popup
            // buttons.
            if (kind != kControlKindPopupButton) return false;
            for (pugi::xml_attribute a : k.attributes()) {
                std::string an = a.name();
                bool b;
                if (an == "text") continue;
                // The name is tested first, so Flag sees only the two attributes that hold a truth
                // value.
                if ((an != "enabled" && an != "separator") || !Flag(a, &b)) return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

// The root must be "nib", holding nothing but named windows with bounds, and these nothing but
// controls. A nib without windows passes.
bool CheckNib(const pugi::xml_document& doc) {
    pugi::xml_node nib = doc.child("nib");
    if (!nib) return false;
    for (pugi::xml_node n : nib.children()) {
        if (n.type() != pugi::node_element) continue;
        if (std::string(n.name()) != "window" || !*n.attribute("name").value()) return false;
        Rect r;
        if (!Bounds(n.attribute("bounds").value(), &r)) return false;
        std::string cls = n.attribute("class").value();
        // An absent class is allowed and makes a document window. These names must match those in
        // ClassOf, where a name it doesn't know would silently become a document window too.
        if (!cls.empty() && cls != "document" && cls != "modal" && cls != "movable-modal" && cls != "alert" &&
            cls != "movable-alert" && cls != "plain" && cls != "floating" && cls != "sheet")
            return false;
        for (pugi::xml_node k : n.children()) {
            if (k.type() != pugi::node_element) continue;
            if (std::string(k.name()) != "control" || !CheckControl(k, 1)) return false;
        }
    }
    return true;
}

WindowClass ClassOf(const std::string& s) {
    if (s == "modal") return kModalWindowClass;
    if (s == "movable-modal") return kMovableModalWindowClass;
    if (s == "alert") return kAlertWindowClass;
    if (s == "movable-alert") return kMovableAlertWindowClass;
    if (s == "plain") return kPlainWindowClass;
    if (s == "floating") return kFloatingWindowClass;
    if (s == "sheet") return kSheetWindowClass;
    return kDocumentWindowClass;
}

// "system" has no line of its own and gives 0.
SInt16 FontOf(const std::string& f) {
    if (f == "small") return kControlFontSmallSystemFont;
    if (f == "small-bold") return kControlFontSmallBoldSystemFont;
    if (f == "mini") return kControlFontMiniSystemFont;
    if (f == "view") return kControlFontViewSystemFont;
    return 0;
}

// The control shows the image file when it can be read; otherwise it stays
// empty.
void SetImage(ControlRef c, const std::filesystem::path& file) {
    CGImageRef image = UICreateImageFromFile(file.string());
    if (!image) return;
    ControlButtonContentInfo info{kControlContentCGImageRef, nullptr, image};
    SetControlData(c, kControlNoPart, kControlIconContentTag, sizeof info, &info);
    CGImageRelease(image);
}

// Makes one control, then its children by recursion. Results of reading required attributes are
// ignored because CheckNib has already accepted them; for optional ones, false means the attribute
// is absent and the control keeps what it has.
void Build(WindowRef w, ControlRef parent, const pugi::xml_node& n, const std::filesystem::path& folder) {
    OSType kind = 0;
    ReadCode(n.attribute("kind").value(), &kind);
    Rect r{0, 0, 0, 0};
    Bounds(n.attribute("bounds").value(), &r);
    ControlRef c = uiimpl::NewControl(w, kind, r);
    // Only nested controls need embedding; one directly in the window stays as NewControl left it.
    if (parent != w->root.get()) EmbedControl(c, parent);
    if (kind == kControlKindPopupButton) {
        // Menu items count from 1, so the first item is chosen unless the nib gives a value. The
        // menu must be attached before the item elements below are read, since they are appended
        // to it.
        c->minimum = 1, c->value = 1;
        MenuRef m = nullptr;
        CreateNewMenu(-12345, 0, &m);
        SetControlPopupMenuHandle(c, m);
    }
    // Lets the control be switched on, from 0 to 1, when the nib gives no maximum; one given in
    // the nib is applied later and replaces this.
    if (kind == kControlKindCheckBox || kind == kControlKindRadioButton) c->maximum = 1;
    OSType code = 0;
    long v = 0;
    // Starts from the control's present ID, so a nib that gives only the signature or only the
    // number leaves the other half alone.
    ControlID cid = c->cid;
    if (ReadCode(n.attribute("signature").value(), &code)) cid.signature = code;
    if (Int(n.attribute("id").value(), INT32_MIN, INT32_MAX, &v)) cid.id = SInt32(v);
    uiimpl::SetControlIDOf(c, cid);
    if (ReadCode(n.attribute("command").value(), &code)) c->command = code;
    if (n.attribute("title")) c->title = CFSTR(n.attribute("title").value());
    if (n.attribute("text")) {
        c->text = CFStringGetUTF16(CFSTR(n.attribute("text").value()));
        // Puts the insertion point at the end of the text with nothing selected.
        c->selStart = c->selEnd = c->text.size();
    }
    bool b;
    if (Flag(n.attribute("password"), &b)) c->password = b;
    if (n.attribute("image")) SetImage(c, folder / n.attribute("image").value());
    if (n.attribute("font")) {
        c->font.flags |= kControlUseFontMask;
        c->font.font = FontOf(n.attribute("font").value());
    }
    for (pugi::xml_node k : n.children()) {
        if (k.type() != pugi::node_element) continue;
        if (std::string(k.name()) == "control") {
            Build(w, c, k, folder);
        } else {
            UInt32 attrs = 0;
            // The flag is looked at only when Flag succeeded; otherwise it would still hold an
            // earlier attribute's value, or none at all.
            if (Flag(k.attribute("separator"), &b) && b) attrs |= kMenuItemAttrSeparator;
            if (Flag(k.attribute("enabled"), &b) && !b) attrs |= kMenuItemAttrDisabled;
            AppendMenuItemTextWithCFString(c->menu, CFSTR(k.attribute("text").value()), attrs, 0, nullptr);
        }
    }
    // Range and value last, so that they hold once the menu or the radio
    // buttons are in.
    if (Int(n.attribute("min").value(), INT32_MIN, INT32_MAX, &v)) SetControl32BitMinimum(c, SInt32(v));
    if (Int(n.attribute("max").value(), INT32_MIN, INT32_MAX, &v)) SetControl32BitMaximum(c, SInt32(v));
    if (Int(n.attribute("value").value(), INT32_MIN, INT32_MAX, &v)) SetControl32BitValue(c, SInt32(v));
    if (Flag(n.attribute("enabled"), &b)) c->enabled = b;
    if (Flag(n.attribute("visible"), &b)) c->visible = b;
    // When several controls are marked, the one finished last wins, and a parent finishes after
    // its children. The same goes for the cancel button.
    if (Flag(n.attribute("default"), &b) && b) w->defaultButton = c;
    if (Flag(n.attribute("cancel"), &b) && b) w->cancelButton = c;
}
}  // namespace

// Loads and checks the file, and hands over a nib only when both succeed; on any failure past the
// first test the result is null. The caller ends a nib it got with DisposeNibReference.
OSStatus UICreateNibReferenceFromFile(const std::string& path, IBNibRef* outNib) {
    if (!outNib) return kUIParamErr;
    *outNib = nullptr;
    if (path.empty()) return kNibErrFileNotFound;
    // Held by a unique_ptr so that the early returns below free it; release() passes it to the
    // caller.
    auto nib = std::make_unique<OpaqueIBNibRef>();
    pugi::xml_parse_result r = nib->doc.load_file(path.c_str());
    // A file that can't be read is told apart from one that was read but doesn't parse or fails
    // CheckNib.
    if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error) return kNibErrFileNotFound;
    if (!r || !CheckNib(nib->doc)) return kNibErrMalformed;
    // For "a/b/Main.nib" this is "a/b", so the image "img/x.png" is looked for at "a/b/img/x.png".
    nib->folder = std::filesystem::path(path).parent_path();
    *outNib = nib.release();
    return kUINoErr;
}

OSStatus CreateNibReferenceWithCFBundle(const CFBundleRef& bundle, const CFStringRef& nibName, IBNibRef* outNib) {
    if (!outNib) return kUIParamErr;
    *outNib = nullptr;
    if (!bundle || !nibName) return kNibErrFileNotFound;
    return UICreateNibReferenceFromFile(CFBundleCopyResourcePath(bundle, CFStringUTF8(nibName), "nib"), outNib);
}

// Null is allowed, since deleting a null pointer does nothing.
void DisposeNibReference(IBNibRef nib) { delete nib; }

// Builds a new window on each call, so one nib can give several copies of the same window. Showing
// it is left to the caller.
OSStatus CreateWindowFromNib(IBNibRef nib, const CFStringRef& windowName, WindowRef* outWindow) {
    if (!outWindow) return kUIParamErr;
    *outWindow = nullptr;
    if (!nib || !windowName) return kUIParamErr;
    // Names aren't checked for duplicates when the nib is opened; the first window with the name
    // is taken.
    pugi::xml_node node = nib->doc.child("nib").find_child_by_attribute("window", "name",
                                                                        CFStringUTF8(windowName).c_str());
    if (!node) return kNibErrObjectNotFound;
    Rect bounds{0, 0, 0, 0};
    Bounds(node.attribute("bounds").value(), &bounds);
    WindowRef w = nullptr;
    OSStatus err = CreateNewWindow(ClassOf(node.attribute("class").value()), 0, &bounds, &w);
    if (err) return err;
    w->name = node.attribute("name").value();
    w->title = CFSTR(node.attribute("title").value());
    // The controls are built in file order, and the caller gets the window only when all of them
    // are in place.
    for (pugi::xml_node k : node.children("control")) Build(w, w->root.get(), k, nib->folder);
    *outWindow = w;
    return kUINoErr;
}

// Names come in file order, duplicates included; a null nib gives an empty list.
std::vector<std::string> UICopyNibWindowNames(IBNibRef nib) {
    std::vector<std::string> names;
    if (!nib) return names;
    for (pugi::xml_node n : nib->doc.child("nib").children("window")) names.push_back(n.attribute("name").value());
    return names;
}
