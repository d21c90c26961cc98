#include "platform/store/KeyValueStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <limits>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/math/BitCast.h"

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

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& file, const std::string& suffix) { return file.string() + suffix; }

// A recovery's fresh store while it is filled, and once it is whole: from then on a later
// start finishes the recovery rather than begin it again.
fs::path Filling(const fs::path& file) { return WithSuffix(file, ".recovering"); }
fs::path Recovered(const fs::path& file) { return WithSuffix(file, ".recovered"); }

// "NAME.damaged", "NAME.damaged-2", ...
fs::path AsideName(const fs::path& file, int n) {
  return WithSuffix(file, n == 1 ? ".damaged" : ".damaged-" + std::to_string(n));
}

// The last damaged file set aside beside `file`.
fs::path NewestAside(const fs::path& file) {
  std::error_code ec;
  int n = 1;
  while (fs::exists(AsideName(file, n + 1), ec)) ++n;
  return AsideName(file, n);
}

// Flushes a file, or a folder's list of names, to the disk.
bool Sync(const fs::path& path, bool folder) {
  const int fd = open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

// Keeps a rename through a power cut. Best effort: some file systems (the browser's) cannot
// sync a folder, and a rename that is done stays done for every process.
void SyncFolderOf(const fs::path& file) { Sync(file.has_parent_path() ? file.parent_path() : ".", true); }

// A second name for `from` (a copy where the file system has no links).
bool KeepAs(const fs::path& from, const fs::path& to, std::string* why) {
  std::error_code ec;
  fs::create_hard_link(from, to, ec);
  if (ec) fs::copy_file(from, to, ec);
  if (ec) *why = ec.message();
  return !ec;
}

// Keeps the damaged store (and a log of writes it may still have) under the first free aside
// name, while it stays where it is; empty when that fails. A file set aside already by a
// recovery that was cut short keeps its name.
fs::path SetAside(const fs::path& file, std::string* why) {
  std::error_code ec;
  int n = 1;
  for (; fs::exists(AsideName(file, n), ec); ++n)
    if (fs::equivalent(file, AsideName(file, n), ec)) return AsideName(file, n);
  const fs::path aside = AsideName(file, n);
  const fs::path log = WithSuffix(file, "-wal");
  fs::remove(WithSuffix(aside, "-wal"), ec);  // of a setting aside cut short, or of a file since removed
  if (fs::exists(log, ec) && !KeepAs(log, WithSuffix(aside, "-wal"), why)) return {};
  if (!KeepAs(file, aside, why)) return {};
  SyncFolderOf(file);
  return aside;
}

// Removes a store file and whatever SQLite keeps beside it.
void RemoveWithLogs(const fs::path& file) {
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(WithSuffix(file, suffix), ec);
}

// SQLite's variable-length integers: big-endian groups of 7 bits, the ninth byte whole.
bool ReadVarint(const std::string& page, std::size_t& at, std::uint64_t* out) {
  *out = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= page.size()) return false;
    const auto byte = static_cast<unsigned char>(page[at++]);
    *out = i == 8 ? (*out << 8) | byte : (*out << 7) | (byte & 0x7f);
    if (i < 8 && !(byte & 0x80)) return true;
  }
  return true;
}

unsigned Read16(const std::string& page, std::size_t at) {
  return at + 1 < page.size() ? static_cast<unsigned char>(page[at]) << 8 | static_cast<unsigned char>(page[at + 1])
                              : 0;
}

