#include "PDECertificateRegistration.h"

#include "Security/PFAuthorization.h"
#include "Security/PFTrustStore.h"
#include "System/System.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

bool ReadCertificateFile(const std::string& path, std::string* bytes) {
    int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= 65536;
    char buffer[4096];
    ssize_t n = 0;
    while (ok && (n = read(fd, buffer, sizeof buffer)) > 0) bytes->append(buffer, size_t(n));
    close(fd);
    return ok && n == 0;
}

// The saved file goes, and so does its private folder.
void RemoveSavedCertificate(const std::string& path) {
    std::filesystem::path p(path);
    unlink(path.c_str());
    std::string folder = p.parent_path().filename().string();
    if (folder.rfind("devgate-cert.", 0) == 0) rmdir(p.parent_path().c_str());
}

}  // namespace

OSStatus entryKeyChain(const char* certificatePath, SInt32* cancelled) {
    if (cancelled) *cancelled = 0;
    if (!certificatePath || !*certificatePath) return paramErr;
    std::string path(certificatePath);
    std::string bytes;
    if (!ReadCertificateFile(path, &bytes)) return fnfErr;
    PFDer der(bytes.begin(), bytes.end());
    std::string subject = PFCertificateSubject(der);
    std::string host = std::filesystem::path(path).filename().string();
    if (subject.empty() || host.empty()) {
        RemoveSavedCertificate(path);
        return paramErr;
    }

    PFAuthorizationRequest request;
    request.tool = "certtool";
    request.arguments = {"i", path, "h=" + host, "s=" + PFSHA256Hex(bytes)};
    request.message = "Trust the certificate of the printer \"" + host + "\" for its secure connection?";
    request.details = {{"Printer", host}, {"Subject", subject}, {"SHA-256", PFCertificateSHA256(der)}};
    OSStatus status = PFAuthorizationExecuteWithPrivileges(request);
    if (status == errAuthorizationCanceled && cancelled) *cancelled = 1;
    RemoveSavedCertificate(path);
    return status;
}
