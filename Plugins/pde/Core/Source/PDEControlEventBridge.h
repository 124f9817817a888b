// The event machinery of a bound control: control-hit handlers for buttons,
// pop-ups, check boxes and radio controls, the stepping action of little
// arrows, and for edit texts a handler that filters every key and paste
// against the field's text rule, cuts inserted text to the allowed width and
// reports each change.  The edit-text handler talks to itself through the
// private event class 'OsHp'; list controls use the same class for their
// item-data requests and notifications.
#pragma once

#include "PDEControlData.h"
#include "PDEScopedEventHandler.h"
#include "UI/UIDataBrowser.h"

inline constexpr UInt32 kPDEBridgeEventClass = FourCC("OsHp");
enum : UInt32 {
    kPDEBridgeKeyFilter = 1,       // a key about to be inserted (answer 0 refuses it); a step of little arrows
    kPDEBridgeKeyInserted = 2,     // the key has been handled
    kPDEBridgePasted = 3,          // text was pasted
    kPDEBridgeInlineCommitted = 4, // inline input committed
    kPDEBridgeItemData = 5,        // a list control's item-data request
    kPDEBridgeNotification = 6,    // a list control's notification
};
inline constexpr EventParamName kPDEBridgeParamEvent = FourCC("evnt");
inline constexpr EventParamName kPDEBridgeParamAnswer = FourCC("ansr");
inline constexpr OSType kPDEBridgePropertyCreator = FourCC("OvBt");
inline constexpr OSType kPDEBridgePropertyTag = FourCC("Data");

struct BtnControlData {
    ControlRef control = nullptr;
    OSType kind = 0;
    ScopedEventHandler handler;
    PDEControlChangedRelay relay = nullptr;
    PDEControlData* record = nullptr;
    ControlActionUPP actionUPP = nullptr;
};

struct EtxControlData {
    ControlRef control = nullptr;
    TextInfo textInfo;       // a copy of the record's rule (all zero without one)
    Boolean changed = false;
    // Bytes of the text being pasted, and of the key or inline input let
    // through; 32 bits, so that a long paste is validated whole.
    SInt32 pasteLength = 0;
    SInt32 pendingLength = 0;
    SInt16 inputScript = 0;
    SInt16 inlineCount = 0;
    ScopedEventHandler handler;
    EditUnicodePostUpdateProcPtr postUpdateProc = nullptr;
    ControlEditTextValidationProcPtr validationProc = nullptr;
    PDEControlChangedRelay relay = nullptr;
    PDEControlData* record = nullptr;
};

// Button-like controls and little arrows.
OSStatus BtnControlPrepareControl(BtnControlData* data, ControlRef control, OSType kind, PDEControlChangedRelay relay,
                                  PDEControlData* record);
void BtnControlDisposeControl(BtnControlData* data);
void BtnControlDeleteData(BtnControlData* data);
OSStatus BtnControlMainEvent(EventHandlerCallRef next, EventRef event, void* userData);
void BtnLittleArrowAction(ControlRef control, ControlPartCode part);

// Edit texts.
Boolean EtxControlCreateData(EtxControlData** outData, const TextInfo* rule);
OSStatus EtxControlPrepareControl(EtxControlData* data, ControlRef control, SInt32 unused,
                                  PDEControlChangedRelay relay, PDEControlData* record);
void EtxControlDisposeControl(EtxControlData* data);
void EtxControlDeleteData(EtxControlData* data);
OSStatus EtxControlMainEvent(EventHandlerCallRef next, EventRef event, void* userData);
void EtxControlTextValidaton(ControlRef control);
Boolean EtxControlUnicodePostUpdate(const std::u16string& text, UniCharArrayOffset start, UniCharArrayOffset end,
                                    void* control);
OSStatus EtxHandleUnicodeForKeyEvent(EtxControlData* data, EventHandlerCallRef next, EventRef event);
OSStatus EtxHandleHICommandPaste(EtxControlData* data);
Boolean EtxControlValidateText(EtxControlData* data, CFIndex count);

// List controls: the item-data request and the notification as 'OsHp'
// kinds 5 and 6 sent to the list control.
struct PDEDBItemDataRecord {
    ControlRef browser;
    DataBrowserItemID item;
    DataBrowserPropertyID property;
    DataBrowserItemDataRef itemData;
    Boolean setValue;
};
struct PDEDBNotificationRecord {
    ControlRef browser;
    DataBrowserItemID item;
    DataBrowserItemNotification message;
};
inline constexpr EventParamType kPDEBridgeTypeItemData = FourCC("DBid");
inline constexpr EventParamType kPDEBridgeTypeNotification = FourCC("DBnt");
OSStatus DBSendItemDataEventCallback(ControlRef browser, DataBrowserItemID item, DataBrowserPropertyID property,
                                     DataBrowserItemDataRef itemData, Boolean setValue);
void DBSendNotificationEventCallback(ControlRef browser, DataBrowserItemID item, DataBrowserItemNotification message);
