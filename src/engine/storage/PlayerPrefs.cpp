#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// How long a start waits for another process creating or writing the store, and how long one write does.
constexpr auto kOpenWait = std::chrono::seconds(5);
constexpr int kBusyWaitMs = 1000;

// No declared type on value: SQLite then keeps each value's own type, which GetInt/GetFloat check.
constexpr const char* kSchema = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// Runs a statement and hands back the first column of its first row.
bool Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return false;
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW && firstValue) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    *firstValue = text ? reinterpret_cast<const char*>(text) : "";
  }
  bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  // Later rows (quick_check lists problems one a row) need no stepping.
  sqlite3_finalize(statement);
  return ok;
}

// SQLite's message, with the system's reason when a system call failed ("disk I/O error: No space left
// on device").
std::string ErrorText(sqlite3* db) {
  if (!db) return "out of memory";
  std::string text = sqlite3_errmsg(db);
  if (int error = sqlite3_system_errno(db)) text += std::string(": ") + std::strerror(error);
  return text;
}

std::string Changes(size_t count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

fs::path FreeAsideName(const fs::path& file) {
  std::string base = file.string() + ".corrupt-" + UtcStamp();
  fs::path candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(candidate, ec); ++n) candidate = base + "-" + std::to_string(n);
  return candidate;
}

// False only when the file is surely not there; a folder that cannot be looked into may hold it.
bool MayExist(const fs::path& file) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(file, ec);
  return ec || status.type() != fs::file_type::not_found;
}

void BindKey(sqlite3_stmt* statement, std::string_view key) {
  sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Resets on scope exit so a statement never holds a read lock between calls.
class StatementReset {
 public:
  explicit StatementReset(sqlite3_stmt* statement) : _statement(statement) {}
  StatementReset(StatementReset&& other) noexcept : _statement(std::exchange(other._statement, nullptr)) {}
  StatementReset& operator=(StatementReset&&) = delete;
  ~StatementReset() {
    if (!_statement) return;
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
  }

 private:
  sqlite3_stmt* _statement;
};

bool StepDone(sqlite3_stmt* statement) {
  StatementReset reset(statement);
  return sqlite3_step(statement) == SQLITE_DONE;
}

// Copies every row of `reader`'s table through `insert` (a prepared insert of key ?1, value ?2), all or
// nothing.
bool CopyRows(sqlite3* reader, sqlite3* into, sqlite3_stmt* insert) {
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(reader, "SELECT key, value FROM prefs", -1, &select, nullptr) != SQLITE_OK) return false;
  Query(into, "BEGIN");
  int rc = SQLITE_OK;
  bool ok = true;
  while (ok && (rc = sqlite3_step(select)) == SQLITE_ROW) {
    StatementReset reset(insert);
    sqlite3_bind_value(insert, 1, sqlite3_column_value(select, 0));
    sqlite3_bind_value(insert, 2, sqlite3_column_value(select, 1));
    ok = sqlite3_step(insert) == SQLITE_DONE;
  }
  ok = ok && rc == SQLITE_DONE;
  sqlite3_finalize(select);
  Query(into, ok ? "COMMIT" : "ROLLBACK");
  return ok;
}

