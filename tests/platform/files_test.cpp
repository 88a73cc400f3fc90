#include "platform/errors.h"
#include "platform/atomic_file.h"
#include "platform/byte_source.h"
#include "platform/folders.h"
#include "output/file_messages.h"
#include "tests/support/file_size_limit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace nelin {
namespace {

// A fresh working folder for each test, left again afterwards.
class Files : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp fills in the X's and creates the folder, so relative names in a test land inside
        // it.
        char pattern[] = "/tmp/nelin-files-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        folder = pattern;
        char previous[4096];
        ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
        // The earlier working folder is kept so that TearDown can go back to it before removing
        // this one.
        before = previous;
        ASSERT_EQ(::chdir(folder.c_str()), 0);
    }
    void TearDown() override
    {
        ASSERT_EQ(::chdir(before.c_str()), 0);
        std::system(("rm -rf '" + folder + "'").c_str());
    }

    static std::string Read(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Names in the folder other than "." and "..", in readdir order.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (name != "." && name != "..") names.push_back(name);
            }
            ::closedir(dir);
        }
        return names;
    }

    std::string folder, before;
};

TEST_F(Files, CreatesAndReplaces)
{
    WriteWholeFile("a.txt", "first");
    EXPECT_EQ(Read("a.txt"), "first");
    WriteWholeFile("a.txt", "");
    EXPECT_EQ(Read("a.txt"), "");
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"});
    // FullPath resolves a relative name against the working folder.
    EXPECT_EQ(FullPath("a.txt"), folder + "/a.txt");
}

TEST_F(Files, MissingFolderCannotCreate)
{
    try {
        WriteWholeFile("missing/a.txt", "x");
        FAIL();
    } catch (const FileError& e) {
        // The message quotes the full path and ends with the system's text for the error.
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + folder + "/missing/a.txt\". No such file or directory");
    }
    ::mkdir("folder", 0777);
    try {
        WriteWholeFile("folder", "x");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + folder + "/folder\". Is a directory");
    }
}

struct FailureRow {
    const char* name;
    std::function<void()> call;
    FileOperation operation;
    // path is relative to the test's folder, error is the errno expected, and detail is the Slovak
    // text that follows the quoted path.
    std::string path; // relative to the test's folder
    int error;
    std::string detail;
};

// Each failing call carries what it could not do, the full path and the
// error number of the call that failed, and the command line tells it in
// Slovak. A file "plain" stands in the folder.
TEST_F(Files, FailuresCarryTheirOperationPathAndErrorNumber)
{
    WriteWholeFile("plain", "x");
    // A link to a missing target still counts as an existing name for WriteNewFile.
    const std::vector<FailureRow> rows{
        {"FolderUnderAFile", [] { CreateFolders("plain/sub"); }, FileOperation::Create, "plain/sub", ENOTDIR,
         "sa nedá vytvoriť: časť cesty nie je priečinok"},
        {"ListAFile", [] { FolderEntries("plain"); }, FileOperation::Open, "plain", ENOTDIR,
         "sa nedá otvoriť: časť cesty nie je priečinok"},
        {"RemoveAFolder", [] { ::mkdir("folder", 0777); RemoveFile("folder"); }, FileOperation::Remove, "folder",
         EISDIR, "sa nedá zmazať: je to priečinok"},
        {"OpenAMissingFile", [] { FileSource source("missing.csv"); }, FileOperation::Open, "missing.csv", ENOENT,
         "sa nedá otvoriť: taký súbor ani priečinok nie je"},
        {"WriteIntoAMissingFolder", [] { WriteWholeFile("missing/a.txt", "x"); }, FileOperation::Create,
         "missing/a.txt", ENOENT, "sa nedá vytvoriť: taký súbor ani priečinok nie je"},
        {"NewFileOverAFile", [] { WriteNewFile("plain", "y"); }, FileOperation::Create, "plain", EEXIST,
         "sa nedá vytvoriť: už existuje"},
        {"NewFileOverALink", [] { ::symlink("nowhere", "link"); WriteNewFile("link", "y"); }, FileOperation::Create,
         "link", EEXIST, "sa nedá vytvoriť: už existuje"},
    };
    for (const FailureRow& row : rows) {
        try {
            row.call();
            ADD_FAILURE() << row.name;
        } catch (const FileError& error) {
            EXPECT_EQ(error.Operation(), row.operation) << row.name;
            EXPECT_EQ(error.Path(), folder + "/" + row.path) << row.name;
            EXPECT_EQ(error.Errno(), row.error) << row.name;
            // The detail quotes the full path in Slovak quotation marks and then gives the
            // operation and the errno text.
            EXPECT_EQ(FileErrorDetail(error), "súbor „" + folder + "/" + row.path + "“ " + row.detail) << row.name;
        }
    }
    EXPECT_EQ(Read("plain"), "x");
    EXPECT_EQ(::access("nowhere", F_OK), -1); // a link is not written through
    // A FileError built from a message alone renders as that message; the path "-" renders as
    // standard input or standard output.
    EXPECT_EQ(FileErrorDetail(FileError("Stream write error")), "Stream write error");
    EXPECT_EQ(FileErrorDetail(FileError("Stream read error", FileOperation::ReadInput, "-", EIO)),
              "štandardný vstup sa nedá čítať: chyba vstupu a výstupu");
    EXPECT_EQ(FileErrorDetail(FileError("Stream write error", FileOperation::WriteOutput, "-", ENOSPC)),
              "štandardný výstup sa nedá zapísať: na disku nie je miesto");
}

