/*
 * Exercises the key-value store against a real SQLite file in a temporary folder. The fixture
 * drops the shared store and points the writable path at that folder, so the next access opens
 * store.sqlite there. Destroying and reopening the store shows what really reached the file, as
 * opposed to what the running instance remembers. A forked child plays a competing program that
 * locks or writes the same file, and other children run under a file-size limit or get killed
 * right after a write. Damage is judged by the files set aside next to the store.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resources/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Another program on the same file, with its own connection: it either holds an exclusive lock
// for a while, or writes an entry every 2 ms until it is stopped. It runs in a child process
// because that is where SQLite's locks act as they do between programs.
class OtherProgram {
  public:
    // The child holds the lock by the time this returns, so the caller's next access to the file
    // meets it. The time must not be negative, since a negative value selects the writer.
    static OtherProgram holdingLock(const std::string& path, int milliseconds) {
        return OtherProgram(path, milliseconds);
    }
    // The entries table must already exist in the file, so a test stores a value before it starts
    // a writer.
    static OtherProgram writing(const std::string& path) { return OtherProgram(path, -1); }
    OtherProgram(OtherProgram&& other) noexcept : m_pid(other.m_pid) { other.m_pid = -1; }
    ~OtherProgram() { stop(); }

    // Waits for a lock holder to let go; a writer is ended at once.
    void stop() {
        // Makes a second stop() harmless, such as an explicit call followed by the destructor. It
        // also keeps -1 away from the calls below: kill(-1) would signal every process the user
        // may signal, and waitpid(-1) would wait for an arbitrary child.
        if (m_pid <= 0) return;
        if (m_holdMs < 0) kill(m_pid, SIGKILL);
        // For a lock holder this blocks until its COMMIT is done and the process has exited; for a
        // writer it only reaps the killed child.
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

  private:
    // Forks the child and returns only after reading the one byte that the child sends when it is
    // ready. The child never leaves this constructor: it ends in _exit or loops until it is
    // killed, so no test code runs twice.
    OtherProgram(const std::string& path, int holdMs) : m_holdMs(holdMs) {
        int ready[2];
        if (pipe(ready) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open(path.c_str(), &db);
            sqlite3_busy_timeout(db, 1000);
            if (holdMs >= 0) {
                // EXCLUSIVE takes the lock at once; a plain BEGIN would take none until the first
                // statement that touches the file. The byte goes out only after that, so the
                // parent can't run ahead of the lock.
                const bool locked =
                    sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
                if (!locked || write(ready[1], "x", 1) != 1) _exit(1);
                usleep(static_cast<useconds_t>(holdMs) * 1000);
                // _exit skips the exit handlers and buffered output that the child inherited from
                // the test process.
                _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 1);
            }
            if (write(ready[1], "x", 1) != 1) _exit(1);
            for (int n = 0;; ++n) {
                // Rewrites one row, under a key that the tests don't use. The result is ignored
                // because a failed insert costs only that round: the next one comes about 2 ms
                // later.
                const std::string insert =
                    "INSERT OR REPLACE INTO entries VALUES('zz', " + std::to_string(n) + ")";
                sqlite3_exec(db, insert.c_str(), nullptr, nullptr, nullptr);
                usleep(2000);
            }
        }
        char byte = 0;
        if (m_pid < 0 || read(ready[0], &byte, 1) != 1) stop();
        close(ready[0]);
        close(ready[1]);
    }

    // Is -1 whenever there is no child to wait for.
    pid_t m_pid = -1;
    // A negative value marks a writer, which has to be killed because it doesn't end by itself.
    int m_holdMs = -1;
};

class UserDefaultTest : public ::testing::Test {
  protected:
    // The old instance goes first, so that the next getInstance() opens its file under the new
    // path.
    void SetUp() override {
        m_savedWritable = tf::FileUtils::getInstance()->getWritablePath();
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(m_folder.path());
    }
    void TearDown() override {
        tf::UserDefault::destroyInstance();
        // The busy wait is static and outlives the instance, so a test that shortened it would
        // otherwise slow or break the tests after it.
        tf::UserDefault::setBusyWait(5000);
        tf::FileUtils::getInstance()->setWritablePath(m_savedWritable);
    }

    static tf::UserDefault* store() { return tf::UserDefault::getInstance(); }
    // Forces the values to come from the file instead of from the old instance's memory. Pointers
    // obtained earlier are dead after this call.
    static tf::UserDefault* reopened() {
        tf::UserDefault::destroyInstance();
        return tf::UserDefault::getInstance();
    }
    // The name is appended directly, so the folder's path has to end with a separator.
    std::string storePath() const { return m_folder.path() + "store.sqlite"; }
    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder.path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 can match only at the start of the name, which makes it a
            // prefix test; whatever follows the hyphen is accepted.
            if (name.rfind("store.sqlite.damaged-", 0) == 0) names.push_back(name);
        }
        return names;
    }
    // Gives an empty string when the file can't be opened.
    static std::string readAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream out;
        out << in.rdbuf();
        return out.str();
    }

    tftest::TempFolder m_folder;
    std::string m_savedWritable;
};

TEST_F(UserDefaultTest, EveryTypeSurvivesAReopen) {
    store()->setBoolForKey("jiaZai", true);
    store()->setIntegerForKey("popMoshi", -1);
    store()->setIntegerForKey("big", 2147483647);
    // This and the 0.1 below are compared with EXPECT_EQ, so the file has to keep every bit of the
    // number, not a rounded decimal form.
    store()->setFloatForKey("classic_0_new_record", 12.345f);
    store()->setDoubleForKey("precise", 0.1);
    // The single quote would end the literal if the value were pasted into the SQL text, so this
    // passes only if values are bound or escaped.
    store()->setStringForKey("name", "it's \"quoted\"; DROP TABLE entries; --");
    store()->setStringForKey("", "empty key");

    tf::UserDefault* again = reopened();
    EXPECT_EQ(again->getFilePath(), storePath());
    EXPECT_TRUE(again->getBoolForKey("jiaZai", false));
    EXPECT_EQ(again->getIntegerForKey("popMoshi", 0), -1);
    EXPECT_EQ(again->getIntegerForKey("big"), 2147483647);
    EXPECT_EQ(again->getFloatForKey("classic_0_new_record"), 12.345f);
    EXPECT_EQ(again->getDoubleForKey("precise"), 0.1);
    EXPECT_EQ(again->getStringForKey("name"), "it's \"quoted\"; DROP TABLE entries; --");
    EXPECT_EQ(again->getStringForKey(""), "empty key");
}

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaultAndDeletedKeysStayDeleted) {
    EXPECT_FALSE(store()->getBoolForKey("none"));
    EXPECT_TRUE(store()->getBoolForKey("none", true));
    EXPECT_EQ(store()->getIntegerForKey("none"), 0);
    EXPECT_EQ(store()->getIntegerForKey("none", 9), 9);
    EXPECT_EQ(store()->getFloatForKey("none", 1.5f), 1.5f);
    EXPECT_EQ(store()->getDoubleForKey("none", 2.5), 2.5);
    EXPECT_EQ(store()->getStringForKey("none"), "");
    EXPECT_EQ(store()->getStringForKey("none", "x"), "x");

    store()->setIntegerForKey("gone", 5);
    store()->deleteValueForKey("gone");
    // The default 7 differs from the deleted 5, so a value that survived would show. The next line
    // repeats the check on the file.
    EXPECT_EQ(store()->getIntegerForKey("gone", 7), 7);
    EXPECT_EQ(reopened()->getIntegerForKey("gone", 7), 7);
}

TEST_F(UserDefaultTest, AValueOfOneTypeReadAsAnotherConverts) {
    store()->setBoolForKey("b", true);
    store()->setIntegerForKey("i", 3);
    store()->setFloatForKey("f", -2.75f);
    store()->setStringForKey("s", "42");
    store()->setStringForKey("t", "true");
    store()->setStringForKey("word", "hello");
    // Once as written, once read back from the file: reopening closes the first store.
    for (bool reopen : {false, true}) {
        tf::UserDefault* s = reopen ? reopened() : store();
        EXPECT_EQ(s->getIntegerForKey("b"), 1);
        EXPECT_TRUE(s->getBoolForKey("i"));
        EXPECT_EQ(s->getFloatForKey("i"), 3.f);
        EXPECT_EQ(s->getStringForKey("i"), "3");
        // Conversion cuts towards zero: -2.75 gives -2, where rounding down would give -3.
        EXPECT_EQ(s->getIntegerForKey("f"), -2);
        EXPECT_TRUE(s->getBoolForKey("f"));
        EXPECT_EQ(s->getStringForKey("f"), "-2.75");
        EXPECT_EQ(s->getIntegerForKey("s"), 42);
        EXPECT_EQ(s->getDoubleForKey("s"), 42.0);
        EXPECT_TRUE(s->getBoolForKey("t"));
        // Text that is no number keeps the default rather than turning into zero.
        EXPECT_EQ(s->getIntegerForKey("word", 8), 8);
        EXPECT_TRUE(s->getBoolForKey("word", true));
    }
}

TEST_F(UserDefaultTest, AnInvalidFileIsMovedAsideAndAFreshStoreStarts) {
    // A real store cut in half: its header promises pages that are not there.
    store()->setStringForKey("filler", std::string(20000, 'x'));
    tf::UserDefault::destroyInstance();
    const std::string whole = readAll(storePath());
    // Makes sure that half the file is still over 4096 bytes. The cut copy then keeps SQLite's
    // 100-byte header intact and fails for its missing pages, not for a bad header.
    ASSERT_GT(whole.size(), 8192u);

    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"garbage", std::string(5000, '\x5a')},
        {"truncated", whole.substr(0, whole.size() / 2)},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty folder, so the count of one below can't include a file
        // from the case before.
        fs::remove_all(m_folder.path());
        fs::create_directories(m_folder.path());
        m_folder.write("store.sqlite", c.bytes);
        EXPECT_EQ(store()->getIntegerForKey("filler", -3), -3) << c.what;
        store()->setIntegerForKey("after", 1);
        EXPECT_EQ(reopened()->getIntegerForKey("after"), 1) << c.what;
        const std::vector<std::string> aside = damagedFiles();
        ASSERT_EQ(aside.size(), 1u) << c.what;
        // Setting the file aside must preserve it byte for byte.
        EXPECT_EQ(readAll(m_folder.path() + aside[0]), c.bytes) << c.what;
        // Closes the store before the next round deletes the folder under it.
        tf::UserDefault::destroyInstance();
    }
}

TEST_F(UserDefaultTest, ADatabaseOfAnotherLayoutIsMovedAside) {
    store()->setIntegerForKey("k", 1);
    tf::UserDefault::destroyInstance();
    // Rename our table away: what is left is a valid SQLite file that is not a store.
    {
        const std::string script = "ALTER TABLE entries RENAME TO other";
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(storePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, script.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    EXPECT_EQ(store()->getIntegerForKey("k", 0), 0);
    store()->setIntegerForKey("k", 2);
    EXPECT_EQ(reopened()->getIntegerForKey("k"), 2);
    EXPECT_EQ(damagedFiles().size(), 1u);
}

TEST_F(UserDefaultTest, AnotherProgramWritingTheFileNeverMakesItCountAsDamaged) {
    // Creates the file and the table that the writer inserts into.
    store()->setIntegerForKey("countNumber", 0);
    tf::UserDefault::destroyInstance();
    OtherProgram writer = OtherProgram::writing(storePath());
    // Every start reads what the one before wrote, however the writer's locks fall.
    for (int start = 1; start <= 50; ++start) {
        tf::UserDefault* s = reopened();
        // A start that gave up on the locked file, or replaced it, would read -1 here instead of
        // the previous count.
        ASSERT_EQ(s->getIntegerForKey("countNumber", -1), start - 1) << "start " << start;
        s->setIntegerForKey("countNumber", start);
    }
    writer.stop();
    EXPECT_EQ(reopened()->getIntegerForKey("countNumber"), 50);
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(UserDefaultTest, AStartWhileAnotherProgramHoldsTheFileWaitsForThePlayersValues) {
    store()->setIntegerForKey("countNumber", 7);
    tf::UserDefault::destroyInstance();
    // The 400 ms hold is well inside the busy wait of 5000 that TearDown leaves set, so the store
    // is expected to wait it out and read 7.
    OtherProgram holder = OtherProgram::holdingLock(storePath(), 400);
    EXPECT_EQ(store()->getIntegerForKey("countNumber"), 7);
    store()->setIntegerForKey("countNumber", 8);
    holder.stop();
    EXPECT_EQ(reopened()->getIntegerForKey("countNumber"), 8);
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(UserDefaultTest, ChangesThatFindTheFileBusyAreSavedOnceItFrees) {
    // Far shorter than the 1500 ms hold below: even if the three changes and the flush each waited
    // 100, they would be done after about 400, with the lock still held.
    tf::UserDefault::setBusyWait(100);
    store()->setIntegerForKey("k", 1);
    store()->setIntegerForKey("gone", 1);
    {
        OtherProgram holder = OtherProgram::holdingLock(storePath(), 1500);
        store()->setIntegerForKey("k", 2);
        store()->deleteValueForKey("gone");
        store()->setStringForKey("new", "v");
        EXPECT_EQ(store()->getIntegerForKey("k"), 2) << "the run sees its own changes";
        EXPECT_FALSE(store()->flush()) << "the file is still held";
    }
    // The holder's destructor at the end of the block waited for its exit, so the file is free
    // now.
    EXPECT_TRUE(store()->flush());
    tf::UserDefault* again = reopened();
    EXPECT_EQ(again->getIntegerForKey("k"), 2);
    // The default of -1 shows that the waiting deletion was saved too, not just the waiting
    // values.
    EXPECT_EQ(again->getIntegerForKey("gone", -1), -1);
    EXPECT_EQ(again->getStringForKey("new"), "v");

    // Closing the store saves what still waits.
    {
        OtherProgram holder = OtherProgram::holdingLock(storePath(), 300);
        again->setIntegerForKey("k", 3);
    }
    // No flush comes before this: the destroyInstance() inside reopened() has to write the 3.
    EXPECT_EQ(reopened()->getIntegerForKey("k"), 3);
}

TEST_F(UserDefaultTest, AStoreBusyThroughTheWholeStartIsLeftAsItIs) {
    tf::UserDefault::setBusyWait(50);
    store()->setIntegerForKey("countNumber", 7);
    tf::UserDefault::destroyInstance();
    {
        OtherProgram holder = OtherProgram::holdingLock(storePath(), 1000);
        // Values counted on from a default must not replace the player's.
        EXPECT_EQ(store()->getIntegerForKey("countNumber"), 0);
        store()->setIntegerForKey("countNumber", 1);
        EXPECT_EQ(store()->getIntegerForKey("countNumber"), 1);
        // Closes the store while the lock is still held. The 1 is dropped here, and the 7 in the
        // file stays.
        tf::UserDefault::destroyInstance();
    }
    EXPECT_EQ(store()->getIntegerForKey("countNumber"), 7);
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(UserDefaultTest, ADamagedFileIsReplacedWhereAnotherConnectionStillFindsIt) {
    m_folder.write("store.sqlite", std::string(5000, '\x5a'));
    sqlite3* other = nullptr;
    // SQLite reads nothing from the file until the first statement, so opening the garbage
    // succeeds and this connection is attached to the file before the store replaces its contents.
    ASSERT_EQ(sqlite3_open(storePath().c_str(), &other), SQLITE_OK);
    store()->setIntegerForKey("after", 1);
    // The other connection reads the fresh store, not a file that was moved away under it.
    sqlite3_stmt* read = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM entries WHERE key = 'after'", -1, &read,
                                 nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(other);
    ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(read, 0), 1);
    // sqlite3_close refuses to close a connection that still has an unfinalized statement.
    sqlite3_finalize(read);
    sqlite3_close(other);
    const std::vector<std::string> aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readAll(m_folder.path() + aside[0]), std::string(5000, '\x5a'));
}

// Run in a child so its file-size limit stays there; the exit code carries the verdict.
template <class Body>
int inChild(Body body) {
    const pid_t pid = fork();
    // _exit keeps the child from returning into the test and running the fixture's cleanup on the
    // parent's folder.
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

TEST_F(UserDefaultTest, AStoreThatCannotBeWrittenKeepsValuesForTheRun) {
    store()->setIntegerForKey("k", 1);
    // Closed before the fork, because an open SQLite connection must not be carried into a child
    // process.
    tf::UserDefault::destroyInstance();

    // No file may grow: SQLite cannot write its journal, whoever runs the test (even root).
    const int status = inChild([] {
        // Otherwise the first write past the limit would kill the process; with the signal
        // ignored, the write fails with an error that SQLite can report.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        tf::UserDefault* s = tf::UserDefault::getInstance();
        // Reading still works under the limit. Exit code 1 means the stored value was not read, 2
        // that the run lost its own changes.
        if (s->getIntegerForKey("k") != 1) return 1;
        s->setIntegerForKey("k", 2);
        s->setStringForKey("new", "v");
        if (s->getIntegerForKey("k") != 2 || s->getStringForKey("new") != "v") return 2;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The limit ended with the child, and the file still holds what was there before it ran.
    EXPECT_EQ(store()->getIntegerForKey("k"), 1);
    EXPECT_EQ(store()->getStringForKey("new", "none"), "none");
    EXPECT_TRUE(damagedFiles().empty());
}

TEST_F(UserDefaultTest, NoUsableFolderMeansValuesLastTheRun) {
    // A regular file used as a folder: no path below it can be opened or created, whatever the
    // user's rights.
    const std::string file = m_folder.write("plain-file", "x");
    for (const std::string& folder : {file + "/", std::string()}) {
        tf::UserDefault::destroyInstance();
        tf::FileUtils::getInstance()->setWritablePath(folder);
        store()->setFloatForKey("f", 4.5f);
        EXPECT_EQ(store()->getFloatForKey("f"), 4.5f);
        // Falling back to -1 proves that the 4.5 lived only in the instance that was just
        // destroyed.
        EXPECT_EQ(reopened()->getFloatForKey("f", -1.f), -1.f);
    }
}

TEST_F(UserDefaultTest, AValueSetJustBeforeTheProcessIsKilledIsKept) {
    const pid_t pid = fork();
    if (pid == 0) {
        tf::UserDefault::getInstance()->setIntegerForKey("countNumber", 41);
        tf::UserDefault::getInstance()->setIntegerForKey("countNumber", 42);
        // SIGKILL can't be caught, so no destructor or flush runs. The 42 survives only if the
        // setter had already handed it to the system before it returned.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(store()->getIntegerForKey("countNumber"), 42);
}

}  // namespace
