/*
 * Tests the password scrambler, the key lookup in record text, and SiteStore, which keeps the
 * sites and qsites files of a directory. A store reads its files when it is built and on Reload.
 * Each change merges its own edit into what the file holds at that moment and replaces the file
 * through a rename with mode 0600, so several stores or processes on one directory keep each
 * other's sites. ParseSiteFile and FormatSiteFile convert between entries and the V060 text, which
 * uses CRLF lines, id header lines and keys prefixed with the id.
 */
#include "store/KeyValue.h"
#include "store/SiteStore.h"
#include "store/TextScrambler.h"

#include "store/AtomicFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using sitekeep::ReadWholeFile;
using sitekeep::WriteFileAtomically;
using sitekeep::test::TempDir;

namespace {

// Builds a complete glFTPD site with the given name and password; AddSite gives the id.
SiteEntry Site(const std::string& name, const std::string& pass = "pw")
{
    SiteEntry s;
    s.name = name;
    s.ip = "127.0.0.1";
    s.port = "2121";
    s.user = "demo";
    s.passw = pass;
    s.ftpd = "glFTPD";
    s.aidle = 1;
    s.passive = 0;
    s.defPath = "/site";
    return s;
}

std::string Read(const std::string& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

// Only the permission bits are kept, so the result compares directly with 0600.
mode_t Mode(const std::string& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 0777;
}

} // namespace

TEST(TextScrambler, MatchesTheRegisterAlgorithm)
{
    // Reference values worked out independently from the register description, for the default key.
    struct Case
    {
        std::string clear, key, stored;
    } cases[] = {
        {"secret", kDefaultPasswordKey, "126X-29X116X-57X-114X112X"},
        {"\xE9\x41", kDefaultPasswordKey, "-28X-57X"},
        {"demo", kDefaultPasswordKey, "105X-29X122X-38X"},
        {"pw", "", "-110X52X"}, // an empty key falls back to the built-in seed
        {"", kDefaultPasswordKey, ""},
    };
    // Each stored text must also read back to its clear bytes under the same key, so both
    // directions are checked by one table.
    for (const Case& c : cases) {
        EXPECT_EQ(ScramblePassword(c.clear, c.key), c.stored) << c.clear;
        EXPECT_EQ(UnscramblePassword(c.stored, c.key), c.clear) << c.stored;
    }
}

TEST(TextScrambler, ByteEqualToItsKeystreamByteSurvives)
{
    // The first keystream byte of the default key is 0x0D, the second 0x86: such bytes are stored
    // unchanged instead of as 0 and read back as themselves.
    const std::string clear = "\x0D\x86xyz";
    std::string stored = ScramblePassword(clear, kDefaultPasswordKey);
    // 0x0D is written as 13 and 0x86 as -122, the same bytes the clear text starts with.
    EXPECT_EQ(stored.substr(0, 8), "13X-122X");
    EXPECT_EQ(UnscramblePassword(stored, kDefaultPasswordKey), clear);
}

TEST(TextScrambler, EveryPrintableAndHighByteRoundTrips)
{
    std::string all;
    // Byte 0 is left out, and every value from 1 to 255 goes through the one-argument forms and
    // back.
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(UnscramblePassword(ScramblePassword(all)), all);
}

TEST(KeyValue, PatternMustStartALine)
{
    const std::string text = "13:name=thirteen\n3:name=three\nswhocommand=swho\nwhocommand=who\n4:defPath=\n";
    // Keys match only at a line start, so 3:name does not pick up the value of 13:name, and
    // whocommand does not match inside swhocommand.
    EXPECT_EQ(FindKeyValue(text, "3:name"), "three");
    EXPECT_EQ(FindKeyValue(text, "13:name"), "thirteen");
    EXPECT_EQ(FindKeyValue(text, "whocommand"), "who");
    EXPECT_EQ(FindKeyValue(text, "4:defPath"), "");
    EXPECT_EQ(FindKeyValue(text, "5:name"), kKeyNotFound);
    // The value runs to the line end without the CR and keeps any later equals signs; a key with
    // no equals sign after it is not found.
    EXPECT_EQ(FindKeyValue("a=b=c\r\n", "a"), "b=c");
    EXPECT_EQ(FindKeyValue("a", "a"), kKeyNotFound);
}

TEST(SiteStore, NewDirectoryGetsTwoEmptyFiles)
{
    TempDir dir;
    // A store built on an empty directory creates both files holding only the version line, each
    // with mode 0600.
    SiteStore store(dir.Path());
    EXPECT_EQ(store.GetSiteCount(), 0);
    EXPECT_EQ(store.GetQuickSiteCount(), 0);
    EXPECT_EQ(Read(dir.File("sites")), "V060\r\n");
    EXPECT_EQ(Read(dir.File("qsites")), "V060\r\n");
    EXPECT_EQ(Mode(dir.File("sites")), 0600u);
    EXPECT_EQ(Mode(dir.File("qsites")), 0600u);
}

TEST(SiteStore, FileFormatByteForByte)
{
    TempDir dir;
    SiteStore store(dir.Path());
    // The spaces and equals sign in the name are written as they are after the first equals sign,
    // and the high byte of the password goes through the scrambler.
    SiteEntry s = Site("a = b", "\xE9\x41");
    store.AddSite(s);
    EXPECT_EQ(Read(dir.File("sites")), "V060\r\n#0\r\n"
                                       "0:name=a = b\r\n0:ip=127.0.0.1\r\n0:port=2121\r\n0:user=demo\r\n"
                                       "0:passw=-28X-57X\r\n0:ftpd=glFTPD\r\n0:aidle=1\r\n0:passive=0\r\n"
                                       "0:defPath=/site\r\n0:security=None\r\n0:keyring=\r\n0:pipelined=1\r\n"
                                       "0:pipelineWindow=8\r\n");
    // A second store on the same directory reads the record back with every field unchanged.
    SiteStore again(dir.Path());
    ASSERT_EQ(again.GetSiteCount(), 1);
    SiteEntry r = again.GetSiteByIndex(0);
    EXPECT_EQ(r.name, "a = b");
    EXPECT_EQ(r.passw, "\xE9\x41");
    EXPECT_EQ(r.aidle, 1);
    EXPECT_EQ(r.defPath, "/site");
}

TEST(SiteStore, NewKeysComeLastAndOlderFilesReadAsBefore)
{
    // A record from before the security, keyring and pipelining keys existed.
    const std::string older = "V060\r\n#0\r\n"
                              "0:name=old\r\n0:ip=127.0.0.1\r\n0:port=21\r\n0:user=u\r\n"
                              "0:passw=-28X-57X\r\n0:ftpd=glFTPD\r\n0:aidle=0\r\n0:passive=1\r\n"
                              "0:defPath=\r\n";
    // The second argument is the scrambler key, so the password is compared with the result of
    // unscrambling under the same empty key.
    const std::vector<SiteEntry> sites = ParseSiteFile(older, "");
    ASSERT_EQ(sites.size(), 1u);
    EXPECT_EQ(sites[0].security, sitekeep::Security::None);
    EXPECT_EQ(sites[0].keyring, "") << "an older file keeps its passwords in the file";
    EXPECT_EQ(sites[0].passw, UnscramblePassword("-28X-57X", ""));
    // Pipelined queries: on, with the default window.
    EXPECT_EQ(sites[0].pipelined, 1);
    EXPECT_EQ(sites[0].QueryWindow(), 8);
    // Written back, the record keeps its bytes and gains the new keys at its end.
    const std::string pipelining = "0:pipelined=1\r\n0:pipelineWindow=8\r\n";
    EXPECT_EQ(FormatSiteFile(sites, ""), older + "0:security=None\r\n0:keyring=\r\n" + pipelining);

    SiteEntry secure = sites[0];
    secure.security = sitekeep::Security::ExplicitTls;
    secure.passw.clear();
    secure.keyring = "0123 Sitekeep: old (u@127.0.0.1:21)";
    secure.pipelineWindow = 32;
    // For the TLS site passw is written empty and the keyring text is written as given, while the
    // security name is spelled with a space.
    const std::string bytes = FormatSiteFile({secure}, "");
    EXPECT_EQ(bytes, "V060\r\n#0\r\n"
                     "0:name=old\r\n0:ip=127.0.0.1\r\n0:port=21\r\n0:user=u\r\n"
                     "0:passw=\r\n0:ftpd=glFTPD\r\n0:aidle=0\r\n0:passive=1\r\n"
                     "0:defPath=\r\n0:security=Explicit TLS\r\n0:keyring=0123 Sitekeep: old (u@127.0.0.1:21)\r\n"
                     "0:pipelined=1\r\n0:pipelineWindow=32\r\n");
    EXPECT_EQ(ParseSiteFile(bytes, "")[0].security, sitekeep::Security::ExplicitTls);
    EXPECT_EQ(ParseSiteFile(bytes, "")[0].keyring, secure.keyring);
    EXPECT_EQ(ParseSiteFile(bytes, "")[0].QueryWindow(), 32);
    // Off is one at a time whatever the window; a window out of range is read as the nearest sensible.
    const std::string security = "0:security=None\r\n";
    EXPECT_EQ(ParseSiteFile(older + security + "0:pipelined=0\r\n0:pipelineWindow=32\r\n", "")[0].QueryWindow(), 1);
    EXPECT_EQ(ParseSiteFile(older + security + "0:pipelined=1\r\n0:pipelineWindow=0\r\n", "")[0].QueryWindow(), 8);
    EXPECT_EQ(ParseSiteFile(older + security + "0:pipelined=1\r\n0:pipelineWindow=999\r\n", "")[0].QueryWindow(), 64);
    // A name this program does not know never weakens the connection.
    EXPECT_EQ(ParseSiteFile(older + "0:security=Implicit\r\n", "")[0].security, sitekeep::Security::ExplicitTls);
}

TEST(SiteStore, PasswordPlacesChangeOnlyWhereNobodyChangedTheSiteMeanwhile)
{
    TempDir dir;
    // mover keeps the list it read before the other store's edit, so the change it asks for on b
    // still expects b's old password.
    SiteStore mover(dir.Path());
    for (const char* n : {"a", "b", "c"})
        ASSERT_TRUE(mover.AddSite(Site(n, std::string("pw-") + n)));
    ASSERT_TRUE(mover.AddQuickSite(Site("q", "pw-q")));

    // Another process gives "b" a new password while the move is under way.
    SiteStore other(dir.Path());
    SiteEntry b = other.GetSiteById(1);
    b.passw = "typed elsewhere";
    ASSERT_TRUE(other.UpdateSite(b));

    std::vector<PasswordPlaceChange> changes;
    for (const SiteEntry& s : mover.Entries(SiteFile::Sites))
        changes.push_back({s.id, s.passw, s.keyring, "", "k" + std::to_string(s.id) + " " + s.name});
    changes.push_back({7, "pw-x", "", "", "k7 gone"}); // no such site
    // Only records whose password and keyring still match what the change expects are rewritten,
    // and their ids are returned: b was changed elsewhere and id 7 does not exist, which leaves 0
    // and 2.
    EXPECT_EQ(mover.ChangePasswordPlaces(SiteFile::Sites, changes), (std::vector<int32_t>{0, 2}));

    SiteStore reread(dir.Path());
    EXPECT_EQ(reread.GetSiteById(0).passw, "");
    EXPECT_EQ(reread.GetSiteById(0).keyring, "k0 a");
    EXPECT_EQ(reread.GetSiteById(1).passw, "typed elsewhere") << "the later change is kept";
    EXPECT_EQ(reread.GetSiteById(1).keyring, "");
    EXPECT_EQ(reread.GetSiteById(2).keyring, "k2 c");
    EXPECT_EQ(reread.GetQuickSiteByIndex(0).passw, "pw-q") << "the other file is not touched";

    // The way back, in the quick-connect file.
    const SiteEntry q = reread.GetQuickSiteByIndex(0);
    // Moving q's password into the keyring and back returns q's id both times.
    EXPECT_EQ(reread.ChangePasswordPlaces(SiteFile::QuickSites, {{q.id, "pw-q", "", "", "kq"}}),
              (std::vector<int32_t>{q.id}));
    EXPECT_EQ(reread.ChangePasswordPlaces(SiteFile::QuickSites, {{q.id, "", "kq", "pw-q", ""}}),
              (std::vector<int32_t>{q.id}));
    EXPECT_EQ(SiteStore(dir.Path()).GetQuickSiteByIndex(0).passw, "pw-q");
    // This change expects an empty password and the kq keyring, but q now holds pw-q and no
    // keyring, so nothing changes and no id comes back.
    EXPECT_TRUE(reread.ChangePasswordPlaces(SiteFile::QuickSites, {{q.id, "", "kq", "x", ""}}).empty());
}

TEST(SiteStore, IdsAreNeverReusedAndFileOrderKept)
{
    TempDir dir;
    {
        SiteStore store(dir.Path());
        for (const char* n : {"zero", "one", "two"})
            store.AddSite(Site(n));
        // Deleting the highest ids does not lower the next id that AddSite gives.
        store.DeleteSite(1);
        store.DeleteSite(2);
        store.AddSite(Site("again"));
        ASSERT_EQ(store.GetSiteCount(), 2);
        EXPECT_EQ(store.GetSiteByIndex(1).id, 3) << "ids 1 and 2 may still be held by another process";
        // The id header lines come before the records, here #0 and #3 for the two sites left.
        EXPECT_EQ(Read(dir.File("sites")).substr(0, 14), "V060\r\n#0\r\n#3\r\n");
    }
    // The mark outlives the process: a later one does not give the removed ids either.
    SiteStore later(dir.Path());
    // After 3 is removed the next id is 4, so the next id does not depend on which ids are still
    // present.
    later.DeleteSite(3);
    later.AddSite(Site("later"));
    EXPECT_EQ(later.GetSiteByIndex(1).id, 4);

    // Record 13 listed before record 3 must not lend its values to id 3.
    SiteEntry thirteen = Site("thirteen"), three = Site("three");
    thirteen.id = 13;
    three.id = 3;
    // Records are matched by their exact id prefix and returned in file order, so the order 13
    // then 3 is kept.
    const std::vector<SiteEntry> parsed = ParseSiteFile(FormatSiteFile({thirteen, three}, ""), "");
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0].name, "thirteen");
    EXPECT_EQ(parsed[1].id, 3);
    EXPECT_EQ(parsed[1].name, "three");
}

