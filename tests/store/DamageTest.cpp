// A store must survive what other processes and a failing disk do to its file: two programs
// opening it at once for the first time, and damaged pages found when it opens.

#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Processes released together open a file that does not exist yet, each writing its own key.
TEST(StoreRace, FirstOpensAtOnceAllSucceed) {
  constexpr int rounds = 12;
  constexpr int processes = 6;
  for (int round = 0; round < rounds; ++round) {
    TempFolder folder;
    const fs::path file = folder.path / "progress.db";
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < processes; ++p) {
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(gate[1]);
        char byte;
        (void)!read(gate[0], &byte, 1);  // returns when the parent closes the gate
        std::string error;
        auto store = KeyValueStore::Open(file, &error);
        if (!store) {
          std::fprintf(stderr, "round %d, process %d: %s\n", round, p, error.c_str());
          _exit(1);
        }
        _exit(store->SetInt("p" + std::to_string(p), p) ? 0 : 2);
      }
      children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t pid : children) {
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    for (int p = 0; p < processes; ++p) EXPECT_EQ(store->GetInt("p" + std::to_string(p), -1), p);
  }
}

constexpr int keyCount = 3000;
std::string KeyName(int i) { return "key" + std::to_string(10000 + i); }

// Overwrites one page of the file with garbage, as a failing disk would.
void DamagePage(const fs::path& file, int page, int pageSize) {
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(page - 1) * pageSize);
  const std::string garbage(static_cast<std::size_t>(pageSize), '\x5a');
  f.write(garbage.data(), pageSize);
}

TEST(StoreDamage, KeepsWhatCanBeReadAndSetsTheDamagedFileAside) {
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keyCount; ++i) ASSERT_TRUE(store->SetInt(KeyName(i), i));
  }
  const auto pages = static_cast<int>(fs::file_size(file) / 4096);
  ASSERT_GT(pages, 8);
  DamagePage(file, pages / 2, 4096);

  std::string error;
  auto store = KeyValueStore::Open(file, &error);
  ASSERT_NE(store, nullptr) << error;
  const fs::path aside = file.string() + ".damaged";
  EXPECT_TRUE(fs::exists(aside));
  EXPECT_NE(store->Notice().find("damaged"), std::string::npos);
  EXPECT_NE(store->Notice().find(aside.string()), std::string::npos) << store->Notice();

  // One page holds a few hundred keys: the rest are kept, each with its own value.
  int kept = 0;
  for (int i = 0; i < keyCount; ++i) {
    if (!store->HasKey(KeyName(i))) continue;
    ++kept;
    EXPECT_EQ(store->GetInt(KeyName(i), -1), i) << KeyName(i);
  }
  EXPECT_GE(kept, keyCount - 600);
  EXPECT_LT(kept, keyCount);
  EXPECT_NE(store->Notice().find(std::to_string(kept) + " keys"), std::string::npos) << store->Notice();

  // The fresh file is sound: it keeps new writes and opens without complaint.
  EXPECT_TRUE(store->SetInt("after", 1));
  store.reset();
  store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->Notice(), "");
  EXPECT_EQ(store->GetInt("after"), 1);
}

TEST(StoreDamage, ASecondDamageIsSetAsideBesideTheFirst) {
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  for (int time = 0; time < 2; ++time) {
    {
      auto store = KeyValueStore::Open(file);
      ASSERT_NE(store, nullptr);
      for (int i = 0; i < keyCount; ++i) ASSERT_TRUE(store->SetInt(KeyName(i), i));
    }
    DamagePage(file, static_cast<int>(fs::file_size(file) / 4096) / 2, 4096);
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->Notice(), "");
  }
  EXPECT_TRUE(fs::exists(file.string() + ".damaged"));
  EXPECT_TRUE(fs::exists(file.string() + ".damaged-2"));
}

// The keys a look-up still finds in a damaged file, read straight through SQLite.
int ReadableByKey(const fs::path& file, int count) {
  sqlite3* db = nullptr;
  sqlite3_stmt* lookup = nullptr;
  int readable = 0;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
      sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &lookup, nullptr) == SQLITE_OK)
    for (int i = 0; i < count; ++i) {
      const std::string key = KeyName(i);
      sqlite3_bind_text(lookup, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      readable += sqlite3_step(lookup) == SQLITE_ROW && sqlite3_column_int(lookup, 0) == i;
      sqlite3_reset(lookup);
    }
  sqlite3_finalize(lookup);
  sqlite3_close(db);
  return readable;
}

// Pages damaged far apart: the keys on the sound pages between them are kept too, not only
// those before the first and after the last.
TEST(StoreDamage, KeepsEveryKeyALookUpStillFinds) {
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  {
    auto store = KeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    for (int i = 0; i < keyCount; ++i) ASSERT_TRUE(store->SetInt(KeyName(i), i));
  }
  const auto pages = static_cast<int>(fs::file_size(file) / 4096);
  for (int part = 1; part <= 3; ++part) DamagePage(file, pages * part / 4, 4096);
  const int readable = ReadableByKey(file, keyCount);
  ASSERT_GT(readable, keyCount / 2);

  auto store = KeyValueStore::Open(file);
  ASSERT_NE(store, nullptr);
  int kept = 0;
  for (int i = 0; i < keyCount; ++i) kept += store->GetInt(KeyName(i), -1) == i;
  EXPECT_GE(kept, readable);  // a scan may reach a key whose look-up crosses a damaged page
  EXPECT_NE(store->Notice().find(std::to_string(kept) + " keys"), std::string::npos) << store->Notice();
}

}  // namespace
}  // namespace sg
