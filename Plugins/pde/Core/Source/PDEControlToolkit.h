// The core's operations over the control and window toolkit: texts and
// selections, windows from the pane bundle's nibs, placement, standard
// alerts that the core keeps track of, and the wait message.
#pragma once

#include "PDECoreTypes.h"
#include "UI/UIToolkit.h"

// Text and selection: each answers the toolkit's status, -50 for a missing
// control or out argument.
OSStatus CopyEditTextCFString(ControlRef control, CFStringRef* outText);
OSStatus SetEditTextCFString(ControlRef control, const CFStringRef& text, Boolean redraw);
OSStatus GetEditTextSelection(ControlRef control, SInt16* outStart, SInt16* outEnd);
OSStatus SetEditTextSelection(ControlRef control, SInt16 start, SInt16 end);
OSStatus GetEditTextCFStringLength(ControlRef control, size_t* outSize);
OSStatus SetStaticTextCFString(ControlRef control, const CFStringRef& text, Boolean redraw);
OSStatus SetEditTextSingleLine(ControlRef control, Boolean singleLine);
OSStatus SetEditTextKeyScriptBehavior(ControlRef control, SInt32 behavior);
OSStatus SetEditTextUnicodePostUpdateProc(ControlRef control, EditUnicodePostUpdateProcPtr proc);
OSStatus SetEditTextValidationProc(ControlRef control, ControlEditTextValidationProcPtr proc);
OSStatus CopyEditTextCurSelCFString(ControlRef control, CFStringRef* outText);
OSStatus ReplaceEditTextCurSelCFString(ControlRef control, const CFStringRef& text, Boolean redraw);
// The system version as binary-coded decimal ("sysv", e.g. 0x1049).
UInt32 GetSystemVersion();

// Windows from the pane bundle's nibs (PDECoreGetBundle); the nib error.
// The pane's control of that id (the pane's code as signature) in the
// window; none for id 0, no window or no such control.
ControlRef PDEFindPaneControl(WindowRef window, SInt32 controlID);
OSStatus MyCreateWindowFromNib(const CFStringRef& nibName, const CFStringRef& windowName, WindowRef* outWindow);
OSStatus EmbedControlsFromNib(const CFStringRef& nibName, const CFStringRef& windowName, ControlRef target);
// Centres the window on the parent's screen (the main screen without one),
// then moves it up by a third of its structure's top.
void AutoAdjustWindowBounds(WindowRef window, WindowRef parent);
// Cuts a static text that does not fit its bounds to the longest head that
// does, followed by "...".
void OmitStaticTextWithinBounds(ControlRef control);

// Standard alerts; the item hit (1 OK, 2 cancel, 3 other).
SInt16 MyShowAlertArgument(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                           SInt16 buttonCount, SInt16 defaultButton, const CFStringRef& okText,
                           const CFStringRef& cancelText, const CFStringRef& otherText, Boolean helpButton,
                           PMPrintSession session);
SInt16 MyShowAlertForActEvtArgument(AlertType type, const CFStringRef& message, const CFStringRef& explanation,
                                    SInt16 buttonCount, SInt16 defaultButton, const CFStringRef& okText,
                                    const CFStringRef& cancelText, const CFStringRef& otherText, Boolean helpButton,
                                    PMPrintSession session);
// The two alert filters.
Boolean MyAlertFilter(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);
Boolean MyAlertFilterForActEvt(DialogRef dialog, EventRecord* event, DialogItemIndex* itemHit);

// The wait message around slow printer queries.
WindowRef WaitMessageStart(WindowRef parent);
void WaitMessageEnd(WindowRef window);

// The control's bounds in the window port's Quartz coordinates.
CGRect MyGetControlCGRect(WindowRef window, ControlRef control);

// Icons and images of the driver folder.
// Registers the icon file of a file URL; -50 when the URL names no file.
OSStatus MyRegisterIconRefFromURL(OSType creator, OSType type, const CFURLRef& url, IconRef* outIcon);
// Unregisters the type and releases the reference, once more when
// unregistering did not lower the owner count.
void MyUnregisterIconRef(OSType creator, OSType type, IconRef icon);
// The icon file <icon folder>/<name> as the control's content: -1 when it
// cannot be registered, else the status of setting the content.  The control
// is shown in every case.
OSStatus PDECoreSetIconArgument(const CFStringRef& fileName, ControlRef control, OSType type, PMPrintSession session);
// A system icon (creator 'macs') as the control's content.
OSStatus PDECoreSetIconSystemArgument(ControlRef control, OSType systemType);
// A new image from the file of a file URL (the caller releases), or none.
CGImageRef MyCreateImageFromURL(const CFURLRef& url);
// Draws the file's image into the rectangle when it can be read; 0.
OSStatus MyDrawImageFileToContext(CGContextRef context, CGRect rect, const CFURLRef& url);
