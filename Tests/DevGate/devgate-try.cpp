// devgate-try: runs one DevGate conversation against a printer (or the
// simulator) and prints every record.
//
//   devgate-try [--version 3.0|3.1] [--user TYPE NAME] [--language LANG] ADDRESS
//
// TYPE is User, Admin, Public or BoxAdmin; the password is read from the
// standard input (one line), never from the command line.  When the printer's certificate is
// not trusted, the tool offers to register it and asks on the terminal.
#include "DevGate.h"
#include "PDECertificateRegistration.h"
#include "SOAPClient.h"
#include "Security/PFAuthorization.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>


namespace {

// Walks one printer conversation from the command line to the exit status. The main routine reads
// the options, lets the configuration check supply the port and the SSL flag, and opens one handle
// that serves the later requests. The capability answer decides the rest: an untrusted certificate
// leads to a registration question and one repeat, a "MiddleServer" type leads to the screen
// description, and other types lead to login, encryption setting and logout. Exit status 2 means a
// bad command line, 1 a failed conversation.
void PrintAuth(const AuthCapability& a) {
    std::printf("AuthCapability:\n  EntryEnable %d  MaxEntry %d  MaxAuth %d  MaxTrack %d\n  AuthType \"%s\"  TrackType \"%s\"\n"
                "  Public %d  BoxAdmin %d  MiddleServerRenewalFlag %d\n  servers (%d):\n",
                a.EntryEnable, a.MaxEntry, a.MaxAuth, a.MaxTrack, a.AuthType, a.TrackType, a.Public, a.BoxAdmin,
                a.MiddleServerRenewalFlag, a.AuthenticationServerInfoList.ArraySize);
    // The heading prints the count as the record gives it, while the loop stops at 20 entries, so
    // a count of 25 shows "servers (25)" above 20 lines.
    for (int i = 0; i < a.AuthenticationServerInfoList.ArraySize && i < 20; ++i)
        std::printf("    %d \"%s\"\n", a.AuthenticationServerInfoList.AuthenticationServerInfo[i].Index,
                    a.AuthenticationServerInfoList.AuthenticationServerInfo[i].ServerName);
}

// Prints a common line for each control, up to 100, then a second line for the types the switch
// knows. The screen texts follow once, after the controls.
void PrintMiddle(const MiddleServerSetting& m) {
    std::printf("MiddleServerSetting:\n  Language \"%s\"\n  controls (%d):\n", m.Language, m.ControlList.ArraySize);
    for (int i = 0; i < m.ControlList.ArraySize && i < 100; ++i) {
        const auto& c = m.ControlList.Control[i];
        std::printf("    [%d] Type %d Id \"%s\" CustomName \"%s\" EditType %d UsageType %d\n", i, c.Type, c.Id,
                    c.CustomName, c.EditType, c.UsageType);
        // Type tells which of the control's value members is meaningful, so just that one is read.
        // A type without a case keeps its common line and prints nothing more.
        switch (c.Type) {
        case kMSControlString:
            std::printf("        string \"%s\" min %d max %d\n", c.StringControl.Value, c.StringControl.Min,
                        c.StringControl.Max);
            break;
        case kMSControlNumeric:
            std::printf("        number %d min %d max %d\n", c.NumericControl.Value, c.NumericControl.Min,
                        c.NumericControl.Max);
            break;
        // The braces give the reference its own scope; without them the later case labels would
        // jump past its initialisation, which C++ rejects.
        case kMSControlDateAndTime: {
            const auto& v = c.DateAndTimeControl.Value;
            std::printf("        date %d-%s-%s %s:%s zone %s:%s\n", v.Year, v.Month, v.Day, v.Hour, v.Minute,
                        v.TimeZone.Hour, v.TimeZone.Minute);
            break;
        }
        case kMSControlStaticSelection: {
            const auto& l = c.StaticSelectionControl.SelectionList;
            std::printf("        choice \"%s\" of %d:", c.StaticSelectionControl.Value, l.ArraySize);
            for (int k = 0; k < l.ArraySize && k < 20; ++k) std::printf(" %s=\"%s\"", l.Selection[k].Id, l.Selection[k].Name);
            std::printf("\n");
            break;
        }
        default:
            break;
        }
    }
    std::printf("  Screen Id \"%s\" Message \"%s\" Title \"%s\"\n", m.Screen.Id, m.Screen.Message,
                m.Screen.Authentication.Title);
}

// Shows the request's message and details, then takes one line from standard input. Only "y" or
// "Y" allows; an empty line, "yes" or end of input cancels. The password comes from the same
// stream during option parsing, so piped input needs the password line first and this answer
// second.
PFAuthorizationAnswer AskOnTerminal(const PFAuthorizationRequest& r) {
    std::printf("%s\n", r.message.c_str());
    for (const auto& [label, value] : r.details) std::printf("  %s: %s\n", label.c_str(), value.c_str());
    std::printf("Register it? [y/N] ");
    // The question ends without a newline, so a buffered stdout could hold it back while getline
    // waits.
    std::fflush(stdout);
    std::string answer;
    std::getline(std::cin, answer);
    return answer == "y" || answer == "Y" ? PFAuthorizationAnswer::Allow : PFAuthorizationAnswer::Cancel;
}

}  // namespace

