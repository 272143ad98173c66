#pragma once
// The preferences store: string keys holding an int, a float or a string, in one SQLite file.
// Every set is committed before it returns (WAL journal), so a value survives the process being killed
// right after; inside a Transaction the scope's sets are committed together when it commits. Reads go to the database
// each time; nothing is cached, so two stores on one file agree. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

namespace engine {
namespace detail {
struct PrefsConnection;
struct PrefsFailure;
}  // namespace detail

class PlayerPrefs {
 public:
  // Opens (or creates) the store, waiting for another process that is creating or writing it. Only a
  // damaged file (not a database, a failed integrity check) is kept beside it as "<name>.corrupt-<UTC time>"
  // and replaced by a fresh store. Any other failure (a full or failing disk, no permission, the file in
  // use past the wait) leaves the file as it is and runs in memory: with the file's values when they can
  // still be read, and then this run's writes are held and saved at the first write that finds the file
  // writable again; with nothing when they cannot, and then nothing is ever written over the file, since
  // this run's values would replace the player's progress with less. One log line says what happened and
  // why; another at the end names writes that were never saved.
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

  // False while the store runs in memory (its writes are on the file only once this turns true).
  bool IsPersistent() const { return _persistent; }
  // Where the damaged file was moved, when that happened at open.
  const std::filesystem::path& MovedAsideTo() const { return _movedAside; }

  // The process-wide store the game uses: the one opened by OpenShared, else an in-memory one.
  static PlayerPrefs& Shared();
  static void OpenShared(const std::filesystem::path& file);
  static void CloseShared();

 private:
  // After a damaged file: moves it aside and starts a fresh store, or runs in memory when that fails.
  void StartFresh(const detail::PrefsFailure& damage);
  // After any other failure: runs in memory, with the file's values when they can be read.
  void RunInMemory(const detail::PrefsFailure& failure, bool fileExisted);
  void UseMemory();
  // Notes a write made while in memory (of one key, or of every key) and, outside any scope, tries to
  // save what is held.
  void Hold(std::optional<std::string_view> key);
  // Saves the held writes in one transaction when the file opens now, and goes on on the file.
  void SaveHeld();
  size_t HeldCount() const;
  void Report(const char* what) const;
  // Runs one write (`step` on the connection in use, true when it went through); a write the file refuses
  // outside any scope moves the run to memory and is made there.
  template <class Step>
  void Write(const char* what, std::optional<std::string_view> key, Step step);
  // Goes on in memory from the file's values after the file refused a write (`why`); false when it
  // cannot, or should not (inside a scope, or the file in use).
  bool MoveToMemory(const std::string& why);
  template <class Bind>
  void Put(std::string_view key, Bind bindValue);
  sqlite3* Db() const;

  std::filesystem::path _file;  // empty for a store that only ever lives in memory
  std::unique_ptr<detail::PrefsConnection> _connection;
  bool _persistent = false;
  std::filesystem::path _movedAside;
  int _transactionDepth = 0;
  int _refusingDepth = 0;  // depth of the outermost scope that could not begin; 0 for none
  // While in memory: whether the held writes may go to the file once it opens, which keys they touched
  // and whether everything was deleted first.
  bool _canSaveHeld = false;
  std::set<std::string, std::less<>> _heldKeys;
  bool _heldDeleteAll = false;
};

}  // namespace engine
