// The toolkit's objects.  Only the toolkit's own sources include this.
#pragma once

#include "UI/UIToolkit.h"

#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

struct UIHandlerRecord;

struct OpaqueEventTargetRef {
    enum Kind { Control, Window, Application } kind = Application;
    ControlRef control = nullptr;
    WindowRef window = nullptr;
    std::vector<std::shared_ptr<UIHandlerRecord>> handlers;  // newest first
};

struct OpaqueEventHandlerUPP {
    EventHandlerProcPtr proc = nullptr;
};

struct OpaqueEventHandlerRef {
    std::shared_ptr<UIHandlerRecord> record;
};

struct UIHandlerRecord {
    EventTargetRef target = nullptr;
    EventHandlerProcPtr proc = nullptr;
    void* userData = nullptr;
    std::vector<EventTypeSpec> types;
    bool removed = false;
    OpaqueEventHandlerRef* ref = nullptr;  // freed at removal
};

struct UIEventParam {
    EventParamType type = 0;
    std::vector<uint8_t> bytes;
    CFTypeRef cf;
    EventRef event = nullptr;  // retained
};

struct OpaqueEventRef {
    UInt32 eventClass = 0;
    UInt32 eventKind = 0;
    int refCount = 1;
    std::map<EventParamName, UIEventParam> params;
};

struct UIMenuItem {
    CFStringRef text;
    UInt32 attributes = 0;
    MenuCommand command = 0;
    bool enabled = true;
};

struct OpaqueMenuRef {
    MenuID id = 0;
    bool enabled = true;  // the whole menu (item 0)
    std::vector<UIMenuItem> items;
    ControlRef owner = nullptr;  // the pop-up that owns it
};

struct UIRecordedOp {
    std::string text;
};

struct OpaqueIconRef;
struct OpaqueCGImage;

// A drawing call kept for the window's picture: an image (held) or a filled
// rectangle, in the context's coordinates (origin at the bottom left of the
// window's port).
struct UIDrawOp {
    enum Kind { Image, Fill } kind = Image;
    CGRect rect{{0, 0}, {0, 0}};
    std::shared_ptr<OpaqueCGImage> image;  // Image
    double alpha = 1;                      // Image: the drawing's alpha
    double red = 0, green = 0, blue = 0;   // Fill, with alpha
};

struct OpaqueCGContext {
    std::vector<std::string> ops;     // what was drawn, in order
    std::vector<UIDrawOp> drawn;      // the images and fills among them
    int depth = 0;                    // saved states
    double fill[4] = {0, 0, 0, 1};    // the fill colour
    double alpha = 1;                 // the drawing's alpha
    std::vector<std::pair<std::array<double, 4>, double>> saved;
};
struct UIBrowserState;  // UIDataBrowser.cpp

struct OpaqueControlRef {
    OSType kind = 0;
    ControlID cid{0, 0};
    Rect bounds{0, 0, 0, 0};
    SInt32 value = 0, minimum = 0, maximum = 0;
    bool enabled = true, active = true, visible = true;
    bool disposed = false;
    WindowRef window = nullptr;
    ControlRef parent = nullptr;
    std::vector<ControlRef> children;
    OpaqueEventTargetRef target;
    CFStringRef title;
    // Text controls.
    std::u16string text;
    bool password = false;
    bool singleLine = false;
    SInt32 keyScript = 0;
    size_t selStart = 0, selEnd = 0;  // UTF-16 units
    EditUnicodePostUpdateProcPtr postUpdate = nullptr;
    ControlEditTextValidationProcPtr validation = nullptr;
    // Other state.
    MenuRef menu = nullptr;  // owned
    ControlButtonContentInfo content{0, nullptr, nullptr};
    std::map<std::pair<OSType, OSType>, std::vector<uint8_t>> properties;
    ControlActionUPP action = nullptr;
    SRefCon reference = 0;
    UInt32 command = 0;
    ControlPartCode hilite = 0;
    ControlFontStyleRec font{0, 0, 0, 0, 0, 0, {0, 0, 0}, {0, 0, 0}};
    UInt32 drawCount = 0;
    std::vector<std::string> lastDrawing;  // ops of the last draw
    std::vector<UIDrawOp> lastDrawn;       // its images and fills
    std::shared_ptr<UIBrowserState> browser;  // data browsers
};

