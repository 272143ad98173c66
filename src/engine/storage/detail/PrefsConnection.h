#pragma once
// The SQLite side of the preferences store: one opened and checked database with the store's statements,
// and the few statement helpers the store and its fallbacks share.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine::detail {

// Why a connection could not be made.
struct PrefsFailure {
  int code = 0;  // SQLite's primary result code
  std::string text;
  bool damaged = false;  // the file itself is bad, as opposed to the disk or the access to it
};

// Whether opening waits for another process that is creating or writing the file.
enum class PrefsWait { ForOthers, No };

// How long one statement waits for another process's commit.
constexpr int kPrefsBusyWaitMs = 1000;

struct PrefsConnection {
  sqlite3* db = nullptr;
  sqlite3_stmt* get = nullptr;        // value of key ?1
  sqlite3_stmt* set = nullptr;        // key ?1 to value ?2
  sqlite3_stmt* remove = nullptr;     // key ?1
  sqlite3_stmt* removeAll = nullptr;  // every key

  PrefsConnection() = default;
  ~PrefsConnection();
  PrefsConnection(const PrefsConnection&) = delete;
  PrefsConnection& operator=(const PrefsConnection&) = delete;

  // Opens the file (made when missing) or ":memory:", sets it up, checks its integrity and makes the
  // table; null with `failure` filled when any step fails. With ForOthers, a file another process holds is
  // tried again for a few seconds.
  static std::unique_ptr<PrefsConnection> Connect(const std::string& location, PrefsWait wait, PrefsFailure& failure);

 private:
  bool Open(const std::string& location, int busyWaitMs, PrefsFailure& failure);
};

// Runs a statement and hands back the first column of its first row.
bool Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr);

// SQLite's message, with the system's reason when a system call failed ("disk I/O error: No space left
// on device").
std::string ErrorText(sqlite3* db);

inline void BindKey(sqlite3_stmt* statement, std::string_view key) {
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

// Steps a statement that returns no rows (bound beforehand) and resets it; true when it went through.
bool StepDone(sqlite3_stmt* statement);

// Copies every row of the store's table in `from` into `to`, all or nothing.
bool CopyRows(sqlite3* from, PrefsConnection& to);

// Reads the store's values in `file` into `to` without writing to the file or beside it; false when
// they cannot be read.
bool ReadValues(const std::filesystem::path& file, PrefsConnection& to);

}  // namespace engine::detail
