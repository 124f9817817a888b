// Which intermediate-server screen the device-screen dialog ("NameServer"
// form "2M") builds when the administrator file holds a screen's renewal
// flag, and what it remembers of a screen it fetched itself.
//
// The screen the printer defines is known with the flag it belongs to: the
// administrator file's "IntermediateData" and "IntermediateFlag", or, for a
// user who may not write that file, the user's own copy of a screen fetched
// later (the per-user file's "IntermediateData" and "IntermediateFlag", with
// "IntermediateAdminFlag", the administrator's flag it stands in for).  A
// copy whose administrator flag is no longer the file's is stale: the
// administrator has stored a screen since, and that one is taken.
//
// The user's stored entries ("NameServer..." of the per-user file) belong to
// the screen last known; they are removed only when the screen taken is
// another one.
#pragma once

#include "DevGateTypes.h"
#include "PDECoreTypes.h"

#include <memory>

// Asks the printer for its renewal flag behind the wait message.  The flag
// known (administrator's, or the user's valid copy): the known screen.
// Another flag: the screen is fetched; one handed over is taken and
// remembered with the printer's flag (in the administrator file when the
// user may write it, else as the user's copy).  A failed fetch takes the
// known screen, or, without one, what the fetch handed over (empty or
// partly filled).  A printer that cannot be asked: the known screen.
// When the screen taken is not the one the entries belong to, every
// "NameServer..." key of the per-user file is removed and the file written.
// Answers the screen taken; none when there is none (the printer no longer
// hands one over, or none is stored).
std::unique_ptr<MiddleServerSetting> NameServer2MTakeScreen(PMPrintSession session, SInt32 savedFlag);

// The per-user file's keys of the user's own copy.
inline constexpr const char* kNameServer2MUserDataKey = "IntermediateData";
inline constexpr const char* kNameServer2MUserFlagKey = "IntermediateFlag";
inline constexpr const char* kNameServer2MUserAdminFlagKey = "IntermediateAdminFlag";
