/*
 * Works through a queue of dropped songs, one background job at a time, and shows the progress on
 * a card. Drop fills _waiting, StartNext turns its front into _job, and Update polls that job,
 * hands its result to Finish and calls StartNext again. When the queue is empty StartNext shows
 * the outcome and sets _outcomeLeft, which Update counts down before it hides the card.
 */
#include "import/DropImporter.h"

#include <cmath>

#include "audio/ImportedSongs.h"
#include "audio/SongList.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "manager/GamePref.h"
#include "manager/SceneLoader.h"
#include "toolkit/MainThread.h"

namespace Ryzo::Scripts::Import {
namespace {

DropImporter* gCurrent = nullptr;

using Outcome = std::variant<ImportedSong, std::string>;

}  // namespace

DropImporter* DropImporter::Current() { return gCurrent; }

void DropImporter::Awake() {
  gCurrent = this;
  if (card) card->SetActive(false);
}

void DropImporter::OnDestroy() {
  // Only the registered importer clears the pointer, so destroying an older one leaves its
  // successor in place.
  if (gCurrent == this) gCurrent = nullptr;
}

void DropImporter::Drop(const std::filesystem::path& path) {
  const auto sources = ImportSources(path);
  if (sources.empty()) _refusals.push_back(path.filename().string() + ": no audio file or chart folder");
  _waiting.insert(_waiting.end(), sources.begin(), sources.end());
  // Stops a running countdown, which would otherwise hide the card under the new import. With a
  // job under way the new paths just wait for Update; when idle, a path without sources goes
  // straight to the outcome text and shows its refusal.
  _outcomeLeft = 0;
  if (!_job) StartNext();
}

void DropImporter::StartNext() {
  if (_waiting.empty()) {
    std::string text = _imported == 0   ? std::string("Nothing imported")
                       : _imported == 1 ? "Imported " + _lastImported
                                        : "Imported " + std::to_string(_imported) + " songs";
    // Only the newest refusal is shown, on a second line below the count.
    if (!_refusals.empty()) text += "\n" + _refusals.back();
    Show(text, 1.0f);
    _outcomeLeft = outcomeSeconds;
    return;
  }
  _importing = _waiting.front();
  _waiting.pop_front();
  Show("Importing " + _importing.filename().string(), 0.0f);
  // The worker gets its own copies of the path and difficulty, so changing the members later does
  // not touch a job already started.
  _job = engine::BackgroundLoads::Start<Outcome>(
      [source = _importing, level = difficulty](engine::LoadHandle& handle, std::string&) -> std::optional<Outcome> {
        return ImportSong(source, level, [&handle](double part) { handle.SetProgress(static_cast<float>(part)); });
      });
}

// A refusal does not end the queue: it is kept for the outcome text and the next song follows.
void DropImporter::Finish(const Outcome& result) {
  if (const auto* song = std::get_if<ImportedSong>(&result)) {
    // The catalogue reads the folder the import wrote, so the entry is what a later start would list.
    for (const auto& description : Audio::ImportedSongs::Descriptions())
      if (description.AssetID() == song->assetID) Audio::SongList::AddSong(description);
    engine::Debug::Log("Imported " + _importing.filename().string() + " as \"" + song->assetID + "\"");
    _lastImported = song->assetID;
    ++_imported;
  } else {
    const std::string line = _importing.filename().string() + ": " + std::get<std::string>(result);
    engine::Debug::LogWarning("Import refused: " + line);
    _refusals.push_back(line);
  }
}

void DropImporter::Update() {
  if (_job) {
    if (!_job->IsDone()) {
      if (fill) fill->fillAmount = _job->Progress();
      return;
    }
    // A job that ended without a result becomes a refusal too, so Finish has a single path for
    // failures.
    Finish(_job->Result().value_or(Outcome{std::string("the import stopped")}));
    // Cleared before StartNext, which sets no new job when the queue is empty; a finished job left
    // here would be handled again on the next Update.
    _job.reset();
    StartNext();
    return;
  }
  if (_outcomeLeft <= 0) return;
  // Unscaled time keeps the countdown independent of the game's time scale.
  _outcomeLeft -= engine::Time::unscaledDeltaTime();
  // What follows runs once per outcome, in the frame where the countdown reaches zero; after that
  // the check above returns.
  if (_outcomeLeft > 0) return;
  if (card) card->SetActive(false);
  const bool rebuild = _imported > 0 && !Manager::SceneLoader::IsGameplayPresent();
  if (rebuild) {
    // Chosen before the menu loads, so that the menu is built with the new song as the current
    // one.
    Manager::GamePref::SetPlayingSongID(_lastImported);
    if (auto* host = Vel_Package::MainThread::Instance()) host->StartCoroutine(Manager::SceneLoader::LoadMenu());
  }
  // A run on screen keeps its menu; the rows are there when the menu is next built.
  if (rebuild || _imported == 0) _imported = 0;
  _refusals.clear();
}

void DropImporter::Show(const std::string& text, float progress) {
  if (card) card->SetActive(true);
  if (status) status->SetText(text);
  if (fill) fill->fillAmount = progress;
}

}  // namespace Ryzo::Scripts::Import
