/*
 * Takes preference files through saving, stamping, damage, refusal and clean-up inside a temporary
 * system root. The fixture initializes an Output context on the dialog's session, and the session
 * then leads the calls to the pane, whose name goes into the stamp key, and to the queue, whose
 * name goes into the file name. Most tests change files, modes or folders on disk, make the call,
 * and check its answer together with the bytes, mode and names left behind. The virtual clock and
 * the umask belong to the whole process, so they are set back after use.
 */
#include "CF/PropertyList.h"
#include "PDECoreContextRecord.h"
#include "PDECustomTicket.h"
#include "PDEPreferences.h"
#include "System/System.h"
#include "TestPane.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Gives the tests an initialized Output pane on a fresh dialog. The context has to be attached
// before a preference call is made, because those calls are given only the session.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetTestPane();
        context = PDECoreCreateContext(CFSTR("Output"), TestPaneVTableWithoutData());
        ASSERT_EQ(PDECoreOnInitialize(context, nullptr, nullptr, nullptr, dialog.session()), 0);
    }
    // The virtual clock outlives the fixture, so a time set by one test would otherwise reach the
    // next.
    void TearDown() override { CFSetVirtualClock(std::nullopt); }
    // Reads straight from disk, so a check sees what was really saved and not a dictionary still
    // held in memory. Callers test the result for null before using it.
    CFDictionaryRef readPList(const std::string& path) {
        PListReadResult r = CFPropertyListReadFile(path);
        return CFAsDictionary(r.value);
    }
    DialogFixture dialog;
    PDECoreContext* context = nullptr;
};

// Lists the entry names in a folder. Directory order is unspecified, so they are sorted to be
// comparable with a fixed list.
std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
}  // namespace

TEST_F(PreferencesTest, PathsLieUnderTheSystemRoot) {
    EXPECT_EQ(PDECoreCopyPDEPlistPathString()->text, dialog.root().driver() + "/Plist/PDECustomize.plist");
    EXPECT_EQ(PDECoreCopyCSTPlistPathString()->text, dialog.root().driver() + "/Plist/PDECustomize.CST.plist");
    EXPECT_EQ(PDECoreCopyPictDirectoryPathString()->text, dialog.root().driver() + "/Pict");
    EXPECT_EQ(PDECoreCopyIconDirectoryPathString()->text, dialog.root().driver() + "/Icons");
    EXPECT_EQ(CreateUserPListPathString(CFSTR("Q7R-3"), CFSTR("Office"))->text,
              dialog.root().userPrefs() + "/jp.orvanta.printers.Q7R-3.Office.plist");
    EXPECT_EQ(CreateAdminPListPathString(CFSTR("Q7R-3"), CFSTR("Office"))->text,
              dialog.root().adminPrefs() + "/jp.orvanta.printers.Q7R-3.Office.plist");
    // The user's Preferences folder is never created.
    fs::remove_all(dialog.root().userPrefs());
    // With the folder gone there is no path to give, and the save below fails for the same reason
    // instead of making the folder.
    EXPECT_EQ(CreateUserPListPathString(CFSTR("Q7R-3"), CFSTR("Office")), nullptr);
    EXPECT_FALSE(WriteUserPlistDictionaryArgument(dialog.session(), CFDictionaryCreateMutable()));
    EXPECT_FALSE(fs::exists(dialog.root().userPrefs()));
}

