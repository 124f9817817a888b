// The request documents, byte for byte.
#include "MyXMLObject.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The base is spelled out here and not taken from the builder, so a change of the builder's
// default shows up as a failed comparison.
const std::string kBase = "http://www.orvanta.jp/DevGate";

// Takes the raw bytes with no XML parsing in between, so spacing, attribute order and
// empty-element style all count in the comparisons.
std::string Text(const CFDataRef& d) { return std::string(d->bytes.begin(), d->bytes.end()); }

// Only the Version element follows the builder's version; both namespaces keep "3-1" even for a
// 3.0 builder. The content is inserted unescaped, so expected values must be written in their
// escaped form, such as "p&lt;w&gt;".
std::string Envelope(const std::string& op, int major, int minor, int id, const std::string& content) {
    return "<e:Envelope xmlns:e=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "e:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
           "<e:Header><mh31:AppReqHeader xmlns:mh31=\"" + kBase + "/Header/DevGate-3-1\">"
           "<ApplicationID>0</ApplicationID><Version><Major>" + std::to_string(major) + "</Major><Minor>" +
           std::to_string(minor) + "</Minor></Version><AppManagementID>" + std::to_string(id) +
           "</AppManagementID></mh31:AppReqHeader></e:Header>"
           "<e:Body><ms31:" + op + " xmlns:ms31=\"" + kBase + "/service/DevGate-3-1\">" + content + "</ms31:" + op +
           "></e:Body></e:Envelope>";
}

class RequestBuilder : public ::testing::Test {
protected:
    // The driver folder has to be in place before a test constructs its builder, since the
    // namespace base can come from a setting inside it.
    void SetUp() override { root.seedDriver(); }
    TempRoot root;
};

TEST_F(RequestBuilder, EveryOperationOfOneConversationMatchesItsGoldenDocument) {
    // The version number is split into its parts: 3.1 is written as Major 3 and Minor 1. One
    // builder stands for one conversation, and its request number rises with each document, so the
    // order of the calls below is part of the expected text.
    MyXMLObject b(3.1);
    _OperatorInfo op{};
    op.userType = kDVGTUserTypeAdmin;
    op.userName = const_cast<char*>("admin");
    op.password = const_cast<char*>("p<w>&d");
    // A null string and an empty one give the same result, an element with no content. The track
    // name and track password cover one case each.
    op.trackName = nullptr;
    op.trackPassword = const_cast<char*>("");
    op.serverIndex = 2;

    EXPECT_EQ(Text(b.CreateXML_GetAuthCapability(kDVGTReqGetAuthCapability)),
              Envelope("AppReqGetAuthCapability", 3, 1, 1,
                       "<OperatorInfo><UserType>Public</UserType></OperatorInfo><TimeOut>10</TimeOut>"));
    EXPECT_EQ(Text(b.CreateXML_Login(kDVGTReqLogin, &op, nullptr, "ja")),
              Envelope("AppReqLogin", 3, 1, 2,
                       "<OperatorInfo><UserType>Admin</UserType><UserName>admin</UserName>"
                       "<Password>p&lt;w&gt;&amp;d</Password><TrackName></TrackName><TrackPassword></TrackPassword>"
                       "<ServerIndex>2</ServerIndex></OperatorInfo><TimeOut>10</TimeOut><Language>ja</Language>"));
    // The key is handed over after Login. From here the encryption and Logout requests identify
    // the operator by AuthKey alone, while the middle server request carries no operator block at
    // all.
    b.SetAuthKey("K-0001");
    EXPECT_EQ(Text(b.CreateXML_GetPrinterEncryptionSetting(kDVGTReqGetPrinterEncryptionSetting)),
              Envelope("AppReqGetPrinterEncryptionSetting", 3, 1, 3,
                       "<OperatorInfo><AuthKey>K-0001</AuthKey></OperatorInfo>"));
    EXPECT_EQ(Text(b.CreateXML_Logout(kDVGTReqLogout)),
              Envelope("AppReqLogout", 3, 1, 4, "<OperatorInfo><AuthKey>K-0001</AuthKey></OperatorInfo>"));
    EXPECT_EQ(Text(b.CreateXML_GetMiddleServerSetting(kDVGTReqGetMiddleServerSetting, "en")),
              Envelope("AppReqGetMiddleServerSetting", 3, 1, 5, "<Language>en</Language><TimeOut>10</TimeOut>"));
    // Five documents used the numbers 1 to 5, so the counter already holds the next one.
    EXPECT_EQ(b.appManagementID(), 6);
    // Logout forgot the operator strings but kept the type, index and key.
    EXPECT_EQ(b.operatorInfo().userName, nullptr);
    EXPECT_EQ(b.operatorInfo().userType, kDVGTUserTypeAdmin);
    EXPECT_EQ(b.operatorInfo().serverIndex, 2);
    EXPECT_STREQ(b.authKey(), "K-0001");
}

