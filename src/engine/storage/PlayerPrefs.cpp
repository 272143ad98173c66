#include "engine/storage/PlayerPrefs.h"

#include <sqlite3.h>

#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

struct PlayerPrefs::Statements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* set = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;

  ~Statements() {
    for (sqlite3_stmt* statement : {get, set, remove, removeAll}) sqlite3_finalize(statement);
  }
};

namespace {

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

}  // namespace

PlayerPrefs::PlayerPrefs() { PH_ASSERT(OpenAt(":memory:"), "an in-memory database always opens"); }

PlayerPrefs::PlayerPrefs(fs::path file) {
  if (OpenAt(file.string())) {
    _persistent = true;
    return;
  }
  std::string problem = _db ? sqlite3_errmsg(_db) : "out of memory";
  int code = _db ? sqlite3_errcode(_db) : SQLITE_NOMEM;
  Close();
  std::string name = file.filename().string();

  if (code == SQLITE_BUSY || code == SQLITE_LOCKED) {
    // Another running game holds it: its data is fine, so leave the file alone.
    Debug::LogError("Preferences file " + name + " is in use (" + problem +
                    "); this run keeps its settings in memory only.");
  } else {
    fs::path aside = FreeAsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (!ec) {
      // A journal left by the old file must not be replayed into the new one.
      fs::rename(file.string() + "-wal", aside.string() + "-wal", ec);
      fs::remove(file.string() + "-shm", ec);
      _movedAside = aside;
      if (OpenAt(file.string())) {
        _persistent = true;
        Debug::LogError("Preferences file " + name + " could not be read (" + problem + "); kept it as " +
                        aside.filename().string() + " and started a fresh one.");
        return;
      }
      Close();
    }
    Debug::LogError("Preferences file " + name + " could not be read (" + problem +
                    ") nor replaced; this run keeps its settings in memory only.");
  }
  PH_ASSERT(OpenAt(":memory:"), "an in-memory database always opens");
}

PlayerPrefs::~PlayerPrefs() { Close(); }

bool PlayerPrefs::OpenAt(const std::string& location) {
  if (sqlite3_open_v2(location.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
    return false;
  // Another store on the same file may be mid-commit; wait briefly rather than fail the write.
  sqlite3_busy_timeout(_db, 1000);
  std::string mode;
  if (!Query(_db, "PRAGMA journal_mode=WAL", &mode)) return false;
  // NORMAL in WAL mode: a commit is in the journal when the call returns (safe against a killed
  // process); only a power cut may lose the last commits.
  if (!Query(_db, "PRAGMA synchronous=NORMAL")) return false;
  std::string check;
  if (!Query(_db, "PRAGMA quick_check", &check)) return false;
  if (check != "ok") return false;
  if (!Query(_db, kSchema)) return false;

  auto statements = std::make_unique<Statements>();
  auto prepare = [&](const char* sql, sqlite3_stmt** out) {
    return sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
  };
  if (!prepare("SELECT value FROM prefs WHERE key = ?1", &statements->get) ||
      !prepare("INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)", &statements->set) ||
      !prepare("DELETE FROM prefs WHERE key = ?1", &statements->remove) ||
      !prepare("DELETE FROM prefs", &statements->removeAll))
    return false;
  _statements = std::move(statements);
  return true;
}

void PlayerPrefs::Close() {
  _statements.reset();
  if (_db) sqlite3_close_v2(_db);
  _db = nullptr;
}

void PlayerPrefs::Report(const char* what) const {
  Debug::LogError(std::string("Preferences: cannot ") + what + " (" + sqlite3_errmsg(_db) + ").");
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
  auto row = Fetch(_statements->get, key, SQLITE_INTEGER);
  return row ? sqlite3_column_int(_statements->get, 0) : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) const {
  auto row = Fetch(_statements->get, key, SQLITE_FLOAT);
  return row ? static_cast<float>(sqlite3_column_double(_statements->get, 0)) : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  auto row = Fetch(_statements->get, key, SQLITE_TEXT);
  if (!row) return std::string(defaultValue);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(_statements->get, 0));
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(_statements->get, 0)));
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  sqlite3_stmt* get = _statements->get;
  StatementReset reset(get);
  BindKey(get, key);
  return sqlite3_step(get) == SQLITE_ROW;
}

template <class Bind>
void PlayerPrefs::Put(std::string_view key, Bind bindValue) {
  if (_refusingDepth > 0) return;
  sqlite3_stmt* set = _statements->set;
  StatementReset reset(set);
  BindKey(set, key);
  bindValue(set);
  if (sqlite3_step(set) != SQLITE_DONE) Report("save a value");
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
  if (_refusingDepth > 0) return;
  sqlite3_stmt* remove = _statements->remove;
  StatementReset reset(remove);
  BindKey(remove, key);
  if (sqlite3_step(remove) != SQLITE_DONE) Report("delete a value");
}

void PlayerPrefs::DeleteAll() {
  if (_refusingDepth > 0) return;
  StatementReset reset(_statements->removeAll);
  if (sqlite3_step(_statements->removeAll) != SQLITE_DONE) Report("delete the values");
}

namespace {

std::string SavepointName(int depth) { return "prefs_scope_" + std::to_string(depth); }

}  // namespace

PlayerPrefs::Transaction::Transaction(PlayerPrefs& prefs) : _prefs(prefs), _depth(++prefs._transactionDepth) {
  if (_prefs._refusingDepth > 0) return;
  const std::string begin = _depth == 1 ? "BEGIN IMMEDIATE" : "SAVEPOINT " + SavepointName(_depth);
  _open = Query(_prefs._db, begin.c_str());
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
}

bool PlayerPrefs::Transaction::Commit() { return _open && End(true); }

bool PlayerPrefs::Transaction::End(bool keep) {
  _open = false;
  sqlite3* db = _prefs._db;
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