TEST_F(PreferencesTest, WritesStampThePaneAndKeepOtherPanesKeys) {
    // A time past 2040, where a signed 32-bit count of seconds since 1904 overflows.
    const CFAbsoluteTime t2045 = 1388534400.0;  // 2045-01-01
    CFSetVirtualClock(t2045);
    const uint64_t stamp = CFAbsoluteTimeToSeconds1904(t2045);
    ASSERT_GT(stamp, uint64_t(INT32_MAX));

    CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(dialog.session());
    EXPECT_EQ(CFDictionaryGetCount(prefs), 0);  // missing file: empty dictionary
    CFDictionarySetValue(prefs, "OutputKey", CFSTR("A"));
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(dialog.session(), prefs));
    // A save records the stamp in the context as well as in the file.
    EXPECT_EQ(context->userStamp, stamp);

    // A second pane of another dialog on the same queue.
    PMSessionOptions options{"Q7R-3", "lpd://127.0.0.1/Q7R-3", dialog.root().queuePPD("Q7R-3")};
    // The second session names the same queue, so both panes share one preference file while their
    // contexts stay apart.
    PMPrintSession second = PMCreateSession(options);
    PDECoreContext* finishing = PDECoreCreateContext(CFSTR("Finishing"), TestPaneVTableWithoutData());
    ASSERT_EQ(PDECoreOnInitialize(finishing, nullptr, nullptr, nullptr, second), 0);
    // Ten seconds on, so that the two panes' stamps can be told apart.
    CFSetVirtualClock(t2045 + 10);
    // The dictionary comes loaded with what Output saved. The save writes it whole, so starting
    // from an empty one here would not show whether a normal read, change and save keeps the other
    // pane's keys.
    CFMutableDictionaryRef again = CreateUserPListDictionaryArgument(second);
    CFDictionarySetValue(again, "FinishingKey", CFSTR("B"));
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(second, again));

    CFDictionaryRef file = readPList(dialog.userPListPath());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CFDictionaryCopyKeys(file),
              (std::vector<std::string>{"FinishingKey", "LastUpdated.Finishing", "LastUpdated.Output", "OutputKey"}));
    // Each session gets its own pane's stamp: Finishing's later save does not move Output's.
    EXPECT_EQ(GetTimeStampFromUserPList(dialog.session()), stamp);
    EXPECT_EQ(GetTimeStampFromUserPList(second), stamp + 10);
    // The context is found through its session, so it has to be released while the session still
    // exists.
    PDECoreReleaseContextArgument(second);
    PMRelease(second);
}

TEST_F(PreferencesTest, StampsWrittenAsNegative32BitNumbersReadAsUnsigned) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "LastUpdated.Output", CFNumberCreateInt(-2));
    // -2 has the 32-bit pattern 0xFFFFFFFE, which read as unsigned is 4294967294. Widening the
    // signed value directly to 64 bits would give a far larger number.
    EXPECT_EQ(GetTimeStampFromDictionary(dialog.session(), d), 4294967294u);
    CFDictionarySetValue(d, "LastUpdated.Output", CFSTR("123"));
    // A stamp of the wrong type reads as 0; the digits in the string are not parsed.
    EXPECT_EQ(GetTimeStampFromDictionary(dialog.session(), d), 0u);
}

TEST_F(PreferencesTest, ADamagedFileIsKeptAsideNotLost) {
    // Not a property list, or a property list whose root is not the dictionary
    // a preference file holds: either way the next save keeps it aside.
    const std::string damaged[] = {
        "<plist><dict><key>Half",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>kept</string></array></plist>",
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><string>kept</string></plist>",
    };
    for (const std::string& bytes : damaged) {
        SCOPED_TRACE(bytes);
        // Each round starts from an empty folder, so the two names found later can only be the new
        // file and the kept copy.
        fs::remove_all(dialog.root().userPrefs());
        fs::create_directories(dialog.root().userPrefs());
        WriteFile(dialog.userPListPath(), bytes);
        CFMutableDictionaryRef prefs = CreateUserPListDictionaryArgument(dialog.session());
        // Reading a damaged file gives an empty dictionary and no error, the same as a missing
        // one. It is the save that must notice the damage, or it would overwrite the old content.
        EXPECT_EQ(CFDictionaryGetCount(prefs), 0);
        CFDictionarySetValue(prefs, "OutputKey", CFSTR("A"));
        ASSERT_TRUE(WriteUserPlistDictionaryArgument(dialog.session(), prefs));

        std::vector<std::string> names = Names(dialog.root().userPrefs());
        ASSERT_EQ(names.size(), 2u);
        // The saved file's name begins with "jp.", so the kept copy is the other of the two. If
        // both began that way, the next check would fail.
        std::string aside = names[0].rfind("jp.", 0) == 0 ? names[1] : names[0];
        // rfind with position 0 is a test for a leading prefix. The copy's name must lie outside
        // the prefix that per-queue files share, which the clean-up below goes by.
        EXPECT_NE(aside.rfind("jp.orvanta.printers.", 0), 0u) << aside;
        EXPECT_EQ(ReadFile(dialog.root().userPrefs() + "/" + aside), bytes);
        ASSERT_NE(readPList(dialog.userPListPath()), nullptr);

        // The clean-up of stale queues leaves the kept copy alone.
        EXPECT_EQ(CleanJobticketAndPlistArgument(CFSTR("Q7R-3"), dialog.session()), 1);
        EXPECT_TRUE(fs::exists(dialog.root().userPrefs() + "/" + aside));
    }
}

