// The window and control toolkit of the stand-in platform: windows, controls
// with their embedding tree, pop-up menus, Carbon-style events with handler
// chains, app-modal loops, standard alerts, the scrap, cursors and a fixed
// text metric.  Nothing is drawn on a screen: every window exists only in
// memory, and UIDriver.h drives and shows it.
//
// Coordinates: a window's content and structure bounds are global (screen)
// coordinates; control bounds are local to the window's content, whatever
// control they are embedded in.  Moving a control moves what it holds.
#pragma once

#include "CF/CFBase.h"
#include "PlugIn/PDEInterface.h"

#include <functional>
#include <string>

using SRefCon = intptr_t;
using ControlPartCode = SInt16;
using EventParamName = OSType;
using EventParamType = OSType;
using DialogItemIndex = SInt16;
using MenuItemIndex = UInt16;
using MenuID = SInt16;
using MenuCommand = UInt32;
using ByteCount = size_t;
using UniCharCount = size_t;
using UniCharArrayOffset = size_t;

typedef PDEControlRef ControlRef;
typedef struct OpaqueWindowPtr* WindowRef;
typedef WindowRef DialogRef;  // an alert is a window
typedef struct OpaqueMenuRef* MenuRef;
typedef struct OpaqueEventRef* EventRef;
typedef struct OpaqueEventTargetRef* EventTargetRef;
typedef struct OpaqueEventHandlerRef* EventHandlerRef;
typedef struct OpaqueEventHandlerUPP* EventHandlerUPP;
typedef struct OpaqueEventHandlerCallRef* EventHandlerCallRef;
typedef struct OpaqueScreen* GDHandle;
typedef struct OpaqueCGContext* CGContextRef;


struct Rect {
    SInt16 top, left, bottom, right;
};
struct Point {
    SInt16 v, h;
};
struct RGBColor {
    UInt16 red, green, blue;
};
struct ControlID {
    OSType signature;
    SInt32 id;
};
struct ControlKind {
    OSType signature;  // 'appl' for every kind of this toolkit
    OSType kind;
};

// ---------------------------------------------------------------- results

enum : OSStatus {
    kUINoErr = 0,
    kUIParamErr = -50,
    kUIMemFullErr = -108,
    errUnknownControl = -30584,
    errControlPropertyNotFound = -5603,
    errDataNotSupported = -30583,  // a data tag the control's kind does not hold
    errInvalidWindowRef = -5600,
    errNoKeyboardFocus = -30586,
    eventNotHandledErr = -9874,
    eventParameterNotFoundErr = -9870,
    eventHandlerAlreadyInstalledErr = -9872,
    eventInternalErr = -9868,
    // Nib errors: the file is missing, it is not a well-formed nib, or it has
    // no window of that name.
    kNibErrFileNotFound = -10960,
    kNibErrMalformed = -10961,
    kNibErrObjectNotFound = -10962,
    // A modal loop or alert waited for input and the input source had none.
    kUIInputExhaustedErr = -2510,
    noScrapErr = -100,
    noTypeErr = -102,
    iconRefNotFoundErr = -2580,
};

// ---------------------------------------------------------------- kinds

// Control kinds (ControlKind.kind) by their four-character codes.
inline constexpr OSType kControlKindRoot = FourCC("root");
inline constexpr OSType kControlKindUserPane = FourCC("upan");
inline constexpr OSType kControlKindRadioGroup = FourCC("rgrp");
inline constexpr OSType kControlKindRadioButton = FourCC("rdio");
inline constexpr OSType kControlKindPushButton = FourCC("push");
inline constexpr OSType kControlKindCheckBox = FourCC("cbox");
inline constexpr OSType kControlKindPopupButton = FourCC("popb");
inline constexpr OSType kControlKindPopupGroupBox = FourCC("pgrp");
inline constexpr OSType kControlKindEditUnicodeText = FourCC("eutx");
inline constexpr OSType kControlKindStaticText = FourCC("stxt");
inline constexpr OSType kControlKindPictureControl = FourCC("picn");
inline constexpr OSType kControlKindIcon = FourCC("icon");
inline constexpr OSType kControlKindGroupBox = FourCC("grpb");
inline constexpr OSType kControlKindLittleArrows = FourCC("larr");
inline constexpr OSType kControlKindRoundButton = FourCC("rndb");
inline constexpr OSType kControlKindBevelButton = FourCC("bevl");
inline constexpr OSType kControlKindSlider = FourCC("sldr");
inline constexpr OSType kControlKindSeparator = FourCC("sepa");
inline constexpr OSType kControlKindTabs = FourCC("tabs");
inline constexpr OSType kControlKindDataBrowser = FourCC("datb");
inline constexpr OSType kControlKindPicture = FourCC("pict");  // drawn by its handlers
inline constexpr OSType kControlKindPlacard = FourCC("parr");
inline constexpr OSType kControlKindSignatureApple = FourCC("appl");

