#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <chrono>
#include <limits>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/core/BitCast.h"

namespace sg {

namespace {

// The stored kind of a value; a read asks for one kind, so the other reads as absent.
constexpr int KindInt = 0;
constexpr int KindFloat = 1;

// Bumped when the table layout changes; a newer file is refused, not guessed at.
constexpr int SchemaVersion = 1;
// Marks our files, so another program's SQLite file is refused rather than written into.
constexpr std::int64_t ApplicationId = 0x53474B56;  // "SGKV"

// Resets a statement when a call leaves, so no read holds a lock between calls.
struct StatementReset {
  sqlite3_stmt* statement;
  ~StatementReset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

bool BindKey(sqlite3_stmt* statement, std::string_view key) {
  // A null pointer would bind SQL NULL; an empty view is still the empty key.
  const char* text = key.data() ? key.data() : "";
  // SQLITE_TRANSIENT: SQLite copies the key, the caller's view may not outlive the call.
  return sqlite3_bind_text64(statement, 1, text, key.size(), SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
}

bool Exec(sqlite3* db, const char* sql, std::string* why) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  *why = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// Runs a statement that yields one integer (a pragma or a count).
bool QueryInt(sqlite3* db, const char* sql, std::int64_t* out, std::string* why) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW)
    *out = sqlite3_column_int64(statement, 0);
  else
    *why = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW;
}

// One transaction's worth of creation, for a new file or one that has it already.
std::string SchemaSql() {
  return "CREATE TABLE IF NOT EXISTS entries("
         "  key TEXT PRIMARY KEY NOT NULL,"
         "  kind INTEGER NOT NULL,"
         // Floats are kept as their bit pattern: exact, and NaN would otherwise become NULL.
         "  value INTEGER NOT NULL"
         ") WITHOUT ROWID;"
         "PRAGMA user_version=" +
         std::to_string(SchemaVersion) + ";PRAGMA application_id=" + std::to_string(ApplicationId) + ";";
}

// The last failure was a damaged page, not a lock, a full disk or a foreign file.
bool IsCorrupt(sqlite3* db) { return (sqlite3_errcode(db) & 0xff) == SQLITE_CORRUPT; }
// The last failure was another connection in the way.
bool IsBusy(sqlite3* db) {
  const int code = sqlite3_errcode(db) & 0xff;
  return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Runs a statement whose first row's first column is text (a check's verdict).
bool QueryText(sqlite3* db, const char* sql, std::string* out, std::string* why) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
    *why = sqlite3_errmsg(db);
    return false;
  }
  const int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    *out = text ? text : "";
  } else {
    *why = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_ROW;
}

// Renames a damaged store (and a log of writes it may still have) to the first free
// "NAME.damaged", "NAME.damaged-2", ... beside it; empty when that fails.
std::filesystem::path SetAside(const std::filesystem::path& file, std::string* why) {
  std::error_code ec;
  std::filesystem::path aside = file.string() + ".damaged";
  for (int n = 2; std::filesystem::exists(aside, ec); ++n) aside = file.string() + ".damaged-" + std::to_string(n);
  std::filesystem::rename(file, aside, ec);
  if (ec) {
    *why = ec.message();
    return {};
  }
  std::filesystem::rename(file.string() + "-wal", aside.string() + "-wal", ec);
  std::filesystem::remove(file.string() + "-shm", ec);
  return aside;
}

}  // namespace

KeyValueStore::KeyValueStore(sqlite3* db, std::filesystem::path file) : db(db), file(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
  for (sqlite3_stmt* statement : {getStatement, hasStatement, putStatement, deleteStatement, deleteAllStatement})
    sqlite3_finalize(statement);
  // The last connection to close checkpoints the WAL and removes it, leaving one file.
  sqlite3_close(db);
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<KeyValueStore> {
    if (error) *error = "cannot open store '" + file.string() + "': " + why;
    return nullptr;
  };
  if (file.empty()) return fail("no file given");

  std::error_code ec;
  const std::filesystem::path folder = file.parent_path();
  if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
    std::filesystem::create_directories(folder, ec);
    if (ec) return fail("cannot create folder '" + folder.string() + "': " + ec.message());
  }
  if (std::filesystem::is_directory(file, ec)) return fail("it is a folder");

  std::unique_ptr<KeyValueStore> store;
  std::string why;
  switch (ConnectWhenFree(file, store, &why)) {
    case Opened::Sound:
      return store;
    case Opened::Busy:
    case Opened::Refused:
      return fail(why);
    case Opened::Damaged:
      break;
  }
  // Our own file with damaged pages: keep what can be read in a fresh file, and keep the
  // damaged one beside it for whoever wants to look closer.
  const std::vector<Entry> kept = store->ReadWhatRemains();
  store.reset();
  const std::filesystem::path aside = SetAside(file, &why);
  if (aside.empty()) return fail("it is damaged (" + why + ") and cannot be set aside");
  if (ConnectWhenFree(file, store, &why) != Opened::Sound || !store->PutAll(kept, &why))
    return fail("it was damaged and set aside as '" + aside.string() + "', and a fresh one fails: " + why);
  store->damage = "the store '" + file.string() + "' was damaged; " + std::to_string(kept.size()) +
                  " keys could still be read and are kept, the damaged file is set aside as '" + aside.string() + "'";
  return store;
}

