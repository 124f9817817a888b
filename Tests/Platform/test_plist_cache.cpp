// A property-list file is parsed once while it is unchanged, and every
// change between two readings is seen: in place with the same size and the
// same times but its change time, within the same second, replaced by
// another file with the same times, removed, damaged, made unreadable.
#include "CF/PropertyList.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using pftest::TempDir;
using pftest::WriteBytes;

namespace {

std::string PList(const char* text) { return CFPropertyListCreateXMLData(CFSTR(text)); }

std::string TextOf(const PListReadResult& r) { return CFStringUTF8(CFAsString(r.value)); }

// Writes over the file's own inode.
void WriteInPlace(const std::string& path, const std::string& bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(fd);
}

void SetModified(const std::string& path, timespec modified) {
    const timespec times[2] = {modified, modified};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

timespec Modified(const std::string& path) {
    struct stat st{};
    stat(path.c_str(), &st);
    return st.st_mtim;
}

// Long enough for the file's times to lie a clock tick behind, so that the
// reading is kept on the file's times alone.
void LetTimesSettle() { std::this_thread::sleep_for(std::chrono::milliseconds(30)); }

struct Change {
    const char* what;
    std::function<void(const std::string& path, const TempDir& dir)> apply;
    PListReadStatus status;
    const char* text;  // for Ok
};

}  // namespace

TEST(PListCache, EveryChangeBetweenTwoReadingsIsSeen) {
    const std::vector<Change> changes = {
        {"in place, same size, same modification time",
         [](const std::string& path, const TempDir&) {
             const timespec before = Modified(path);
             WriteInPlace(path, PList("bbbb"));
             SetModified(path, before);
         },
         PListReadStatus::Ok, "bbbb"},
        {"in place, same size, same second",
         [](const std::string& path, const TempDir&) {
             timespec t = Modified(path);
             WriteInPlace(path, PList("cccc"));
             t.tv_nsec = (t.tv_nsec + 1) % 1000000000;
             SetModified(path, t);
         },
         PListReadStatus::Ok, "cccc"},
        {"replaced by another file, same size and times",
         [](const std::string& path, const TempDir& dir) {
             const timespec before = Modified(path);
             WriteBytes(dir / "new.plist", PList("dddd"));
             SetModified(dir / "new.plist", before);
             ASSERT_EQ(std::rename((dir / "new.plist").c_str(), path.c_str()), 0);
         },
         PListReadStatus::Ok, "dddd"},
        {"removed", [](const std::string& path, const TempDir&) { ASSERT_EQ(unlink(path.c_str()), 0); },
         PListReadStatus::Missing, nullptr},
        {"damaged, same size",
         [](const std::string& path, const TempDir&) {
             const timespec before = Modified(path);
             WriteInPlace(path, std::string(PList("aaaa").size(), '<'));
             SetModified(path, before);
         },
         PListReadStatus::Damaged, nullptr},
        {"made unreadable",
         [](const std::string& path, const TempDir&) { ASSERT_EQ(chmod(path.c_str(), 0), 0); },
         geteuid() == 0 ? PListReadStatus::Ok : PListReadStatus::Unreadable, "aaaa"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        TempDir dir;
        const std::string path = dir / "x.plist";
        WriteBytes(path, PList("aaaa"));
        LetTimesSettle();
        const PListReadResult first = CFPropertyListReadFileShared(path);
        ASSERT_EQ(TextOf(first), "aaaa");
        EXPECT_EQ(CFPropertyListReadFileShared(path).value, first.value);  // parsed once

        change.apply(path, dir);
        for (auto read : {CFPropertyListReadFileShared, CFPropertyListReadFile}) {
            const PListReadResult after = read(path);
            EXPECT_EQ(after.status, change.status);
            if (change.status == PListReadStatus::Ok) EXPECT_EQ(TextOf(after), change.text);
            else EXPECT_FALSE(after.value);
        }
    }
}

TEST(PListCache, RestoredFileAndFreshWritesAreReadAgain) {
    TempDir dir;
    const std::string path = dir / "x.plist";
    // Read at once after writing (times within the current tick), then
    // rewritten at once: the change is still seen.
    WriteBytes(path, PList("one"));
    EXPECT_EQ(TextOf(CFPropertyListReadFile(path)), "one");
    WriteInPlace(path, PList("two"));
    EXPECT_EQ(TextOf(CFPropertyListReadFile(path)), "two");
    // Removed and written again.
    unlink(path.c_str());
    EXPECT_EQ(CFPropertyListReadFile(path).status, PListReadStatus::Missing);
    WriteBytes(path, PList("two"));
    EXPECT_EQ(TextOf(CFPropertyListReadFile(path)), "two");
}

TEST(PListCache, EachCallerGetsAValueOfItsOwn) {
    TempDir dir;
    const std::string path = dir / "d.plist";
    auto d = CFDictionaryCreateMutable();
    auto inner = CFDictionaryCreateMutable();
    CFDictionarySetValue(inner, "k", CFSTR("v"));
    CFDictionarySetValue(d, "inner", inner);
    WriteBytes(path, CFPropertyListCreateXMLData(d));
    LetTimesSettle();

    CFMutableDictionaryRef mine = CFAsDictionary(CFPropertyListReadFile(path).value);
    ASSERT_TRUE(mine);
    CFDictionarySetValue(CFAsDictionary(CFDictionaryGetValue(mine, "inner")), "k", CFSTR("changed"));
    CFDictionarySetValue(mine, "added", CFSTR("x"));
    EXPECT_TRUE(CFEqual(CFPropertyListReadFile(path).value, d));
    EXPECT_TRUE(CFEqual(CFPropertyListReadFileShared(path).value, d));
}