TEST_F(PreferencesTest, AdministratorFileWritability) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    // An unusual mask, so that a call which changes it and fails to restore it shows up.
    mode_t before = umask(0027);
    EXPECT_TRUE(IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
    EXPECT_FALSE(fs::exists(dialog.adminPListPath()));  // the test file is removed again
    // umask returns the mask in force while setting a new one, so this line both checks the value
    // and restores the old mask.
    EXPECT_EQ(umask(before), mode_t(0027));              // the mask is restored

    WriteFile(dialog.adminPListPath(), "keep");
    EXPECT_TRUE(IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
    EXPECT_EQ(ReadFile(dialog.adminPListPath()), "keep");  // an existing file is left as it was

    fs::remove(dialog.adminPListPath());
    // Without write permission on the folder no entry can be added, while read and search still
    // let paths in it be looked up.
    fs::permissions(dialog.root().adminPrefs(), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
    EXPECT_FALSE(WriteAdminPlistDictionaryArgument(dialog.session(), CFDictionaryCreateMutable()));
    // The folder has to be writable again before anything in it can be removed.
    fs::permissions(dialog.root().adminPrefs(), fs::perms::owner_all);
}

// What a save may or may not change about a file. The inode tells a file written in place from one
// replaced under the same name.
struct FileFacts {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    ino_t inode;
};
// A failed stat is recorded as a test failure but does not stop the test, and the facts are then
// all zero. The mask 07777 drops the file type and keeps the permission, set-id and sticky bits.
FileFacts Facts(const std::string& path) {
    struct stat st = {};
    EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
    return {st.st_uid, st.st_gid, mode_t(st.st_mode & 07777), st.st_ino};
}

// A dictionary with one key, to save and find again.
CFMutableDictionaryRef OneKey(const char* value) {
    CFMutableDictionaryRef d = CFDictionaryCreateMutable();
    CFDictionarySetValue(d, "SavedKey", CFSTR(value));
    return d;
}

TEST_F(PreferencesTest, NewFilesGetTheirModeWhateverTheMask) {
    // Per-user files hold enciphered credentials: the owner's alone.  The
    // administrator file is read by every user's Sync and written by the
    // administrators' group.
    for (mode_t mask : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mask);
        // Both files must be gone at the start of a round, because an existing file keeps the mode
        // it has.
        fs::remove(dialog.userPListPath());
        fs::remove(dialog.adminPListPath());
        const mode_t before = umask(mask);
        const bool user = WriteUserPlistDictionaryArgument(dialog.session(), OneKey("u"));
        const bool admin = WriteAdminPlistDictionaryArgument(dialog.session(), OneKey("a"));
        // The mask goes back before the assertions, since a fatal one leaves the test at once.
        umask(before);
        ASSERT_TRUE(user);
        ASSERT_TRUE(admin);
        EXPECT_EQ(Facts(dialog.userPListPath()).mode, 0600u);
        EXPECT_EQ(Facts(dialog.adminPListPath()).mode, 0664u);
    }
    // A file that exists keeps its own mode.
    chmod(dialog.userPListPath().c_str(), 0640);
    ASSERT_TRUE(WriteUserPlistDictionaryArgument(dialog.session(), OneKey("again")));
    EXPECT_EQ(Facts(dialog.userPListPath()).mode, 0640u);
}

TEST_F(PreferencesTest, AReadOnlyFileIsRefusedWithAMessage) {
    // Read-only for everyone, root included.
    const std::string path = dialog.userPListPath();
    // A well-formed property list, so the refusal can only come from the mode and not from damage.
    const std::string before = CFPropertyListCreateXMLData(OneKey("kept"));
    WriteFile(path, before);
    // 0444 has no write bit for anyone. Root would pass an ordinary access check, so the refusal
    // has to be based on the mode bits themselves.
    chmod(path.c_str(), 0444);
    testing::internal::CaptureStderr();
    // The same refusal is asked for through two entry points: one answers with an error code, the
    // other with false. The capture spans both, so a repeated message would show in the log.
    EXPECT_EQ(PDECoreSaveUserPListArgument(dialog.session(), OneKey("lost")), kPDEPListWritePermErr);
    EXPECT_FALSE(WriteUserPlistDictionaryArgument(dialog.session(), OneKey("lost")));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(Facts(path).mode, 0444u);
    // Only the original name is left, so the refused saves made neither a temporary file nor a
    // copy set aside.
    EXPECT_EQ(Names(dialog.root().userPrefs()), std::vector<std::string>{fs::path(path).filename().string()});
    // One line, naming the file and why; the second refusal says nothing new.
    EXPECT_EQ(log, "The preference file was not saved (" + path + ": the file is read-only).\n");

    // The administrator file likewise, and the writability test agrees.
    WriteFile(dialog.adminPListPath(), before);
    chmod(dialog.adminPListPath().c_str(), 0444);
    EXPECT_FALSE(IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
    EXPECT_FALSE(WriteAdminPlistDictionaryArgument(dialog.session(), OneKey("lost")));
    // The same content as before proves the refusal came before any truncation.
    EXPECT_EQ(ReadFile(dialog.adminPListPath()), before);
}

TEST_F(PreferencesTest, AWritableFileInAReadOnlyFolderIsSaved) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write in any folder; run as the test user";
    const std::string folder = dialog.root().adminPrefs();
    const std::string path = dialog.adminPListPath();
    const std::string damaged = folder + "/jp.orvanta.printers.Q7R-3.Damaged.plist";
    WriteFile(path, CFPropertyListCreateXMLData(OneKey("before")));
    WriteFile(damaged, "<plist><dict><key>Half");
    chmod(path.c_str(), 0640);
    // Taken before the save, to compare the inode afterwards.
    const FileFacts was = Facts(path);
    // In a 0555 folder an existing file can still be opened and written, but no entry can be
    // added, renamed or removed. Writing a temporary file and renaming it over the old one is
    // therefore impossible, and the save has to fall back to writing in place.
    chmod(folder.c_str(), 0555);

    // The writability test answers what the save then does.
    const bool writable = IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3"));
    const bool saved = WriteAdminPlistDictionaryArgument(dialog.session(), OneKey("after"));
    // A damaged file cannot be kept aside without the folder: refused, kept as it is.
    testing::internal::CaptureStderr();
    const bool damagedSaved = WriteDictionaryToPlistFile(OneKey("x"), CFSTR(damaged));
    const std::string log = testing::internal::GetCapturedStderr();
    // Nor can a new file be made there.
    const bool newWritable = IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("New"));
    // The results were only collected so far: the folder is opened again before the first
    // assertion, because a fatal one would leave the test with the folder still locked.
    chmod(folder.c_str(), 0755);

    EXPECT_TRUE(writable);
    ASSERT_TRUE(saved);
    CFDictionaryRef file = readPList(path);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(file, "SavedKey"))), "after");
    const FileFacts now = Facts(path);
    // A replaced file would have a new inode.
    EXPECT_EQ(now.inode, was.inode);  // written in place
    EXPECT_EQ(now.mode, 0640u);
    EXPECT_FALSE(damagedSaved);
    EXPECT_NE(log.find(damaged + ": the file is damaged and cannot be kept aside"), std::string::npos) << log;
    // Refusal must leave the damaged bytes alone, as they are the only copy there is.
    EXPECT_EQ(ReadFile(damaged), "<plist><dict><key>Half");
    EXPECT_FALSE(newWritable);
    // The two are the saved file and the damaged one.
    EXPECT_EQ(Names(folder).size(), 2u);  // no temporary file left
}

