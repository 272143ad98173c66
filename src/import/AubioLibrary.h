#pragma once
// aubio, opened the first time a song is analysed rather than with the game: the codec libraries it
// brings along cost every run about 14 MB of memory that only an import uses.
#include <aubio/aubio.h>

namespace Ryzo::Scripts::Import {

struct AubioLibrary {
  decltype(&::new_fvec) new_fvec;
  decltype(&::del_fvec) del_fvec;
  decltype(&::new_aubio_onset) new_aubio_onset;
  decltype(&::del_aubio_onset) del_aubio_onset;
  decltype(&::aubio_onset_do) aubio_onset_do;
  decltype(&::aubio_onset_set_silence) aubio_onset_set_silence;
  decltype(&::aubio_onset_get_descriptor) aubio_onset_get_descriptor;
  decltype(&::aubio_onset_get_last_s) aubio_onset_get_last_s;
  decltype(&::new_aubio_tempo) new_aubio_tempo;
  decltype(&::del_aubio_tempo) del_aubio_tempo;
  decltype(&::aubio_tempo_do) aubio_tempo_do;
  decltype(&::aubio_tempo_get_last_s) aubio_tempo_get_last_s;

  // Opened on first use and kept for the process; nullptr (and one log line) when it is not installed.
  static const AubioLibrary* Get();
  // The library where the caller has made sure Get() succeeded.
  static const AubioLibrary& Opened();
};

}  // namespace Ryzo::Scripts::Import