KeyValueStore::Opened KeyValueStore::ConnectWhenFree(const std::filesystem::path& file,
                                                     std::unique_ptr<KeyValueStore>& store, std::string* why) {
  // Some of SQLite's waits for another connection (switching a new file to WAL, recovering
  // its index) give up at once instead of calling the busy handler: try again for a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  Opened opened = Connect(file, store, why);
  while (opened == Opened::Busy && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    opened = Connect(file, store, why);
  }
  return opened;
}

KeyValueStore::Opened KeyValueStore::Connect(const std::filesystem::path& file, std::unique_ptr<KeyValueStore>& store,
                                             std::string* why) {
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // Owns the handle from here on, even a failed one, so every path closes it.
  store.reset(new KeyValueStore(db, file));
  auto refuse = [&](const std::string& reason, bool busy = false) {
    *why = reason;
    store.reset();
    return busy ? Opened::Busy : Opened::Refused;
  };
  if (rc != SQLITE_OK) return refuse(db ? sqlite3_errmsg(db) : "out of memory");

  sqlite3_extended_result_codes(db, 1);
  // Another process (the simulator, a second game) may hold the lock briefly.
  sqlite3_busy_timeout(db, 5000);
  // SQLite silently falls back to read-only for a write-protected file; a
  // store that cannot keep writes is an error the caller should see.
  if (sqlite3_db_readonly(db, "main") == 1) return refuse("the file is read-only");

  // The identity check and the table's creation are one write transaction, so two first
  // opens at once cannot see each other half done. Reading the header before anything is
  // written refuses a foreign file untouched.
  if (!Exec(db, "BEGIN IMMEDIATE", why)) return refuse(*why, IsBusy(db));
  auto rollback = [&](const std::string& reason) {
    const bool busy = IsBusy(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return refuse(reason, busy);
  };
  std::int64_t version = 0;
  std::int64_t applicationId = 0;
  std::int64_t tables = 0;
  if (!QueryInt(db, "PRAGMA user_version", &version, why) ||
      !QueryInt(db, "PRAGMA application_id", &applicationId, why))
    return rollback(*why);
  if (version > SchemaVersion) return rollback("made by a newer version (schema " + std::to_string(version) + ")");
  if (!QueryInt(db, "SELECT count(*) FROM sqlite_schema", &tables, why)) {
    if (applicationId != ApplicationId || !IsCorrupt(db)) return rollback(*why);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Opened::Damaged;  // ours, with a damaged table list
  }
  if (applicationId != ApplicationId && (applicationId != 0 || tables != 0))
    return rollback("the file is another program's database");
  if (tables == 0 && !Exec(db, SchemaSql().c_str(), why)) return rollback(*why);
  if (!Exec(db, "COMMIT", why)) return rollback(*why);

  // A damaged page would otherwise go unnoticed until its keys silently read as absent.
  std::string verdict;
  if (!QueryText(db, "PRAGMA quick_check(1)", &verdict, why)) {
    if (!IsCorrupt(db)) return refuse(*why, IsBusy(db));
    return Opened::Damaged;
  }
  if (verdict != "ok") return Opened::Damaged;
    // WAL: one sync per commit; synchronous=FULL makes that sync happen before
    // the commit returns, so a returned Set is on disk. A browser tab closes
    // without warning and never checkpoints a WAL, whose files would then only
    // grow: the web build keeps every commit in the one file.
#ifdef __EMSCRIPTEN__
  const char* journal = "PRAGMA journal_mode=DELETE";
#else
  const char* journal = "PRAGMA journal_mode=WAL";
#endif
  if (!Exec(db, journal, why) || !Exec(db, "PRAGMA synchronous=FULL", why) || !store->Prepare(why))
    return refuse(*why, IsBusy(db));
  return Opened::Sound;
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  std::unique_ptr<KeyValueStore> store(new KeyValueStore(db, {}));
  std::string why;
  if (rc != SQLITE_OK || !Exec(db, SchemaSql().c_str(), &why) || !store->Prepare(&why))
    return nullptr;  // only when out of memory
  return store;
}

bool KeyValueStore::Prepare(std::string* why) {
  const std::pair<sqlite3_stmt**, const char*> statements[] = {
      {&getStatement, "SELECT value FROM entries WHERE key = ?1 AND kind = ?2"},
      {&hasStatement, "SELECT 1 FROM entries WHERE key = ?1"},
      {&putStatement, "INSERT OR REPLACE INTO entries(key, kind, value) VALUES(?1, ?2, ?3)"},
      {&deleteStatement, "DELETE FROM entries WHERE key = ?1"},
      {&deleteAllStatement, "DELETE FROM entries"},
  };
  for (const auto& [statement, sql] : statements) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) != SQLITE_OK) {
      *why = sqlite3_errmsg(db);
      return false;
    }
  }
  return true;
}

