#pragma once
// A static file server for content folders (`pulsehop serve`, and download tests). It serves regular
// files inside its root only: paths climbing out with "..", absolute paths and symbolic links that lead
// outside are refused, and folders are never listed. It answers GET and HEAD only (405 otherwise, and a
// refused request's body is never read), refuses request heads over a size limit (431), and drops a client
// that stays silent longer than the read or write timeout. Every connection has a worker of its own, up to
// a limit, so clients trickling their requests in do not keep the others waiting. One log line per request.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace engine {

struct ContentServerOptions {
  std::filesystem::path root;
  std::string host = "127.0.0.1";  // loopback unless asked otherwise
  int port = 8737;                 // 0 picks a free port
  // Where the request lines go; the engine log when absent. Called from server threads.
  std::function<void(const std::string&)> log;
  // Longest silence while a request comes in, and while an answer goes out (seconds).
  float readTimeoutSeconds = 5;
  float writeTimeoutSeconds = 10;
  // Request line and headers together (bytes).
  std::size_t maxHeaderBytes = 8192;
  // Connections served at once; more wait for a worker.
  std::size_t maxConnections = 256;
};

class ContentServer {
 public:
  explicit ContentServer(ContentServerOptions options);
  ~ContentServer();
  ContentServer(const ContentServer&) = delete;
  ContentServer& operator=(const ContentServer&) = delete;

  // Binds and serves on a thread of its own; false with error set when the address cannot be bound.
  bool Start(std::string& error);
  void Stop();
  int Port() const { return _port; }
  // "http://host:port"
  std::string BaseAddress() const;

  // The file a decoded request path names, or none when it is not a regular file inside root.
  static std::optional<std::filesystem::path> Resolve(const std::filesystem::path& root, std::string_view path);

 private:
  ContentServerOptions _options;
  std::unique_ptr<httplib::Server> _server;
  std::thread _thread;
  int _port = 0;
};

}  // namespace engine
