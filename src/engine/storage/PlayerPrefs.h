#pragma once
// The preferences store: string keys holding an int, a float or a string, in one SQLite file.
// Every set is committed before it returns (WAL journal), so a value survives the process being killed
// right after; inside a Transaction the scope's sets are committed together when it commits. Reads go to the database
// each time; nothing is cached, so two stores on one file agree. Main thread only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PlayerPrefs {
 public:
  // Opens (or creates) the store. A file that is unreadable or not a database is kept beside it as
  // "<name>.corrupt-<UTC time>" and a fresh store takes its place; if even that fails the store lives in
  // memory for this run. Either way one log line says what happened and the game goes on.
  explicit PlayerPrefs(std::filesystem::path file);
  // An in-memory store, for tests and for a game started without a data folder.
  PlayerPrefs();
  ~PlayerPrefs();
  PlayerPrefs(const PlayerPrefs&) = delete;
  PlayerPrefs& operator=(const PlayerPrefs&) = delete;

  // A key holding another type than the one asked for reads as the default, as a missing key does.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // A scope whose writes land together or not at all, so a process killed half-way leaves none of them:
  // the outermost scope is a write transaction (BEGIN IMMEDIATE), one inside it a savepoint. Commit()
  // keeps the writes and says whether the store took them; leaving the scope without it undoes them.
  // A scope that cannot begin (another process holds the file) refuses every write inside it.
  class Transaction {
   public:
    explicit Transaction(PlayerPrefs& prefs);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    bool Commit();

   private:
    // Commits (keep) or undoes the scope; true when its writes were kept.
    bool End(bool keep);

    PlayerPrefs& _prefs;
    int _depth;          // 1 for the outermost scope
    bool _open = false;  // begun, not yet ended
  };

  // False when the store fell back to memory (nothing will be kept).
  bool IsPersistent() const { return _persistent; }
  // Where the unreadable file was moved, when that happened at open.
  const std::filesystem::path& MovedAsideTo() const { return _movedAside; }

  // The process-wide store the game uses: the one opened by OpenShared, else an in-memory one.
  static PlayerPrefs& Shared();
  static void OpenShared(const std::filesystem::path& file);
  static void CloseShared();

 private:
  struct Statements;
  bool OpenAt(const std::string& location);
  void Close();
  void Report(const char* what) const;
  template <class Bind>
  void Put(std::string_view key, Bind bindValue);

  sqlite3* _db = nullptr;
  std::unique_ptr<Statements> _statements;
  bool _persistent = false;
  std::filesystem::path _movedAside;
  int _transactionDepth = 0;
  int _refusingDepth = 0;  // depth of the outermost scope that could not begin; 0 for none
};

}  // namespace engine
