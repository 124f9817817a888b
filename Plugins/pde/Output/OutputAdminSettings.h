// The administrator's settings as the administrator forms keep them, apart
// from their controls: which keys each form has, how the administrator file
// is read into the settings, and how the settings go into a settings
// dictionary (the model dictionary at every Sync, and so every job's
// ticket; or the administrator file itself at OK).
#pragma once

#include "CF/CFBase.h"
#include "PDECoreTypes.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class OutputAdminForm { Admin1M, Admin2M, Admin3M };

// The settings of one form.  A setting the form has no enabled control for
// is empty: it is neither read nor written.
struct OutputAdminSettings {
    std::optional<bool> popupAuthentication = std::nullopt;      // "PopupAuthentication"
    std::optional<bool> popupAccountTrack = std::nullopt;        // "PopupAccountTrack"
    std::optional<bool> customKeyEnabled = std::nullopt;         // "CustomAESEnable"
    std::optional<std::string> customKey = std::nullopt;         // "CustomAESKeyInfo", as typed; stored encoded
    std::optional<std::string> nameServerEnable = std::nullopt;  // "NameServerEnable", the pop-up's keyword (2M)
};

// The keys of a form's keyed controls in the order of its control table.
// Form 2M's "AcquireInfo" (a button that stores nothing) is among them.
std::span<const std::string_view> OutputAdminKeys(OutputAdminForm form);

// How the custom key is stored.  decode answers the text of a stored value
// ("" when it cannot be decoded); writeText stores a text under its key for
// the target (encoded; for the model dictionary also its copy under the
// custom key) and answers false when the encoding was refused, in which
// case that entry is not written.
struct OutputAdminCodec {
    std::function<std::string(std::string_view key, const CFStringRef& stored)> decode;
    std::function<bool(const CFMutableDictionaryRef& dict, SInt32 target, std::string_view key,
                       const std::string& text)>
        writeText;
};

// The pane's own encoding for the print session (the encryption targets,
// the model's cipher, the administrator's custom key for the "_2" copies).
OutputAdminCodec OutputAdminSessionCodec(PMPrintSession session);

// The settings after reading the administrator file's dictionary.  A file
// that is missing or has no entries changes nothing: the answer is
// current.  Otherwise each setting that defaults holds (the form's enabled
// controls) takes the file's string under its key; a missing, empty or
// non-string value gives the default.  A box is on exactly when the text is
// "True" without regard to case; the key is decoded; the pop-up keeps the
// keyword as stored.  Settings defaults leaves empty stay empty.
OutputAdminSettings OutputAdminRead(const CFDictionaryRef& adminFile, const OutputAdminSettings& current,
                                    const OutputAdminSettings& defaults, const OutputAdminCodec& codec);

// Writes the settings of the form into dict for the settings target.  The
// per-user file (target 2) gets nothing.  Otherwise every key of the form
// is removed, then each setting the form has and holds is written: the
// boxes as "True" or "False" strings (whether or not the PPD has such an
// option), the key through codec.writeText, the pop-up's keyword as it is
// (an empty keyword writes nothing).  Unless the target is the
// administrator file (target 3), "Administrator" is set to "True" when the
// current user can write the administrator file, else "False".  Answers
// false when the key's encoding was refused, true otherwise.
bool OutputAdminWrite(const OutputAdminSettings& settings, OutputAdminForm form, const CFMutableDictionaryRef& dict,
                      SInt32 target, bool writable, const OutputAdminCodec& codec);

// A form's LoadData: for any target but the per-user file, the
// administrator file is read (OutputAdminRead) and the settings written
// into dict (OutputAdminWrite), so that every Sync carries the
// administrator's current settings into the job.  Answers the settings
// read (current for target 2, which reads and writes nothing).
OutputAdminSettings OutputAdminLoadIntoDictionary(const CFDictionaryRef& adminFile, OutputAdminForm form,
                                                  const OutputAdminSettings& current,
                                                  const OutputAdminSettings& defaults,
                                                  const CFMutableDictionaryRef& dict, SInt32 target, bool writable,
                                                  const OutputAdminCodec& codec);

// The text of a stored credential for the operator record of the printer's
// login (form 2M's reading of the device settings): value as UTF-8, or ""
// when value is none or wider than maxWidth, the field's "TextInfo"
// MaxLength (a display width, as the text rules count it; 0 without a
// "TextInfo", so only an empty value goes).  The copy is bounded in bytes
// by OutputAdminOperatorRoom(maxWidth) and cut only at a character
// boundary, never inside one.
std::string OutputAdminOperatorText(const CFStringRef& value, SInt16 maxWidth);
// The bytes, with the terminating NUL, that a credential of that display
// width may take in the operator record: four a column.
size_t OutputAdminOperatorRoom(SInt16 maxWidth);
// The UTF-8 text cut to at most room - 1 bytes at a character boundary
// ("" for a room of 0 or 1).
std::string OutputCopyUTF8Bounded(std::string_view text, size_t room);