// Part codes.
enum : ControlPartCode {
    kControlNoPart = 0,
    kControlFocusNoPart = 0,
    kControlFocusNextPart = -1,
    kControlFocusPrevPart = -2,
    kControlMenuPart = 2,
    kControlEditTextPart = 5,
    kControlButtonPart = 10,
    kControlCheckBoxPart = 11,
    kControlRadioButtonPart = 12,
    kControlUpButtonPart = 20,
    kControlDownButtonPart = 21,
    kControlIndicatorPart = 129,  // a slider's thumb
};

// ---------------------------------------------------------------- windows

enum WindowClass : UInt32 {
    kAlertWindowClass = 1,
    kMovableAlertWindowClass = 2,
    kModalWindowClass = 3,
    kMovableModalWindowClass = 4,
    kFloatingWindowClass = 5,
    kDocumentWindowClass = 6,
    kPlainWindowClass = 13,
    kSheetWindowClass = 11,
};
enum WindowRegionCode : UInt16 { kWindowStructureRgn = 32, kWindowContentRgn = 33 };
// Windows of every class but plain have a title bar of this height above the
// content; the structure is the content plus the title bar.
inline constexpr SInt16 kUITitleBarHeight = 22;
// The one screen: 1200 by 900 points, a menu bar of 22 at its top.
inline constexpr SInt16 kUIMainScreenWidth = 1200;
inline constexpr SInt16 kUIMainScreenHeight = 900;
inline constexpr SInt16 kUIMenuBarHeight = 22;

OSStatus CreateNewWindow(WindowClass windowClass, UInt32 attributes, const Rect* contentBounds, WindowRef* outWindow);
// Disposes the window and every control in it.  While an event is being
// dispatched the memory is kept until the outermost dispatch ends; the window
// already counts as gone (IsValidWindowPtr false, out of the window list).
void DisposeWindow(WindowRef window);
bool IsValidWindowPtr(WindowRef window);
WindowClass GetWindowClass(WindowRef window);
OSStatus HIWindowChangeClass(WindowRef window, WindowClass newClass);
OSStatus GetWindowBounds(WindowRef window, WindowRegionCode region, Rect* outBounds);
OSStatus SetWindowBounds(WindowRef window, WindowRegionCode region, const Rect* bounds);
// Moves the window so that its structure's top-left is (h, v).
OSStatus MoveWindowStructure(WindowRef window, SInt16 h, SInt16 v);
void MoveWindow(WindowRef window, SInt16 h, SInt16 v, bool front);  // content top-left
void SizeWindow(WindowRef window, SInt16 width, SInt16 height, bool update);
// The content at (0,0): the port's bounds.
OSStatus GetWindowPortBounds(WindowRef window, Rect* outBounds);
// Showing sends 'wind' 24 (shown), hiding 'wind' 23 then 25.
void ShowWindow(WindowRef window);
void HideWindow(WindowRef window);
bool IsWindowVisible(WindowRef window);
// Brings the window to the front and sends it 'wind' 5 (activated).
void SelectWindow(WindowRef window);
void BringToFront(WindowRef window);
// The frontmost visible window, none when no window is shown.
WindowRef FrontWindow();
WindowRef FrontNonFloatingWindow();
// Every live window, frontmost first (visible or not).
std::vector<WindowRef> UICopyWindowList();
OSStatus SetWindowTitleWithCFString(WindowRef window, const CFStringRef& title);
OSStatus CopyWindowTitleAsCFString(WindowRef window, CFStringRef* outTitle);
void SetWRefCon(WindowRef window, SRefCon refCon);
SRefCon GetWRefCon(WindowRef window);
// The name the window had in its nib ("" for a window made in code).
std::string UIGetWindowName(WindowRef window);
void UISetWindowName(WindowRef window, const std::string& name);
// How messages name a window: its nib name, else its title, else, for an
// alert, `alert "MESSAGE"`; never empty ("(untitled window)" at the last).
std::string UIDescribeWindow(WindowRef window);
OSStatus GetRootControl(WindowRef window, ControlRef* outControl);
OSStatus SetWindowDefaultButton(WindowRef window, ControlRef button);
OSStatus SetWindowCancelButton(WindowRef window, ControlRef button);
OSStatus GetWindowDefaultButton(WindowRef window, ControlRef* outButton);
OSStatus GetWindowCancelButton(WindowRef window, ControlRef* outButton);
// Keyboard focus.  Setting it sends 'cntl' 7 (set focus part) with part 0 to
// the control that loses it and with the given part to the one that gains it.
OSStatus SetKeyboardFocus(WindowRef window, ControlRef control, ControlPartCode part);
OSStatus GetKeyboardFocus(WindowRef window, ControlRef* outControl);
OSStatus ClearKeyboardFocus(WindowRef window);
// Screens: one main screen.
GDHandle GetMainDevice();
OSStatus GetScreenBounds(GDHandle screen, Rect* outBounds);
// The screen under most of the window's region (always the main screen).
OSStatus GetWindowGreatestAreaDevice(WindowRef window, WindowRegionCode region, GDHandle* outScreen, Rect* outBounds);
// The screen less its menu bar.
OSStatus GetAvailableWindowPositioningBounds(GDHandle screen, Rect* outBounds);

