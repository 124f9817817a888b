// The DevGate client over HTTPS: the certificate cases.
#include "Certificates.h"
#include "DevGate.h"
#include "DevGateTestFixture.h"
#include "SOAPClient.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"

#include <chrono>
#include <filesystem>
#include <memory>

using devgatetest::CertificateTraits;
using devgatetest::MakeCertificate;
using devgatetest::TestCertificate;

namespace {

// Checks how the client decides whether to talk to an HTTPS printer, using certificates made on
// the spot. The fixture makes two authorities and installs one as a trust anchor; each test issues
// a printer certificate, starts the simulator with it and asks for the capability. The code tells
// whether the request went through, and the error detail tells why not: a path when the
// certificate was saved for registration, a fixed word when the user's setting forbids it, nothing
// when the connection failed.
struct AccessDeleter {
    void operator()(DVGTAccess* a) const { DVGTAccessEnd(a); }
};
using Access = std::unique_ptr<DVGTAccess, AccessDeleter>;

class DevGateHttps : public DevGateTest {
protected:
    void SetUp() override {
        DevGateTest::SetUp();
        certs = root.root() + "/certs";
        trustedCA = MakeCertificate(certs, "trusted-ca", {"Trusted Authority", {}, {}, -30, 3650, true});
        untrustedCA = MakeCertificate(certs, "untrusted-ca", {"Untrusted Authority", {}, {}, -30, 3650, true});
        // The two authorities are made alike; copying only the first into the anchors directory is
        // what makes it trusted.
        std::filesystem::create_directories(PFTrustStoreAnchorsPath());
        std::filesystem::copy_file(trustedCA.certPath, PFTrustStoreAnchorsPath() + "/trusted-ca.pem");
    }

    TestCertificate Printer(const std::string& name, long from, long to, const TestCertificate* issuer,
                            const std::string& cn = "localhost") {
        return MakeCertificate(certs, name, {cn, {cn}, {"127.0.0.1"}, from, to, false}, issuer);
    }

    // Starts an HTTPS simulator with the certificate, runs the configuration
    // check and opens a handle on its answer.
    Access Connect(const TestCertificate& cert, const char* address = "localhost") {
        // The word "https" as port number makes the description announce the simulator's own HTTPS
        // port, as the check below confirms. The paths are pasted into the JSON unescaped, so they
        // must not contain quotes or backslashes.
        Start(R"({"ssl":"true","portNo":"https","tls":{"cert":")" + cert.certPath + R"(","key":")" + cert.keyPath +
              R"("}})");
        DVGTConfiguration conf;
        EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, address, &conf), kDVGTNoErr);
        EXPECT_TRUE(conf.ssl);
        EXPECT_EQ(UInt16(conf.port), sim->httpsPort());  // the record holds the port in 16 bits
        return Access(DVGTAccessInit(3.1, 0, 0, address, UInt16(conf.port), conf.ssl));
    }

    // Only the code matters to the callers, so the record is thrown away.
    SInt32 Ask(DVGTAccess* a) {
        AuthCapability cap;
        return DVGTGetAuthCapability(a, &cap);
    }

    std::string certs;
    TestCertificate trustedCA, untrustedCA;
};

TEST_F(DevGateHttps, TrustedPrinterNeedsNoPromptAndGetsTheRequestWithItsHeaders) {
    TestCertificate good = Printer("good", -1, 365, &trustedCA);
    Access a = Connect(good);
    ASSERT_TRUE(a);
    AuthCapability cap;
    ASSERT_EQ(DVGTGetAuthCapability(a.get(), &cap), kDVGTNoErr);
    EXPECT_STREQ(cap.AuthType, "Device");
    EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "");
    auto requests = sim->requests();
    ASSERT_EQ(requests.size(), 2u);  // the description, then the operation
    const auto& r = requests[1];
    EXPECT_EQ(r.requestLine, "POST /DevGate HTTP/1.1");
    EXPECT_EQ(r.header("CONNECTION"), "close");
    // The HOST header carries the port here. Header lookup is by exact name, so the capital
    // spelling is part of the check.
    EXPECT_EQ(r.header("HOST"), "localhost:" + std::to_string(sim->httpsPort()));
    EXPECT_EQ(r.header("CONTENT-LENGTH"), std::to_string(r.body.size()));
    EXPECT_EQ(r.header("SOAPACTION"), "http://www.orvanta.jp/DevGate/service/ExtDevGate#AppReqGetAuthCapability");
}