int main(int argc, char** argv) {
    double version = 3.1;
    std::string language = "en";
    // The empty braces null the name and password pointers, which stay null when --user is not
    // given.
    _OperatorInfo op{};
    op.userType = kDVGTUserTypePublic;
    std::string name, password;
    const char* address = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version" && i + 1 < argc) {
            version = std::atof(argv[++i]);
        } else if (a == "--language" && i + 1 < argc) {
            language = argv[++i];
        } else if (a == "--user" && i + 2 < argc) {
            std::string type = argv[++i];
            // The comparison is case-sensitive, and a word that matches none of the three,
            // "Public" included, gives 2.
            op.userType = type == "User" ? 0 : type == "Admin" ? 1 : type == "BoxAdmin" ? 3 : 2;
            name = argv[++i];
            std::fprintf(stderr, "Password for %s: ", name.c_str());
            std::getline(std::cin, password);
            // The record only borrows these pointers. They are taken after both strings have been
            // filled, since reading into a string may move its buffer, and both strings live until
            // main returns.
            op.userName = name.data();
            op.password = password.data();
        } else if (!address && a[0] != '-') {
            address = argv[i];
        } else {
            // Also reached by an option at the end of the line without its value, and by a second
            // address.
            std::fprintf(stderr, "usage: devgate-try [--version 3.0|3.1] [--user TYPE NAME] [--language LANG] ADDRESS\n");
            return 2;
        }
    }
    if (!address) {
        std::fprintf(stderr, "devgate-try: no address\n");
        return 2;
    }
    // Has to be in place before entryKeyChain runs: with no prompt installed, a registration is
    // answered as cancelled.
    PFSetAuthorizationPrompt(AskOnTerminal);

    DVGTConfiguration conf;
    SInt32 code = DVGTConfigurationCheck(version, 0.21, address, &conf);
    std::printf("ConfigurationCheck: %d  port %u  ssl %d\n", code, unsigned(UInt16(conf.port)), conf.ssl);
    if (code != kDVGTNoErr) return 1;
    // The cast keeps a high port intact: 50000 read as a signed 16-bit number would be -15536.
    DVGTAccess* access = DVGTAccessInit(version, 0, 0, address, UInt16(conf.port), conf.ssl);
    if (!access) {
        std::printf("AccessInit failed\n");
        return 1;
    }
    AuthCapability auth;
    code = DVGTGetAuthCapability(access, &auth);
    std::string detail = DVGTGetErrorDetail(access);
    // The same code also covers a printer that does not answer. A detail starting with "/" is the
    // path of the saved certificate, which separates this case from an empty detail or
    // "certificateTrustError".
    if (code == kDVGTInternetCannotConnect && !detail.empty() && detail[0] == '/') {
        std::printf("The printer's certificate is not trusted (saved as %s).\n", detail.c_str());
        SInt32 cancelled = 0;
        OSStatus status = entryKeyChain(detail.c_str(), &cancelled);
        std::printf("Registration: %d%s\n", int(status), cancelled ? " (cancelled)" : "");
        // The request is repeated only after a successful registration; otherwise the first
        // failure code stands and decides the exit status.
        if (status == 0) code = DVGTGetAuthCapability(access, &auth);
    }
    std::printf("GetAuthCapability: %d  detail \"%s\"\n", code, DVGTGetErrorDetail(access));
    if (code == kDVGTNoErr) PrintAuth(auth);
    if (code == kDVGTNoErr && std::strcmp(auth.AuthType, "MiddleServer") == 0) {
        auto m = std::make_unique<MiddleServerSetting>();
        code = DVGTGetMiddleServerSetting(access, language.c_str(), m.get());
        std::printf("GetMiddleServerSetting: %d  detail \"%s\"\n", code, DVGTGetErrorDetail(access));
        if (code == kDVGTNoErr) PrintMiddle(*m);
    } else if (code == kDVGTNoErr) {
        code = DVGTLogin(access, &op, language.c_str(), nullptr);
        std::printf("Login: %d  detail \"%s\"\n", code, DVGTGetErrorDetail(access));
        PrinterEncryptionSetting enc;
        code = DVGTGetPrinterEncryptionSetting(access, &enc);
        std::printf("GetPrinterEncryptionSetting: %d\n", code);
        if (code == kDVGTNoErr)
            std::printf("PrinterEncryptionSetting:\n  Type \"%s\"  EncryptionWord \"%s\"\n",
                        enc.PrinterEncryptionSetting.Type, enc.PrinterEncryptionSetting.EncryptionWord);
        // Logout's result is printed but not stored, so it has no effect on the exit status.
        std::printf("Logout: %d\n", DVGTLogout(access));
    }
    DVGTAccessEnd(access);
    return code == kDVGTNoErr ? 0 : 1;
}
