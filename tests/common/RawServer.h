#pragma once
// A bare TCP server on 127.0.0.1 and a free port, for answers no HTTP library would send (a redirect with
// no target, a length that lies, a body trickling in byte by byte). Each connection runs the script on a
// thread of its own once the request head has arrived; the connection closes when the script returns.
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_net {

class RawConnection {
 public:
  RawConnection(int socket, std::string head, const std::atomic<bool>& stopping)
      : _socket(socket), _head(std::move(head)), _stopping(stopping) {}
  // The request line and headers, as received.
  const std::string& Head() const { return _head; }
  // False once the client has gone.
  bool Send(std::string_view bytes);
  // Waits, in real seconds; false when the server is stopping, so a slow script ends at once.
  bool Wait(double seconds);

 private:
  int _socket;
  std::string _head;
  const std::atomic<bool>& _stopping;
};

class RawServer {
 public:
  using Script = std::function<void(RawConnection&)>;
  explicit RawServer(Script script);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  // "http://127.0.0.1:PORT" + path.
  std::string Url(const std::string& path) const;

 private:
  void Accept();

  Script _script;
  int _listener = -1;
  int _port = 0;
  std::atomic<bool> _stopping{false};
  std::thread _acceptor;
  std::mutex _mutex;
  std::vector<std::thread> _connections;
};

}  // namespace testing_net