TEST_F(DevGateHttps, ValidityDatesAloneAreForgivenOnTheSecondPass) {
    TestCertificate expired = Printer("expired", -60, -30, &trustedCA);
    TestCertificate early = Printer("early", 30, 60, &trustedCA);
    // Each round starts a new simulator and handle, so the second certificate gains nothing from
    // the first one's acceptance.
    for (const auto* cert : {&expired, &early}) {
        Access a = Connect(*cert);
        EXPECT_EQ(Ask(a.get()), kDVGTNoErr) << cert->certPath;
    }
    // An expired certificate of an untrusted authority is not forgiven.
    TestCertificate both = Printer("expired-untrusted", -60, -30, &untrustedCA);
    Access a = Connect(both);
    EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
}

// A self-signed certificate and one from an uninstalled authority are handled alike: the request
// is refused, and the error detail becomes the path of the saved certificate, in the form of a
// private directory under /tmp holding a file named after the host.
TEST_F(DevGateHttps, UnregisteredCertificateIsSavedPrivatelyForRegistration) {
    TestCertificate self = Printer("self", -1, 365, nullptr);
    TestCertificate foreign = Printer("foreign", -1, 365, &untrustedCA);
    for (const auto* cert : {&self, &foreign}) {
        Access a = Connect(*cert);
        EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
        std::string path = DVGTGetErrorDetail(a.get());
        EXPECT_EQ(std::filesystem::path(path).filename(), "localhost");
        EXPECT_EQ(std::filesystem::path(path).parent_path().parent_path(), PFResolvePath("/tmp"));
        auto dirMode = std::filesystem::status(std::filesystem::path(path).parent_path()).permissions();
        // The mask leaves only the read, write and execute bits; they must belong to the owner
        // alone.
        EXPECT_EQ(dirMode & std::filesystem::perms::all, std::filesystem::perms::owner_all);
        std::string saved = ReadFile(path);
        EXPECT_EQ(std::vector<unsigned char>(saved.begin(), saved.end()), cert->der);
        // The one logged request is the description fetched by the configuration check.
        EXPECT_EQ(sim->requests().size(), 1u);  // nothing was sent over the refused connection
    }
}

// Registration alone is not enough: the setting stored for the host decides as well. Deny and
// Confirm both refuse, and they answer a fixed word in place of a path, so a caller looking for a
// leading "/" does not offer registration again.
TEST_F(DevGateHttps, RegisteredCertificateFollowsTheUserTrustSetting) {
    TestCertificate self = Printer("self", -1, 365, nullptr);
    ASSERT_TRUE(PFTrustStoreAddPrinterCertificate("localhost", self.der));
    {
        Access a = Connect(self);
        EXPECT_EQ(Ask(a.get()), kDVGTNoErr);
        EXPECT_EQ(a->transport->x509EntryState(), 2);
        EXPECT_EQ(Ask(a.get()), kDVGTNoErr);  // the handle remembers
    }
    for (PFTrustSetting s : {kPFTrustSettingDeny, kPFTrustSettingConfirm}) {
        ASSERT_TRUE(PFTrustStoreSetTrustSetting("localhost", s));
        Access a = Connect(self);
        EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
        EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "certificateTrustError");
    }
    // Registered for another printer: not trusted here.
    ASSERT_TRUE(PFTrustStoreSetTrustSetting("localhost", kPFTrustSettingProceed));
    TestCertificate other = Printer("other", -1, 365, nullptr);
    ASSERT_TRUE(PFTrustStoreAddPrinterCertificate("elsewhere", other.der));
    Access a = Connect(other);
    EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
    EXPECT_NE(std::string(DVGTGetErrorDetail(a.get())).find("/localhost"), std::string::npos);
}