// ---------------------------------------------------------------- controls

OSStatus UICreateControl(WindowRef window, const Rect* bounds, OSType kind, ControlRef* outControl);
OSStatus CreateUserPaneControl(WindowRef window, const Rect* bounds, UInt32 features, ControlRef* outControl);
OSStatus CreatePushButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, ControlRef* out);
OSStatus CreateCheckBoxControl(WindowRef window, const Rect* bounds, const CFStringRef& title, SInt32 value,
                               bool autoToggle, ControlRef* out);
OSStatus CreateRadioGroupControl(WindowRef window, const Rect* bounds, ControlRef* out);
OSStatus CreateRadioButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, SInt32 value,
                                  bool autoToggle, ControlRef* out);
struct ControlFontStyleRec {
    SInt16 flags;
    SInt16 font;
    SInt16 size;
    SInt16 style;
    SInt16 mode;
    SInt16 just;
    RGBColor foreColor;
    RGBColor backColor;
};
enum : SInt16 {
    kControlUseFontMask = 0x0001,
    kControlUseFaceMask = 0x0002,
    kControlUseSizeMask = 0x0004,
    kControlUseForeColorMask = 0x0008,
    kControlUseBackColorMask = 0x0010,
    kControlUseJustMask = 0x0040,
};
enum : SInt16 {
    kControlFontBigSystemFont = -1,
    kControlFontSmallSystemFont = -2,
    kControlFontSmallBoldSystemFont = -3,
    kControlFontViewSystemFont = -4,
    kControlFontMiniSystemFont = -5,
};
OSStatus CreateStaticTextControl(WindowRef window, const Rect* bounds, const CFStringRef& text,
                                 const ControlFontStyleRec* style, ControlRef* out);
OSStatus CreateEditUnicodeTextControl(WindowRef window, const Rect* bounds, const CFStringRef& text, bool isPassword,
                                      const ControlFontStyleRec* style, ControlRef* out);
OSStatus CreatePopupButtonControl(WindowRef window, const Rect* bounds, const CFStringRef& title, MenuID menuID,
                                  bool variableWidth, SInt16 titleWidth, SInt16 titleJust, UInt32 titleStyle,
                                  ControlRef* out);
// Disposes a control and what it holds (deferred like windows during a dispatch).
void DisposeControl(ControlRef control);

OSStatus SetControlID(ControlRef control, const ControlID* id);
OSStatus GetControlID(ControlRef control, ControlID* outID);
// Only the given window is searched (its controls, whatever embeds them).
OSStatus GetControlByID(WindowRef window, const ControlID* id, ControlRef* outControl);
OSStatus GetControlKind(ControlRef control, ControlKind* outKind);
OSType UIGetControlKind(ControlRef control);  // 0 for none
WindowRef GetControlOwner(ControlRef control);
bool UIIsValidControl(ControlRef control);

// Values are 32 bits; setting a value, minimum or maximum keeps the value in
// range.  Setting a value programmatically sends no event.
SInt32 GetControl32BitValue(ControlRef control);
void SetControl32BitValue(ControlRef control, SInt32 value);
SInt32 GetControl32BitMinimum(ControlRef control);
void SetControl32BitMinimum(ControlRef control, SInt32 value);
SInt32 GetControl32BitMaximum(ControlRef control);
void SetControl32BitMaximum(ControlRef control, SInt32 value);

// Enabled, active and visible: the Is- queries answer the effective state
// (the control's own flag and every embedder's); the own flags are kept, so
// re-enabling or showing an embedder restores what it holds.  Controls of a
// window that is not the front window count as inactive.
OSStatus EnableControl(ControlRef control);
OSStatus DisableControl(ControlRef control);
OSStatus ActivateControl(ControlRef control);
OSStatus DeactivateControl(ControlRef control);
OSStatus ShowControl(ControlRef control);
OSStatus HideControl(ControlRef control);
OSStatus SetControlVisibility(ControlRef control, bool visible, bool draw);
bool IsControlEnabled(ControlRef control);
bool IsControlActive(ControlRef control);
bool IsControlVisible(ControlRef control);
// The control's own flags.
bool UIControlOwnEnabled(ControlRef control);
bool UIControlOwnVisible(ControlRef control);
bool UIControlOwnActive(ControlRef control);

OSStatus GetControlBounds(ControlRef control, Rect* outBounds);
// Sets the bounds; what the control holds stays where it is.
OSStatus SetControlBounds(ControlRef control, const Rect* bounds);
// Moves the control's top-left to (h, v), and what it holds by as much.
OSStatus MoveControl(ControlRef control, SInt16 h, SInt16 v);
OSStatus SizeControl(ControlRef control, SInt16 width, SInt16 height);
OSStatus EmbedControl(ControlRef control, ControlRef container);
OSStatus CountSubControls(ControlRef control, UInt16* outCount);
OSStatus GetIndexedSubControl(ControlRef control, UInt16 index, ControlRef* outSub);  // 1-based
OSStatus GetSuperControl(ControlRef control, ControlRef* outParent);

