#pragma once
// A real HTTP server on 127.0.0.1 and a free port for download tests, stopped with its owner, with the
// misbehaviours a download meets in the wild.
#include <httplib.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace testing_net {

class LoopbackServer {
 public:
  // `routes` registers the handlers before the server listens; handlers run on the server's threads.
  explicit LoopbackServer(const std::function<void(httplib::Server&)>& routes);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int Port() const { return _port; }
  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;
  // Lets every stalled answer go; each gives up by itself after 20 s anyway.
  void Release();

  enum class Misbehaviour {
    Truncated,  // sends the first half, then hangs up
    Stall,      // sends the first half, then goes silent until Release
  };
  // Answers with `body`'s whole length announced and only half of it sent.
  void ServeHalf(httplib::Response& response, std::string body, Misbehaviour how);

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::mutex _mutex;
  std::condition_variable _released;
  bool _isReleased = false;
};

}  // namespace testing_net
