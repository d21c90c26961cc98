/*
 * Tests KeyValueStore through its public calls: what reads return after writes, what opening
 * leaves on disk, when the write listener runs, and how opening fails. Reads and failed opens are
 * table-driven: a row supplies a function that prepares a store or a path, and one parameterized
 * test runs the same checks on every row. Tests that need a file make their own TempFolder, so no
 * state passes between them. Several close a store by ending its block, because the next step
 * looks at the file at rest or opens it again.
 */
#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "platform/math/BitCast.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Uses EXPECT because gtest's ASSERT macros work only in functions returning void. A failed open
// therefore still returns null, and callers that go on to use the store assert on it first.
std::unique_ptr<KeyValueStore> MustOpen(const fs::path& file) {
  std::string error;
  auto store = KeyValueStore::Open(file, &error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// ---- Reads after a sequence of writes: one table, run in memory, on a file, and reopened.

struct ReadCase {
  const char* name;
  // Writes that bring the store to the state under test; their results are not looked at here,
  // only what can be read afterwards.
  std::function<void(KeyValueStore&)> act;
  std::string key;
  // At most one of the two values is set in a row, since a key holds one kind at a time. With both
  // empty the key must be absent.
  std::optional<std::int32_t> intValue;  // nullopt: GetInt reads the fallback
  std::optional<float> floatValue;       // nullopt: GetFloat reads the fallback
};

// Reads the key as both kinds, with and without a fallback. For the row "Int", GetInt gives 42
// twice, while GetFloat gives 0 and then 7.5, because a value of the other kind counts as missing.
void CheckReads(const KeyValueStore& store, const ReadCase& c) {
  // Bits, so -0, NaN and infinity must come back exactly.
  auto bits = [](float f) { return BitCast<std::uint32_t>(f); };
  EXPECT_EQ(store.GetInt(c.key), c.intValue.value_or(0));
  EXPECT_EQ(store.GetInt(c.key, 77), c.intValue.value_or(77));
  EXPECT_EQ(bits(store.GetFloat(c.key)), bits(c.floatValue.value_or(0.0f)));
  EXPECT_EQ(bits(store.GetFloat(c.key, 7.5f)), bits(c.floatValue.value_or(7.5f)));
  // A key exists if it holds either kind, even though the getter of the other kind falls back.
  EXPECT_EQ(store.HasKey(c.key), c.intValue.has_value() || c.floatValue.has_value());
  // Reading a missing key or the wrong kind is not an error, nor was anything the row did before.
  EXPECT_EQ(store.LastError(), "");
}

class StoreReads : public testing::TestWithParam<ReadCase> {};

TEST_P(StoreReads, SameInMemoryOnFileAndAfterReopen) {
  const ReadCase& c = GetParam();
  {
    SCOPED_TRACE("in memory");
    auto store = KeyValueStore::OpenInMemory();
    ASSERT_NE(store, nullptr);
    c.act(*store);
    CheckReads(*store, c);
  }
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  {
    SCOPED_TRACE("on file");
    auto store = MustOpen(file);
    ASSERT_NE(store, nullptr);
    c.act(*store);
    CheckReads(*store, c);
  }
  {
    SCOPED_TRACE("reopened");
    auto store = MustOpen(file);
    ASSERT_NE(store, nullptr);
    // The row's writes are not repeated here, so the values can come only from the file.
    CheckReads(*store, c);
  }
}

// A NaN compares unequal even to itself, so only its bits can show that it came back unchanged.
// This constant and the next stand before the table because globals in one file are initialized in
// order and the table copies them.
const float NaNWithPayload = BitCast<float>(0x7fc01234u);
// The explicit length keeps the bytes after the NUL; without it the string would end at "a".
const std::string KeyWithNul("a\0b", 3);

const ReadCase ReadCases[] = {
    {"Absent", [](KeyValueStore&) {}, "score", {}, {}},
    {"Int", [](KeyValueStore& s) { s.SetInt("score", 42); }, "score", 42, {}},
    {"Float", [](KeyValueStore& s) { s.SetFloat("volume", 0.25f); }, "volume", {}, 0.25f},
    {"IntOverwritten",
     [](KeyValueStore& s) {
       s.SetInt("score", 1);
       s.SetInt("score", -7);
     },
     "score",
     -7,
     {}},
    {"FloatReplacesInt",
     [](KeyValueStore& s) {
       s.SetInt("k", 5);
       s.SetFloat("k", 3.5f);
     },
     "k",
     {},
     3.5f},
    {"IntReplacesFloat",
     [](KeyValueStore& s) {
       s.SetFloat("k", 3.5f);
       s.SetInt("k", 9);
     },
     "k",
     9,
     {}},
    {"Deleted",
     [](KeyValueStore& s) {
       s.SetInt("k", 4);
       s.DeleteKey("k");
     },
     "k",
     {},
     {}},
    {"DeletedAll",
     [](KeyValueStore& s) {
       s.SetInt("k", 4);
       s.SetFloat("other", 1.0f);
       s.DeleteAll();
     },
     "k",
     {},
     {}},
    {"OthersLeftAlone",
     [](KeyValueStore& s) {
       s.SetInt("k", 11);
       s.SetInt("other", 1);
       s.DeleteKey("other");
       // Deleting a key that was never written must leave LastError empty, which CheckReads
       // verifies.
       s.DeleteKey("missing");
     },
     "k",
     11,
     {}},
    {"IntMin",
     [](KeyValueStore& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::min()); },
     "k",
     std::numeric_limits<std::int32_t>::min(),
     {}},
    {"IntMax",
     [](KeyValueStore& s) { s.SetInt("k", std::numeric_limits<std::int32_t>::max()); },
     "k",
     std::numeric_limits<std::int32_t>::max(),
     {}},
    {"FloatNegativeZero", [](KeyValueStore& s) { s.SetFloat("k", -0.0f); }, "k", {}, -0.0f},
    {"FloatInfinity",
     [](KeyValueStore& s) { s.SetFloat("k", -std::numeric_limits<float>::infinity()); },
     "k",
     {},
     -std::numeric_limits<float>::infinity()},
    {"FloatNaN", [](KeyValueStore& s) { s.SetFloat("k", NaNWithPayload); }, "k", {}, NaNWithPayload},
    {"EmptyKey", [](KeyValueStore& s) { s.SetInt("", 3); }, "", 3, {}},
    {"QuotesInKey",
     [](KeyValueStore& s) {
       // Were the key pasted into the SQL text, its quote would end the literal and the rest would
       // run as a statement. The second write shows that the table is still usable.
       s.SetInt("x'); DROP TABLE entries; --", 6);
       s.SetInt("y", 1);
     },
     "x'); DROP TABLE entries; --",
     6,
     {}},
    {"UnicodeKey", [](KeyValueStore& s) { s.SetFloat("größe/ключ", 1.5f); }, "größe/ключ", {}, 1.5f},
    {"KeyWithNul",
     [](KeyValueStore& s) {
       s.SetInt(KeyWithNul, 1);
       // Written second on purpose: a store that cut keys at the NUL would overwrite the first
       // entry, and the read would give 2 instead of 1.
       s.SetInt("a", 2);
     },
     KeyWithNul,
     1,
     {}},
    {"CaseAndSpaceMatter",
     [](KeyValueStore& s) {
       // Three separate keys. Ignoring case would make "Level" read 4, and trimming spaces would
       // make it read 5.
       s.SetInt("Level", 3);
       s.SetInt("level", 4);
       s.SetInt("Level ", 5);
     },
     "Level",
     3,
     {}},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, StoreReads, testing::ValuesIn(ReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Opening.

TEST(StoreOpen, CreatesFoldersAndLeavesOneFileAtRest) {
  TempFolder folder;
  const fs::path file = folder.path / "a" / "b" / "progress.db";
  {
    auto store = MustOpen(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->File(), file);
    EXPECT_TRUE(store->SetInt("coins", 12));
    EXPECT_TRUE(store->SetFloat("volume", 0.5f));
    EXPECT_TRUE(store->Save());
  }
  // Listed after the store is closed; any SQLite side file still in the folder would make the
  // lists differ.
  std::vector<fs::path> left(fs::directory_iterator(file.parent_path()), {});
  EXPECT_EQ(left, std::vector<fs::path>{file});
  auto store = MustOpen(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("coins"), 12);
  EXPECT_EQ(store->GetFloat("volume"), 0.5f);
}

TEST(StoreOpen, TellsTheListenerOfEachChangeOnceItIsInTheFile) {
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  auto store = MustOpen(file);
  ASSERT_NE(store, nullptr);
  std::vector<std::string> seen;  // what another reader of the file finds at each call
  store->SetWriteListener([&] {
    // A second store on the same file sees only committed data, so a listener called too early
    // would record the old values.
    auto reader = MustOpen(file);
    seen.push_back(std::to_string(reader->GetInt("coins", -1)) + " " + std::to_string(reader->HasKey("volume")));
  });
  store->SetInt("coins", 3);
  store->SetFloat("volume", 0.5f);
  store->DeleteKey("volume");
  store->DeleteAll();
  // One entry per change: coins written, volume added, volume deleted, then everything gone, where
  // -1 is the fallback for coins.
  EXPECT_EQ(seen, (std::vector<std::string>{"3 0", "3 1", "3 0", "-1 0"}));
  store->GetInt("coins");
  EXPECT_EQ(seen.size(), 4u);  // reads tell nothing
}

struct BadPathCase {
  const char* name;
  // Runs inside the test, so whatever it creates goes away with that test's folder.
  std::function<fs::path(const fs::path& folder)> make;  // builds the bad path in a temp folder
  const char* reason;                                    // part of the expected message
};

class StoreOpenFails : public testing::TestWithParam<BadPathCase> {};

TEST_P(StoreOpenFails, WithMessageNamingTheFile) {
  TempFolder folder;
  const fs::path file = GetParam().make(folder.path);
  // A foreign file must come out untouched.
  auto contents = [&] {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  // Stays empty when the path is not a regular file; the comparison at the end is skipped for
  // those rows.
  const std::string before = fs::is_regular_file(file) ? contents() : "";

  std::string error;
  EXPECT_EQ(KeyValueStore::Open(file, &error), nullptr);
  EXPECT_NE(error.find("'" + file.string() + "'"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().reason), std::string::npos) << error;
  EXPECT_EQ(KeyValueStore::Open(file, nullptr), nullptr);  // the message is optional
  // A game plays on, told that its progress is not kept.
  auto played = KeyValueStore::OpenForPlay(file);
  ASSERT_NE(played, nullptr);
  // An empty File() marks a store with no file behind it; writes to it still succeed.
  EXPECT_TRUE(played->File().empty());
  EXPECT_TRUE(played->SetInt("level", 2));
  EXPECT_NE(played->Notice().find("'" + file.string() + "'"), std::string::npos) << played->Notice();
  EXPECT_NE(played->Notice().find("progress will not be kept"), std::string::npos) << played->Notice();
  if (fs::is_regular_file(file)) {
    EXPECT_EQ(contents(), before);
    // Not even a write-ahead log may be left beside a file that was refused.
    EXPECT_FALSE(fs::exists(file.string() + "-wal"));
  }
}

const BadPathCase BadPathCases[] = {
    {"NoPath", [](const fs::path&) { return fs::path(); }, "no file given"},
    {"ParentIsAFile",
     [](const fs::path& folder) {
       // The temporary stream closes at the end of the statement, so the file is complete before
       // the path under it is tried.
       std::ofstream(folder / "plain") << "x";
       return folder / "plain" / "progress.db";
     },
     "cannot create folder"},
    {"PathIsAFolder",
     [](const fs::path& folder) {
       fs::create_directory(folder / "progress.db");
       return folder / "progress.db";
     },
     "it is a folder"},
    {"NotADatabase",
     [](const fs::path& folder) {
       std::ofstream(folder / "progress.db") << std::string(2000, 'z');
       return folder / "progress.db";
     },
     "not a database"},
    {"NewerSchema",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       // SQLite keeps user_version in the file header, so this alone makes a valid database with
       // no tables.
       sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return file;
     },
     "newer version"},
    {"OtherProgramsDatabase",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE scores(name TEXT)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return file;
     },
     "another program's database"},
    {"TruncatedAfterTheFirstPage",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       {
         auto store = KeyValueStore::Open(file);
         // Enough entries to spread past one page, so that the cut below really removes data. The
         // block closes the store first, which puts the entries in the main file.
         for (int i = 0; i < 500; ++i) store->SetInt("key" + std::to_string(i), i);
       }
       // Keeps the header, so the file still looks like a database but lacks pages it refers to.
       // Unlike a file with damaged pages inside, it is expected to be refused and left as it is.
       fs::resize_file(file, 4096);
       return file;
     },
     "malformed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StoreOpenFails, testing::ValuesIn(BadPathCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sg