OSStatus SetControlTitleWithCFString(ControlRef control, const CFStringRef& title);
OSStatus CopyControlTitleAsCFString(ControlRef control, CFStringRef* outTitle);
void SetControlReference(ControlRef control, SRefCon data);
SRefCon GetControlReference(ControlRef control);
OSStatus SetControlCommandID(ControlRef control, UInt32 command);
OSStatus GetControlCommandID(ControlRef control, UInt32* outCommand);
void HiliteControl(ControlRef control, ControlPartCode part);
ControlPartCode UIGetControlHilite(ControlRef control);
OSStatus SetControlFontStyle(ControlRef control, const ControlFontStyleRec* style);
OSStatus GetControlFontStyle(ControlRef control, ControlFontStyleRec* outStyle);

// Drawing: increments the control's draw count and sends it 'cntl' 4 with a
// recording context; the standard drawing runs when no handler answers 0.
void Draw1Control(ControlRef control);
UInt32 UIGetControlDrawCount(ControlRef control);

typedef void (*ControlActionProcPtr)(ControlRef control, ControlPartCode part);
typedef ControlActionProcPtr ControlActionUPP;
void SetControlAction(ControlRef control, ControlActionUPP action);
ControlActionUPP GetControlAction(ControlRef control);

// Control properties: arbitrary bytes under (creator, tag).
OSStatus SetControlProperty(ControlRef control, OSType creator, OSType tag, UInt32 size, const void* data);
OSStatus GetControlProperty(ControlRef control, OSType creator, OSType tag, UInt32 bufferSize, UInt32* actualSize,
                            void* buffer);
OSStatus GetControlPropertySize(ControlRef control, OSType creator, OSType tag, UInt32* outSize);
OSStatus RemoveControlProperty(ControlRef control, OSType creator, OSType tag);

// Control data tags.  Sizes: 'cfst', 'pwcf', 'incf' sizeof(CFStringRef) (the
// buffer is a CFStringRef); 'text' the UTF-8 bytes (at most 255, no
// terminator); 'sele' ControlEditTextSelectionRec; 'sglc' Boolean; 'kscr'
// SInt32; 'upup' EditUnicodePostUpdateProcPtr; 'vali'
// ControlEditTextValidationProcPtr; 'cont' ControlButtonContentInfo; 'mhan'
// MenuRef.  A tag the control's kind does not hold answers errDataNotSupported.
inline constexpr OSType kControlEditTextCFStringTag = FourCC("cfst");
inline constexpr OSType kControlStaticTextCFStringTag = FourCC("cfst");
inline constexpr OSType kControlEditTextTextTag = FourCC("text");
inline constexpr OSType kControlStaticTextTextTag = FourCC("text");
inline constexpr OSType kControlEditTextPasswordCFStringTag = FourCC("pwcf");
inline constexpr OSType kControlEditTextSelectionTag = FourCC("sele");
inline constexpr OSType kControlEditTextSingleLineTag = FourCC("sglc");
inline constexpr OSType kControlEditTextKeyScriptBehaviorTag = FourCC("kscr");
inline constexpr OSType kControlEditUnicodeTextPostUpdateProcTag = FourCC("upup");
inline constexpr OSType kControlEditTextValidationProcTag = FourCC("vali");
inline constexpr OSType kControlEditTextInsertCFStringRefTag = FourCC("incf");
inline constexpr OSType kControlIconContentTag = FourCC("cont");
inline constexpr OSType kControlPopupButtonMenuHandleTag = FourCC("mhan");
inline constexpr OSType kControlPopupButtonOwnedMenuRefTag = FourCC("omrf");
inline constexpr SInt32 kControlKeyScriptBehaviorRequireRoman = SInt32(FourCC("rrmn"));
inline constexpr SInt32 kControlKeyScriptBehaviorAllowAnyScript = SInt32(FourCC("any "));

struct ControlEditTextSelectionRec {
    SInt16 selStart;
    SInt16 selEnd;
};
// Called after text was inserted by typing or by 'incf' (the whole text, the
// inserted range in UTF-16 units, the refcon is the control).
typedef Boolean (*EditUnicodePostUpdateProcPtr)(const std::u16string& text, UniCharArrayOffset start,
                                                UniCharArrayOffset end, void* refcon);
// Called after paste, cut or clear changed the text.
typedef void (*ControlEditTextValidationProcPtr)(ControlRef control);

typedef struct OpaqueIconRef* IconRef;
enum : SInt16 { kControlContentTextOnly = 0, kControlContentIconRef = 132, kControlContentCGImageRef = 134 };
typedef struct OpaqueCGImage* CGImageRef;
struct ControlButtonContentInfo {
    SInt16 contentType;
    IconRef iconRef;
    CGImageRef imageRef;
};

OSStatus SetControlData(ControlRef control, ControlPartCode part, OSType tag, size_t size, const void* data);
OSStatus GetControlData(ControlRef control, ControlPartCode part, OSType tag, size_t bufferSize, void* buffer,
                        size_t* actualSize);
