// Registering an untrusted printer's certificate, through the scripted
// administrator prompt, and the HTTPS request that follows.
#include "Certificates.h"
#include "DevGate.h"
#include "DevGateTestFixture.h"
#include "PDECertificateRegistration.h"
#include "SOAPClient.h"
#include "Security/PFAuthorization.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"

#include <filesystem>
#include <memory>

// The core wants the pane's creator code; these tests stand for the Output pane.

using devgatetest::MakeCertificate;
using devgatetest::TestCertificate;

namespace {

// Takes a self-signed printer certificate from its first refusal to its registration, with a
// scripted answer in place of the administrator. A refused HTTPS request leaves the certificate in
// a file and hands back its path; entryKeyChain takes that path, asks through the installed prompt
// and has the tool import the certificate. The fixture records what each prompt showed, and a
// further request with a new handle tells whether the printer is now accepted. The prompt is
// process-wide state, so it is cleared after each test.
struct AccessDeleter {
    void operator()(DVGTAccess* a) const { DVGTAccessEnd(a); }
};
using Access = std::unique_ptr<DVGTAccess, AccessDeleter>;

class Registration : public DevGateTest {
protected:
    void SetUp() override {
        DevGateTest::SetUp();
        self = MakeCertificate(root.root() + "/certs", "self", {"localhost", {"localhost"}, {"127.0.0.1"}, -1, 365});
    }
    // The scripted prompts hold pointers or references into the running test, so none may stay
    // installed once that test is gone.
    void TearDown() override { PFSetAuthorizationPrompt(nullptr); }

    // Answers the prompt with `answer` and keeps what it was shown.
    void Script(PFAuthorizationAnswer answer) {
        PFSetAuthorizationPrompt([this, answer](const PFAuthorizationRequest& r) {
            shown.push_back(r);
            return answer;
        });
    }

    // Runs the check and one capability request on a new handle, so no result can come from what
    // an earlier handle remembered. The detail is copied into the caller's string before the
    // handle is ended on return. The check uses EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    SInt32 AskOnce(std::string* detail) {
        DVGTConfiguration conf;
        EXPECT_EQ(DVGTConfigurationCheck(3.1, 0.21, "localhost", &conf), kDVGTNoErr);
        Access a(DVGTAccessInit(3.1, 0, 0, "localhost", UInt16(conf.port), conf.ssl));
        AuthCapability cap;
        SInt32 code = DVGTGetAuthCapability(a.get(), &cap);
        if (detail) *detail = DVGTGetErrorDetail(a.get());
        return code;
    }

    void StartTls() {
        Start(R"({"ssl":"true","portNo":"https","tls":{"cert":")" + self.certPath + R"(","key":")" + self.keyPath +
              R"("}})");
    }

    TestCertificate self;
    std::vector<PFAuthorizationRequest> shown;
};

TEST_F(Registration, AnsweredYesTheCertificateIsImportedForThatPrinterAndTheNextRequestGoesThrough) {
    StartTls();
    std::string path;
    ASSERT_EQ(AskOnce(&path), kDVGTInternetCannotConnect);
    ASSERT_TRUE(std::filesystem::exists(path));

    Script(PFAuthorizationAnswer::Allow);
    // Starts at a value that is neither answer, so the later 0 must have been written by the call.
    SInt32 cancelled = 7;
    EXPECT_EQ(entryKeyChain(path.c_str(), &cancelled), 0);
    EXPECT_EQ(cancelled, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].tool, "certtool");
    // Both flags start false, so a detail line that is absent fails the test just as a wrong value
    // does.
    bool sawSubject = false, sawFingerprint = false;
    for (const auto& [label, value] : shown[0].details) {
        if (label == "Subject") sawSubject = value.find("localhost") != std::string::npos;
        if (label == "SHA-256") sawFingerprint = value == PFCertificateSHA256(self.der);
    }
    EXPECT_TRUE(sawSubject);
    EXPECT_TRUE(sawFingerprint);
    // The import is filed under the host name taken from the file's own name, "localhost", and
    // does not count for another host.
    EXPECT_TRUE(PFTrustStoreContainsPrinterCertificate("localhost", self.der));
    EXPECT_FALSE(PFTrustStoreContainsPrinterCertificate("elsewhere", self.der));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));  // removed afterwards

    EXPECT_EQ(AskOnce(nullptr), kDVGTNoErr);
    EXPECT_EQ(shown.size(), 1u);  // a registered printer asks no more
}