// Reads the file's values into `into` without writing to the file or beside it. A read-only connection
// reads most files (one in use, one whose journal cannot be written); on a full disk the shared index of
// the journal cannot even be grown, so the second way reads in exclusive mode, which keeps the index in
// memory, with the checkpoint at close turned off.
bool ReadValues(const fs::path& file, sqlite3* into, sqlite3_stmt* insert) {
  for (const bool exclusive : {false, true}) {
    sqlite3* reader = nullptr;
    bool copied = false;
    if (sqlite3_open_v2(file.c_str(), &reader, exclusive ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
      sqlite3_busy_timeout(reader, kBusyWaitMs);
      if (exclusive) {
        sqlite3_db_config(reader, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        Query(reader, "PRAGMA query_only=1");
        Query(reader, "PRAGMA locking_mode=EXCLUSIVE");
      }
      copied = CopyRows(reader, into, insert);
    }
    sqlite3_close_v2(reader);
    if (copied) return true;
  }
  return false;
}

}  // namespace

struct PlayerPrefs::Connection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Connection() {
    for (sqlite3_stmt* statement : {get, set, remove, removeAll}) sqlite3_finalize(statement);
    sqlite3_close_v2(db);
  }

  // Opens, sets up and checks the database; on failure says why.
  bool Open(const std::string& location, int busyWaitMs, Failure& failure) {
    auto fail = [&] {
      failure.code = db ? sqlite3_errcode(db) : SQLITE_NOMEM;
      failure.text = ErrorText(db);
      failure.damaged = failure.code == SQLITE_CORRUPT || failure.code == SQLITE_NOTADB;
      return false;
    };
    if (sqlite3_open_v2(location.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
      return fail();
    // Another store on the same file may be mid-commit; wait briefly rather than fail the write.
    sqlite3_busy_timeout(db, busyWaitMs);
    if (!Query(db, "PRAGMA journal_mode=WAL")) return fail();
    // NORMAL in WAL mode: a commit is in the journal when the call returns (safe against a killed
    // process); only a power cut may lose the last commits.
    if (!Query(db, "PRAGMA synchronous=NORMAL")) return fail();
    std::string check;
    if (!Query(db, "PRAGMA quick_check", &check)) return fail();
    if (check != "ok") {
      failure = {.code = SQLITE_CORRUPT, .text = OneLine("integrity check: " + check), .damaged = true};
      return false;
    }
    if (!Query(db, kSchema)) return fail();
    auto prepare = [&](const char* sql, sqlite3_stmt** out) {
      return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
    };
    if (!prepare("SELECT value FROM prefs WHERE key = ?1", &get) ||
        !prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &set) ||
        !prepare("DELETE FROM prefs WHERE key = ?1", &remove) || !prepare("DELETE FROM prefs", &removeAll))
      return fail();
    return true;
  }
};

std::unique_ptr<PlayerPrefs::Connection> PlayerPrefs::Connect(const std::string& location, Wait wait,
                                                              Failure& failure) {
  const auto deadline = std::chrono::steady_clock::now() + kOpenWait;
  for (;;) {
    auto connection = std::make_unique<Connection>();
    if (connection->Open(location, wait == Wait::No ? 0 : kBusyWaitMs, failure)) return connection;
    // Two first starts at once: the one that finds the other creating the file is told "busy" at once,
    // without the busy wait (SQLite refuses to wait where two would wait on each other), so it tries again.
    const bool busy = failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED;
    if (!busy || wait == Wait::No || std::chrono::steady_clock::now() >= deadline) return nullptr;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

PlayerPrefs::PlayerPrefs() { UseMemory(); }

PlayerPrefs::PlayerPrefs(fs::path file) : _file(std::move(file)) {
  const bool existed = MayExist(_file);
  Failure failure;
  _connection = Connect(_file.string(), Wait::ForOthers, failure);
  if (_connection) {
    _persistent = true;
  } else if (failure.damaged) {
    StartFresh(failure);
  } else {
    RunInMemory(failure, existed);
  }
}

PlayerPrefs::~PlayerPrefs() {
  const size_t unsaved = HeldCount();
  if (_persistent || unsaved == 0) return;
  Debug::LogError("Preferences: " + Changes(unsaved) + " of this run " + (unsaved == 1 ? "was" : "were") +
                  " not saved to " + _file.filename().string() + ".");
}

size_t PlayerPrefs::HeldCount() const { return _heldKeys.size() + (_heldDeleteAll ? 1 : 0); }

void PlayerPrefs::StartFresh(const Failure& damage) {
  const std::string name = _file.filename().string();
  const fs::path aside = FreeAsideName(_file);
  std::error_code ec;
  fs::rename(_file, aside, ec);
  if (ec) {
    Debug::LogError("Preferences file " + name + " is damaged (" + damage.text + ") and cannot be moved aside (" +
                    ec.message() + "); this run keeps its settings in memory only.");
    UseMemory();
    return;
  }
  // A journal left by the old file must not be replayed into the new one.
  fs::rename(_file.string() + "-wal", aside.string() + "-wal", ec);
  fs::remove(_file.string() + "-shm", ec);
  _movedAside = aside;
  const std::string kept =
      "Preferences file " + name + " is damaged (" + damage.text + "); kept it as " + aside.filename().string();
  Failure fresh;
  _connection = Connect(_file.string(), Wait::ForOthers, fresh);
  if (_connection) {
    _persistent = true;
    Debug::LogError(kept + " and started a fresh one.");
    return;
  }
  Debug::LogError(kept + ", but a fresh one cannot be made yet (" + fresh.text +
                  "); this run keeps its settings in memory and saves them there once it can.");
  UseMemory();
  _canSaveHeld = true;  // nothing is left there to overwrite
}

void PlayerPrefs::UseMemory() {
  Failure none;
  _connection = Connect(":memory:", Wait::No, none);
  PH_ASSERT(_connection, "an in-memory database always opens");
}

void PlayerPrefs::RunInMemory(const Failure& failure, bool fileExisted) {
  UseMemory();
  const std::string opening = "Preferences file " + _file.filename().string();
  const std::string why = " (" + failure.text + "); ";
  if (!fileExisted) {
    _canSaveHeld = true;
    Debug::LogError(opening + " cannot be created" + why +
                    "this run keeps its settings in memory and saves them there once it can.");
    return;
  }
  const bool inUse = failure.code == SQLITE_BUSY || failure.code == SQLITE_LOCKED;
  const std::string problem = inUse ? " is in use by another process" : " cannot be opened";
  // Values read from the file make this run's writes newer than the file, so they may go there later;
  // a run that started from nothing would replace the player's progress with less.
  _canSaveHeld = ReadValues(_file, _connection->db, _connection->set);
  if (_canSaveHeld) {
    Debug::LogError(opening + problem + why +
                    "it is left as it is, its settings are read into memory and this run's changes are saved to "
                    "it once it can be written again.");
  } else {
    Debug::LogError(opening + problem + why +
                    "it is left as it is and this run keeps its settings in memory only, without saving them.");
  }
}

void PlayerPrefs::Hold(std::optional<std::string_view> key) {
  if (_persistent || _file.empty()) return;
  if (key) {
    _heldKeys.emplace(*key);
  } else {
    _heldKeys.clear();
    _heldDeleteAll = true;
  }
  if (_transactionDepth == 0) SaveHeld();
}

void PlayerPrefs::SaveHeld() {
  if (_persistent || !_canSaveHeld || (_heldKeys.empty() && !_heldDeleteAll)) return;
  // No waiting here: a file still in use or still failing is tried again at the next write.
  Failure failure;
  auto disk = Connect(_file.string(), Wait::No, failure);
  if (!disk || !Query(disk->db, "BEGIN IMMEDIATE")) return;
  bool ok = !_heldDeleteAll || StepDone(disk->removeAll);
  for (auto key = _heldKeys.begin(); ok && key != _heldKeys.end(); ++key) {
    StatementReset readReset(_connection->get);
    BindKey(_connection->get, *key);
    if (sqlite3_step(_connection->get) == SQLITE_ROW) {
      BindKey(disk->set, *key);
      sqlite3_bind_value(disk->set, 2, sqlite3_column_value(_connection->get, 0));
      ok = StepDone(disk->set);
    } else {
      BindKey(disk->remove, *key);
      ok = StepDone(disk->remove);
    }
  }
  if (!ok || !Query(disk->db, "COMMIT")) {
    if (!sqlite3_get_autocommit(disk->db)) Query(disk->db, "ROLLBACK");
    return;
  }
  sqlite3_busy_timeout(disk->db, kBusyWaitMs);
  const size_t saved = HeldCount();
  _connection = std::move(disk);
  _persistent = true;
  _heldKeys.clear();
  _heldDeleteAll = false;
  Debug::Log("Preferences file " + _file.filename().string() + " can be written again; saved this run's " +
             Changes(saved) + " to it.");
}

sqlite3* PlayerPrefs::Db() const { return _connection->db; }

void PlayerPrefs::Report(const char* what) const {
  Debug::LogError(std::string("Preferences: cannot ") + what + " (" + ErrorText(Db()) + ").");
}

namespace {

// Runs the lookup; the row is readable while the returned guard lives. Null when the key is missing or
// holds another type.
std::optional<StatementReset> Fetch(sqlite3_stmt* get, std::string_view key, int type) {
  std::optional<StatementReset> row(std::in_place, get);
  BindKey(get, key);
  if (sqlite3_step(get) != SQLITE_ROW || sqlite3_column_type(get, 0) != type) return std::nullopt;
  return row;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) const {
  auto row = Fetch(_connection->get, key, SQLITE_INTEGER);
  return row ? sqlite3_column_int(_connection->get, 0) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  auto row = Fetch(_connection->get, key, SQLITE_FLOAT);
  return row ? static_cast<float>(sqlite3_column_double(_connection->get, 0)) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto row = Fetch(_connection->get, key, SQLITE_TEXT);
  if (!row) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_connection->get, 0));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(_connection->get, 0)));
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  sqlite3_stmt* get = _connection->get;
  StatementReset reset(get);
  BindKey(get, key);
  return sqlite3_step(get) == SQLITE_ROW;
}