// The first column (the key) of every record on a page of an index b-tree, which is how our
// table is kept. Damaged pages give nothing or garbage; the caller looks each one up.
void KeysOnPage(const std::string& page, bool first, std::set<std::string>& keys) {
  constexpr int interiorIndex = 2, leafIndex = 10;
  const std::size_t header = first ? 100 : 0;  // the file's own header comes first on page 1
  if (page.size() <= header + 8) return;
  const int type = static_cast<unsigned char>(page[header]);
  if (type != interiorIndex && type != leafIndex) return;
  const unsigned cells = Read16(page, header + 3);
  const std::size_t pointers = header + (type == leafIndex ? 8 : 12);
  // Larger records spill onto overflow pages: no key of ours is that long.
  const std::size_t maxLocal = (page.size() - 12) * 64 / 255 - 23;
  for (unsigned i = 0; i < cells; ++i) {
    std::size_t at = Read16(page, pointers + 2 * i) + (type == interiorIndex ? 4 : 0);
    std::uint64_t size = 0, headerSize = 0, keyType = 0;
    if (!ReadVarint(page, at, &size) || size > maxLocal || at + size > page.size()) continue;
    const std::size_t record = at;
    if (!ReadVarint(page, at, &headerSize) || !ReadVarint(page, at, &keyType)) continue;
    if (keyType < 13 || keyType % 2 == 0 || headerSize > size) continue;  // not text
    const std::size_t length = (keyType - 13) / 2, text = record + headerSize;
    if (text + length <= record + size) keys.insert(page.substr(text, length));
  }
}

// Every key the pages of `file` and of its write-ahead log still hold, read past damaged ones.
std::set<std::string> KeysInPages(const fs::path& file) {
  std::set<std::string> keys;
  std::ifstream db(file, std::ios::binary);
  std::string header(100, '\0');
  if (!db.read(header.data(), 100)) return keys;
  unsigned pageSize = Read16(header, 16) == 1 ? 65536 : Read16(header, 16);
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) pageSize = 4096;
  const unsigned usable = pageSize - static_cast<unsigned char>(header[20]);
  db.seekg(0);
  std::string page(pageSize, '\0');
  for (bool first = true; db.read(page.data(), pageSize); first = false)
    KeysOnPage(page.substr(0, usable), first, keys);
  // The log holds frames of a 24-byte header (the page number first) and a page.
  std::ifstream log(WithSuffix(file, "-wal"), std::ios::binary);
  std::string frame(24 + pageSize, '\0');
  if (!log.seekg(32)) return keys;
  while (log.read(frame.data(), static_cast<std::streamsize>(frame.size()))) {
    const bool first = Read16(frame, 0) == 0 && Read16(frame, 2) == 1;
    KeysOnPage(frame.substr(24, usable), first, keys);
  }
  return keys;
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
  if (fs::exists(Recovered(file), ec)) {
    store = FinishRecovery(file, &why);
    return store ? std::move(store) : fail(why);
  }
  switch (ConnectWhenFree(file, store, &why)) {
    case Opened::Sound:
      return store;
    case Opened::Busy:
    case Opened::Refused:
      return fail(why);
    case Opened::Damaged:
      break;
  }
  store = Recover(file, std::move(store), &why);
  return store ? std::move(store) : fail(why);
}

std::unique_ptr<KeyValueStore> KeyValueStore::OpenForPlay(const std::filesystem::path& file) {
  std::string error;
  std::unique_ptr<KeyValueStore> store = Open(file, &error);
  if (store) return store;
  store = OpenInMemory();
  store->notice = error + "; progress will not be kept this time";
  return store;
}

// Our own file with damaged pages: what can be read goes into a fresh file that replaces it
// once whole, and the damaged one is kept beside it for whoever wants to look closer.
std::unique_ptr<KeyValueStore> KeyValueStore::Recover(const std::filesystem::path& file,
                                                      std::unique_ptr<KeyValueStore> damaged, std::string* why) {
  const std::vector<Entry> kept = damaged->ReadWhatRemains();
  damaged.reset();
  Reached(RecoveryStep::Read);
  const fs::path aside = SetAside(file, why);
  if (aside.empty()) {
    *why = "it is damaged and cannot be set aside: " + *why;
    return nullptr;
  }
  Reached(RecoveryStep::SetAside);
  const fs::path filling = Filling(file);
  RemoveWithLogs(filling);  // from a recovery cut short before its fresh file was whole
  {
    std::unique_ptr<KeyValueStore> fresh;
    if (ConnectWhenFree(filling, fresh, why) != Opened::Sound || !fresh->PutAll(kept, why)) {
      *why = "it was damaged (kept as '" + aside.string() + "') and a fresh one fails: " + *why;
      return nullptr;
    }
  }  // closing the only connection moves its log into the file
  Reached(RecoveryStep::Filled);
  std::error_code ec;
  if (fs::exists(WithSuffix(filling, "-wal"), ec) || !Sync(filling, false)) {
    *why = "it was damaged (kept as '" + aside.string() + "') and the fresh one could not be written out";
    return nullptr;
  }
  fs::rename(filling, Recovered(file), ec);
  if (ec) {
    *why = "it was damaged (kept as '" + aside.string() + "') and the fresh one cannot take its place: " + ec.message();
    return nullptr;
  }
  SyncFolderOf(file);
  Reached(RecoveryStep::Whole);
  return FinishRecovery(file, why);
}