TEST(SiteStore, TwoWritersKeepEachOthersSites)
{
    // The desktop program holds a store from its start; the CLI adds a site meanwhile.
    TempDir dir;
    SiteStore desktop(dir.Path());
    desktop.AddSite(Site("desktop"));
    SiteStore cli(dir.Path());
    ASSERT_TRUE(cli.AddSite(Site("cli")));
    EXPECT_EQ(desktop.GetSiteCount(), 1) << "nothing is read until the next change or Reload";

    // The desktop's next change merges into the file instead of writing its old list over it.
    SiteEntry edited = desktop.GetSiteById(0);
    edited.port = "2222";
    // The update merges into the file as it is now, so the cli's site survives, and the next add
    // takes id 2 instead of reusing the cli's 1.
    ASSERT_TRUE(desktop.UpdateSite(edited));
    ASSERT_TRUE(desktop.AddSite(Site("second desktop")));
    SiteStore reread(dir.Path());
    ASSERT_EQ(reread.GetSiteCount(), 3);
    EXPECT_EQ(reread.GetSiteById(0).port, "2222");
    EXPECT_EQ(reread.GetSiteById(1).name, "cli");
    EXPECT_EQ(reread.GetSiteById(2).name, "second desktop") << "the cli's id is not given again";

    // A site removed elsewhere is not brought back by an edit of it, nor by a later write.
    ASSERT_TRUE(cli.DeleteSite(0));
    edited.port = "2323";
    // The update fails because id 0 is no longer in the file.
    EXPECT_FALSE(desktop.UpdateSite(edited));
    // Deleting id 1 writes the file without site 0, since the merge does not bring back a record
    // the file has lost.
    ASSERT_TRUE(desktop.DeleteSite(1));
    cli.Reload();
    ASSERT_EQ(cli.GetSiteCount(), 1);
    EXPECT_EQ(cli.GetSiteByIndex(0).name, "second desktop");

    // The quick-connect history merges the same way.
    desktop.AddQuickSite(Site("q desktop"));
    cli.AddQuickSite(Site("q cli"));
    desktop.AddQuickSite(Site("q again"));
    ASSERT_EQ(desktop.GetQuickSiteCount(), 3);
    EXPECT_EQ(desktop.GetQuickSiteByIndex(1).name, "q cli");
    // Ids 0, 1 and 2 are given across both stores in the order of the adds.
    EXPECT_EQ(desktop.GetQuickSiteByIndex(2).id, 2);
}

