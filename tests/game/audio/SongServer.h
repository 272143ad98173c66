#pragma once
// A content server on 127.0.0.1 and a free port for download tests: serves the bodies it is given by
// path, and under "/stall/" and "/truncated/" the same bodies misbehaving (half, then silence until
// released; half, then a hang-up).
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace audiotest {

class SongServer {
 public:
  SongServer() {
    server.set_keep_alive_max_count(1);
    server.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
      Serve(request.path, response);
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~SongServer() {
    Release();
    server.stop();
    thread.join();
  }

  // Served under "/" + name; decoded path names, as a song's address names its id.
  void Put(const std::string& name, std::string body) {
    std::lock_guard lock(mutex);
    bodies["/" + name] = std::move(body);
  }
  std::string Base(const std::string& folder = "") const {
    return "http://127.0.0.1:" + std::to_string(port) + "/" + folder;
  }
  void Release() {
    std::lock_guard lock(mutex);
    isReleased = true;
    released.notify_all();
  }

 private:
  void Serve(const std::string& path, httplib::Response& response) {
    enum class Mode { Whole, Stall, Truncated } mode = Mode::Whole;
    std::string name = path;
    for (auto [prefix, m] : {std::pair{"/stall", Mode::Stall}, std::pair{"/truncated", Mode::Truncated}}) {
      if (name.starts_with(std::string(prefix) + "/")) {
        mode = m;
        name = name.substr(std::string(prefix).size());
      }
    }
    std::string body;
    {
      std::lock_guard lock(mutex);
      auto found = bodies.find(name);
      if (found == bodies.end()) {
        response.status = 404;
        response.set_content("not here", "text/plain");
        return;
      }
      body = found->second;
    }
    if (mode == Mode::Whole) {
      response.set_content(body, "application/octet-stream");
      return;
    }
    auto shared = std::make_shared<std::string>(std::move(body));
    response.set_content_provider(shared->size(), "application/octet-stream",
                                  [this, shared, mode](size_t offset, size_t, httplib::DataSink& sink) {
                                    const size_t half = shared->size() / 2;
                                    if (offset < half) return sink.write(shared->data(), half);
                                    if (mode == Mode::Stall) {
                                      std::unique_lock lock(mutex);
                                      released.wait_for(lock, std::chrono::seconds(20), [this] { return isReleased; });
                                    }
                                    return false;
                                  });
  }

  httplib::Server server;
  int port = 0;
  std::thread thread;
  std::mutex mutex;
  std::condition_variable released;
  bool isReleased = false;
  std::map<std::string, std::string> bodies;
};

}  // namespace audiotest
