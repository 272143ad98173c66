/*
 * Runs HTTP downloads on one shared curl multi handle, driven from Poll(). Send() configures an
 * easy handle and enters it in the driver's table; curl then calls OnHeader() and OnBody(), and
 * Receive() checks each piece of the body and stores it in memory or in a file. Finished transfers
 * go through Complete(), which picks the result, while CheckPace() finds the ones to cut for
 * lateness. Release() detaches the curl handle before Finish() records the outcome.
 */
#include "engine/net/HttpRequest.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <strings.h>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Assert.h"
#include "engine/net/Url.h"

namespace engine {

// The one multi handle and the requests it drives. Main thread only, like the requests.
struct HttpDriver {
  CURLM* multi = nullptr;
  // Borrowed pointers: an entry lasts from a successful add in Send() until Release(), which runs
  // before a request is finished or destroyed, so no entry outlives its request.
  std::map<CURL*, HttpRequest*> active;
  std::function<double()> clock;

  HttpDriver() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    PH_ASSERT(multi, "curl could not make a multi handle");
  }

  double Now() const {
    // An installed clock drives the deadline and the rate check, so both follow simulated time;
    // curl's own connect timeout stays on real time.
    if (clock) return clock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }

  static HttpDriver& Get() {
    // Never destroyed: a request that outlives main() must still find it in its destructor.
    static HttpDriver* driver = [] {
      auto* created = new HttpDriver;
      // Transfers move on at the start of every frame; tests without an Application call Poll() themselves.
      Application::AddPollHook(&HttpRequest::Poll);
      return created;
    }();
    return *driver;
  }
};

namespace {

// Anything else, a redirect that led nowhere included, is not the body asked for.
bool IsSuccessStatus(long code) { return code >= 200 && code < 300; }

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%g s", seconds);
  return text;
}

}  // namespace

std::unique_ptr<HttpRequest> HttpRequest::Get(std::string url, HttpRequestOptions options) {
  return std::unique_ptr<HttpRequest>(new HttpRequest(std::move(url), std::move(options)));
}

HttpRequest::HttpRequest(std::string url, HttpRequestOptions options)
    : _url(Url::Normalize(url)), _options(std::move(options)) {}

HttpRequest::~HttpRequest() { Dispose(); }

void HttpRequest::Send() {
  if (_sent || IsDone()) return;
  _sent = true;
  // Making the driver runs curl_global_init, so it comes before the first curl_easy_init.
  HttpDriver& driver = HttpDriver::Get();
  CURL* easy = curl_easy_init();
  if (!easy) {
    Finish(HttpResult::ConnectionError, "curl could not make a request");
    return;
  }
  // Stored before the add below, so that Release() can free the handle if the add fails.
  _easy = easy;
  curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
  // Addresses come from downloaded data: only ever fetch over HTTP(S), redirects included.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  // Keeps curl from using signals for its timeouts, which would act on the whole process.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "pulsehop");
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_options.connectTimeoutSeconds * 1000.0f));
  // Refused up front when the length is announced; Receive() checks the bytes themselves.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBody);
  // curl holds raw pointers to this object and its error buffer until the handle is cleaned up, so
  // the request has to stay at one address; the deleted copy operations keep it there.
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _curlError);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  // The deadline counts from here, so connecting and following redirects use it up as well.
  _lastByteTime = _sentTime = driver.Now();
  if (curl_multi_add_handle(driver.multi, easy) != CURLM_OK) {
    Release();
    Finish(HttpResult::ConnectionError, "curl could not start the request");
    return;
  }
  driver.active[easy] = this;
}

size_t HttpRequest::OnBody(char* data, size_t size, size_t count, void* self) {
  return static_cast<HttpRequest*>(self)->Receive(reinterpret_cast<const std::uint8_t*>(data), size * count);
}

size_t HttpRequest::OnHeader(char*, size_t size, size_t count, void* self) {
  auto* request = static_cast<HttpRequest*>(self);
  // Header bytes count towards the rate but not towards _received or _lastByteTime, so an answer
  // that trickles in its headers is measured too. The full size must be returned, or curl ends the
  // transfer.
  if (!request->_windowStart) request->_windowStart = HttpDriver::Get().Now();
  request->_windowBytes += size * count;
  return size * count;
}