TEST(SiteStore, TwoProcessesAddingAtOnceLoseNothing)
{
    TempDir dir;
    constexpr int kEach = 25;
    // The child and the parent add to the same directory at the same time, and every add must land
    // with its own id.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SiteStore store(dir.Path());
        bool ok = true;
        for (int i = 0; i < kEach; ++i)
            ok = store.AddSite(Site("child " + std::to_string(i))) && ok;
        ::_exit(ok ? 0 : 1);
    }
    SiteStore store(dir.Path());
    for (int i = 0; i < kEach; ++i)
        EXPECT_TRUE(store.AddSite(Site("parent " + std::to_string(i))));
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    SiteStore reread(dir.Path());
    // All 50 sites survive, with no id or name given twice.
    ASSERT_EQ(reread.GetSiteCount(), 2 * kEach);
    std::set<int32_t> ids;
    std::set<std::string> names;
    for (int i = 0; i < reread.GetSiteCount(); ++i) {
        ids.insert(reread.GetSiteByIndex(i).id);
        names.insert(reread.GetSiteByIndex(i).name);
    }
    EXPECT_EQ(ids.size(), 2u * kEach);
    EXPECT_EQ(names.size(), 2u * kEach);
}

TEST(SiteStore, LookupsOutOfRange)
{
    TempDir dir;
    SiteStore store(dir.Path());
    store.AddSite(Site("only"));
    // An index past the end, a negative index, an unknown id and an empty quick list each give an
    // empty entry with id -1.
    for (const SiteEntry& s :
         {store.GetSiteByIndex(1), store.GetSiteByIndex(-1), store.GetSiteById(7), store.GetQuickSiteByIndex(0)}) {
        EXPECT_EQ(s.id, -1);
        EXPECT_TRUE(s.name.empty() && s.passw.empty());
    }
    const std::string before = Read(dir.File("sites"));
    SiteEntry ghost = Site("ghost");
    ghost.id = 42;
    // Updating an unknown id fails and deleting one does nothing; neither of them rewrites the
    // file.
    EXPECT_FALSE(store.UpdateSite(ghost));
    store.DeleteSite(42);
    EXPECT_EQ(Read(dir.File("sites")), before);
}

