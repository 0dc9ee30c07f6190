// A writer killed in the middle of its writes, again and again: the database stays sound and
// every write that had reported success is readable.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <random>
#include <set>
#include <thread>

#include "VaultTestSupport.h"

extern char** environ;

using namespace qev;
using namespace vaulttest;

namespace {

std::set<long> LoggedWrites(const std::string& log) {
    std::set<long> done;
    std::ifstream in(log);
    std::string line;
    // A line cut short by the kill has no newline: getline still returns it, so check it parses fully.
    while (std::getline(in, line))
        if (!line.empty() && in.good()) done.insert(std::stol(line));
    return done;
}

// Opened for writing: a writer killed mid-transaction leaves a hot journal that the next
// connection rolls back before it reads.
std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

TEST(VaultReliability, KilledWriterLosesNoWriteThatReportedSuccess) {
    FreshDatabase db(Backend::File);
    {
        auto fs = db.Open();
        ASSERT_TRUE(MakeItem(*fs.get(), "W:\\Work", "Folder"));
    }
    TempFolder logs;
    const std::string log = logs.File("writes.log");
    std::mt19937 random(20240229);
    long next = 0;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        const std::string first = std::to_string(next);
        char* args[] = {const_cast<char*>(VAULT_WRITER),
                        const_cast<char*>(db.DatabasePath().c_str()),
                        const_cast<char*>(log.c_str()), const_cast<char*>(first.c_str()), nullptr};
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, VAULT_WRITER, nullptr, nullptr, args, environ), 0);
        // Let it get going, then kill it at a random moment of its work.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        auto newWrites = [&] {
            const auto all = LoggedWrites(log);
            return std::distance(all.lower_bound(next), all.end());
        };
        while (newWrites() < 3 && std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            ASSERT_EQ(waitpid(pid, &status, WNOHANG), 0)
                << "writer stopped by itself, status " << status;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        const auto done = LoggedWrites(log);
        ASSERT_FALSE(done.empty());
        // The next writer starts behind every name the last one may have made.
        next = *done.rbegin() + 2;
    }

    EXPECT_EQ(IntegrityCheck(db.DatabasePath()), "ok");
    auto fs = db.Open();
    ASSERT_TRUE(fs->IsConnected());
    const auto done = LoggedWrites(log);
    EXPECT_GT(done.size(), 20u);
    for (long i : done) {
        const std::string expected = SampleText(i % 3 == 0 ? 700 : 6000, static_cast<unsigned>(i));
        ASSERT_EQ(ReadText(*fs.get(), "W:\\Work\\f" + std::to_string(i)), expected) << i;
    }
}

}  // namespace
