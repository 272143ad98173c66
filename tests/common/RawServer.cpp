/*
 * Runs a loopback TCP listener whose accept thread gives each client a thread that reads up to the
 * blank line ending the HTTP head, then calls the script. The accept loop, the head reader and a
 * script's waits poll one shared stop flag, which the destructor sets first. It joins the acceptor
 * before the connection threads, so no thread is added while they are being joined.
 */
#include "common/RawServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testing_net {

bool RawConnection::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A send may take only part of the bytes, so the loop drops what went out and goes on.
    // MSG_NOSIGNAL turns a write to a closed peer into an error return instead of SIGPIPE.
    const ssize_t sent = ::send(_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(sent));
  }
  return true;
}

bool RawConnection::Wait(double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (_stopping) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return !_stopping;
}

RawServer::RawServer(Script script) : _script(std::move(script)) {
  _listener = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  // The bind asked for port 0, so the kernel chose one; it is read back here for Url.
  socklen_t length = sizeof address;
  ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length);
  _port = ntohs(address.sin_port);
  ::listen(_listener, 64);
  _acceptor = std::thread([this] { Accept(); });
}

RawServer::~RawServer() {
  _stopping = true;
  _acceptor.join();
  ::close(_listener);
  std::lock_guard lock(_mutex);
  for (std::thread& connection : _connections) connection.join();
}

std::string RawServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void RawServer::Accept() {
  while (!_stopping) {
    pollfd ready{_listener, POLLIN, 0};
    // The 20 ms timeout brings the loop back to the stop flag even when no client connects.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const int socket = ::accept(_listener, nullptr, nullptr);
    if (socket < 0) continue;
    std::lock_guard lock(_mutex);
    _connections.emplace_back([this, socket] {
      std::string head;
      char buffer[1024];
      pollfd wait{socket, POLLIN, 0};
      while (head.find("\r\n\r\n") == std::string::npos && !_stopping && ::poll(&wait, 1, 2000) > 0) {
        const ssize_t got = ::recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        head.append(buffer, static_cast<size_t>(got));
      }
      RawConnection connection(socket, std::move(head), _stopping);
      if (!_stopping) _script(connection);
      ::close(socket);
    });
  }
}

}  // namespace testing_net
