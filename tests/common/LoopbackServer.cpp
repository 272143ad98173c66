/*
 * Runs an httplib server on its own thread for as long as the object lives. The constructor
 * returns only once the server is running, so a test can send requests at once. Answers stalled by
 * ServeHalf wait on a flag that Release sets under the same mutex.
 */
#include "common/LoopbackServer.h"

#include <chrono>
#include <memory>

namespace testing_net {

LoopbackServer::LoopbackServer(const std::function<void(httplib::Server&)>& routes) {
  // One request per connection, so the server stops at once at the end of a test.
  _server.set_keep_alive_max_count(1);
  routes(_server);
  _port = _server.bind_to_any_port("127.0.0.1");
  _thread = std::thread([this] { _server.listen_after_bind(); });
  while (!_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  // Must come before the stop: a stalled answer would otherwise keep its server thread busy for up
  // to 20 s and hold up the join.
  Release();
  _server.stop();
  _thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackServer::Release() {
  std::lock_guard lock(_mutex);
  _isReleased = true;
  _released.notify_all();
}

void LoopbackServer::ServeHalf(httplib::Response& response, std::string body, Misbehaviour how) {
  auto shared = std::make_shared<const std::string>(std::move(body));
  response.set_content_provider(shared->size(), "application/octet-stream",
                                [this, shared, how](size_t offset, size_t, httplib::DataSink& sink) {
                                  const size_t half = shared->size() / 2;
                                  // For a 10-byte body the call at offset 0 sends 5 bytes; the
                                  // next, at offset 5, stalls or fails.
                                  if (offset < half) return sink.write(shared->data(), half);
                                  if (how == Misbehaviour::Stall) {
                                    std::unique_lock lock(_mutex);
                                    _released.wait_for(lock, std::chrono::seconds(20), [this] { return _isReleased; });
                                  }
                                  return false;
                                });
}

}  // namespace testing_net