// The unprivileged test user with a second user's group-shared folder, as
// scripts/test-users.sh (run by scripts/test.sh as root) makes them.
struct SharedSetUp {
    std::string folder;
    std::string file;
    gid_t group = 0;
    // Holds the first condition that failed, in words fit for the assertion message.
    std::string problem;  // empty when usable
};
// Checks the conditions one after another and stops at the first that does not hold. It changes
// nothing, and the group is filled in only once owner and mode are right.
SharedSetUp FindSharedSetUp() {
    SharedSetUp s;
    const char* env = getenv("PDE_TEST_SHARED_PREFS");
    if (!env || !*env) {
        s.problem = "PDE_TEST_SHARED_PREFS is not set";
        return s;
    }
    s.folder = env;
    s.file = s.folder + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist";
    struct stat st = {};
    if (stat(s.file.c_str(), &st) != 0) {
        s.problem = s.file + " does not exist";
    } else if (st.st_uid == geteuid()) {
        // A file of the test user's own would keep its owner even if it were replaced, so the test
        // would prove nothing.
        s.problem = s.file + " belongs to the test user, not to a second user";
    } else if ((st.st_mode & 07777) != 0664) {
        s.problem = s.file + " is not mode 0664";
    } else {
        s.group = st.st_gid;
        // Called with size 0, getgroups only returns the number of groups. The lower bound of 0
        // turns a failure, -1, into an empty list.
        std::vector<gid_t> groups(size_t(std::max(getgroups(0, nullptr), 0)));
        const int n = getgroups(int(groups.size()), groups.data());
        // The effective group is compared separately, because POSIX leaves open whether getgroups
        // lists it. If the second call failed, n is -1 and the search covers an empty range.
        if (st.st_gid != getegid() && std::find(groups.begin(), groups.begin() + std::max(n, 0), st.st_gid) ==
                                          groups.begin() + std::max(n, 0))
            s.problem = "the test user is not in the group of " + s.file;
    }
    return s;
}

