// A writer process is killed at seeded moments; every write it saw acknowledged
// must survive, and the file must stay sound.

#include "platform/store/KeyValueStore.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

constexpr int Rounds = 30;
// Values of round r are r * StepsPerRound + step, so they only grow across rounds,
// and stay below 2^24 so the float key holds them exactly.
constexpr std::int32_t StepsPerRound = 100000;
constexpr std::array<const char*, 4> Keys = {"coins", "level", "volume", "best"};
constexpr int FloatKey = 2;

struct Ack {
  std::int32_t key;
  std::int32_t value;
};

// The child: writes key after key, reporting each write once Set has returned.
[[noreturn]] void RunWriter(const fs::path& file, int round, int reportFd) {
  auto store = KeyValueStore::Open(file, nullptr);
  if (!store) _exit(3);
  for (std::int32_t step = 1; step < StepsPerRound; ++step) {
    const std::int32_t value = round * StepsPerRound + step;
    for (std::int32_t key = 0; key < static_cast<std::int32_t>(Keys.size()); ++key) {
      const bool ok =
          key == FloatKey ? store->SetFloat(Keys[key], static_cast<float>(value)) : store->SetInt(Keys[key], value);
      if (!ok) _exit(4);
      const Ack ack{key, value};
      if (write(reportFd, &ack, sizeof ack) != sizeof ack) _exit(5);
    }
  }
  for (;;) pause();  // out of steps: wait for the kill
}

// Collects acknowledgements from the pipe; records are small, so writes are atomic.
class AckReader {
 public:
  explicit AckReader(int fd) : fd(fd) {}

  // Reads whatever arrives within `timeout`, or until the writer is gone.
  void ReadFor(std::chrono::microseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed) {
      const auto left = deadline - std::chrono::steady_clock::now();
      if (left <= decltype(left)::zero()) return;
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
      pollfd p{fd, POLLIN, 0};
      if (ppoll(&p, 1, &wait, nullptr) > 0) ReadSome();
    }
  }
  // Blocks until at least `count` acknowledgements, or the writer is gone.
  void ReadUntil(std::size_t count) {
    while (!closed && acks.size() < count) ReadSome();
  }
  // After the kill: the rest, up to end of file.
  void ReadAll() {
    while (!closed) ReadSome();
  }

  std::vector<Ack> acks;

 private:
  void ReadSome() {
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) return;
    if (n <= 0) {
      closed = true;
      return;
    }
    pending.insert(pending.end(), chunk, chunk + n);
    std::size_t used = 0;
    for (; pending.size() - used >= sizeof(Ack); used += sizeof(Ack)) {
      Ack ack;
      std::memcpy(&ack, pending.data() + used, sizeof ack);
      acks.push_back(ack);
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(used));
  }

  int fd;
  bool closed = false;
  std::vector<char> pending;
};

std::string IntegrityCheck(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    else
      result = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return result;
}

TEST(StoreCrashSafety, KilledWriterLosesNoAcknowledgedWrite) {
  TempFolder folder;
  const fs::path file = folder.path / "progress.db";
  std::mt19937 random(20240611);
  // What the store held after the previous round (0: never written).
  std::array<std::int32_t, Keys.size()> previous{};
  std::size_t totalAcks = 0;

  for (int round = 1; round <= Rounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Half the rounds kill only after a first acknowledgement, so writes are
    // always covered; the others may land during open or table creation.
    const bool afterFirstAck = random() % 2 == 0;
    const std::chrono::microseconds delay(random() % 20001);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(file, round, fds[1]);
    }
    close(fds[1]);
    AckReader reader(fds[0]);
    if (afterFirstAck) reader.ReadUntil(1);
    reader.ReadFor(delay);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    reader.ReadAll();
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "writer stopped by itself, exit code " << WEXITSTATUS(status);
    totalAcks += reader.acks.size();

    std::array<std::int32_t, Keys.size()> acked{};
    for (const Ack& ack : reader.acks) acked[ack.key] = ack.value;

    ASSERT_EQ(IntegrityCheck(file), "ok");
    std::string error;
    auto store = KeyValueStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    // The writer is sequential: at most one write committed without being reported.
    int ahead = 0;
    for (std::size_t key = 0; key < Keys.size(); ++key) {
      const std::int32_t stored =
          key == FloatKey ? static_cast<std::int32_t>(store->GetFloat(Keys[key])) : store->GetInt(Keys[key]);
      const std::int32_t floor = acked[key] ? acked[key] : previous[key];
      const std::int32_t next = acked[key] ? acked[key] + 1 : round * StepsPerRound + 1;
      EXPECT_TRUE(stored == floor || stored == next) << Keys[key] << " holds " << stored << ", acknowledged " << floor;
      ahead += stored == next ? 1 : 0;
      previous[key] = stored;
    }
    EXPECT_LE(ahead, 1);
  }
  RecordProperty("acknowledged_writes", static_cast<int>(totalAcks));
}

std::string Contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A damaged store whose recovery is killed after each of its steps: the store's name holds the
// damaged file or the whole fresh one, and the next start ends with every key kept and says so.
TEST(StoreCrashSafety, ARecoveryKilledAtAnyStepIsFinishedByTheNextStart) {
  using Step = KeyValueStore::RecoveryStep;
  const Step steps[] = {Step::Read, Step::SetAside, Step::Filled, Step::Whole, Step::OldLogRemoved};
  constexpr int keys = 2000;
  for (Step killedAt : steps) {
    SCOPED_TRACE("killed after step " + std::to_string(static_cast<int>(killedAt)));
    TempFolder folder;
    const fs::path file = folder.path / "progress.db";
    {
      auto store = KeyValueStore::Open(file);
      ASSERT_NE(store, nullptr);
      for (int i = 0; i < keys; ++i) ASSERT_TRUE(store->SetInt("key" + std::to_string(i), i));
    }
    {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(fs::file_size(file) / 2 / 4096 * 4096));
      f.write(std::string(4096, '\x5a').data(), 4096);
    }
    const std::string damaged = Contents(file);

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KeyValueStore::onRecoveryStep = [killedAt](Step step) {
        if (step == killedAt) kill(getpid(), SIGKILL);
      };
      KeyValueStore::Open(file);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the recovery never reached the step";

    // Alone in a folder of its own, what the name holds is the damaged file or a sound one.
    if (Contents(file) != damaged) {
      TempFolder alone;
      fs::copy_file(file, alone.path / "progress.db");
      auto fresh = KeyValueStore::Open(alone.path / "progress.db");
      ASSERT_NE(fresh, nullptr);
      EXPECT_EQ(fresh->Notice(), "");
      EXPECT_GT(fresh->GetInt("key0", -1) + fresh->GetInt("key1999", -1), 0);
    }
    std::string error;
    auto store = KeyValueStore::Open(file, &error);
    ASSERT_NE(store, nullptr) << error;
    int kept = 0;
    for (int i = 0; i < keys; ++i) kept += store->GetInt("key" + std::to_string(i), -1) == i;
    EXPECT_GT(kept, keys / 2);
    EXPECT_NE(store->Notice().find(std::to_string(kept) + " keys"), std::string::npos) << store->Notice();
    EXPECT_NE(store->Notice().find(file.string() + ".damaged'"), std::string::npos) << store->Notice();
    EXPECT_EQ(Contents(file.string() + ".damaged"), damaged);
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-2"));
    store.reset();
    EXPECT_EQ(KeyValueStore::Open(file)->Notice(), "");
  }
}

}  // namespace
}  // namespace sg
