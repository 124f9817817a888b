// Registration of a printer's certificate in the trust store, so that the
// next HTTPS request to that printer trusts it.
//
// The certificate is the one the DevGate transport saved for an untrusted
// printer (a file named after the printer's host, in a private folder).  The
// administrator is asked through the platform's prompt, which shows the
// certificate's subject and SHA-256 fingerprint; the import is done by the
// platform's own "certtool" with an argument vector, checked against that
// fingerprint, and waited for.  The certificate is trusted for that printer
// only.  The saved file and its folder are removed afterwards.
#pragma once

#include "PDECoreTypes.h"

// 0 when the certificate was imported; otherwise the failure (a cancelled
// prompt: errAuthorizationCanceled, with *cancelled = 1; a file that cannot
// be read or is no certificate: fnfErr or paramErr; the tool's status).
// *cancelled is set to 0 at the start.
OSStatus entryKeyChain(const char* certificatePath, SInt32* cancelled);