bool PlayerPrefs::MoveToMemory(const std::string& why) {
  const int code = sqlite3_errcode(Db());
  // A file in use is the other process's business: the write is reported and the store stays on the file.
  if (!_persistent || _transactionDepth > 0 || code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
  auto file = std::move(_connection);
  UseMemory();
  if (!CopyRows(file->db, Db(), _connection->set)) {
    _connection = std::move(file);
    return false;
  }
  _persistent = false;
  _canSaveHeld = true;
  Debug::LogError("Preferences file " + _file.filename().string() + " cannot be written (" + why +
                  "); this run keeps its changes in memory and saves them to it once it can be written again.");
  return true;
}

template <class Step>
void PlayerPrefs::Write(const char* what, std::optional<std::string_view> key, Step step) {
  if (_refusingDepth > 0) return;
  while (!step(*_connection)) {
    const std::string why = ErrorText(Db());
    if (!MoveToMemory(why)) {
      Debug::LogError(std::string("Preferences: cannot ") + what + " (" + why + ").");
      return;
    }
  }
  Hold(key);
}

template <class Bind>
void PlayerPrefs::Put(std::string_view key, Bind bindValue) {
  Write("save a value", key, [&](Connection& c) {
    BindKey(c.set, key);
    bindValue(c.set);
    return StepDone(c.set);
  });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Put(key, [value](sqlite3_stmt* set) { sqlite3_bind_int(set, 2, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Put(key, [value](sqlite3_stmt* set) { sqlite3_bind_double(set, 2, value); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Put(key, [value](sqlite3_stmt* set) {
    sqlite3_bind_text(set, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Write("delete a value", key, [&](Connection& c) {
    BindKey(c.remove, key);
    return StepDone(c.remove);
  });
}

void PlayerPrefs::DeleteAll() {
  Write("delete the values", std::nullopt, [](Connection& c) { return StepDone(c.removeAll); });
}

namespace {

std::string SavepointName(int depth) { return "prefs_scope_" + std::to_string(depth); }

}  // namespace

PlayerPrefs::Transaction::Transaction(PlayerPrefs& prefs) : _prefs(prefs), _depth(++prefs._transactionDepth) {
  if (_prefs._refusingDepth > 0) return;
  const std::string begin = _depth == 1 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + SavepointName(_depth);
  _open = Query(_prefs.Db(), begin.c_str());
  if (!_open) {
    _prefs.Report("begin a transaction");
    // Writes made one by one would be exactly the half-done state this scope exists to prevent.
    _prefs._refusingDepth = _depth;
  }
}

PlayerPrefs::Transaction::~Transaction() {
  if (_open) End(false);
  if (_prefs._refusingDepth == _depth) _prefs._refusingDepth = 0;
  --_prefs._transactionDepth;
  // Writes held in memory are saved as a whole scope, never half of one.
  if (_depth == 1) _prefs.SaveHeld();
}

bool PlayerPrefs::Transaction::Commit() { return _open && End(true); }

bool PlayerPrefs::Transaction::End(bool keep) {
  _open = false;
  sqlite3* db = _prefs.Db();
  if (_depth == 1) {
    if (keep && Query(db, "COMMIT")) return true;
    if (keep) _prefs.Report("commit a transaction");
    // A failed COMMIT may leave the transaction open; it must not swallow the writes that follow.
    if (!sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
    return false;
  }
  const std::string name = SavepointName(_depth);
  if (keep && Query(db, ("RELEASE " + name).c_str())) return true;
  if (keep) _prefs.Report("keep a transaction's writes");
  Query(db, ("ROLLBACK TO " + name).c_str());
  Query(db, ("RELEASE " + name).c_str());
  return false;
}

namespace {
std::unique_ptr<PlayerPrefs>& SharedStore() {
  static std::unique_ptr<PlayerPrefs> store;
  return store;
}
}  // namespace

PlayerPrefs& PlayerPrefs::Shared() {
  auto& store = SharedStore();
  if (!store) store = std::make_unique<PlayerPrefs>();
  return *store;
}

void PlayerPrefs::OpenShared(const fs::path& file) { SharedStore() = std::make_unique<PlayerPrefs>(file); }

void PlayerPrefs::CloseShared() { SharedStore().reset(); }

}  // namespace engine
