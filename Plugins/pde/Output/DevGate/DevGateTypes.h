// The DevGate client's result codes and the fixed records its replies are
// mapped into.  The records are plain structures, laid out field by field in
// the order the reply tables (DVGTReplyMapper.cpp) describe them.
#pragma once

#include "CF/CFBase.h"

#include <cstddef>

// Result codes of every DVGT entry point.
enum : SInt32 {
    kDVGTNoErr = 0,
    kDVGTUnknownErr = 1,
    kDVGTDevGateOff = 2,
    kDVGTInvalidVersion = 3,
    kDVGTDevGateErr = 4,
    kDVGTIllegalRequest = 5,
    kDVGTTimeout = 6,
    kDVGTInternetNameNotResolved = 7,
    kDVGTInternetCannotConnect = 8,
    kDVGTHTTPInvalidServerResponse = 9,
    kDVGTVersionNotSupported = 10,
};

// Operation codes of the version gate.
enum : SInt32 {
    kDVGTOpConfigurationCheck = 1000,
    kDVGTOpAccessInit = 1001,
    kDVGTOpAccessEnd = 1002,
    kDVGTOpGetErrorDetail = 1003,
    kDVGTOpGetAuthCapability = 1004,
    kDVGTOpLogin = 1005,
    kDVGTOpLogout = 1006,
    kDVGTOpGetPrinterEncryptionSetting = 1009,
    kDVGTOpGetMiddleServerSetting = 1012,
};

struct DVGTConfiguration {
    SInt16 port;
    Boolean ssl;
};

// Operator data of a Login; the strings are owned copies (or NULL).
struct _OperatorInfo {
    SInt32 userType;  // 0 User, 1 Admin, 2 Public, 3 BoxAdmin
    char* userName;
    char* password;
    char* trackName;
    char* trackPassword;
    SInt16 serverIndex;
    char* directServerName;
};

enum : SInt32 { kDVGTUserTypeUser = 0, kDVGTUserTypeAdmin = 1, kDVGTUserTypePublic = 2, kDVGTUserTypeBoxAdmin = 3 };

// ---------------------------------------------------------------- AuthCapability

struct AuthenticationServerInfo {
    SInt16 Index;
    char ServerName[32];
};

struct AuthenticationServerInfoList {
    SInt16 ArraySize;
    ::AuthenticationServerInfo AuthenticationServerInfo[20];
};

struct AuthCapability {
    Boolean EntryEnable;
    SInt32 MaxEntry;
    SInt32 MaxAuth;
    SInt32 MaxTrack;
    char AuthType[32];
    ::AuthenticationServerInfoList AuthenticationServerInfoList;
    char TrackType[32];
    Boolean Public;
    Boolean BoxAdmin;
    SInt32 MiddleServerRenewalFlag;
};

// ---------------------------------------------------------------- PrinterEncryptionSetting

struct PrinterEncryptionSettingMain {
    char Type[32];
    char EncryptionWord[32];
};

struct PrinterEncryptionSetting {
    ::PrinterEncryptionSettingMain PrinterEncryptionSetting;
};

// ---------------------------------------------------------------- MiddleServerSetting

// The parts of the intermediate server's screen record, named as the printer
// names its elements.
namespace DVGTMiddleServer {

struct StringControl {
    char Value[128];
    UInt8 DisplayType;
    UInt8 KeyBoardType;
    UInt8 Min;
    UInt8 Max;
};

struct NumericControl {
    SInt32 Value;
    UInt8 DisplayType;
    UInt8 InputType;
    SInt32 Min;
    SInt32 Max;
};

struct ToggleControl {
    Boolean Value;
    char TrueButtonName[32];
    char FalseButtonName[32];
};

struct TimeZone {
    char Hour[8];
    char Minute[8];
};

struct DateAndTimeValue {
    SInt16 Year;
    char Month[8];
    char Day[8];
    char Hour[8];
    char Minute[8];
    DVGTMiddleServer::TimeZone TimeZone;
};

struct DateAndTimeControl {
    DateAndTimeValue Value;
    UInt8 DisplayType;
    UInt8 DefaultType;
};

struct TextControl {
    char Value[256];
};

struct Icon {
    UInt8 No;  // nothing is stored here
};

struct Selection {
    char Id[16];
    char Name[256];
    DVGTMiddleServer::Icon Icon;
};

struct SelectionList {
    UInt8 ArraySize;
    DVGTMiddleServer::Selection Selection[20];
};

struct StaticSelectionControl {
    char Value[16];
    UInt8 ListType;
    DVGTMiddleServer::SelectionList SelectionList;
};

struct ValueList {
    UInt8 ArraySize;
    char Value[20][16];
};

struct StaticMultipleSelectionControl {
    DVGTMiddleServer::ValueList ValueList;
    UInt8 ListType;
    DVGTMiddleServer::SelectionList SelectionList;
};

struct ListButton {
    char Id[16];
    char Name[32];
};

struct StringSelectionControl {
    char Value[128];
    UInt8 ListType;
    DVGTMiddleServer::ListButton ListButton;
    UInt8 KeyBoardType;  // element "KeyBoarType", as the printer spells it
    UInt8 Min;
    UInt8 Max;
};

using SearchStringControl = StringSelectionControl;

struct Control {
    UInt8 Name;
    char CustomName[32];
    char Message[256];
    char Id[16];
    UInt8 UsageType;
    UInt8 EditType;
    UInt8 Type;
    DVGTMiddleServer::StringControl StringControl;
    DVGTMiddleServer::NumericControl NumericControl;
    DVGTMiddleServer::ToggleControl ToggleControl;
    DVGTMiddleServer::DateAndTimeControl DateAndTimeControl;
    DVGTMiddleServer::TextControl TextControl;
    DVGTMiddleServer::StaticSelectionControl StaticSelectionControl;
    DVGTMiddleServer::StaticMultipleSelectionControl StaticMultipleSelectionControl;
    DVGTMiddleServer::StringSelectionControl StringSelectionControl;
    DVGTMiddleServer::SearchStringControl SearchStringControl;
};

struct ControlList {
    SInt16 ArraySize;
    DVGTMiddleServer::Control Control[100];
};

struct LinkButton {
    char Id[16];
    char Name[32];
    UInt8 Entry;
};

struct LinkButtonList {
    UInt8 ArraySize;
    DVGTMiddleServer::LinkButton LinkButton[3];
};

struct ExtensionSetting {
    char Id[16];
    UInt8 Type;
    char Name[32];
};

struct Authentication {
    char Title[128];
    DVGTMiddleServer::ExtensionSetting ExtensionSetting;
};

struct Screen {
    char Id[16];
    char Message[512];
    UInt8 Type;
    DVGTMiddleServer::LinkButtonList LinkButtonList;
    DVGTMiddleServer::Authentication Authentication;  // element "Autheintication", as the printer spells it
};

}  // namespace DVGTMiddleServer

// Large (about a megabyte): allocate it on the heap.
struct MiddleServerSetting {
    char Language[32];
    DVGTMiddleServer::ControlList ControlList;
    DVGTMiddleServer::Screen Screen;
};

// Control kinds (DVGTMiddleServer::Control.Type).
enum : UInt8 {
    kMSControlString = 1,
    kMSControlNumeric = 2,
    kMSControlToggle = 3,
    kMSControlDateAndTime = 4,
    kMSControlText = 5,
    kMSControlStaticSelection = 6,
    kMSControlStaticMultipleSelection = 7,
    kMSControlStringSelection = 9,
    kMSControlSearchString = 10,
};