TEST_F(PreferencesTest, AGroupSharedAdministratorFileKeepsOwnerGroupAndMode) {
    if (geteuid() == 0) GTEST_SKIP() << "needs the unprivileged test user";
    const SharedSetUp shared = FindSharedSetUp();
    ASSERT_TRUE(shared.problem.empty()) << shared.problem
                                        << "; run scripts/test-users.sh as root and set PDE_TEST_SHARED_PREFS "
                                           "(scripts/test.sh does both)";

    // Another administrator's file, written by a member of its group.  Its
    // content is set afresh (in place) so that runs do not see each other.
    CFMutableDictionaryRef start = CFDictionaryCreateMutable();
    // A key the test user's save does not set, so finding it later proves the old content was read
    // and carried over.
    CFDictionarySetValue(start, "SharedBy", CFSTR("pdeadmin"));
    WriteFile(shared.file, CFPropertyListCreateXMLData(start));
    const FileFacts was = Facts(shared.file);
    // The link needs the folder's name to be free, and fs::remove takes only an empty folder. From
    // here on the dialog's administrator path leads into the shared folder.
    fs::remove(dialog.root().adminPrefs());
    fs::create_directory_symlink(shared.folder, dialog.root().adminPrefs());
    EXPECT_TRUE(IsAdminPListWritable(CFSTR("Q7R-3"), CFSTR("Q7R-3")));
    CFMutableDictionaryRef prefs = CreateAdminPListDictionaryArgument(dialog.session());
    CFDictionarySetValue(prefs, "SavedKey", CFSTR("by a member"));
    ASSERT_TRUE(WriteAdminPlistDictionaryArgument(dialog.session(), prefs));
    const FileFacts now = Facts(shared.file);
    // An unprivileged process cannot give a file to another user, so a replacement would belong to
    // the test user. An unchanged owner means the file was written in place.
    EXPECT_EQ(now.uid, was.uid);
    EXPECT_EQ(now.gid, was.gid);
    EXPECT_EQ(now.mode, 0664u);
    CFDictionaryRef file = readPList(shared.file);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(file, "SavedKey"))), "by a member");
    EXPECT_EQ(CFStringUTF8(CFAsString(CFDictionaryGetValue(file, "SharedBy"))), "pdeadmin");
    EXPECT_EQ(Names(shared.folder), std::vector<std::string>{"jp.orvanta.printers.Q7R-3.Q7R-3.plist"});
    // Removing the link leaves the shared folder it points to untouched; an ordinary empty folder
    // then takes its place for the second half.
    fs::remove(dialog.root().adminPrefs());
    fs::create_directory(dialog.root().adminPrefs());

    // The test user's own file in that group: replaced whole, the group kept.
    const std::string own = dialog.adminPListPath();
    WriteFile(own, CFPropertyListCreateXMLData(OneKey("before")));
    // The owner argument -1 leaves the owner as it is. A file's owner may hand it to a group only
    // if they are a member, which FindSharedSetUp has checked.
    ASSERT_EQ(chown(own.c_str(), uid_t(-1), shared.group), 0);
    // 0660 differs from the 0664 a new administrator file gets, so a replacement that took the
    // default mode would be noticed.
    ASSERT_EQ(chmod(own.c_str(), 0660), 0);
    ASSERT_TRUE(WriteAdminPlistDictionaryArgument(dialog.session(), OneKey("after")));
    EXPECT_EQ(Facts(own).gid, shared.group);
    EXPECT_EQ(Facts(own).mode, 0660u);
}

