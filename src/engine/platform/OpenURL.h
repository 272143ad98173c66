#pragma once
// Hands a web address to the operating system's opener (xdg-open) without waiting for it: the opener is
// started with an argument vector (no shell reads the address) and reaped on a thread of its own, so
// the frame never blocks and no zombie is left behind. PH_URL_OPENER, when set, names another program
// to start instead (tests use a fake that records its argument).
#include <string>

namespace engine {

// Starts the opener with url. False, with one log line and nothing started, unless url is an http://
// or https:// address with a host and only characters an address may hold raw (at most 2048 of them),
// or when the opener cannot be started. True means the opener started, not that a browser showed the page.
bool OpenURL(const std::string& url);

}  // namespace engine
