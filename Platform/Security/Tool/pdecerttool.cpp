// certtool: imports a printer certificate into the platform's trust store,
// for the host it was saved for.  Run through the administrator stand-in
// (Security/PFAuthorization.h) only.
//
//   certtool i <certificate file> h=<host> s=<SHA-256 of the file, hex>
//
// The file is read without following a link, must be a regular file of at
// most 64 KB holding one DER certificate, and must still have the fingerprint
// the administrator was shown.  Exit status: 0 imported; 2 bad arguments;
// 3 the file cannot be read; 4 the fingerprint differs; 5 not a certificate;
// 6 the store cannot be written.
#include "Security/PFTrustStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 5 || std::string(argv[1]) != "i") {
        std::fprintf(stderr, "usage: certtool i <file> h=<host> s=<sha256>\n");
        return 2;
    }
    std::string file = argv[2], host = argv[3], sum = argv[4];
    if (host.rfind("h=", 0) != 0 || sum.rfind("s=", 0) != 0 || host.size() <= 2) return 2;
    host.erase(0, 2);
    sum.erase(0, 2);

    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 3;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > 65536) {
        close(fd);
        return 3;
    }
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0 && bytes.size() <= 65536) bytes.append(buffer, size_t(n));
    close(fd);
    if (n < 0) return 3;

    if (PFSHA256Hex(bytes) != sum) return 4;
    PFDer der(bytes.begin(), bytes.end());
    if (PFCertificateSubject(der).empty()) return 5;
    return PFTrustStoreAddPrinterCertificate(host, der) ? 0 : 6;
}
