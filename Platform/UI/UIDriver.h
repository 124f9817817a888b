// Driving windows as a user would, and showing them: the calls that tests
// and the host share.
#pragma once

#include "UI/UIToolkit.h"

#include <string>

// The control with that ID in the window (only that window), or none.
ControlRef UIFindControl(WindowRef window, OSType signature, SInt32 id);

// A mouse click: 'cntl' 13 (click, with the part and click count) to the
// control; a handler answering 0 swallows the click.  Otherwise the value
// changes as the control's kind does (check box toggles, radio button is
// chosen in its group, little arrows call the action, tabs take the part as
// the tab and call their action with it), an edit text takes the focus, and 'cntl' 1 (hit) goes to the
// control; its standard handling sends the control's command to the window.
// A radio button in a radio group is clicked through its group: both events
// go to the group, whose value becomes the button's index.  Disabled or
// hidden controls take no click (kUIParamErr).
OSStatus UIClickControl(ControlRef control, ControlPartCode part = 0, UInt32 clickCount = 1);
// A pop-up's choice: click, the value set to the item, hit.  Disabled items
// are refused (kUIParamErr).
OSStatus UIChooseMenuItem(ControlRef popup, MenuItemIndex item);
// A key typed in the window: 'keyb' 1 (raw down) to the focused control (else
// the window), then 'keyb' 3 (raw up) after the standard handling (which
// turns a key for a focused edit text into 'tinp' 2 and presses default or
// cancel buttons for Return, Enter and Escape).
OSStatus UIPressKey(WindowRef window, UniChar character, UInt32 modifiers = 0);
// Inline input committed by an input method: 'tinp' 1 (update active input
// area) to the focused control with the text, its whole length fixed, the
// script and the language.
OSStatus UIInlineInput(WindowRef window, const std::u16string& text, SInt16 script, SInt16 language);
// A key held down: 'keyb' 1, then 'keyb' 2 (repeat) that many times, then
// 'keyb' 3.
OSStatus UIHoldKey(WindowRef window, UniChar character, int repeats, UInt32 modifiers = 0);
// Every character of the text as a key.
OSStatus UITypeText(WindowRef window, const std::u16string& text);
// A command to the focused control (else the window).
OSStatus UISendCommand(WindowRef window, UInt32 command);
// Dragging a slider's thumb to a value: 'cntl' 13 (click on the thumb), the
// value set, 'cntl' 1 (hit), as a choice of a pop-up goes.  A value outside
// the slider's minimum and maximum is refused (kUIParamErr), as is a
// control that is no slider.
OSStatus UIMoveSlider(ControlRef slider, SInt32 value);
// Holding one part of little arrows for a number of steps (the action is
// called once a step).
OSStatus UIHoldLittleArrows(ControlRef arrows, ControlPartCode part, int steps);
// A running alert: a click on item n (1 OK, 2 cancel, 3 other, 4 help), a
// key, or an activate event.  false when the window is no running alert.
bool UIAnswerAlert(WindowRef alert, SInt16 item);
bool UIAlertKey(WindowRef alert, UniChar character, UInt32 modifiers = 0);
bool UIAlertActivate(WindowRef alert);
// The frontmost running alert, or none.
WindowRef UIFrontAlert();

// The window as text: its name, title, class and bounds, then every control
// indented by embedding, one a line, with ID, kind, value, minimum, maximum,
// own and effective states, bounds, title and text (passwords masked),
// menu items with their states.
std::string UIDumpWindow(WindowRef window);
// A PNG picture of the window's content drawn from its controls (cairo); of
// a window wider or taller than kUIPictureMaxSide pixels, its top left part
// of at most that size.
inline constexpr int kUIPictureMaxSide = 2048;
OSStatus UISaveWindowPicture(WindowRef window, const std::string& path);
