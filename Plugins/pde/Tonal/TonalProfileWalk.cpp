// The walk over the printer's profile table and the merge of its rows into
// the usable and registered tables of each type.
#include "TonalProfileContext.h"

#include "CFHelpers.h"
#include "PDECoreContext.h"
#include "PDESnmp.h"
#include "TonalPrinterText.h"

#include <algorithm>

namespace {

// Octet-string buffers hold the limit and the terminator the query adds.
constexpr size_t kNameBuffer = kProfileNameBytes + 1;
constexpr size_t kFileNameBuffer = kProfileFileNameBytes + 1;

// A row OID that does not fit the query's limit is a failed query.
constexpr OSStatus kRowOidTooLong = kPDEParamErr;

// The query's OID is the column's, then ".1." and the row number: column C and row 5 give "C.1.5".
// An empty column or an OID over the limit fails here without asking the printer.
OSStatus Query(PDECoreContext* core, const std::string& column, SInt32 row, SInt32 type, void* out, size_t outSize) {
    const std::string oid = column + ".1." + std::to_string(row);
    if (column.empty() || oid.size() > kProfileOidBytes) return kRowOidTooLong;
    return PDECoreGetMibValue(core, type, oid.c_str(), out, outSize);
}

// The caller's number changes only when the query succeeds, as the reply goes into a local first.
OSStatus QueryInteger(PDECoreContext* core, const std::string& column, SInt32 row, SInt32* out) {
    SInt32 value = 0;
    const OSStatus err = Query(core, column, row, kPDEMibInteger, &value, sizeof value);
    if (err == kPDENoErr) *out = value;
    return err;
}

// The buffer is zeroed before each query, so a short reply is followed by zeros and not by
// leftover bytes.
template <size_t N>
OSStatus QueryText(PDECoreContext* core, const std::string& column, SInt32 row, std::array<char, N>* out) {
    out->fill('\0');
    return Query(core, column, row, kPDEMibOctetString, out->data(), out->size());
}

// An empty list means no restriction, not that nothing is allowed: a type without configured
// classes takes every class.
bool InList(const std::vector<SInt32>& list, SInt32 id) {
    return list.empty() || std::find(list.begin(), list.end(), id) != list.end();
}

// The location text of a source: its configured name when that is one of
// the location table's, "---" otherwise.  Sources outside the table take
// the unknown source's name.
CFStringRef LocationOf(const ProfileContext& context, SInt32 source) {
    const size_t slot = source >= 0 && size_t(source) < context.sourceLocationNames.size() ? size_t(source) : 0;
    // Going from name to id and back to the row yields the table's own spelling: a configured
    // "disk" comes out as "Disk". An unknown name gives -1, which matches no row, and so "---".
    const SInt32 id = ProfileKeyTableFindName(kProfileLocationKeyTable, context.sourceLocationNames[slot]);
    const ProfileKeyRow* row = ProfileKeyTableFindID(kProfileLocationKeyTable, id);
    return CFSTR(row ? row->name : kProfileNoLocation);
}

// One row, all seven queries; false at the first that fails.
bool ReadRow(ProfileContext* context, PDECoreContext* core, SInt32 row, MibProfile* out) {
    const auto& oid = context->columnOids;
    MibProfile profile;
    std::array<char, kNameBuffer> name;
    std::array<char, kFileNameBuffer> file;
    SInt32 availability = 0;
    // The queries run in this order and stop at the first failure. The values collect in a local
    // profile that is moved out at the end, so a row that fails halfway leaves the caller's entry
    // as it was.
    if (QueryInteger(core, oid[kProfileColumnIndex], row, &profile.index) != kPDENoErr ||
        QueryInteger(core, oid[kProfileColumnClass], row, &profile.profileClass) != kPDENoErr ||
        QueryInteger(core, oid[kProfileColumnSourceType], row, &profile.sourceType) != kPDENoErr ||
        QueryText(core, oid[kProfileColumnName], row, &name) != kPDENoErr ||
        QueryText(core, oid[kProfileColumnFileName], row, &file) != kPDENoErr ||
        QueryInteger(core, oid[kProfileColumnColorSpace], row, &profile.colorSpace) != kPDENoErr ||
        QueryInteger(core, oid[kProfileColumnAvailability], row, &availability) != kPDENoErr)
        return false;
    profile.availability = UInt8(availability & 0xFF);
    // Whether a row suits a type is settled once here, from its class and colour space together;
    // MergeType just reads the flag.
    for (size_t t = 0; t < kProfileTypeCount; ++t) {
        const ProfileTypeFilter& filter = context->filters[t];
        profile.usable[t] = InList(filter.classes, profile.profileClass) && InList(filter.colorSpaces, profile.colorSpace);
    }
    profile.name = TonalCreatePrinterString(TonalCutText(std::string_view(name.data(), name.size()), kProfileNameBytes));
    profile.fileName =
        TonalCreatePrinterString(TonalCutText(std::string_view(file.data(), file.size()), kProfileFileNameBytes));
    profile.location = LocationOf(*context, profile.sourceType);
    *out = std::move(profile);
    return true;
}

// The test excludes three sources and lets the rest through: the two disks, the flash ROM, and
// also numbers beyond the source table.
bool IsRegistrableSource(SInt32 source) {
    return source != kProfileSourceUnknown && source != kProfileSourceInternalROM && source != kProfileSourceDownLoadRAM;
}

void MergeType(ProfileContext* context, size_t slot) {
    UserProfileTable& usable = context->usable[slot];
    UserProfileTable& registered = context->registered[slot];
    for (SInt32 r = 0; r < context->printerProfileCount; ++r) {
        const MibProfile& row = context->printerProfiles[size_t(r)];
        if (!IsRegistrableSource(row.sourceType) || !row.usable[slot] || !row.fileName) continue;
        const CFStringRef name = row.name ? row.name : CFSTR("");
        bool found = false;
        const SInt32 used = UserProfileTableGetCount(&registered);
        for (SInt32 i = 0; i < used && !found; ++i) {
            const UserProfile& entry = registered.items[size_t(i)];
            // All three texts must match exactly, case included. The same file name in another
            // location is a different profile and goes to the usable table.
            found = CFStringEqualTo(entry.fileName, row.fileName, true) && CFStringEqualTo(entry.profileName, name, true) &&
                    CFStringEqualTo(entry.location, row.location, true);
            // The match is rewritten at its own place with the kind "found", so the order of the
            // registered profiles stays as it was.
            if (found) UserProfileTableSetItemWithParam(&registered, i, kUserProfileKindFound, row.fileName, name, row.location);
        }
        if (found) continue;
        // The first row that finds no room ends the merge for this type; the other types are still
        // merged.
        if (UserProfileTableAddItemWithParam(&usable, kUserProfileKindFound, row.fileName, name, row.location) < 0) return;
    }
}

}  // namespace

