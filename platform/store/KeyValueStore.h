#pragma once

// Persistent key-value store: 32-bit ints and floats under string keys, kept
// in one SQLite file. Every Set commits before it returns, so an acknowledged
// write survives a crash of the process (or of the machine) at any moment.
//
// Not thread-safe: one store is used from one thread (the world's).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace sg {

class KeyValueStore {
 public:
  // Opens (or creates) the store in `file`, creating missing parent folders.
  // On failure returns null and, if `error` is given, a message naming the
  // file and the reason. A file that is not a store is never modified.
  // A store of ours whose file is damaged opens all the same: every key that can still be read
  // is kept in a fresh file, the damaged one is kept beside it, and Notice() says so. The fresh
  // file is whole before it replaces the damaged one, so a process killed at any point leaves
  // one or the other, and the next Open finishes what it began.
  static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& file, std::string* error = nullptr);

  // A store that lives only as long as the object, for tests and tools.
  static std::unique_ptr<KeyValueStore> OpenInMemory();
  // For a game: the store in `file`, or, when that cannot be opened, an in-memory one whose
  // Notice() tells the player that progress is not kept this time, and why.
  static std::unique_ptr<KeyValueStore> OpenForPlay(const std::filesystem::path& file);

  // Steps of a recovery, in order, up to the fresh file taking the damaged one's place; tests
  // end the process after each to see what a kill leaves.
  enum class RecoveryStep { Read, SetAside, Filled, Whole, OldLogRemoved };
  static inline std::function<void(RecoveryStep)> onRecoveryStep;

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // A key that is absent, or holds the other type, reads `fallback`.
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // A float with a sane range: absent it reads 0, as GetFloat; a stored value outside the range
  // (NaN, infinity, an edit by hand) reads `fallback`, and onValueRefused hears of it once per key.
  float GetFloatIn(std::string_view key, float min, float max, float fallback) const;

  // Replaces whatever the key held, whatever its type. Returns false (and
  // sets LastError) if the write could not be committed.
  bool SetInt(std::string_view key, std::int32_t value);
  bool SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  // Every write is already committed; kept for callers that flush on exit.
  bool Save();

  // Called after each committed change. The web build keeps its folder in memory and copies it
  // to the browser's storage from here, so a tab closed right after a write keeps it.
  void SetWriteListener(std::function<void()> listener) { onWrite = std::move(listener); }

  // The message of the last failed operation; empty if none failed.
  const std::string& LastError() const { return lastError; }
  // What the player should be told as the game starts: that the file was damaged (what was
  // kept, where the old one went) or that progress is not kept this time; empty when all is well.
  const std::string& Notice() const { return notice; }
  // The backing file; empty for an in-memory store.
  const std::filesystem::path& File() const { return file; }

  // Told the first time a write of a key fails (with the reason), so that callers need not
  // check every write for the player to hear of it; the world logs it.
  std::function<void(std::string_view key, const std::string& why)> onKeyNotKept;
  std::function<void(std::string_view key, float stored, float fallback)> onValueRefused;

 private:
  enum class Opened { Sound, Damaged, Busy, Refused };
  struct Entry {
    std::string key;
    int kind;
    std::int32_t value;
  };
  KeyValueStore(sqlite3* db, std::filesystem::path file);
  static Opened ConnectWhenFree(const std::filesystem::path& file, std::unique_ptr<KeyValueStore>& store,
                                std::string* why);
  static Opened Connect(const std::filesystem::path& file, std::unique_ptr<KeyValueStore>& store, std::string* why);
  bool Prepare(std::string* why);
  std::vector<Entry> ReadWhatRemains() const;
  static std::unique_ptr<KeyValueStore> Recover(const std::filesystem::path& file,
                                                std::unique_ptr<KeyValueStore> damaged, std::string* why);
  static std::unique_ptr<KeyValueStore> FinishRecovery(const std::filesystem::path& file, std::string* why);
  static void Reached(RecoveryStep step);
  bool PutAll(const std::vector<Entry>& entries, std::string* why);
  bool Put(std::string_view key, int kind, std::int32_t value);
  bool Read(std::string_view key, int kind, std::int64_t* value) const;
  void Fail(std::string_view what) const;
  void NotKept(std::string_view key);

  sqlite3* db = nullptr;
  std::filesystem::path file;
  sqlite3_stmt* getStatement = nullptr;
  sqlite3_stmt* hasStatement = nullptr;
  sqlite3_stmt* putStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* deleteAllStatement = nullptr;
  mutable std::string lastError;
  std::function<void()> onWrite;
  std::string notice;
  std::set<std::string, std::less<>> keysNotKept;
  mutable std::set<std::string, std::less<>> valuesRefused;
};

}  // namespace sg
