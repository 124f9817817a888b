// The key table of the Output pane: the keyed controls of the main panel
// and of every Output dialog, with the controls greyed out with them.  The
// constraint passes of every Output form take it.
#include "OutputPlugin.h"

#include <iterator>

namespace {

const SInt32 kRel1001[] = {1001};
const SInt32 kRel5006[] = {5006};
const SInt32 kRel9002[] = {9002};
const SInt32 kRel9004[] = {9004};
const SInt32 kRel9700[] = {9700};
const SInt32 kRel9703[] = {9703};
const SInt32 kRel9705[] = {9705};
const SInt32 kRel9707[] = {9707};
const SInt32 kRel9720[] = {9720};
const SInt32 kRel13004[] = {13004};
const SInt32 kRel13006[] = {13006};
const SInt32 kRel14001[] = {14001};
const SInt32 kRel14011[] = {14011};
const SInt32 kRel15001[] = {15001};
const SInt32 kRel15011[] = {15011, 15013, 15014, 15015, 15016, 15017, 15018};
const SInt32 kRel15013[] = {15013, 15014, 15015, 15016, 15017, 15018};
#define REL(name) \
    const RelatedControlList k##name##List { SInt32(std::size(k##name)), k##name }
REL(Rel1001);
REL(Rel5006);
REL(Rel9002);
REL(Rel9004);
REL(Rel9700);
REL(Rel9703);
REL(Rel9705);
REL(Rel9707);
REL(Rel9720);
REL(Rel13004);
REL(Rel13006);
REL(Rel14001);
REL(Rel14011);
REL(Rel15001);
REL(Rel15011);
REL(Rel15013);
#undef REL

}  // namespace

const SetupPPDKeyEntry SetupPPDKeyTableOutputMain1MP[] = {
    {"OutputMethod", 1002, &kRel1001List},
    {"SendEMail", 1003, nullptr},
    {"OVAuthentication", 1004, nullptr},
    {"OVSection", 1005, nullptr},
    {"Offset", 1006, nullptr},
    {"OVCollate", 1007, nullptr},
    {"SecureSaveConfig", 4005, nullptr},
    {"SecureDoNotShowDialog", 4006, nullptr},
    {"SecureKey", 4004, nullptr},
    {"SecureKey", 5002, &kRel5006List},
    {"SecureHidePass", 5003, nullptr},
    {"SecureSaveConfig", 5004, nullptr},
    {"SecureDoNotShowDialog", 5007, nullptr},
    {"SectionName", 10002, nullptr},
    {"SectionKey", 10004, nullptr},
    {"SectionSaveConfig", 10005, nullptr},
    {"SectionDoNotShowDialog", 10007, nullptr},
    {"SectionNumber", 11002, nullptr},
    {"SectionSaveConfig", 11004, nullptr},
    {"SectionDoNotShowDialog", 11006, nullptr},
    {"UserType", 9001, nullptr},
    {"UserName", 9003, &kRel9002List},
    {"UserKey", 9005, &kRel9004List},
    {"UserSaveConfig", 9006, nullptr},
    {"UserDoNotShowDialog", 9008, nullptr},
    {"NameServerName", 9701, &kRel9700List},
    {"NameServerPublic", 9702, nullptr},
    {"NameServerUserName", 9704, &kRel9703List},
    {"NameServerPassword", 9706, &kRel9705List},
    {"NameServerProjectCode", 9708, &kRel9707List},
    {"NameServerProjectPassword", 9721, &kRel9720List},
    {"JobName", 8003, nullptr},
    {"JobNameType", 8002, nullptr},
    {"JobNameSaveConfig", 8004, nullptr},
    {"EmailAddress", 6002, nullptr},
    {"EmailSaveConfig", 6003, nullptr},
    {"EmailDoNotShowDialog", 6005, nullptr},
    {"BoxName", 7002, nullptr},
    {"BoxNumber", 7004, nullptr},
    {"BoxSaveConfig", 7005, nullptr},
    {"BoxDoNotShowDialog", 7006, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"CustomAESEnable", 12012, nullptr},
    {"CustomAESKeyInfo", 12013, nullptr},
    {"NameServerEnable", 12017, nullptr},
    {"PopupAuthentication", 12003, nullptr},
    {"PopupAccountTrack", 12004, nullptr},
    {"CustomAESEnable", 12012, nullptr},
    {"CustomAESKeyInfo", 12013, nullptr},
    {"UserType", 13003, nullptr},
    {"UserName", 13005, &kRel13004List},
    {"UserKey", 13007, &kRel13006List},
    {"SectionName", 13014, nullptr},
    {"SectionKey", 13016, nullptr},
    {"CertServerType", 14002, &kRel14001List},
    {"CertServerNum", 14012, &kRel14011List},
    {"CertServerType", 15002, &kRel15001List},
    {"CertServerNum", 15012, &kRel15011List},
    {"CertServerNames", 15030, &kRel15013List},
    {"", 0, nullptr},
};
const SInt32 iCountSetupPPDKeyTableOutputMain1MP = 62;