size_t HttpRequest::Receive(const std::uint8_t* data, size_t size) {
  // Returning fewer bytes than given makes curl stop the transfer with a write error.
  _lastByteTime = HttpDriver::Get().Now();
  if (!_windowStart) _windowStart = _lastByteTime;
  _windowBytes += size;
  auto* easy = static_cast<CURL*>(_easy);
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &_responseCode);
  if (_received == 0 && IsSuccessStatus(_responseCode)) {
    // Nothing asked for an encoding, so an encoded body is not the file itself (and its length is not the file's).
    curl_header* encoding = nullptr;
    // The -1 asks for the last answer of a redirect chain. A missing header, or "identity" in any
    // letter case, lets the body through.
    if (curl_easy_header(easy, "Content-Encoding", 0, CURLH_HEADER, -1, &encoding) == CURLHE_OK &&
        strcasecmp(encoding->value, "identity") != 0) {
      _refusal = std::string("body sent with Content-Encoding ") + encoding->value + ", which was not asked for";
      return 0;
    }
  }
  // With a limit of 100 and 90 bytes received, a piece of 20 is refused whole: nothing of it is
  // stored and _received stays 90.
  if (_received + size > _options.maxBodyBytes) {
    _refusal = "body larger than " + std::to_string(_options.maxBodyBytes) + " bytes";
    return 0;
  }
  _received += size;
  // An error page is never written over the file being replaced.
  if (_options.downloadTo.empty() || !IsSuccessStatus(_responseCode)) {
    _body.insert(_body.end(), data, data + size);
    return size;
  }
  // Created with the first accepted bytes, so an error answer never opens a file.
  if (!_file) _file = std::make_unique<ReplacingFile>(_options.downloadTo);
  if (!_file->Write({data, size})) {
    _refusal = _file->Error();
    return 0;
  }
  return size;
}

void HttpRequest::Complete(int curlCode) {
  // The code and the announced length live in the easy handle, so both are read before Release()
  // destroys it.
  curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &_responseCode);
  curl_off_t announced = -1;
  curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
  std::string curlText = _curlError[0] ? _curlError : curl_easy_strerror(static_cast<CURLcode>(curlCode));
  Release();
  // The order of these tests matters. A refusal by Receive() reaches this point as
  // CURLE_WRITE_ERROR and keeps its own reason, and a 404 whose body was cut short is still a
  // ProtocolError. A redirect chain longer than the limit has a 3xx code together with a curl
  // error, so it ends as a ConnectionError.
  if (curlCode == CURLE_FILESIZE_EXCEEDED) {
    Finish(HttpResult::DataProcessingError, "body larger than " + std::to_string(_options.maxBodyBytes) + " bytes");
  } else if (curlCode == CURLE_WRITE_ERROR && !_refusal.empty()) {
    Finish(HttpResult::DataProcessingError, _refusal);
  } else if (!IsSuccessStatus(_responseCode) && (curlCode == CURLE_OK || _responseCode >= 400)) {
    Finish(HttpResult::ProtocolError, "HTTP " + std::to_string(_responseCode));
  } else if (curlCode != CURLE_OK) {
    Finish(HttpResult::ConnectionError, curlText);
  } else if (announced >= 0 && static_cast<std::uint64_t>(announced) != _received) {
    Finish(HttpResult::ConnectionError, "body of " + std::to_string(_received) + " bytes where " +
                                            std::to_string(announced) + " were announced");
  } else if (!_options.downloadTo.empty()) {
    // An empty body still makes an (empty) file: the caller decides what an empty download means.
    if (!_file) _file = std::make_unique<ReplacingFile>(_options.downloadTo);
    // A file that did not open passes on its own error in place of a commit; either failure ends
    // as DataProcessingError.
    FileResult committed = _file->IsOpen() ? _file->Commit() : FileResult{_file->Error()};
    _file.reset();
    if (committed)
      Finish(HttpResult::Success, "");
    else
      Finish(HttpResult::DataProcessingError, committed.error);
  } else {
    Finish(HttpResult::Success, "");
  }
}

void HttpRequest::Finish(HttpResult result, std::string error) {
  _result = result;
  _error = std::move(error);
  // Whatever did not succeed leaves no partial file behind.
  if (_file) _file.reset();
  // A failed download to a file drops the error page gathered in _body; a request kept in memory
  // retains it for Body().
  if (result != HttpResult::Success && !_options.downloadTo.empty()) _body.clear();
}