TEST_F(PreferencesTest, CustomisationFileIsReadAtEveryCall) {
    EXPECT_NE(MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Output")), nullptr);
    EXPECT_EQ(MyPListCreateCustomInfoDictionary(nullptr, CFSTR("EncryptTargetKeys")), nullptr);  // not a dictionary
    EXPECT_NE(MyEntryPListCreateCustomDictionaryArgument(CFSTR("Q7R-3"), dialog.session()), nullptr);
    // Without a model key there is no entry to look up, and the answer is null.
    EXPECT_EQ(MyEntryPListCreateCustomDictionaryArgument(nullptr, dialog.session()), nullptr);

    const std::string plist = dialog.root().driver() + "/Plist/PDECustomize.plist";
    // The lengths sit at Output / Secure / SecureID / TextInfo. The calls below name only the
    // middle two keys; the first is the name of the session's pane.
    WriteFile(plist,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>Output</key><dict>"
              "<key>Secure</key><dict><key>SecureID</key><dict><key>TextInfo</key><dict>"
              "<key>MinLength</key><integer>1</integer><key>MaxLength</key><integer>8</integer>"
              "</dict></dict><key>Plain</key><dict/></dict></dict></dict></plist>");
    // Starting at -1 shows that both values are really written.
    SInt16 lo = -1, hi = -1;
    EXPECT_EQ(GetCustomInfoTextLength(dialog.session(), CFSTR("Secure"), CFSTR("SecureID"), &lo, &hi), 0);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 8);
    EXPECT_EQ(GetCustomInfoTextLength(dialog.session(), CFSTR("Secure"), CFSTR("Plain"), &lo, &hi), -50);
    // The failed call has cleared both, over the 1 and 8 left by the successful one, so a caller
    // does not go on with old limits.
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 0);
    EXPECT_EQ(GetCustomInfoTextLength(dialog.session(), CFSTR("Nope"), CFSTR("SecureID"), &lo, &hi), -50);

    WriteFile(plist, "not a property list");
    // The good file was read a moment ago in this process; the null shows that a file gone bad is
    // not answered from the earlier reading.
    EXPECT_EQ(MyPListCreateRootDictionary(nullptr), nullptr);
    EXPECT_EQ(MyPListCreateCustomInfoDictionary(nullptr, CFSTR("Output")), nullptr);
}

