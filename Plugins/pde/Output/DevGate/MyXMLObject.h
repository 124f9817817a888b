// The DevGate request builder: writes the SOAP 1.1 request documents, one per
// operation, and keeps what a conversation carries from request to request
// (the request counter, the operator data of the last Login and its AuthKey).
#pragma once

#include "DevGateTypes.h"

#include <string>

class MyXMLObject {
public:
    explicit MyXMLObject(double version);  // initWithAPIVersion:
    ~MyXMLObject();
    MyXMLObject(const MyXMLObject&) = delete;
    MyXMLObject& operator=(const MyXMLObject&) = delete;

    // The element writer: key and value give <key>value</key> (value as
    // character data); key alone a start tag (it may carry attributes);
    // keyEnd alone an end tag.  Any other combination writes nothing.
    void appendXMLData(const CFMutableDataRef& data, const char* key, const char* value, const char* keyEnd);
    void Common_Header(const CFMutableDataRef& data);
    void Common_OperatorInfo(const CFMutableDataRef& data, UInt32 mask);
    void CreateXMLReq(const CFMutableDataRef& data, const char* message, SInt32 part);
    void SetAuthKey(const char* authKey);

    CFMutableDataRef CreateXML_GetAuthCapability(const char* message);
    CFMutableDataRef CreateXML_GetMiddleServerSetting(const char* message, const char* language);
    CFMutableDataRef CreateXML_Login(const char* message, const _OperatorInfo* operatorInfo, const void* customSetting,
                                     const char* language);
    CFMutableDataRef CreateXML_Logout(const char* message);
    CFMutableDataRef CreateXML_GetPrinterEncryptionSetting(const char* message);

    SInt32 appManagementID() const { return AppManagementID; }
    double version() const { return DVGTVersion; }
    const char* authKey() const { return mAuthKey; }
    const _OperatorInfo& operatorInfo() const { return mOperatorInfo; }

private:
    void FreeOperatorStrings();

    SInt32 intent = 0;
    SInt32 AppManagementID = 1;
    double DVGTVersion;
    _OperatorInfo mOperatorInfo{};
    char mAuthKey[64] = {};
    [[maybe_unused]] char mUserName[64] = {};  // no operation sets these two
    [[maybe_unused]] char mPassword[64] = {};
    std::string mBaseURI;
};

// OperatorInfo mask bits.
enum : UInt32 {
    kDVGTOperatorUserType = 0x01,
    kDVGTOperatorUserName = 0x02,
    kDVGTOperatorPassword = 0x04,
    kDVGTOperatorTrackName = 0x08,
    kDVGTOperatorTrackPassword = 0x10,
    kDVGTOperatorServerIndex = 0x20,
    kDVGTOperatorDirectServerName = 0x40,
    kDVGTOperatorAuthKey = 0x80,
};

inline constexpr const char* kDVGTReqGetAuthCapability = "AppReqGetAuthCapability";
inline constexpr const char* kDVGTReqGetMiddleServerSetting = "AppReqGetMiddleServerSetting";
inline constexpr const char* kDVGTReqLogin = "AppReqLogin";
inline constexpr const char* kDVGTReqLogout = "AppReqLogout";
inline constexpr const char* kDVGTReqGetPrinterEncryptionSetting = "AppReqGetPrinterEncryptionSetting";