OSStatus GetControlDataSize(ControlRef control, ControlPartCode part, OSType tag, size_t* outSize);

// Best rectangle from the fixed text metric (UITextMetric below): for static
// texts the control's width and the height its text needs at that width.
OSStatus GetBestControlRect(ControlRef control, Rect* outRect, SInt16* outBaseLine);

// ---------------------------------------------------------------- menus

enum : UInt32 {
    kMenuItemAttrDisabled = 1u << 0,
    kMenuItemAttrIgnoreMeta = 1u << 5,
    kMenuItemAttrSeparator = 1u << 6,
};
OSStatus CreateNewMenu(MenuID id, UInt32 attributes, MenuRef* outMenu);
void DisposeMenu(MenuRef menu);
MenuID GetMenuID(MenuRef menu);
UInt16 CountMenuItems(MenuRef menu);
// Item texts are taken literally (no metacharacters in this toolkit).
OSStatus AppendMenuItemTextWithCFString(MenuRef menu, const CFStringRef& text, UInt32 attributes, MenuCommand command,
                                        MenuItemIndex* outIndex);
OSStatus DeleteMenuItems(MenuRef menu, MenuItemIndex first, UInt32 count);
OSStatus CopyMenuItemTextAsCFString(MenuRef menu, MenuItemIndex item, CFStringRef* outText);
// Item 0 stands for the whole menu.
void EnableMenuItem(MenuRef menu, MenuItemIndex item);
void DisableMenuItem(MenuRef menu, MenuItemIndex item);
bool IsMenuItemEnabled(MenuRef menu, MenuItemIndex item);
OSStatus GetMenuItemAttributes(MenuRef menu, MenuItemIndex item, UInt32* outAttributes);
// A pop-up's menu: attaching it (owned by the control from then on) sets the
// pop-up's maximum to the item count, and the maximum follows the menu.
OSStatus SetControlPopupMenuHandle(ControlRef popup, MenuRef menu);
MenuRef GetControlPopupMenuHandle(ControlRef popup);

// ---------------------------------------------------------------- events

inline constexpr UInt32 kEventClassWindow = FourCC("wind");
inline constexpr UInt32 kEventClassKeyboard = FourCC("keyb");
inline constexpr UInt32 kEventClassControl = FourCC("cntl");
inline constexpr UInt32 kEventClassCommand = FourCC("cmds");
inline constexpr UInt32 kEventClassTextInput = FourCC("tinp");
enum : UInt32 {
    kEventWindowActivated = 5,
    kEventWindowDeactivated = 6,
    kEventWindowHiding = 23,
    kEventWindowShown = 24,
    kEventWindowHidden = 25,
    kEventWindowExpand = 69,
    kEventWindowExpanded = 70,
    kEventRawKeyDown = 1,
    kEventRawKeyRepeat = 2,
    kEventRawKeyUp = 3,
    kEventTextInputUpdateActiveInputArea = 1,
    kEventTextInputUnicodeForKeyEvent = 2,
    kEventControlHit = 1,
    kEventControlDraw = 4,
    kEventControlSetFocusPart = 7,
    kEventControlClick = 13,
    kEventControlEnabledStateChanged = 152,
    kEventCommandProcess = 1,
};
inline constexpr EventParamName kEventParamDirectObject = FourCC("----");
inline constexpr EventParamName kEventParamControlRef = FourCC("ctrl");
inline constexpr EventParamName kEventParamControlPart = FourCC("cprt");
inline constexpr EventParamName kEventParamClickCount = FourCC("ccnt");
inline constexpr EventParamName kEventParamCGContextRef = FourCC("cntx");
inline constexpr EventParamName kEventParamWindowRef = FourCC("wind");
inline constexpr EventParamName kEventParamKeyMacCharCodes = FourCC("kchr");
inline constexpr EventParamName kEventParamKeyCode = FourCC("kcod");
inline constexpr EventParamName kEventParamKeyModifiers = FourCC("kmod");
inline constexpr EventParamName kEventParamKeyUnicodes = FourCC("kuni");
inline constexpr EventParamName kEventParamTextInputSendText = FourCC("tstx");
inline constexpr EventParamName kEventParamTextInputSendKeyboardEvent = FourCC("tske");
inline constexpr EventParamName kEventParamTextInputSendFixLen = FourCC("tsfx");
inline constexpr EventParamName kEventParamTextInputSendSLRec = FourCC("tssl");
inline constexpr EventParamType typeControlRef = FourCC("ctrl");
inline constexpr EventParamType typeWindowRef = FourCC("wind");
inline constexpr EventParamType typeEventRef = FourCC("evrf");
inline constexpr EventParamType typeHICommand = FourCC("hcmd");
inline constexpr EventParamType typeChar = FourCC("TEXT");
inline constexpr EventParamType typeUnicodeText = FourCC("utxt");
inline constexpr EventParamType typeUInt32 = FourCC("magn");
inline constexpr EventParamType typeSInt32 = FourCC("long");
inline constexpr EventParamType typeSInt16 = FourCC("shor");
inline constexpr EventParamType typeControlPartCode = FourCC("cprt");
inline constexpr EventParamType typeCGContextRef = FourCC("cntx");
inline constexpr EventParamType typeBoolean = FourCC("bool");
inline constexpr EventParamType typeLongInteger = FourCC("long");
inline constexpr EventParamType typeIntlWritingCode = FourCC("intl");
inline constexpr EventParamType typeCFStringRef = FourCC("cfst");
inline constexpr EventParamType typeWildCard = FourCC("****");