// The customisation readers share one parsed file: what they hand out is
// each caller's own, and a scope sees the file as it was at its first read.
TEST_F(PreferencesTest, CustomisationValuesAreTheCallersOwnAndAScopeReadsOnce) {
    const std::string plist = dialog.root().driver() + "/Plist/PDECustomize.plist";
    // Builds a whole customisation file around one value, so each rewrite changes just the text
    // being tested.
    auto community = [](const char* text) {
        return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
                           "<key>PrinterInfo</key><dict><key>ReadCommunity</key><string>") +
               text + "</string></dict></dict></plist>";
    };
    // Goes through the public reader on each call, so its answer depends on whether the reader
    // looks at the file again.
    auto current = [] { return CFStringUTF8(CFAsString(PDECoreCopyCustomInfoValue({"PrinterInfo", "ReadCommunity"}))); };
    WriteFile(plist, community("first"));
    EXPECT_EQ(current(), "first");
    EXPECT_EQ(PDECoreCopyCustomInfoValue({"PrinterInfo", "ReadCommunity", "deeper"}), nullptr);  // a string, no dictionary
    EXPECT_EQ(PDECoreCopyCustomInfoValue({"Nope"}), nullptr);

    // Changing what a reader handed out changes no later reading.
    CFMutableDictionaryRef info = CFAsDictionary(MyPListCreateCustomInfoDictionary(nullptr, CFSTR("PrinterInfo")));
    ASSERT_TRUE(info);
    // This change is one level down and the next is at the root. If only the root dictionary were
    // copied, this one would reach the shared parse and show in the reading below.
    CFDictionarySetValue(info, "ReadCommunity", CFSTR("changed by a caller"));
    CFDictionarySetValue(CFAsDictionary(MyPListCreateRootDictionary(nullptr)), "PrinterInfo", CFSTR("gone"));
    EXPECT_EQ(current(), "first");

    {
        // Outside a scope a changed file is picked up at the next read; inside one, the first read
        // settles the answer.
        PDECoreCustomizeScope scope;
        EXPECT_EQ(current(), "first");
        WriteFile(plist, community("second, longer"));
        EXPECT_EQ(current(), "first");  // as the scope first read it
        {
            // The nested scope must neither read the file afresh nor, on ending, let go of what
            // the outer one holds. Either mistake would show as the second text.
            PDECoreCustomizeScope inner;
            EXPECT_EQ(current(), "first");
        }
        EXPECT_EQ(current(), "first");
    }
    EXPECT_EQ(current(), "second, longer");
}

TEST_F(PreferencesTest, CustomPaperNames) {
    // Entries are keyed by paper identifier. The second one has a number where the name should be,
    // which must count as having no custom name.
    WriteFile(dialog.root().userPrefs() + "/com.apple.print.custompapers.plist",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
              "<key>paper-1</key><dict><key>name</key><string>Postcard Wide</string></dict>"
              "<key>paper-2</key><dict><key>name</key><integer>5</integer></dict></dict></plist>");
    const struct {
        const char* id;
        const char* name;
        bool custom;
    } cases[] = {{"paper-1", "Postcard Wide", true}, {"paper-2", "paper-2", false}, {"A4", "A4", false}};
    for (const auto& c : cases) {
        // Left without a value, because the call has to set it in every case: the identifier
        // itself is the name when no custom one is found.
        CFStringRef name;
        Boolean custom = false;
        EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR(c.id), &name, &custom), 0);
        EXPECT_EQ(CFStringUTF8(name), c.name);
        EXPECT_EQ(custom, c.custom) << c.id;
    }
    fs::remove_all(dialog.root().userPrefs());
    CFStringRef name;
    Boolean custom = true;
    // With no file the call reports an error yet still gives a usable name. It does not write the
    // flag, so a caller has to initialize that before the call.
    EXPECT_EQ(GetCustomPaperNameFromPlist(CFSTR("paper-1"), &name, &custom), fnfErr);
    EXPECT_EQ(CFStringUTF8(name), "paper-1");
    EXPECT_TRUE(custom);  // left untouched
}