// A numeric address gives no host name, so the client takes one from the certificate's issuer, but
// only if that name leads back to the address. Until then there is no name to save the file under,
// and the detail stays empty.
TEST_F(DevGateHttps, NumericAddressLearnsTheNameFromTheIssuer) {
    TestCertificate self = Printer("named", -1, 365, nullptr, "q7r3-printer");
    {
        // The name does not resolve to the address: no file, no path.
        Access a = Connect(self, "127.0.0.1");
        EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
        EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "");
        EXPECT_EQ(a->transport->hostname(), "");
    }
    // The entry has the ".local" form of the name, yet the name learned and used for the file is
    // the bare "q7r3-printer".
    WriteFile(root.root() + "/etc/hosts", "127.0.0.1 q7r3-printer.local\n");
    Access a = Connect(self, "127.0.0.1");
    EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
    EXPECT_EQ(a->transport->hostname(), "q7r3-printer");
    EXPECT_EQ(std::filesystem::path(DVGTGetErrorDetail(a.get())).filename(), "q7r3-printer");

    // Registered under the learned name, not the address, because that is the name the next handle
    // looks up.
    ASSERT_TRUE(PFTrustStoreAddPrinterCertificate("q7r3-printer", self.der));
    Access b = Connect(self, "127.0.0.1");
    EXPECT_EQ(Ask(b.get()), kDVGTNoErr);
}

// The host name becomes the last part of the saved file's path. An empty name, ".." or one with a
// slash would not name a file inside the new directory, and an empty certificate leaves nothing to
// save.
TEST_F(DevGateHttps, HostNameThatCannotNameAFileSavesNothing) {
    EXPECT_FALSE(DVGTSaveUnregisteredCertificate("", {1, 2, 3}));
    EXPECT_FALSE(DVGTSaveUnregisteredCertificate("..", {1, 2, 3}));
    EXPECT_FALSE(DVGTSaveUnregisteredCertificate("a/b", {1, 2, 3}));
    EXPECT_FALSE(DVGTSaveUnregisteredCertificate("printer", {}));
}

TEST_F(DevGateHttps, PrinterThatNeverAnswersIsLeftAfterTheBoundedWait) {
    TestCertificate good = Printer("slow", -1, 365, &trustedCA);
    // The scenario is written out here because Connect takes no delayed reply. The delay of 6
    // seconds exceeds the upper limit of 5, so the answer cannot have ended the wait.
    Start(R"({"ssl":"true","portNo":"https","replies":{"AppReqGetAuthCapability":{"delay":6}},"tls":{"cert":")" +
          good.certPath + R"(","key":")" + good.keyPath + R"("}})");
    Access a(DVGTAccessInit(3.1, 0, 0, "localhost", UInt16(sim->httpsPort()), true));
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 2.9);
    EXPECT_LT(seconds, 5.0);
    // The empty detail separates a silent printer from a certificate refusal, which has the same
    // code.
    EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "");
}

TEST_F(DevGateHttps, RefusedConnectionAnswersUnreachableWithoutDetail) {
    // The port is bound but not listening, so the connection fails before a certificate can be
    // seen.
    Access a(DVGTAccessInit(3.1, 0, 0, "localhost", UInt16(devgatetest::ClosedLoopbackPort()), true));
    EXPECT_EQ(Ask(a.get()), kDVGTInternetCannotConnect);
    EXPECT_STREQ(DVGTGetErrorDetail(a.get()), "");
}

}  // namespace
