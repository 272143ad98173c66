#pragma once
// Helpers shared by SongInfo's loaders.
#include <string>
#include <string_view>

#include "audio/SongInfo.h"
#include "engine/storage/Asset.h"
#include "toolkit/BlankBehaviour.h"

namespace Ryzo::Scripts::Audio::detail {

inline void Call(const SongInfo::StatusCallback& callback, std::string_view text) {
  if (callback) callback(std::string(text));
}
inline void Call(const SongInfo::ProgressCallback& callback, float value) {
  if (callback) callback(value);
}

// A beat map the level builder can use, or null: a text that does not parse or fails the levels check
// would only fail later, in the middle of starting a run.
SongInfo::RawData ParseBeatMap(const engine::TextAsset* text);

// The object a load runs on, "Load <song name>". It survives scene loads, so a load started on the splash
// screen still finishes after the menu has replaced it.
Vel_Package::BlankBehaviour& MakeLoadHost(const std::string& songName);

}  // namespace Ryzo::Scripts::Audio::detail