// A write cut short by a size limit is a write error and leaves no part of
// its bytes: a file replaced keeps its earlier bytes, a new one goes.
TEST_F(Files, SizeLimitIsAWriteErrorAndLeavesNoPart)
{
    WriteWholeFile("a.txt", "earlier");
    const std::vector<std::pair<const char*, std::function<void()>>> writes{
        {"Replaced", [] { WriteWholeFile("a.txt", std::string(5000, 'x')); }},
        {"New", [] { WriteNewFile("b.txt", std::string(5000, 'x')); }},
    };
    for (const auto& [name, write] : writes) {
        std::string message;
        try {
            // The limit lives only inside the try block, so it is lifted before the checks read
            // the files.
            testing_support::FileSizeLimit limit(1000);
            write();
        } catch (const FileError& e) {
            message = e.what();
        }
        EXPECT_EQ(message, "Stream write error") << name;
        EXPECT_EQ(Read("a.txt"), "earlier") << name;
        // Neither the replacement's temporary file nor b.txt is left behind.
        EXPECT_EQ(Entries(), std::vector<std::string>{"a.txt"}) << name; // no temporary or part left behind
    }
}

// A new file gets 0666 less the umask.
TEST_F(Files, NewFileHasTheUmasksMode)
{
    // umask returns the earlier mask, which is restored right after the write; 0666 less 027 is
    // 0640.
    const mode_t mask = ::umask(027);
    WriteNewFile("new.txt", "bytes");
    ::umask(mask);
    struct stat saved {};
    ASSERT_EQ(::stat("new.txt", &saved), 0);
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    EXPECT_EQ(Read("new.txt"), "bytes");
}

} // namespace
} // namespace nelin

// The calls that make a save durable, recorded by stand-ins for the C
// library's fsync and rename while a test asks for them.
namespace {
std::vector<std::string>* durableCalls = nullptr;

// Resolves a descriptor to its path through /proc/self/fd. readlink writes no terminating NUL, so
// its returned length is used, and a failure gives an empty path.
std::string PathOf(int fd)
{
    char path[4096];
    const ssize_t length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
    return std::string(path, length > 0 ? static_cast<std::size_t>(length) : 0);
}
} // namespace

