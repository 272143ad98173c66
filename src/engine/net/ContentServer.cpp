#include "engine/net/ContentServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <mutex>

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
  _server->set_socket_options([](int sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // One request per connection: an idle keep-alive client would otherwise hold up Stop() for seconds.
  _server->set_keep_alive_max_count(1);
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