bool ProfileContextGetMibProfilesArgument(ProfileContext* context, PMPrintSession session) {
    if (!context || !context->enabled) return false;
    ProfileContextResetMIBProfiles(context);
    PDECoreContext* core = PDECoreGetContextArgument(session);
    // Rows count from 1 and are stored from 0, and the first failing row ends the table. If rows 1
    // to 4 answer and row 5 fails, four are kept and the count is 4.
    for (SInt32 row = 1; row <= kProfileMaxPrinterProfiles; ++row) {
        if (!ReadRow(context, core, row, &context->printerProfiles[size_t(row - 1)])) break;
        ++context->printerProfileCount;
    }
    // The usable tables are rebuilt from nothing on each walk, whereas the registered ones keep
    // their entries and are only marked.
    ProfileContextResetUsableProfiles(context);
    for (size_t slot = 0; slot < kProfileTypeCount; ++slot) MergeType(context, slot);
    return context->printerProfileCount > 0;
}

ProfileReadResult ProfileContextReadPrinterArgument(ProfileContext* context, PMPrintSession session) {
    // This test comes before anything is reset, so a printer model that isn't asked keeps the
    // results of the last walk. A context that is not enabled gets past it and ends as
    // kNothingRead.
    if (!context || !PDECoreCheckMibPrinterModel(PDECoreGetContextArgument(session)))
        return ProfileReadResult::kNotAsked;
    return ProfileContextGetMibProfilesArgument(context, session) ? ProfileReadResult::kRead
                                                                 : ProfileReadResult::kNothingRead;
}