TEST_F(Registration, AnsweredNoNothingChanges) {
    StartTls();
    std::string path;
    ASSERT_EQ(AskOnce(&path), kDVGTInternetCannotConnect);
    Script(PFAuthorizationAnswer::Cancel);
    SInt32 cancelled = 0;
    EXPECT_EQ(entryKeyChain(path.c_str(), &cancelled), errAuthorizationCanceled);
    EXPECT_EQ(cancelled, 1);
    // A cancelled registration does not even create the printers' store.
    EXPECT_FALSE(std::filesystem::exists(PFTrustStorePrintersPath()));
    // The refused request saves the certificate again and gives a current path for the next
    // attempt.
    EXPECT_EQ(AskOnce(&path), kDVGTInternetCannotConnect);
    EXPECT_TRUE(std::filesystem::exists(path));

    // Without any prompt installed, nobody can allow it.
    PFSetAuthorizationPrompt(nullptr);
    EXPECT_EQ(entryKeyChain(path.c_str(), &cancelled), errAuthorizationCanceled);
    EXPECT_EQ(cancelled, 1);
}

// The prompt callback runs between the fingerprint being shown and the tool reading the file.
// Rewriting the file there means the answer was given for one certificate while another lies on
// disk, and neither may end up registered.
TEST_F(Registration, ACertificateChangedAfterThePromptIsNotImported) {
    std::string dir = root.root() + "/tmp/devgate-cert.test";
    std::string path = dir + "/localhost";
    WriteFile(path, std::string(self.der.begin(), self.der.end()));
    TestCertificate other = MakeCertificate(root.root() + "/certs", "other", {"localhost", {"localhost"}, {}, -1, 365});
    PFSetAuthorizationPrompt([&](const PFAuthorizationRequest&) {
        WriteFile(path, std::string(other.der.begin(), other.der.end()));  // swapped behind the administrator's back
        return PFAuthorizationAnswer::Allow;
    });
    SInt32 cancelled = 0;
    // The tool's own exit status comes back unchanged as the result.
    EXPECT_EQ(entryKeyChain(path.c_str(), &cancelled), 4);  // the tool's "fingerprint differs"
    EXPECT_FALSE(PFTrustStoreContainsPrinterCertificate("localhost", other.der));
    EXPECT_FALSE(PFTrustStoreContainsPrinterCertificate("localhost", self.der));
}

// A null path and an unreadable certificate both give paramErr, a missing file gives fnfErr, and
// the cancelled pointer may be null.
TEST_F(Registration, BadFilesAndToolRules) {
    SInt32 cancelled = 3;
    EXPECT_EQ(entryKeyChain(nullptr, &cancelled), paramErr);
    // The flag is reset from 3 to 0 even when the path is rejected.
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(entryKeyChain((root.root() + "/missing").c_str(), nullptr), fnfErr);
    std::string junk = root.root() + "/tmp/devgate-cert.junk/printer";
    WriteFile(junk, "not a certificate");
    EXPECT_EQ(entryKeyChain(junk.c_str(), nullptr), paramErr);
    // A path with spaces and shell characters reaches the tool as one argument.
    Script(PFAuthorizationAnswer::Allow);
    std::string odd = root.root() + "/tmp/devgate-cert.odd/my printer;$(id)";
    WriteFile(odd, std::string(self.der.begin(), self.der.end()));
    EXPECT_EQ(entryKeyChain(odd.c_str(), &cancelled), 0);
    ASSERT_EQ(shown.size(), 1u);
    // The whole path sits in one element of the argument vector, with its space, semicolon and
    // dollar sign unchanged.
    EXPECT_EQ(shown[0].arguments.at(1), odd);
    EXPECT_TRUE(PFTrustStoreContainsPrinterCertificate("my printer;$(id)", self.der));
    // Only our own tools run.
    PFAuthorizationRequest other{"/bin/sh", {"-c", "true"}, "", {}};
    // The allowing prompt is still installed, so the refusal comes from the program's path and not
    // from the answer.
    EXPECT_EQ(PFAuthorizationExecuteWithPrivileges(other), errAuthorizationDenied);
}

}  // namespace