struct OpaqueWindowPtr {
    WindowClass windowClass = kDocumentWindowClass;
    Rect content{0, 0, 0, 0};
    bool visible = false;
    bool disposed = false;
    std::string name;
    CFStringRef title;
    SRefCon refCon = 0;
    std::unique_ptr<OpaqueControlRef> root;
    std::vector<std::unique_ptr<OpaqueControlRef>> controls;  // every control made in it
    ControlRef defaultButton = nullptr;
    ControlRef cancelButton = nullptr;
    ControlRef focus = nullptr;
    OpaqueEventTargetRef target;
    // Alerts.
    bool isAlert = false;
    UIAlertRecord alert{};
    size_t alertLogIndex = 0;
    bool alertRunning = false;
    ModalFilterUPP alertFilter = nullptr;
    DialogItemIndex alertHit = 0;
    std::vector<ControlRef> alertItems;  // item 1..4 (none when absent)
    // The window's controls by ID (the first in tree order for each), made
    // again at the first look-up after the tree or an ID changed
    // (uiimpl::NoteControlTreeChanged).
    uint64_t treeVersion = 0;
    uint64_t indexVersion = UINT64_MAX;
    std::unordered_map<uint64_t, ControlRef> controlIndex;
};

// Shared between the toolkit's sources.
namespace uiimpl {
bool LiveWindow(WindowRef w);
bool LiveControl(ControlRef c);
void ForEachDescendant(ControlRef c, const std::function<void(ControlRef)>& f);
void NoteMenuChanged(MenuRef menu);
// A control was made, embedded, disposed of or given another ID in w: its
// index of controls by ID is made again at the next look-up.
void NoteControlTreeChanged(WindowRef w);
void SetControlIDOf(ControlRef c, const ControlID& id);
// The standard handling of an event at the end of its chain.
OSStatus StandardHandler(EventTargetRef innermost, EventRef event);
OSStatus StandardEditText(ControlRef c, EventRef event);
OSStatus StandardControlDraw(ControlRef c, EventRef event);
void FreeDeferred();
void DeferFree(WindowRef w);
void DeferFree(std::unique_ptr<OpaqueControlRef> c);
OSStatus SendSimple(ControlRef c, UInt32 cls, UInt32 kind, ControlPartCode part);
void InsertEditText(ControlRef c, const std::u16string& s, bool callPostUpdate);
void LogAlertHit(WindowRef alert, SInt16 item);
void DetachTarget(EventTargetRef t);
void ReleaseContent(ControlRef c);
OpaqueControlRef* NewControl(WindowRef w, OSType kind, const Rect& bounds);
// Images (UIImages.cpp): one more count, held until the pointer goes; the
// file an image was read from ("" for none); whether any pixel is not fully
// opaque; the picture of an icon's PNG image (none without one).
std::shared_ptr<OpaqueCGImage> HoldImage(CGImageRef image);
std::string ImageFile(CGImageRef image);
bool ImageHasTransparency(CGImageRef image);
CGImageRef CreateImageFromIcon(IconRef icon);
// The PNG picture of a system icon of that type (UISystemIcons.cpp); empty
// for a type that has none.
std::vector<uint8_t> SystemIconPNG(OSType type);

// What a data browser shows, for the window's picture (UIDataBrowser.cpp):
// its columns of nonzero width, whether it has a title row, and the rows in
// view from the top row on, each cell read through the item-data callback
// (an icon is kept as its image, since the callback may give the icon up
// once it returns).
struct UIBrowserPictureColumn {
    std::string title;
    int width = 0;
    bool disclosure = false;
};
struct UIBrowserPictureCell {
    std::string text;
    std::shared_ptr<OpaqueCGImage> icon;
    bool hasCheck = false, checked = false;
};
struct UIBrowserPictureRow {
    int depth = 0;
    bool selected = false, container = false, open = false;
    bool active = true;  // an inactive row is drawn greyed
    std::vector<UIBrowserPictureCell> cells;  // one per column
};
struct UIBrowserPicture {
    std::vector<UIBrowserPictureColumn> columns;
    int rowHeight = 16;
    bool titles = false;
    std::vector<UIBrowserPictureRow> rows;
};
UIBrowserPicture BrowserPicture(ControlRef browser);
}  // namespace uiimpl