void HttpRequest::Release() {
  if (!_easy) return;
  HttpDriver& driver = HttpDriver::Get();
  auto* easy = static_cast<CURL*>(_easy);
  // curl wants an easy handle taken out of the multi handle before its cleanup. Clearing _easy
  // afterwards makes a second call do nothing.
  curl_multi_remove_handle(driver.multi, easy);
  driver.active.erase(easy);
  curl_easy_cleanup(easy);
  _easy = nullptr;
}

void HttpRequest::Abort() {
  // A finished request keeps its result. One that was never sent becomes "aborted", and a later
  // Send() then does nothing.
  if (IsDone()) return;
  Release();
  Finish(HttpResult::ConnectionError, "aborted");
}

void HttpRequest::Dispose() {
  Abort();
  _body.clear();
  _body.shrink_to_fit();
}

float HttpRequest::DownloadProgress() const {
  // Tested first, so a success reads 1 even when the length was unknown or zero.
  if (_result == HttpResult::Success) return 1.0f;
  if (!_total || *_total == 0) return 0.0f;
  double fraction = static_cast<double>(_received) / static_cast<double>(*_total);
  return static_cast<float>(fraction < 1.0 ? fraction : 1.0);
}

double HttpRequest::SecondsSinceLastByte() const { return HttpDriver::Get().Now() - _lastByteTime; }

std::string HttpRequest::CheckPace(double now) {
  if (_options.deadlineSeconds > 0 && now - _sentTime >= _options.deadlineSeconds)
    return "not done within " + SecondsText(_options.deadlineSeconds);
  const double window = _options.rateWindowSeconds;
  // Until the first byte arrives only the deadline applies. Windows follow one another rather than
  // slide, and each is judged at the first poll after it is full.
  if (_options.minBytesPerSecond <= 0 || window <= 0 || !_windowStart || now - *_windowStart < window) return {};
  // The average covers the time really elapsed: at 1024 bytes a second, a 10 s window judged after
  // 10.5 s needs 10752 bytes.
  if (static_cast<double>(_windowBytes) < _options.minBytesPerSecond * (now - *_windowStart))
    return "slower than " + std::to_string(static_cast<long>(_options.minBytesPerSecond)) + " bytes a second over " +
           SecondsText(window);
  _windowStart = now;
  _windowBytes = 0;
  return {};
}

void HttpRequest::Poll() {
  HttpDriver& driver = HttpDriver::Get();
  if (driver.active.empty()) return;
  int running = 0;
  // The header and body callbacks run inside this call, so no entry may leave the table in them; a
  // refusal only returns 0 and is settled by Complete() below.
  curl_multi_perform(driver.multi, &running);
  // Done before the finished transfers are collected, so a body that arrived whole in this one
  // call still gets its total.
  for (auto& [easy, request] : driver.active) {
    curl_off_t length = -1;
    if (curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
      request->_total = static_cast<std::uint64_t>(length);
  }
  int left = 0;
  while (CURLMsg* message = curl_multi_info_read(driver.multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    auto found = driver.active.find(message->easy_handle);
    // The result is read from the message before Complete() removes the handle, because that
    // removal invalidates the message.
    if (found != driver.active.end()) found->second->Complete(message->data.result);
  }
  // Ending a transfer takes it out of the table, so the late ones are gathered first.
  const double now = driver.Now();
  std::vector<std::pair<HttpRequest*, std::string>> late;
  for (auto& [easy, request] : driver.active)
    if (std::string why = request->CheckPace(now); !why.empty()) late.emplace_back(request, std::move(why));
  for (auto& [request, why] : late) {
    // Release() comes first, so that curl no longer holds the request when its result is set.
    request->Release();
    request->Finish(HttpResult::ConnectionError, std::move(why));
  }
}

int HttpRequest::Running() { return static_cast<int>(HttpDriver::Get().active.size()); }

// An empty function brings back the steady clock. Switch only while no transfer runs, as the times
// already stored are not converted.
void HttpRequest::SetClock(std::function<double()> secondsNow) { HttpDriver::Get().clock = std::move(secondsNow); }

}  // namespace engine
