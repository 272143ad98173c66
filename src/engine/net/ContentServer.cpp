#include "engine/net/ContentServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr size_t kChunkBytes = 64 * 1024;

void LogToEngine(const std::string& line) {
  // Server threads share the engine log, which has no lock of its own.
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  Debug::Log(line);
}

// httplib's own pool has a fixed number of workers, each held by a connection until its request has come
// in: a few clients sending a header line now and then would leave none for anyone else. This one starts
// a worker whenever a connection would otherwise wait, up to a limit, and keeps it for later connections.
class GrowingPool final : public httplib::TaskQueue {
 public:
  explicit GrowingPool(std::size_t most) : _most(std::max<std::size_t>(most, 1)) {}
  ~GrowingPool() override { shutdown(); }

  void enqueue(std::function<void()> job) override {
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    if (_jobs.size() > _idle && _workers.size() < _most) _workers.emplace_back([this] { Work(); });
    _ready.notify_one();
  }

  // Serves what is queued, then ends every worker.
  void shutdown() override {
    {
      std::lock_guard lock(_mutex);
      _stopping = true;
    }
    _ready.notify_all();
    for (std::thread& worker : _workers)
      if (worker.joinable()) worker.join();
  }

 private:
  void Work() {
    std::unique_lock lock(_mutex);
    while (true) {
      ++_idle;
      _ready.wait(lock, [this] { return _stopping || !_jobs.empty(); });
      --_idle;
      if (_jobs.empty()) return;
      std::function<void()> job = std::move(_jobs.front());
      _jobs.pop_front();
      lock.unlock();
      job();
      lock.lock();
    }
  }

  const std::size_t _most;
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<std::function<void()>> _jobs;
  std::vector<std::thread> _workers;
  std::size_t _idle = 0;
  bool _stopping = false;
};

std::size_t HeadBytes(const httplib::Request& request) {
  std::size_t bytes = request.method.size() + request.target.size() + request.version.size() + 4;
  for (const auto& [name, value] : request.headers) bytes += name.size() + value.size() + 4;
  return bytes;
}

// Runs before any body is read, so a refused request costs no memory whatever it announces.
httplib::Server::HandlerResponse Screen(std::size_t maxHeaderBytes, const httplib::Request& request,
                                        httplib::Response& response) {
  if (request.method != "GET" && request.method != "HEAD") {
    response.status = 405;
    response.set_header("Allow", "GET, HEAD");
    response.set_content("Method Not Allowed\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  }
  if (HeadBytes(request) > maxHeaderBytes) {
    response.status = 431;
    response.set_content("Request Header Fields Too Large\n", "text/plain");
    return httplib::Server::HandlerResponse::Handled;
  }
  return httplib::Server::HandlerResponse::Unhandled;
}

std::chrono::microseconds Micros(float seconds) {
  return std::chrono::microseconds(static_cast<long long>(static_cast<double>(seconds) * 1e6));
}

void Serve(const fs::path& root, const httplib::Request& request, httplib::Response& response) {
  auto file = ContentServer::Resolve(root, request.path);
  std::error_code ec;
  auto size = file ? fs::file_size(*file, ec) : 0;
  auto stream = file && !ec ? std::make_shared<std::ifstream>(*file, std::ios::binary) : nullptr;
  if (!stream || !*stream) {
    // Missing, a folder, or outside the root: all look the same from outside.
    response.status = 404;
    response.set_content("Not Found\n", "text/plain");
    return;
  }
  response.set_content_provider(static_cast<size_t>(size), "application/octet-stream",
                                [stream](size_t offset, size_t length, httplib::DataSink& sink) {
                                  char buffer[kChunkBytes];
                                  stream->seekg(static_cast<std::streamoff>(offset));
                                  stream->read(buffer, static_cast<std::streamsize>(std::min(length, kChunkBytes)));
                                  std::streamsize got = stream->gcount();
                                  if (got <= 0) return false;
                                  return sink.write(buffer, static_cast<size_t>(got));
                                });
}

}  // namespace

ContentServer::ContentServer(ContentServerOptions options) : _options(std::move(options)) {
  if (!_options.log) _options.log = LogToEngine;
}

ContentServer::~ContentServer() { Stop(); }

std::optional<fs::path> ContentServer::Resolve(const fs::path& root, std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return std::nullopt;
  if (path.starts_with('/')) path.remove_prefix(1);
  fs::path relative(path);
  if (relative.empty() || relative.has_root_path()) return std::nullopt;
  if (std::ranges::any_of(relative, [](const fs::path& part) { return part == ".."; })) return std::nullopt;
  std::error_code ec;
  fs::path base = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  // Resolves every symbolic link, so a link pointing out of the root fails the prefix test below.
  fs::path full = fs::weakly_canonical(base / relative, ec);
  if (ec) return std::nullopt;
  auto [baseEnd, fullAt] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  if (baseEnd != base.end() || fullAt == full.end()) return std::nullopt;
  if (!fs::is_regular_file(full, ec)) return std::nullopt;
  return full;
}

bool ContentServer::Start(std::string& error) {
  if (_server) return true;
  std::error_code ec;
  if (!fs::is_directory(_options.root, ec)) {
    error = "not a folder: " + _options.root.string();
    return false;
  }
  _server = std::make_unique<httplib::Server>();
  // httplib's default SO_REUSEPORT would let a second server share the port and take half the requests.
  auto listener = std::make_shared<int>(-1);
  _server->set_socket_options([listener](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    *listener = sock;
  });
  // One request per connection: an idle keep-alive client would otherwise hold up Stop() for seconds.
  _server->set_keep_alive_max_count(1);
  _server->new_task_queue = [most = _options.maxConnections] { return new GrowingPool(most); };
  _server->set_read_timeout(Micros(_options.readTimeoutSeconds));
  _server->set_write_timeout(Micros(_options.writeTimeoutSeconds));
  // Nothing here takes a body; Screen refuses the methods that send one before it is read.
  _server->set_payload_max_length(0);
  _server->set_pre_routing_handler(
      [most = _options.maxHeaderBytes](const httplib::Request& request, httplib::Response& response) {
        return Screen(most, request, response);
      });
  fs::path root = _options.root;
  _server->Get(
      ".*", [root](const httplib::Request& request, httplib::Response& response) { Serve(root, request, response); });
  auto log = _options.log;
  _server->set_logger([log](const httplib::Request& request, const httplib::Response& response) {
    log(request.method + " " + request.path + " " + std::to_string(response.status));
  });
  _port = _options.port == 0 ? _server->bind_to_any_port(_options.host)
                             : (_server->bind_to_port(_options.host, _options.port) ? _options.port : -1);
  if (_port <= 0) {
    error = "cannot listen on " + _options.host + ":" + std::to_string(_options.port);
    _server.reset();
    _port = 0;
    return false;
  }
  // httplib listens with a backlog of 5: a burst of clients would overflow it and wait a second each for
  // the kernel's retry. Listening again on the bound socket only lengthens the queue.
  if (*listener >= 0) ::listen(*listener, SOMAXCONN);
  _thread = std::thread([server = _server.get()] { server->listen_after_bind(); });
  // stop() only reaches a server that is already running; wait so a quick Stop() cannot be lost.
  for (int i = 0; i < 5000 && !_server->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void ContentServer::Stop() {
  if (!_server) return;
  _server->stop();
  if (_thread.joinable()) _thread.join();
  _server.reset();
}

std::string ContentServer::BaseAddress() const {
  std::string host = _options.host == "0.0.0.0" ? "127.0.0.1" : _options.host;
  return "http://" + host + ":" + std::to_string(_port);
}

}  // namespace engine
