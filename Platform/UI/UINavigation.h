// The get-file dialog (a Navigation Services stand-in).  Running it opens
// a modal window "NavGetFile", sends the client's event routine the start
// message (where the client may set the folder shown) and waits in an
// app-modal loop for a scripted choice: a file, or cancel.
#pragma once

#include "UI/UIToolkit.h"

typedef struct OpaqueNavDialogRef* NavDialogRef;
enum WindowModality : UInt32 { kWindowModalityNone = 0, kWindowModalityAppModal = 2, kWindowModalityWindowModal = 3 };
struct NavDialogCreationOptions {
    UInt16 version;
    UInt32 optionFlags;
    CFStringRef clientName;
    CFStringRef windowTitle;
    CFStringRef actionButtonLabel;
    CFStringRef cancelButtonLabel;
    CFStringRef message;
    WindowModality modality;
    WindowRef parentWindow;
};
enum : UInt32 { kNavCBEvent = 0, kNavCBStart = 2, kNavCBTerminate = 3, kNavCBUserAction = 12 };
enum : UInt32 { kNavUserActionNone = 0, kNavUserActionCancel = 1, kNavUserActionChoose = 4 };
enum : UInt32 { kNavCtlSetLocation = 17 };
struct NavCBRec {
    NavDialogRef context;
    WindowRef window;
};
typedef void (*NavEventProcPtr)(UInt32 message, NavCBRec* params, void* userData);
struct NavReplyRecord {
    bool validRecord;
    std::string path;  // the chosen file
};

// Defaults: version 0, no flags, no texts, app-modal, no parent.
OSStatus NavGetDefaultDialogCreationOptions(NavDialogCreationOptions* options);
OSStatus NavCreateGetFileDialog(const NavDialogCreationOptions* options, void* typeList, NavEventProcPtr eventProc,
                                void* previewProc, void* filterProc, void* userData, NavDialogRef* outDialog);
// Runs the dialog to its end; kUIInputExhaustedErr when no choice came.
OSStatus NavDialogRun(NavDialogRef dialog);
UInt32 NavDialogGetUserAction(NavDialogRef dialog);
OSStatus NavDialogGetReply(NavDialogRef dialog, NavReplyRecord* reply);
OSStatus NavDisposeReply(NavReplyRecord* reply);
void NavDialogDispose(NavDialogRef dialog);
WindowRef NavDialogGetWindow(NavDialogRef dialog);
// kNavCtlSetLocation with a folder path (std::string*).
OSStatus NavCustomControl(NavDialogRef dialog, UInt32 selector, void* parameter);

// Driving and seeing: the running chooser of a window, a choice, and what
// the client set up (options and the folder shown).
NavDialogRef UIFileChooserOfWindow(WindowRef window);
bool UIChooseFile(WindowRef chooserWindow, const std::string& path);
bool UICancelFileChooser(WindowRef chooserWindow);
NavDialogCreationOptions UIFileChooserOptions(NavDialogRef dialog);
std::string UIFileChooserFolder(NavDialogRef dialog);