// The fresh file is whole and the damaged one set aside: the fresh one takes its place.
std::unique_ptr<KeyValueStore> KeyValueStore::FinishRecovery(const std::filesystem::path& file, std::string* why) {
  // The damaged file's log and index would otherwise be read as the fresh one's.
  std::error_code ec;
  fs::remove(WithSuffix(file, "-wal"), ec);
  fs::remove(WithSuffix(file, "-shm"), ec);
  Reached(RecoveryStep::OldLogRemoved);
  fs::rename(Recovered(file), file, ec);
  if (ec) {
    *why = "its recovered copy '" + Recovered(file).string() + "' cannot take its place: " + ec.message();
    return nullptr;
  }
  SyncFolderOf(file);
  std::unique_ptr<KeyValueStore> store;
  std::int64_t kept = 0;
  if (ConnectWhenFree(file, store, why) != Opened::Sound ||
      !QueryInt(store->db, "SELECT count(*) FROM entries", &kept, why))
    return nullptr;
  store->notice = "the store '" + file.string() + "' was damaged; " + std::to_string(kept) +
                  " keys could still be read and are kept, the damaged file is set aside as '" +
                  NewestAside(file).string() + "'";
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

void KeyValueStore::Reached(RecoveryStep step) {
  if (onRecoveryStep) onRecoveryStep(step);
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
  // A scan stops at the first damaged page; one from each end gets the keys on both sides,
  // and a look-up of each key the pages still hold gets those between damaged pages.
  std::map<std::string, Entry> found;
  // Columns `kindColumn` and the one after it of a row: kept when they hold a value of ours.
  auto keep = [&](const std::string& key, sqlite3_stmt* row, int kindColumn) {
    const int kind = sqlite3_column_int(row, kindColumn);
    const std::int64_t value = sqlite3_column_int64(row, kindColumn + 1);
    if (sqlite3_column_type(row, kindColumn + 1) == SQLITE_INTEGER && (kind == KindInt || kind == KindFloat) &&
        value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
      found.emplace(key, Entry{key, kind, static_cast<std::int32_t>(value)});
  };
  sqlite3_stmt* lookup = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT kind, value FROM entries WHERE key = ?1", -1, &lookup, nullptr) == SQLITE_OK) {
    for (const std::string& key : KeysInPages(file)) {
      StatementReset reset{lookup};
      if (BindKey(lookup, key) && sqlite3_step(lookup) == SQLITE_ROW) keep(key, lookup, 0);
    }
    sqlite3_finalize(lookup);
  }
  for (const char* sql : {"SELECT key, kind, value FROM entries ORDER BY key",
                          "SELECT key, kind, value FROM entries ORDER BY key DESC"}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) continue;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (text) keep(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0))), statement, 1);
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

float KeyValueStore::GetFloatIn(std::string_view key, float min, float max, float fallback) const {
  std::int64_t bits = 0;
  if (!Read(key, KindFloat, &bits)) return 0;
  const float value = BitCast<float>(static_cast<std::int32_t>(bits));
  if (value >= min && value <= max) return value;  // false for NaN too
  if (onValueRefused && valuesRefused.emplace(key).second) onValueRefused(key, value, fallback);
  return fallback;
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