enum : UInt32 { cmdKey = 0x0100, shiftKey = 0x0200, optionKey = 0x0800, controlKey = 0x1000 };

struct EventTypeSpec {
    UInt32 eventClass;
    UInt32 eventKind;
};
struct HICommand {
    UInt32 attributes;
    UInt32 commandID;
    struct {
        MenuRef menuRef;
        MenuItemIndex menuItemIndex;
    } menu;
};
struct ScriptLanguageRecord {
    SInt16 fScript;
    SInt16 fLanguage;
};
inline constexpr UInt32 kHICommandOK = FourCC("ok  ");
inline constexpr UInt32 kHICommandCancel = FourCC("not!");
inline constexpr UInt32 kHICommandClose = FourCC("clos");
inline constexpr UInt32 kHICommandQuit = FourCC("quit");
inline constexpr UInt32 kHICommandPaste = FourCC("past");
inline constexpr UInt32 kHICommandCut = FourCC("cut ");
inline constexpr UInt32 kHICommandCopy = FourCC("copy");
inline constexpr UInt32 kHICommandClear = FourCC("clea");

// Whether a command closes the window it reaches without accepting what it
// shows: Cancel, Close and Quit.
constexpr bool UICommandDismisses(UInt32 command) {
    return command == kHICommandCancel || command == kHICommandClose || command == kHICommandQuit;
}
// Whether a command closes the window it reaches: OK, or one that dismisses it.
constexpr bool UICommandCloses(UInt32 command) { return command == kHICommandOK || UICommandDismisses(command); }

typedef OSStatus (*EventHandlerProcPtr)(EventHandlerCallRef next, EventRef event, void* userData);
EventHandlerUPP NewEventHandlerUPP(EventHandlerProcPtr proc);
void DisposeEventHandlerUPP(EventHandlerUPP upp);

OSStatus CreateEvent(void* allocator, UInt32 eventClass, UInt32 eventKind, double when, UInt32 flags,
                     EventRef* outEvent);
EventRef RetainEvent(EventRef event);
void ReleaseEvent(EventRef event);
UInt32 GetEventClass(EventRef event);
UInt32 GetEventKind(EventRef event);
// Parameters are typed.  Values of type typeCFStringRef are CFStringRef
// objects (size sizeof(CFStringRef)); typeEventRef values are retained by the
// event.  Reading with typeWildCard answers the stored type.
OSStatus SetEventParameter(EventRef event, EventParamName name, EventParamType type, size_t size, const void* data);
OSStatus GetEventParameter(EventRef event, EventParamName name, EventParamType desiredType,
                           EventParamType* outActualType, size_t bufferSize, size_t* outActualSize, void* data);
// The command ID an event's HICommand carries; 0 for an event without one.
UInt32 UIGetEventCommand(EventRef event);

EventTargetRef GetControlEventTarget(ControlRef control);
EventTargetRef GetWindowEventTarget(WindowRef window);
EventTargetRef GetApplicationEventTarget();
// Handlers are called newest first on each target; a handler may remove
// itself or others during a dispatch (a removed handler is not called again).
OSStatus InstallEventHandler(EventTargetRef target, EventHandlerUPP handler, UInt32 numTypes,
                             const EventTypeSpec* list, void* userData, EventHandlerRef* outRef);
OSStatus RemoveEventHandler(EventHandlerRef handler);
// Synchronous and re-entrant.  The event travels the target's chain: a
// control, its embedders, its window, the application; then the standard
// handler of the innermost target.  A handler answering anything but -9874
// ends the travel; CallNextEventHandler goes on from where the caller is.
OSStatus SendEventToEventTarget(EventRef event, EventTargetRef target);
OSStatus CallNextEventHandler(EventHandlerCallRef callRef, EventRef event);
// Makes a 'cmds' 1 event for the command and sends it to the target.
OSStatus ProcessHICommandToTarget(const HICommand& command, EventTargetRef target);
// The number of dispatches running (0 outside any event).
int UIDispatchDepth();

// ---------------------------------------------------------------- modal loops

