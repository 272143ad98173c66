/*
 * Loads aubio at run time and hands it out as a table of function pointers. Get() does the loading
 * on its first call and remembers the result, while Opened() serves code that runs after a
 * successful Get().
 */
#include "import/AubioLibrary.h"

#include <dlfcn.h>

#include <optional>
#include <string>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace Ryzo::Scripts::Import {
namespace {

constexpr const char* kSoname = "libaubio.so.5";

// A missing symbol does not stop the binding, so each one is logged, but the table is then dropped
// whole: callers never see a partly filled one. The handle stays open because the pointers are
// valid only while the library is loaded.
std::optional<AubioLibrary> Open() {
  // RTLD_NOW makes unresolved functions fail here instead of in the middle of an analysis.
  void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    engine::Debug::LogError(std::string("Songs cannot be analysed: ") + dlerror());
    return std::nullopt;
  }
  AubioLibrary library{};
  bool complete = true;
  auto bind = [&](auto& function, const char* name) {
    // decltype(function) is a reference to the pointer; stripping it leaves the type to cast to.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
    if (!function) {
      engine::Debug::LogError(std::string("Songs cannot be analysed: ") + kSoname + " lacks " + name);
      complete = false;
    }
  };
  bind(library.new_fvec, "new_fvec");
  bind(library.del_fvec, "del_fvec");
  bind(library.new_cvec, "new_cvec");
  bind(library.del_cvec, "del_cvec");
  bind(library.new_aubio_window, "new_aubio_window");
  bind(library.new_aubio_fft, "new_aubio_fft");
  bind(library.del_aubio_fft, "del_aubio_fft");
  bind(library.aubio_fft_do_complex, "aubio_fft_do_complex");
  bind(library.aubio_fft_get_norm, "aubio_fft_get_norm");
  bind(library.new_aubio_onset, "new_aubio_onset");
  bind(library.del_aubio_onset, "del_aubio_onset");
  bind(library.aubio_onset_do, "aubio_onset_do");
  bind(library.aubio_onset_get_last_s, "aubio_onset_get_last_s");
  bind(library.new_aubio_tempo, "new_aubio_tempo");
  bind(library.del_aubio_tempo, "del_aubio_tempo");
  bind(library.aubio_tempo_do, "aubio_tempo_do");
  bind(library.aubio_tempo_get_last_s, "aubio_tempo_get_last_s");
  if (!complete) return std::nullopt;
  return library;
}

}  // namespace

const AubioLibrary* AubioLibrary::Get() {
  // A static local is initialised once, even with several threads calling, so a failed opening is
  // not tried again.
  static const std::optional<AubioLibrary> library = Open();
  return library ? &*library : nullptr;
}

const AubioLibrary& AubioLibrary::Opened() {
  const AubioLibrary* library = Get();
  PH_ASSERT(library, "aubio is used only once it has been opened");
  return *library;
}

}  // namespace Ryzo::Scripts::Import
