#pragma once
// aubio, opened the first time a song is analysed rather than with the game: the codec libraries it
// brings along cost every run about 14 MB of memory that only an import uses.
#include <aubio/aubio.h>

namespace Ryzo::Scripts::Import {

struct AubioLibrary {
  decltype(&::new_fvec) new_fvec;
  decltype(&::del_fvec) del_fvec;
  decltype(&::new_cvec) new_cvec;
  decltype(&::del_cvec) del_cvec;
  decltype(&::new_aubio_window) new_aubio_window;
  decltype(&::new_aubio_fft) new_aubio_fft;
  decltype(&::del_aubio_fft) del_aubio_fft;
  decltype(&::aubio_fft_do_complex) aubio_fft_do_complex;
  decltype(&::aubio_fft_get_norm) aubio_fft_get_norm;
  decltype(&::new_aubio_onset) new_aubio_onset;
  decltype(&::del_aubio_onset) del_aubio_onset;
  decltype(&::aubio_onset_do) aubio_onset_do;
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