TEST_F(RequestBuilder, VersionLoginWithoutOperatorAndEarlyLogout) {
    MyXMLObject b(3.0);
    // Logout before any Login: an empty AuthKey element.
    EXPECT_EQ(Text(b.CreateXML_Logout(kDVGTReqLogout)),
              Envelope("AppReqLogout", 3, 0, 1, "<OperatorInfo><AuthKey></AuthKey></OperatorInfo>"));
    // Login without operator data and without a language: Public, empty strings.
    EXPECT_EQ(Text(b.CreateXML_Login(kDVGTReqLogin, nullptr, nullptr, nullptr)),
              Envelope("AppReqLogin", 3, 0, 2,
                       "<OperatorInfo><UserType>Public</UserType><UserName></UserName><Password></Password>"
                       "<TrackName></TrackName><TrackPassword></TrackPassword><ServerIndex>0</ServerIndex>"
                       "</OperatorInfo><TimeOut>10</TimeOut>"));
}

TEST_F(RequestBuilder, LoginKeepsEarlierStringsWhereTheNewDataHasNoneAndUnknownUserTypeWritesNoElement) {
    MyXMLObject b(3.1);
    _OperatorInfo first{};
    first.userType = kDVGTUserTypeUser;
    first.userName = const_cast<char*>("alice");
    first.password = const_cast<char*>("one");
    // This login's document is not looked at; it only leaves "alice" and "one" in the builder for
    // the second login.
    b.CreateXML_Login(kDVGTReqLogin, &first, nullptr, nullptr);
    _OperatorInfo second{};
    second.userType = 7;
    second.password = const_cast<char*>("two");
    std::string doc = Text(b.CreateXML_Login(kDVGTReqLogin, &second, nullptr, nullptr));
    // The second login has no user name, so "alice" stays, while "two" replaces "one". Type 7 has
    // no text form and its element is left out, which is why UserName follows directly after the
    // opening tag.
    EXPECT_NE(doc.find("<OperatorInfo><UserName>alice</UserName><Password>two</Password>"), std::string::npos) << doc;
}

TEST_F(RequestBuilder, ElementWriterCombinationsAndAuthKeyCut) {
    MyXMLObject b(3.1);
    auto d = std::make_shared<CFDataObj>();
    // The arguments are opening tag, value and closing tag. With a name and a value, even an empty
    // one, a complete element is written and the third argument is ignored. Without a value, a
    // lone first or third argument writes just that tag, which is how an element with attributes
    // is opened and closed around others. A value without a name, or both tags without a value,
    // writes nothing, so "lost" and "C" do not appear.
    b.appendXMLData(d, "A", "x", "ignored");
    b.appendXMLData(d, "B c=\"1\"", nullptr, nullptr);
    b.appendXMLData(d, nullptr, nullptr, "B");
    b.appendXMLData(d, nullptr, "lost", nullptr);
    b.appendXMLData(d, "C", nullptr, "C");
    b.appendXMLData(d, "E", "", nullptr);
    EXPECT_EQ(Text(d), "<A>x</A><B c=\"1\"></B><E></E>");

    // The key has room for 63 bytes. In the second case 62 bytes and a 2-byte character make 64,
    // so the character is dropped whole and 62 remain. A null key empties the stored one.
    std::string longKey(70, 'k');
    b.SetAuthKey(longKey.c_str());
    EXPECT_EQ(std::string(b.authKey()), std::string(63, 'k'));
    // A key cut inside a character keeps the whole characters only.
    std::string wide = std::string(62, 'k') + "\xC3\xA9";
    b.SetAuthKey(wide.c_str());
    EXPECT_EQ(std::string(b.authKey()), std::string(62, 'k'));
    b.SetAuthKey(nullptr);
    EXPECT_STREQ(b.authKey(), "");
}

TEST_F(RequestBuilder, NamespaceBaseComesFromTheDriverSetting) {
    // The setting is written before the builder is created, so the builder can find it. It
    // replaces the base only; the "/Header/DevGate-3-1" and "/service/DevGate-3-1" endings are
    // still added behind it.
    WriteFile(root.driver() + "/Plist/DevGate.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>NamespaceBaseURI</key>"
              "<string>http://example.test/DG</string></dict></plist>");
    MyXMLObject b(3.1);
    std::string doc = Text(b.CreateXML_GetAuthCapability(kDVGTReqGetAuthCapability));
    EXPECT_NE(doc.find("xmlns:mh31=\"http://example.test/DG/Header/DevGate-3-1\""), std::string::npos);
    EXPECT_NE(doc.find("xmlns:ms31=\"http://example.test/DG/service/DevGate-3-1\""), std::string::npos);
}

}  // namespace
