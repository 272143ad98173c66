#include "engine/platform/OpenURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {
namespace {

constexpr std::size_t kMaxLength = 2048;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

// The characters an address holds unescaped: letters, digits and the marks of its grammar.
bool IsAddressChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

// An http or https address with a host, only characters an address may hold raw (no blanks, controls,
// quotes, angle brackets, braces or backslashes), within a sane length.
bool IsOpenableURL(std::string_view url) {
  if (url.size() > kMaxLength) return false;
  std::size_t scheme = 0;
  if (StartsWithNoCase(url, "https://"))
    scheme = 8;
  else if (StartsWithNoCase(url, "http://"))
    scheme = 7;
  else
    return false;
  // A host must follow: "https://" alone or "https:///path" names nothing.
  if (url.size() == scheme || url[scheme] == '/' || url[scheme] == '?' || url[scheme] == '#') return false;
  for (char c : url)
    if (!IsAddressChar(c)) return false;
  return true;
}

}  // namespace

bool OpenURL(const std::string& url) {
  if (!IsOpenableURL(url)) {
    Debug::LogWarning("OpenURL refused an address that is not a plain http or https link.");
    return false;
  }
  const char* override = std::getenv("PH_URL_OPENER");
  std::string program = override && *override ? override : "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  pid_t child = 0;
  const int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Debug::LogWarning("OpenURL could not start the program that opens web addresses.");
    return false;
  }
  // The opener may live as long as the browser it starts; wait for it off the main thread.
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace engine
