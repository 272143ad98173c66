#pragma once
// One HTTP GET on libcurl's multi interface. Nothing blocks: HttpRequest::Poll(), an Application poll hook
// run once per frame on the main thread, moves every transfer along, and all state changes happen in it. The body is
// kept in memory or streamed to a file; a file download lands under a temporary name and replaces the target only when
// the whole body has arrived, so a failed or aborted transfer leaves the old file as it was. Only a 2xx answer whose
// body is as long as announced, sent as it is (no Content-Encoding), succeeds. A transfer also ends when it runs past
// its deadline or trickles in slower than its minimum rate, so a server dripping bytes cannot hold it for ever.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/Files.h"

namespace engine {

enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,      // no answer, a broken, cut or too slow transfer, or aborted
  ProtocolError,        // the server answered with a status other than 2xx
  DataProcessingError,  // the answer came but could not be kept: too large, encoded, or the file write failed
};

struct HttpRequestOptions {
  std::filesystem::path downloadTo;  // empty: the body stays in memory (Body())
  std::uint64_t maxBodyBytes = 200ull << 20;
  float connectTimeoutSeconds = 15.0f;
  // The whole transfer from Send, on the request clock; 0: no limit.
  float deadlineSeconds = 300.0f;
  // From the answer's first byte on, each rateWindowSeconds must bring at least minBytesPerSecond on
  // average (bytes per second, seconds; 0: no minimum).
  float minBytesPerSecond = 1024.0f;
  float rateWindowSeconds = 10.0f;
};

class HttpRequest {
 public:
  static std::unique_ptr<HttpRequest> Get(std::string url, HttpRequestOptions options = {});
  ~HttpRequest();  // aborts a running transfer
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Starts the transfer; it moves on in Poll(). Sending twice, or after Abort(), does nothing.
  void Send();
  bool IsDone() const { return _result != HttpResult::InProgress; }
  HttpResult Result() const { return _result; }
  // 0 until the status line arrived.
  long ResponseCode() const { return _responseCode; }
  // Why the request failed, for logs; empty on success.
  const std::string& Error() const { return _error; }
  const std::string& Address() const { return _url; }

  // 0 to 1 by bytes against Content-Length (0 while the length is unknown); 1 once it succeeded.
  float DownloadProgress() const;
  std::uint64_t DownloadedBytes() const { return _received; }
  std::optional<std::uint64_t> TotalBytes() const { return _total; }
  // The body when kept in memory (also the error page of an HTTP error status).
  const Bytes& Body() const { return _body; }
  std::string_view Text() const { return {reinterpret_cast<const char*>(_body.data()), _body.size()}; }
  // Seconds since the last body byte (or since Send), on the request clock.
  double SecondsSinceLastByte() const;

  // Stops the transfer; the result becomes ConnectionError and no file is written.
  void Abort();
  // Releases the transfer and its memory; the request reads as aborted if it was still running.
  void Dispose();

  // Main thread, once per frame.
  static void Poll();
  // Transfers sent and not finished.
  static int Running();
  // The clock (seconds) behind SecondsSinceLastByte; a steady clock unless the app runs simulated time.
  static void SetClock(std::function<double()> secondsNow);

 private:
  HttpRequest(std::string url, HttpRequestOptions options);
  friend struct HttpDriver;
  static size_t OnBody(char* data, size_t size, size_t count, void* self);
  static size_t OnHeader(char* line, size_t size, size_t count, void* self);
  size_t Receive(const std::uint8_t* data, size_t size);
  // Why the transfer must end now (past its deadline, too slow), or empty.
  std::string CheckPace(double now);
  void Complete(int curlCode);
  void Finish(HttpResult result, std::string error);
  void Release();

  std::string _url;
  HttpRequestOptions _options;
  void* _easy = nullptr;  // CURL*
  HttpResult _result = HttpResult::InProgress;
  bool _sent = false;
  long _responseCode = 0;
  std::string _error;
  Bytes _body;
  std::unique_ptr<ReplacingFile> _file;
  std::uint64_t _received = 0;
  std::optional<std::uint64_t> _total;
  double _lastByteTime = 0.0;
  double _sentTime = 0.0;
  std::optional<double> _windowStart;  // the current rate window, from the answer's first byte
  std::uint64_t _windowBytes = 0;      // header and body bytes since _windowStart
  std::string _refusal;  // set when a body write was refused (too large, disk)
  char _curlError[256] = {};
};

}  // namespace engine