TEST(SiteStore, QuickListIsSeparate)
{
    TempDir dir;
    {
        SiteStore store(dir.Path());
        store.AddQuickSite(Site("q1"));
        store.AddQuickSite(Site("q2"));
        store.AddSite(Site("s"));
    }
    SiteStore store(dir.Path());
    EXPECT_EQ(store.GetQuickSiteCount(), 2);
    EXPECT_EQ(store.GetQuickSiteByIndex(1).id, 1);
    EXPECT_EQ(store.GetSiteCount(), 1);
}

TEST(SiteStore, LineBreaksInValuesCannotSplitARecord)
{
    TempDir dir;
    SiteStore store(dir.Path());
    // The CR LF inside the name must not start a new line in the file, so the ip text hidden in
    // the name is not read as the record's ip.
    store.AddSite(Site("evil\r\n0:ip=10.0.0.1"));
    SiteStore reread(dir.Path());
    EXPECT_EQ(reread.GetSiteById(0).ip, "127.0.0.1");
}

TEST(SiteStore, DamagedFilesLoadWhatTheyCan)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        int count;
    } cases[] = {
        {"empty file", "", 0},
        {"version only", "V060\r\n", 0},
        {"header without records", "V060\r\n#0\r\n#5\r\n", 2},
        {"truncated last line", "V060\r\n#0\r\n0:name=a\r\n0:ip=host\r\n0:po", 1},
        {"plain LF lines", "V060\n#0\n0:name=lf\n0:port=21\n", 1},
        {"ids that are not numbers", "V060\r\n#x\r\n#1\r\n#1\r\n1:name=n\r\n", 1},
        {"binary junk", std::string("\x00\xFF#\r\n#\x01\x02\r\n=\r\n", 13), 0},
        {"junk flags and password", "V060\r\n#0\r\n0:aidle=yes\r\n0:passw=abcX--X99999999X\r\n", 1},
    };
    // The count comes from the id header lines: headers alone give sites, and "#x", "#1", "#1"
    // give only one, while a cut last line, LF-only lines and junk values still leave the record
    // counted.
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteFileAtomically(dir.File("sites"), c.bytes));
        SiteStore store(dir.Path());
        EXPECT_EQ(store.GetSiteCount(), c.count) << c.what;
    }
    TempDir dir;
    ASSERT_TRUE(WriteFileAtomically(dir.File("sites"), "V060\n#0\n0:name=lf\n0:port=21\n"));
    // LF-only lines are split like CRLF lines, so the value carries no stray CR.
    EXPECT_EQ(SiteStore(dir.Path()).GetSiteById(0).port, "21");
}