// Where a waiting modal loop or alert takes its next input: the source is
// called with the waiting window and performs one action (click, key, ...)
// synchronously; it answers false when it has nothing left.  Without a
// source a loop that waits fails at once.
using UIInputSource = std::function<bool(WindowRef waitingWindow)>;
void UISetInputSource(UIInputSource source);
// Runs until QuitAppModalLoopForWindow for this window (or the window goes
// away); kUIInputExhaustedErr when input ran out first (UILastInputFailure
// then names the window).  Loops nest.
OSStatus RunAppModalLoopForWindow(WindowRef window);
OSStatus QuitAppModalLoopForWindow(WindowRef window);
int UIModalDepth();
WindowRef UIModalWindowAt(int index);  // 0 = outermost
std::string UILastInputFailure();
void UIClearInputFailure();

// ---------------------------------------------------------------- alerts

enum AlertType : SInt16 { kAlertStopAlert = 0, kAlertNoteAlert = 1, kAlertCautionAlert = 2, kAlertPlainAlert = 3 };
enum : SInt16 {
    kAlertStdAlertOKButton = 1,
    kAlertStdAlertCancelButton = 2,
    kAlertStdAlertOtherButton = 3,
    kAlertStdAlertHelpButton = 4,
};
inline constexpr UInt32 kStdCFStringAlertVersionOne = 1;
// The button texts: none means no button; kUIAlertDefaultText (or an empty
// text) means the standard caption ("OK", "Cancel", "Don't Save").
extern const CFStringRef kUIAlertDefaultText;
struct AlertStdCFStringAlertParamRec {
    UInt32 version;
    Boolean movable;
    Boolean helpButton;
    CFStringRef defaultText;
    CFStringRef cancelText;
    CFStringRef otherText;
    SInt16 defaultButton;
    SInt16 cancelButton;
    UInt16 position;
    UInt32 flags;
};
// Default parameters: not movable, no help button, default text the standard
// OK caption, no cancel or other button, default button 1, cancel button 0
// (none designated).
OSStatus GetStandardAlertDefaultParams(AlertStdCFStringAlertParamRec* param, UInt32 version);
OSStatus CreateStandardAlert(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                             const AlertStdCFStringAlertParamRec* param, DialogRef* outAlert);