std::vector<KeyValueStore::Entry> KeyValueStore::ReadWhatRemains() const {
  // A scan stops at the first damaged page; one from each end gets the keys on both sides.
  std::map<std::string, Entry> found;
  for (const char* sql : {"SELECT key, kind, value FROM entries ORDER BY key",
                          "SELECT key, kind, value FROM entries ORDER BY key DESC"}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (!text || sqlite3_column_type(statement, 2) != SQLITE_INTEGER) continue;
      std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      const int kind = sqlite3_column_int(statement, 1);
      const std::int64_t value = sqlite3_column_int64(statement, 2);
      if ((kind == KindInt || kind == KindFloat) && value >= std::numeric_limits<std::int32_t>::min() &&
          value <= std::numeric_limits<std::int32_t>::max())
        found.emplace(key, Entry{key, kind, static_cast<std::int32_t>(value)});
    }
    sqlite3_finalize(statement);
  }
  std::vector<Entry> out;
  for (auto& [key, entry] : found) out.push_back(std::move(entry));
  return out;
}

bool KeyValueStore::PutAll(const std::vector<Entry>& entries, std::string* why) {
  if (!Exec(db, "BEGIN IMMEDIATE", why)) return false;
  for (const Entry& e : entries)
    if (!Put(e.key, e.kind, e.value)) {
      *why = lastError;
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  return Exec(db, "COMMIT", why);
}

void KeyValueStore::Fail(std::string_view what) const { lastError = std::string(what) + ": " + sqlite3_errmsg(db); }

void KeyValueStore::NotKept(std::string_view key) {
  if (onKeyNotKept && keysNotKept.emplace(key).second) onKeyNotKept(key, sqlite3_errmsg(db));
}

bool KeyValueStore::Read(std::string_view key, int kind, std::int64_t* value) const {
  StatementReset reset{getStatement};
  if (!BindKey(getStatement, key) || sqlite3_bind_int(getStatement, 2, kind) != SQLITE_OK) {
    Fail("read");
    return false;
  }
  const int rc = sqlite3_step(getStatement);
  if (rc == SQLITE_DONE) return false;
  if (rc != SQLITE_ROW) {
    Fail("read");
    return false;
  }
  // A value edited by hand out of range reads as absent rather than truncated.
  if (sqlite3_column_type(getStatement, 0) != SQLITE_INTEGER) return false;
  *value = sqlite3_column_int64(getStatement, 0);
  return *value >= std::numeric_limits<std::int32_t>::min() && *value <= std::numeric_limits<std::int32_t>::max();
}

std::int32_t KeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
  std::int64_t value = 0;
  return Read(key, KindInt, &value) ? static_cast<std::int32_t>(value) : fallback;
}

float KeyValueStore::GetFloat(std::string_view key, float fallback) const {
  std::int64_t value = 0;
  return Read(key, KindFloat, &value) ? BitCast<float>(static_cast<std::int32_t>(value)) : fallback;
}

bool KeyValueStore::Put(std::string_view key, int kind, std::int32_t value) {
  StatementReset reset{putStatement};
  // In autocommit mode the step is the whole transaction: it is durable once it returns.
  if (!BindKey(putStatement, key) || sqlite3_bind_int(putStatement, 2, kind) != SQLITE_OK ||
      sqlite3_bind_int(putStatement, 3, value) != SQLITE_OK || sqlite3_step(putStatement) != SQLITE_DONE) {
    Fail("write '" + std::string(key) + "'");
    NotKept(key);
    return false;
  }
  if (onWrite) onWrite();
  return true;
}

bool KeyValueStore::SetInt(std::string_view key, std::int32_t value) { return Put(key, KindInt, value); }

bool KeyValueStore::SetFloat(std::string_view key, float value) {
  return Put(key, KindFloat, BitCast<std::int32_t>(value));
}

bool KeyValueStore::HasKey(std::string_view key) const {
  StatementReset reset{hasStatement};
  if (!BindKey(hasStatement, key)) return false;
  const int rc = sqlite3_step(hasStatement);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fail("read '" + std::string(key) + "'");
  return rc == SQLITE_ROW;
}

bool KeyValueStore::DeleteKey(std::string_view key) {
  StatementReset reset{deleteStatement};
  if (!BindKey(deleteStatement, key) || sqlite3_step(deleteStatement) != SQLITE_DONE) {
    Fail("delete '" + std::string(key) + "'");
    NotKept(key);
    return false;
  }
  if (onWrite) onWrite();
  return true;
}

bool KeyValueStore::DeleteAll() {
  StatementReset reset{deleteAllStatement};
  if (sqlite3_step(deleteAllStatement) != SQLITE_DONE) {
    Fail("delete all");
    return false;
  }
  if (onWrite) onWrite();
  return true;
}

bool KeyValueStore::Save() { return true; }

}  // namespace sg