extern "C" int fsync(int fd)
{
    // The real fsync is looked up once with dlsym(RTLD_NEXT) and every call is passed on after
    // being recorded.
    static const auto real = reinterpret_cast<int (*)(int)>(::dlsym(RTLD_NEXT, "fsync"));
    if (durableCalls) durableCalls->push_back("fsync " + PathOf(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    // Like fsync: the call is recorded only while durableCalls is set, and always passed on to the
    // real rename.
    static const auto real = reinterpret_cast<int (*)(const char*, const char*)>(::dlsym(RTLD_NEXT, "rename"));
    if (durableCalls) durableCalls->push_back(std::string("rename ") + from + " " + to);
    return real(from, to);
}

namespace nelin {
namespace {

TEST_F(Files, TheDataReachesTheDiskBeforeTheNameAndTheNameAfter)
{
    std::vector<std::string> calls;
    durableCalls = &calls;
    WriteWholeFile("a.txt", "x");
    WriteWholeFile("b.txt", "y", Durability::Deferred);
    durableCalls = nullptr;
    // For a.txt the calls are a flush of the temporary, the rename and a flush of the folder; the
    // deferred b.txt adds only its rename.
    ASSERT_EQ(calls.size(), 4u);
    // "rename " is 7 characters, so the 12 characters after it are the temporary's name, "a.txt."
    // plus six more.
    const std::string temporary = calls[1].substr(std::string("rename ").size(), std::string("a.txt.XXXXXX").size());
    EXPECT_EQ(temporary.rfind("a.txt.", 0), 0u);
    EXPECT_EQ(calls[0], "fsync " + folder + "/" + temporary);
    EXPECT_EQ(calls[1], "rename " + temporary + " a.txt");
    // The folder is flushed after the rename, so that the new name reaches the disk as well.
    EXPECT_EQ(calls[2], "fsync " + folder);
    EXPECT_EQ(calls[3].rfind("rename b.txt.", 0), 0u); // deferred: no flush
    // A name in another folder flushes that folder.
    ::mkdir("sub", 0777);
    calls.clear();
    durableCalls = &calls;
    WriteWholeFile("sub/c.txt", "z");
    durableCalls = nullptr;
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[2], "fsync " + folder + "/sub");
    EXPECT_NO_THROW(FlushFileSystem("."));
    // An existing folder flushes without error, and a missing one throws FileError.
    EXPECT_THROW(FlushFileSystem("missing"), FileError);
}

struct ModeRow {
    const char* name;
    bool link;        // the name is a link to the earlier file
    mode_t earlier;   // the earlier file's mode; 0: none
};

class SavedMode : public testing::TestWithParam<ModeRow> {};

// A saved file gets 0666 less the umask, whatever stood at its name; a link
// is replaced, its target left as it was.
TEST_P(SavedMode, IsTheUmasksWhateverStoodThere)
{
    // Not a Files test, so it makes its own folder and uses absolute paths.
    char pattern[] = "/tmp/nelin-mode-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    const std::string target = dir + "/target", name = dir + "/saved.txt";
    const ModeRow& row = GetParam();
    if (row.earlier != 0) {
        // For a link row the earlier file is the target, and the name becomes a symlink to it.
        WriteWholeFile(row.link ? target : name, "earlier");
        ASSERT_EQ(::chmod((row.link ? target : name).c_str(), row.earlier), 0);
    }
    if (row.link) {
        ASSERT_EQ(::symlink(target.c_str(), name.c_str()), 0);
    }
    const mode_t mask = ::umask(027);
    WriteWholeFile(name, "new");
    ::umask(mask);
    struct stat saved {};
    // lstat looks at the name itself, so a link still standing there would fail S_ISREG.
    ASSERT_EQ(::lstat(name.c_str(), &saved), 0);
    EXPECT_TRUE(S_ISREG(saved.st_mode));
    // Whatever bits the earlier file had, setuid, sticky or world-writable, the new file is 0640
    // under the umask 027.
    EXPECT_EQ(saved.st_mode & 07777, 0640u);
    // The link's target keeps its mode and its contents.
    if (row.link && row.earlier != 0) {
        struct stat earlier {};
        ASSERT_EQ(::stat(target.c_str(), &earlier), 0);
        EXPECT_EQ(earlier.st_mode & 07777, row.earlier);
        std::ifstream in(target);
        std::string text;
        in >> text;
        EXPECT_EQ(text, "earlier");
    }
    std::system(("rm -rf '" + dir + "'").c_str());
}

// Each case is named after its row. In DanglingLink the target is never created.
INSTANTIATE_TEST_SUITE_P(Table, SavedMode, testing::Values(
    ModeRow{"Nothing", false, 0},
    ModeRow{"OrdinaryFile", false, 0644},
    ModeRow{"SetUidFile", false, 04755},
    ModeRow{"StickyWorldWritableFile", false, 01777},
    ModeRow{"LinkToWorldWritable", true, 0666},
    ModeRow{"LinkToSetUid", true, 04755},
    ModeRow{"DanglingLink", true, 0}
), [](const testing::TestParamInfo<ModeRow>& row) { return std::string(row.param.name); });

} // namespace
} // namespace nelin