// Old-style events handed to modal filters.
enum : UInt16 { nullEvent = 0, mouseDown = 1, keyDown = 3, autoKey = 5, activateEvt = 8 };
struct EventRecord {
    UInt16 what;
    UInt32 message;  // key: character code in the low byte; activate: the window
    UInt32 when;     // ticks
    Point where;
    UInt16 modifiers;
};
typedef Boolean (*ModalFilterProcPtr)(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
typedef ModalFilterProcPtr ModalFilterUPP;
// The standard filter: Return (13) and Enter (3) hit the default item, Escape
// (27) and command-"." the cancel item.
Boolean UIStandardModalFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
OSStatus GetStdFilterProc(ModalFilterUPP* outProc);
// Shows the alert, logs it, and waits for an item: each event goes to the
// filter first (when given), then to the standard handling (a click on a
// button hits its item, then the standard filter).  The alert is disposed
// when an item is hit.  kUIInputExhaustedErr (item 0) when input ran out.
OSStatus RunStandardAlert(DialogRef alert, ModalFilterUPP filter, DialogItemIndex* outItemHit);
// Inside a dialog: the window of the item (1 OK, 2 cancel, 3 other, 4 help).
OSStatus GetDialogItemAsControl(DialogRef dialog, SInt16 item, ControlRef* outControl);
DialogRef GetDialogFromWindow(WindowRef window);
WindowRef GetDialogWindow(DialogRef dialog);
bool UIIsAlertWindow(WindowRef window);
// Hands an event to a running alert (the driver's way in).  false when the
// window is no running alert.
bool UIAlertHandleEvent(WindowRef alert, const EventRecord& event);
// The alert log: every alert shown, in order.
struct UIAlertRecord {
    AlertType type;
    std::string message, explanation;
    std::vector<std::string> buttons;  // item 1..3 captions (empty when absent)
    bool helpButton;
    SInt16 defaultButton, cancelButton;
    SInt16 itemHit;  // 0 while running
};
std::vector<UIAlertRecord> UICopyAlertLog();
void UIClearAlertLog();
// A pause in ticks (sixtieths of a second); recorded, not waited.
void Delay(UInt32 ticks, UInt32* finalTicks);
UInt32 TickCount();

// ---------------------------------------------------------------- other services

// The scrap: Unicode text ('utxt', UTF-16 in host order).
typedef struct OpaqueScrapRef* ScrapRef;
inline constexpr OSType kScrapFlavorTypeUnicode = FourCC("utxt");
OSStatus GetCurrentScrap(ScrapRef* outScrap);
OSStatus GetScrapFlavorSize(ScrapRef scrap, OSType flavor, long* outSize);
OSStatus GetScrapFlavorData(ScrapRef scrap, OSType flavor, long* ioSize, void* buffer);
OSStatus ClearCurrentScrap();
void UISetScrapText(const CFStringRef& text);  // none clears
CFStringRef UICopyScrapText();

enum ThemeCursor : UInt32 { kThemeArrowCursor = 0, kThemeWatchCursor = 7 };
OSStatus SetThemeCursor(ThemeCursor cursor);
ThemeCursor UIGetThemeCursor();

enum : SInt16 { kThemeTextColorDialogActive = 1, kThemeTextColorDialogInactive = 2 };
// Active dialog text black, inactive grey 0x8080.
OSStatus GetThemeTextColor(SInt16 color, SInt16 depth, bool isColorDevice, RGBColor* outColor);

// ---------------------------------------------------------------- text metric

// The one text metric of this toolkit.  A character's width is its display
// width (2 for a full-width character: East Asian Width F, W or A, U+20AC
// excepted; 0 for a combining mark; else 1) times the font's unit: 7 points
// for the system font (and any font not listed), 6 for the small and view
// fonts (-2, -3, -4), 5 for the mini font (-5).  Line heights: 16, 14, 12.
// Text wraps at the width given after the last space that fits (a word
// wider than the line is cut between composed characters); "\n" starts a
// new line; an empty text is one line.  UITextWrap answers the lines.
int UITextUnitWidth(SInt16 font);
int UITextLineHeight(SInt16 font);
int UITextDisplayWidth(std::u16string_view text);
int UITextWidth(std::u16string_view text, SInt16 font);
std::vector<std::u16string> UITextWrap(std::u16string_view text, SInt16 font, int width);
int UITextLineCount(std::u16string_view text, SInt16 font, int width);
int UITextBestHeight(std::u16string_view text, SInt16 font, int width);
// The text cut into composed characters (a base and its combining marks,
// surrogate pairs kept whole).
std::vector<std::u16string> UITextComposedCharacters(std::u16string_view text);

// ---------------------------------------------------------------- drawing

// Quartz-style drawing into a recording context: every call appends one
// readable line to the context's list (UICopyContextOps).
struct CGPoint {
    double x, y;
};
struct CGSize {
    double width, height;
};
struct CGRect {
    CGPoint origin;
    CGSize size;
};
inline CGRect CGRectMake(double x, double y, double w, double h) { return CGRect{{x, y}, {w, h}}; }
CGContextRef UICreateRecordingContext();
void UIReleaseRecordingContext(CGContextRef context);
std::vector<std::string> UICopyContextOps(CGContextRef context);
// The operations of a control's last drawing (Draw1Control).
std::vector<std::string> UICopyControlDrawing(ControlRef control);
void CGContextSaveGState(CGContextRef context);
void CGContextRestoreGState(CGContextRef context);
// The alpha of what is drawn next (0 to 1; saved and restored with the state).
void CGContextSetAlpha(CGContextRef context, double alpha);
void CGContextSetRGBFillColor(CGContextRef context, double red, double green, double blue, double alpha);
void CGContextFillRect(CGContextRef context, CGRect rect);
// Recorded as "image X,Y,W,H WxH alpha=A", then " transparent" when some
// pixel of the image is not fully opaque and ' file="PATH"' for an image
// read from a file ("image X,Y,W,H (none)" without an image).
void CGContextDrawImage(CGContextRef context, CGRect rect, CGImageRef image);

// ---------------------------------------------------------------- icons

// Icon files are .icns containers: "icns", a 4-byte big-endian total
// length, then chunks of a 4-byte type, a 4-byte big-endian length (header
// included) and the data; the toolkit uses the first chunk that holds a PNG
// image.  Registrations are process-wide by (creator, type): registering a
// pair again replaces the earlier icon.  Owner counts: a registration holds
// one, the reference handed out another, a control showing the icon one.
enum : OSStatus { kUINoSuchIconErr = -2582, kUIFileNotFoundErr = -43 };
inline constexpr SInt16 kOnSystemDisk = -32768;
inline constexpr OSType kSystemIconsCreator = FourCC("macs");
inline constexpr OSType kAlertCautionIcon = FourCC("caut");
OSStatus RegisterIconRefFromIconFile(OSType creator, OSType type, const std::string& path, IconRef* outIcon);
OSStatus UnregisterIconRef(OSType creator, OSType type);
// The registered icon of the pair, or a system icon (creator 'macs'); the
// caller owns one count.
OSStatus GetIconRef(SInt16 volume, OSType creator, OSType type, IconRef* outIcon);
OSStatus AcquireIconRef(IconRef icon);
OSStatus ReleaseIconRef(IconRef icon);
OSStatus GetIconRefOwners(IconRef icon, UInt16* outOwners);
// The file the icon came from ("system:<type>" for system icons); "" for none.
std::string UIGetIconPath(IconRef icon);
bool UIIsValidIconRef(IconRef icon);

// ---------------------------------------------------------------- images

// Images read from TIFF (libtiff) or PNG (libpng) files, alpha kept;
// reference-counted.  None when the file is missing or not an image.
CGImageRef UICreateImageFromFile(const std::string& path);
CGImageRef CGImageRetain(CGImageRef image);
void CGImageRelease(CGImageRef image);
size_t CGImageGetWidth(CGImageRef image);
size_t CGImageGetHeight(CGImageRef image);
// One pixel as 0xAARRGGBB (not premultiplied); 0 outside the image.
uint32_t UIImageGetPixel(CGImageRef image, size_t x, size_t y);