TEST_F(PreferencesTest, CleanUpOfQueuesThatNoLongerExist) {
    const std::string prefs = dialog.root().userPrefs();
    // Only names made of the prefix, the model being cleaned and the ending .plist are candidates,
    // and only those whose queue has no PPD go. Here that is Gone and Gone_2; the Q5R-8 file is
    // another model's, ".x" has the wrong ending and other.plist the wrong prefix.
    for (const char* n : {"jp.orvanta.printers.Q7R-3.Q7R-3.plist", "jp.orvanta.printers.Q7R-3.Gone.plist",
                          "jp.orvanta.printers.Q7R-3.Gone_2.plist", "jp.orvanta.printers.Q5R-8.Gone.plist",
                          "jp.orvanta.printers.Q7R-3.x", "other.plist"})
        WriteFile(prefs + "/" + n, "x");
    // A live queue with an underscore and number in its name: its file must stay, while the
    // similar Gone_2 goes.
    WriteFile(dialog.root().root() + "/etc/cups/ppd/Office_2.ppd", "x");
    WriteFile(prefs + "/jp.orvanta.printers.Q7R-3.Office_2.plist", "x");

    CFMutableDictionaryRef item;
    PMTicketRef ticket = 0;
    ASSERT_EQ(GetTicket(dialog.session(), kPMPrintSettingsTicketKey, &ticket), 0);
    // Called for its effect: it creates the Vaq2 entry and the level for this model, which the
    // next lines look up.
    PDECoreGetModelDictionary(dialog.session());
    ASSERT_EQ(PMTicketGetCFDictionary(ticket, "Vaq2", &item), 0);
    CFMutableDictionaryRef byModel = CFAsDictionary(CFDictionaryGetValue(item, "Q7R-3"));
    // Planted beside the live queue's entry, to show that the clean-up covers the ticket as well
    // as the folder. The dictionary is lent by the ticket, so the change is seen there.
    CFDictionarySetValue(byModel, "Gone", CFDictionaryCreateMutable());

    EXPECT_EQ(CleanJobticketAndPlistArgument(CFSTR("Q7R-3"), dialog.session()), 1);
    EXPECT_EQ(Names(prefs), (std::vector<std::string>{"jp.orvanta.printers.Q5R-8.Gone.plist",
                                                      "jp.orvanta.printers.Q7R-3.Office_2.plist",
                                                      "jp.orvanta.printers.Q7R-3.Q7R-3.plist",
                                                      "jp.orvanta.printers.Q7R-3.x", "other.plist"}));
    // Only the entry of the queue that still has a PPD is left.
    EXPECT_EQ(CFDictionaryCopyKeys(byModel), (std::vector<std::string>{"Q7R-3"}));

    // No queues at all: every per-user file of the model goes.
    fs::remove(dialog.root().queuePPD("Q7R-3"));
    fs::remove(dialog.root().root() + "/etc/cups/ppd/Office_2.ppd");
    EXPECT_EQ(CleanJobticketAndPlistArgument(CFSTR("Q7R-3"), dialog.session()), 1);
    EXPECT_EQ(Names(prefs), (std::vector<std::string>{"jp.orvanta.printers.Q5R-8.Gone.plist",
                                                      "jp.orvanta.printers.Q7R-3.x", "other.plist"}));

    EXPECT_EQ(CFDictionaryGetCount(byModel), 0);

    // An unreadable queue folder: nothing is removed anywhere.
    WriteFile(prefs + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist", "x");
    CFDictionarySetValue(byModel, "Q7R-3", CFDictionaryCreateMutable());
    // A missing folder says nothing about which queues exist, so it must not be treated like the
    // empty one above. The call still answers 1, so the result alone does not tell a caller
    // whether anything was removed.
    fs::remove_all(dialog.root().root() + "/etc/cups/ppd");
    EXPECT_EQ(CleanJobticketAndPlistArgument(CFSTR("Q7R-3"), dialog.session()), 1);
    EXPECT_TRUE(fs::exists(prefs + "/jp.orvanta.printers.Q7R-3.Q7R-3.plist"));
    EXPECT_EQ(CFDictionaryCopyKeys(byModel), (std::vector<std::string>{"Q7R-3"}));

    // Without a model key the call answers 0.
    EXPECT_EQ(CleanJobticketAndPlistArgument(nullptr, dialog.session()), 0);
}
