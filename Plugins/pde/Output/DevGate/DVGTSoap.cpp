// The send step and the per-operation exchanges.
#include "DevGate.h"

#include "DVGTReplyMapper.h"
#include "MyXMLObject.h"
#include "SOAPClient.h"

#include <cstring>
#include <string>

namespace {

void SetErrorDetail(DVGTAccess* access, const std::string& text) {
    size_t n = DVGTUTF8PrefixLength(text.data(), text.size(), sizeof access->errorDetail - 1);
    std::memcpy(access->errorDetail, text.data(), n);
    access->errorDetail[n] = 0;
}

}  // namespace

SInt32 mSendAndGetRes(DVGTAccess* access, const char* operation, const CFDataRef& document, const char*,
                      CFDataRef* reply) {
    if (reply) *reply = nullptr;
    if (!access) return kDVGTIllegalRequest;
    if (!document || !access->transport) return kDVGTNoErr;  // no reply: the caller answers 4
    CFDataRef answer = access->transport->sendMessage(document, operation, true);
    if (!answer) return kDVGTNoErr;
    if (answer->bytes.empty()) {
        const auto& path = access->transport->certPath();
        if (path) SetErrorDetail(access, *path);
        return kDVGTInternetCannotConnect;
    }
    DVGTXmlTree tree = DVGTXmlTree::Parse(answer->bytes.data(), answer->bytes.size());
    if (tree) {
        std::optional<std::string> detail;
        getXmlValueFromTree(tree, "ErrorDetails", 0, &detail);
        if (reply) *reply = answer;
        if (detail) {
            SetErrorDetail(access, *detail);
            return kDVGTDevGateErr;
        }
        return kDVGTNoErr;
    }
    std::string text(answer->bytes.begin(), answer->bytes.end());
    size_t start = text.find("<ErrorDetails>");
    if (start != std::string::npos) {
        start += std::strlen("<ErrorDetails>");
        size_t end = text.find("</ErrorDetails>", start);
        if (end != std::string::npos && end > start) {
            SetErrorDetail(access, text.substr(start, end - start));
            return kDVGTDevGateErr;
        }
    }
    return kDVGTNoErr;
}

SInt32 soap_GetAuthCapability(DVGTAccess* access, CFDataRef* reply) {
    if (!access || !access->builder) return kDVGTIllegalRequest;
    CFDataRef doc = access->builder->CreateXML_GetAuthCapability(kDVGTReqGetAuthCapability);
    return mSendAndGetRes(access, kDVGTReqGetAuthCapability, doc, "reply_GetAuthCapability.xml", reply);
}

SInt32 soap_GetMiddleServerSetting(DVGTAccess* access, const char* language, CFDataRef* reply) {
    if (!access || !access->builder) return kDVGTIllegalRequest;
    CFDataRef doc = access->builder->CreateXML_GetMiddleServerSetting(kDVGTReqGetMiddleServerSetting,
                                                                      CFFormat("%s", language ? language : "").c_str());
    return mSendAndGetRes(access, kDVGTReqGetMiddleServerSetting, doc, "reply_GetMiddleServerSetting.xml", reply);
}

SInt32 soap_Login(DVGTAccess* access, const _OperatorInfo* operatorInfo, const char* language,
                  const void* customSetting, CFDataRef* reply) {
    if (!access || !access->builder) return kDVGTIllegalRequest;
    CFDataRef doc = access->builder->CreateXML_Login(kDVGTReqLogin, operatorInfo, customSetting, language);
    SInt32 code = mSendAndGetRes(access, kDVGTReqLogin, doc, "reply_Login.xml", reply);
    if (reply && *reply) {
        DVGTXmlTree tree = DVGTXmlTree::Parse((*reply)->bytes.data(), (*reply)->bytes.size());
        std::optional<std::string> key;
        if (tree) getXmlValueFromTree(tree, "AuthKey", 0, &key);
        if (key && !key->empty()) {
            size_t n = DVGTUTF8PrefixLength(key->data(), key->size(), 32);
            access->builder->SetAuthKey(key->substr(0, n).c_str());
        }
    }
    return code;
}

SInt32 soap_Logout(DVGTAccess* access, CFDataRef* reply) {
    if (!access || !access->builder) return kDVGTIllegalRequest;
    CFDataRef doc = access->builder->CreateXML_Logout(kDVGTReqLogout);
    return mSendAndGetRes(access, kDVGTReqLogout, doc, "reply_Logout.xml", reply);
}

SInt32 soap_GetPrinterEncryptionSetting(DVGTAccess* access, CFDataRef* reply) {
    if (!access || !access->builder) return kDVGTIllegalRequest;
    CFDataRef doc = access->builder->CreateXML_GetPrinterEncryptionSetting(kDVGTReqGetPrinterEncryptionSetting);
    return mSendAndGetRes(access, kDVGTReqGetPrinterEncryptionSetting, doc, "reply_GetPrinterEncryptionSetting.xml",
                          reply);
}
