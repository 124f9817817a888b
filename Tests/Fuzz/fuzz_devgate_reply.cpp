// libFuzzer target: DevGate replies are untrusted input.  Every reply table
// maps the bytes, and the tree searches run over them; the screen is
// also turned into its stored form and the dialog's item list.
#include "DVGTReplyMapper.h"
#include "DVGTScreenDictionary.h"
#include "MSControlList.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto middle = std::make_unique<MiddleServerSetting>();
    AuthCapability auth;
    PrinterEncryptionSetting enc;
    GetStructFromRes(data, size, kDVGTResGetAuthCapability, -1, &auth);
    GetStructFromRes(data, size, kDVGTResGetPrinterEncryptionSetting, -1, &enc);
    GetStructFromRes(data, size, kDVGTResGetMiddleServerSetting, -1, middle.get());
    // Every text must stay terminated inside its field.
    if (!std::memchr(auth.AuthType, 0, sizeof auth.AuthType)) __builtin_trap();
    if (!std::memchr(middle->Screen.Message, 0, sizeof middle->Screen.Message)) __builtin_trap();
    // The screen goes on to its stored form and to the dialog's item list.
    CFDictionaryRef stored;
    if (MyDVGTConvertDataToDict(middle.get(), &stored) != 0 || !stored) __builtin_trap();
    MSControlList list;
    structConvert(*middle, &list);
    if (list.items.size() != size_t(list.count)) __builtin_trap();

    DVGTXmlTree tree = DVGTXmlTree::Parse(data, size);
    if (tree) {
        std::optional<std::string> text;
        getXmlValueFromTree(tree, "ErrorDetails", 0, &text);
        getXmlValueFromTree(tree, "AuthKey", 1, &text);
        for (SInt32 i = 0; i < 3; ++i) {
            SInt32 index = i;
            DVGTXmlTree found;
            getXmlTreeChildFromTree(tree, "SupportVersion", &index, &found);
            std::string name;
            getXmlRootTagNameFromTree(found, &name);
            getXmlTagTextFromTree(found, &name);
        }
    }
    return 0;
}
