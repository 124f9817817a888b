// One whole conversation with the printer's DevGate service per call: the
// Output pane's dialogs ask here and never talk to the DVGT entry points
// themselves.  Also the small services around a conversation: whether
// DevGate may be used (PDECustomize.plist "DevGate"), the simulator's
// address and port, the printer's address, the server type of an "AuthType"
// text and the language code sent with the screen and login requests.
//
// Main thread only.  A call blocks until its conversation ends; callers show
// the wait message around it.
#pragma once

#include "DevGateTypes.h"
#include "PDECoreTypes.h"
#include "Security/PFAuthorization.h"

#include <memory>
#include <string>

// What one conversation asks for (the request type of MyDVGTGetInformartion).
enum : SInt32 {
    kDVGTRequestReachable = 0,     // output: UInt8, 1 when the configuration check answered 0
    kDVGTRequestServerType = 1,    // output: SInt16, MyDVGTConvertIntServerType of "AuthType"
    kDVGTRequestRenewalFlag = 2,   // output: SInt32, "MiddleServerRenewalFlag"
    kDVGTRequestEncryption = 3,    // input: the operator (or none); output: PrinterEncryptionSetting
    kDVGTRequestMiddleServer = 4,  // output: std::unique_ptr<MiddleServerSetting>
};

// Entry types of CustomDevGateEntryCheck.
enum : SInt16 { kDVGTEntryDisabled = 0, kDVGTEntryEnabled = 1, kDVGTEntrySimulated = 2 };

// Server types of MyDVGTConvertIntServerType.
enum : SInt16 {
    kDVGTServerNone = 0,
    kDVGTServerServer = 1,
    kDVGTServerDevice = 2,
    kDVGTServerMiddleServer = 3,
    kDVGTServerUnidentified = 4,
};

// The answer for "DevGate is not used" and "the printer has no address".
inline constexpr SInt32 kDVGTNotUsed = -1;

// Runs one conversation of the request type.  Answers 0, a DevGate result
// code 1 to 10, or -1 (DevGate off, no address; nothing sent).  The output
// is written only on success, except: type 0 writes its byte whenever the
// configuration check ran; type 4 hands over the record it asked with also
// when the screen request failed (empty or partly filled), and leaves the
// output untouched when the printer's "AuthType" is not "MiddleServer"
// (answer 0: the printer has no screen to give).  For type 4 the output is a
// std::unique_ptr<MiddleServerSetting>*.  An untrusted HTTPS printer gets the
// certificate prompt ("DevGate_CertifyAlert" of the table "Core" naming the
// certificate file) and, when the user agrees and the registration succeeds,
// exactly one more set-up request; a declined or failed registration
// answers 8.
SInt32 MyDVGTGetInformartion(PMPrintSession session, SInt32 type, const _OperatorInfo* input, void* output);

// 0, 1 ("Enable") or 2 ("Simulate"), from "DevGate"/"EntryType", compared
// exactly; anything else, or no file, is 0.
SInt16 CustomDevGateEntryCheck(PMPrintSession session);
// The address to talk to: the printer's host (entry type 1; LPD or Bonjour
// queues only) or "SimIPAddress" (entry type 2); "" when there is none.  A
// user part or a port of the queue's URI never reaches the address.
std::string GetCutomDevGateIPAddress(PMPrintSession session, SInt16 entryType);
// "SimIPAddress" of the "DevGate" group, or none.
CFStringRef MyCopySimuratorIPAddress(PMPrintSession session);
// "SimPortNo" as a port; 0 when absent, empty or not a number.
UInt16 MyGetSimuratorPortNo(PMPrintSession session);
// The server type of an "AuthType" text (exact, case respected); 0 for
// none or any other text.
SInt16 MyDVGTConvertIntServerType(const char* authType);
// Writes the language code of the platform's region ("Ja", "Zh_Ch", ...,
// "En" for other regions), NUL-terminated.  Does nothing for a null buffer
// or one shorter than kDVGTLanguageBufferSize, so a code is never cut.
inline constexpr SInt16 kDVGTLanguageBufferSize = 6;
void CustomDevGateGetLanguage(char* code, SInt16 size);

// The authorization prompt of the certificate registration as the toolkit's
// caution alert: the message as its text, the details ("label: value" a
// line) as its informative text; OK allows, Cancel refuses.
// The conversation installs it for the registration when no other prompt is
// installed, and takes it away again afterwards.
PFAuthorizationAnswer DVGTAskWithAlert(const PFAuthorizationRequest& request);