TEST(SiteStore, UnreadableFileIsNeverOverwritten)
{
    // A file that exists but fails to read (even for root): a link to this process's memory, whose
    // first page is never mapped, so every read from offset 0 fails.
    TempDir dir;
    ASSERT_EQ(::symlink("/proc/self/mem", dir.File("sites").c_str()), 0);
    // The read fails, so the store starts empty and refuses to write rather than replace a file it
    // could not read.
    SiteStore store(dir.Path());
    EXPECT_EQ(store.GetSiteCount(), 0);
    EXPECT_FALSE(store.AddSite(Site("new")));
    struct stat st
    {
    };
    ASSERT_EQ(::lstat(dir.File("sites").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the unreadable file was replaced";
}

TEST(SiteStore, RewriteIsAtomic)
{
    TempDir dir;
    SiteStore store(dir.Path());
    store.AddSite(Site("one"));
    const std::string before = Read(dir.File("sites"));
    // A directory that refuses new files makes the temporary file fail: the old file stays whole and
    // no temporary file is left behind.
    if (::geteuid() != 0) {
        ::chmod(dir.Path().c_str(), 0500);
        // This add fails because no temporary file can be made, and the directory is made writable
        // again right away so the later steps can write there.
        store.AddSite(Site("two"));
        ::chmod(dir.Path().c_str(), 0700);
        EXPECT_EQ(Read(dir.File("sites")), before);
    }
    // A rewrite replaces the file through a rename: the inode changes, so a reader that opened the
    // old file keeps a complete old copy.
    struct stat a
    {
    }, b{};
    ::stat(dir.File("sites").c_str(), &a);
    store.AddSite(Site("three"));
    ::stat(dir.File("sites").c_str(), &b);
    // The mode stays 0600 after the replacement as well.
    EXPECT_NE(a.st_ino, b.st_ino);
    EXPECT_EQ(Mode(dir.File("sites")), 0600u);
}

TEST(SiteStore, OldFilesAreDetected)
{
    struct Case
    {
        const char* file;
        std::string bytes;
        bool old;
    } cases[] = {
        {"sites", "V060\r\n", false},
        {"sites", "V050\r\n", true},
        {"qsites", "", true},
        {"settings", "V060\r\n\r\n[", false},
        {"settings",
         std::string("V06\0"
                     "0\n",
                     6),
         false}, // a NUL byte is skipped
        {"sites", "v060\r\n", true},
    };
    // Each case writes one file alone: V060 is current, while V050, a lowercase v and an empty
    // qsites are old, and a settings file reads as V060 once its NUL byte is dropped.
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteFileAtomically(dir.File(c.file), c.bytes));
        EXPECT_EQ(CheckOldFiles(dir.Path()), c.old) << c.file << " " << c.bytes;
    }
    TempDir empty;
    // A directory with none of the files has nothing old in it.
    EXPECT_FALSE(CheckOldFiles(empty.Path()));
}
