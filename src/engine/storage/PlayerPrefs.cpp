/*
 * Stores typed settings in SQLite and falls back to an in-memory database when the file cannot be
 * used. Each write runs on the current connection through Write; if the file refuses it outside a
 * transaction, the rows are copied to memory and the write is repeated there. Writes made in
 * memory are remembered by key only, and SaveHeld later copies the current values of those keys to
 * the file and makes the file the current connection again. Transactions nest by a depth counter
 * kept in the store, which also decides when held writes may be saved.
 */
#include "engine/storage/PlayerPrefs.h"

#include <ctime>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/storage/detail/PrefsConnection.h"

namespace engine {
namespace fs = std::filesystem;
using detail::BindKey;
using detail::CopyRows;
using detail::ErrorText;
using detail::PrefsConnection;
using detail::PrefsFailure;
using detail::PrefsWait;
using detail::Query;
using detail::StatementReset;
using detail::StepDone;

namespace {

std::string Changes(size_t count) { return std::to_string(count) + (count == 1 ? " change" : " changes"); }

std::string UtcStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Tries the stamped name first and then adds -2, -3 and so on, so two damaged files set aside
// within one second do not overwrite each other.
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

}  // namespace

PlayerPrefs::PlayerPrefs() { UseMemory(); }

PlayerPrefs::PlayerPrefs(fs::path file) : _file(std::move(file)) {
  // Asked before connecting, because opening the store may itself create the file.
  const bool existed = MayExist(_file);
  PrefsFailure failure;
  _connection = PrefsConnection::Connect(_file.string(), PrefsWait::ForOthers, failure);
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

// Deleting everything counts as one change, so a delete-all followed by sets of three different
// keys gives 4.
size_t PlayerPrefs::HeldCount() const { return _heldKeys.size() + (_heldDeleteAll ? 1 : 0); }

void PlayerPrefs::StartFresh(const PrefsFailure& damage) {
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
  // Errors from moving or removing these side files are ignored, since either may be absent;
  // SQLite builds the -shm index anew when it needs one.
  fs::remove(_file.string() + "-shm", ec);
  _movedAside = aside;
  const std::string kept =
      "Preferences file " + name + " is damaged (" + damage.text + "); kept it as " + aside.filename().string();
  PrefsFailure fresh;
  _connection = PrefsConnection::Connect(_file.string(), PrefsWait::ForOthers, fresh);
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
  PrefsFailure none;
  _connection = PrefsConnection::Connect(":memory:", PrefsWait::No, none);
  PH_ASSERT(_connection, "an in-memory database always opens");
}

void PlayerPrefs::RunInMemory(const PrefsFailure& failure, bool fileExisted) {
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
  _canSaveHeld = detail::ReadValues(_file, *_connection);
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
  // A store on its file has already written the change, and one without a file has nowhere to save
  // it later.
  if (_persistent || _file.empty()) return;
  if (key) {
    _heldKeys.emplace(*key);
  } else {
    // Deleting everything overrides the keys noted so far. Set a, delete all, set b leaves the
    // flag and b alone, which SaveHeld replays as a delete of all rows and then a write of b.
    _heldKeys.clear();
    _heldDeleteAll = true;
  }
  // Inside a scope the rows may still be rolled back, so saving waits for the outermost
  // Transaction to end.
  if (_transactionDepth == 0) SaveHeld();
}

// Values are looked up in memory at this point instead of being recorded by Hold, so a key set
// five times is written once, with its latest value. Until the commit succeeds, the memory
// connection and the held keys stay as they are, and a failed attempt can be repeated in full.
void PlayerPrefs::SaveHeld() {
  if (_persistent || !_canSaveHeld || (_heldKeys.empty() && !_heldDeleteAll)) return;
  // No waiting here: a file still in use or still failing is tried again at the next write.
  PrefsFailure failure;
  auto disk = PrefsConnection::Connect(_file.string(), PrefsWait::No, failure);
  // IMMEDIATE takes the write lock at once, so a file in use is refused here before any row is
  // changed.
  if (!disk || !Query(disk->db, "BEGIN IMMEDIATE")) return;
  // This has to come before the keys below, which were written after the delete and would
  // otherwise be lost.
  bool ok = !_heldDeleteAll || StepDone(disk->removeAll);
  for (auto key = _heldKeys.begin(); ok && key != _heldKeys.end(); ++key) {
    StatementReset readReset(_connection->get);
    BindKey(_connection->get, *key);
    if (sqlite3_step(_connection->get) == SQLITE_ROW) {
      BindKey(disk->set, *key);
      // Copying the SQLite value itself keeps its stored type, which the typed getters compare
      // before they return anything.
      sqlite3_bind_value(disk->set, 2, sqlite3_column_value(_connection->get, 0));
      ok = StepDone(disk->set);
    } else {
      // A held key without a row in memory was deleted during this run, so the deletion is carried
      // over to the file.
      BindKey(disk->remove, *key);
      ok = StepDone(disk->remove);
    }
  }
  if (!ok || !Query(disk->db, "COMMIT")) {
    // Some errors make SQLite roll back by itself; autocommit being on again means there is no
    // transaction left to undo.
    if (!sqlite3_get_autocommit(disk->db)) Query(disk->db, "ROLLBACK");
    return;
  }
  // The connection was opened without waiting; from here on it serves ordinary writes, which
  // should wait for other processes.
  sqlite3_busy_timeout(disk->db, detail::kPrefsBusyWaitMs);
  // Counted before the held keys are cleared, for the log line at the end.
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
  // The stored type must match exactly, with no conversion: an int 3 asked for as a float gives
  // the caller's default.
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
  // The length comes from SQLite and not from a terminator, so text with zero bytes inside is
  // returned whole. It is asked for after the text, as the conversion to text can change it.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(_connection->get, 0)));
}

bool PlayerPrefs::HasKey(std::string_view key) const {
  sqlite3_stmt* get = _connection->get;
  StatementReset reset(get);
  BindKey(get, key);
  // A row of whatever type counts, so this can be true for a key on which GetInt still returns its
  // default.
  return sqlite3_step(get) == SQLITE_ROW;
}

bool PlayerPrefs::MoveToMemory(const std::string& why) {
  // Inside a scope the move is refused because the earlier writes of that scope sit in the file's
  // open transaction, and going on in memory would split them.
  const int code = sqlite3_errcode(Db());
  // A file in use is the other process's business: the write is reported and the store stays on the file.
  if (!_persistent || _transactionDepth > 0 || code == SQLITE_BUSY || code == SQLITE_LOCKED) return false;
  // The file connection is kept until its rows are copied; if the copy fails it is put back, and
  // the store goes on as before.
  auto file = std::move(_connection);
  UseMemory();
  if (!CopyRows(file->db, *_connection)) {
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
  // A scope that could not begin drops its writes here, including those made in scopes nested
  // inside it.
  if (_refusingDepth > 0) return;
  // Runs at most twice: once the store is in memory, MoveToMemory returns false, so a second
  // failure is reported and ends the loop.
  while (!step(*_connection)) {
    // Read now, because MoveToMemory replaces the connection that holds the error.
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
  Write("save a value", key, [&](PrefsConnection& c) {
    BindKey(c.set, key);
    bindValue(c.set);
    return StepDone(c.set);
  });
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
  Put(key, [value](sqlite3_stmt* set) { sqlite3_bind_int(set, 2, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  // A finite float fits into a double exactly, so the narrowing in GetFloat gives back an equal
  // value.
  Put(key, [value](sqlite3_stmt* set) { sqlite3_bind_double(set, 2, value); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Put(key, [value](sqlite3_stmt* set) {
    // SQLITE_STATIC binds the text without copying it; Put runs the statement before returning,
    // while the caller's text is still alive.
    sqlite3_bind_text(set, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
  });
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Write("delete a value", key, [&](PrefsConnection& c) {
    BindKey(c.remove, key);
    return StepDone(c.remove);
  });
}

void PlayerPrefs::DeleteAll() {
  // The missing key tells Hold that every row was affected.
  Write("delete the values", std::nullopt, [](PrefsConnection& c) { return StepDone(c.removeAll); });
}

namespace {

std::string SavepointName(int depth) { return "prefs_scope_" + std::to_string(depth); }

}  // namespace

PlayerPrefs::Transaction::Transaction(PlayerPrefs& prefs) : _prefs(prefs), _depth(++prefs._transactionDepth) {
  if (_prefs._refusingDepth > 0) return;
  // SQLite does not nest BEGIN, so inner scopes use savepoints named by depth; the second level is
  // prefs_scope_2.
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
  // Only the scope that set the refusal lifts it. If depth 1 could not begin, a scope at depth 2
  // ends with 1 still recorded, and writes stay refused until the outer one ends.
  if (_prefs._refusingDepth == _depth) _prefs._refusingDepth = 0;
  --_prefs._transactionDepth;
  // Writes held in memory are saved as a whole scope, never half of one.
  if (_depth == 1) _prefs.SaveHeld();
}

// End clears the open flag, so a second Commit returns false, as does one on a scope that never
// began.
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
  // ROLLBACK TO undoes the writes but leaves the savepoint in place, so the RELEASE after it is
  // needed to remove it.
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

// The new store is built before the old one is destroyed. References obtained earlier from Shared
// end with the old store.
void PlayerPrefs::OpenShared(const fs::path& file) { SharedStore() = std::make_unique<PlayerPrefs>(file); }

void PlayerPrefs::CloseShared() { SharedStore().reset(); }

}  // namespace engine
