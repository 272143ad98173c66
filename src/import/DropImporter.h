#pragma once
// DropImporter: imports what the player drops onto the game window (audio files, folders of them, chart
// folders), one song after another on a worker, while a card over the screen says which and how far. Each
// song joins the catalogue as it is made; once the last is done the card shows the outcome for a moment
// and, when no run is on, the menu is built again with the newest song selected, so its row is there.
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/storage/BackgroundLoads.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "import/SongImporter.h"

namespace Ryzo::Scripts::Import {

class DropImporter : public engine::Component {
 public:
  // Set in the scene: the card (hidden while idle), its line of text and its bar's fill.
  engine::Ref<engine::SceneObject> card;
  engine::Ref<engine::Text> status;
  engine::Ref<engine::UIImage> fill;
  Difficulty difficulty = Difficulty::Hard;
  float outcomeSeconds = 2.0f;  // how long the card shows the outcome once the last song is done

  // The importer of the running game, or null.
  static DropImporter* Current();
  // Queues what a path names for import (ImportSources); a path naming nothing shows a refusal.
  void Drop(const std::filesystem::path& path);
  bool IsBusy() const { return _job || !_waiting.empty() || _outcomeLeft > 0; }
  // The last song imported, or empty.
  const std::string& LastImported() const { return _lastImported; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StartNext();
  void Finish(const std::variant<ImportedSong, std::string>& result);
  void Show(const std::string& text, float progress);

  std::deque<std::filesystem::path> _waiting;
  std::filesystem::path _importing;
  std::shared_ptr<engine::AsyncLoad<std::variant<ImportedSong, std::string>>> _job;
  std::vector<std::string> _refusals;
  std::string _lastImported;
  int _imported = 0;
  float _outcomeLeft = 0;  // seconds
};

}  // namespace Ryzo::Scripts::Import
