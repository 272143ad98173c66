#pragma once
// A content server on 127.0.0.1 and a free port for download tests: serves the bodies it is given by
// path, and under "/stall/" and "/truncated/" the same bodies misbehaving (half, then silence until
// released; half, then a hang-up).
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "common/LoopbackServer.h"

namespace audiotest {

class SongServer {
 public:
  // Served under "/" + name; decoded path names, as a song's address names its id.
  void Put(const std::string& name, std::string body) {
    std::lock_guard lock(mutex);
    bodies["/" + name] = std::move(body);
  }
  std::string Base(const std::string& folder = "") const { return loopback.Url("/" + folder); }
  void Release() { loopback.Release(); }

 private:
  using Misbehaviour = testing_net::LoopbackServer::Misbehaviour;

  void Serve(const std::string& path, httplib::Response& response) {
    std::optional<Misbehaviour> misbehaviour;
    std::string name = path;
    for (auto [prefix, how] :
         {std::pair{"/stall", Misbehaviour::Stall}, std::pair{"/truncated", Misbehaviour::Truncated}}) {
      if (name.starts_with(std::string(prefix) + "/")) {
        misbehaviour = how;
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
    if (misbehaviour) {
      loopback.ServeHalf(response, std::move(body), *misbehaviour);
    } else {
      response.set_content(body, "application/octet-stream");
    }
  }

  std::mutex mutex;
  std::map<std::string, std::string> bodies;
  testing_net::LoopbackServer loopback{[this](httplib::Server& server) {
    server.Get(R"(/(.*))",
               [this](const httplib::Request& request, httplib::Response& response) { Serve(request.path, response); });
  }};
};

}  // namespace audiotest
