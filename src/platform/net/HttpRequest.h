#pragma once

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace bs::net {

// How a request may go out; the defaults suit a small reply from a server
// that answers within seconds.
struct HttpSettings {
  // What a reply may be at most, whatever the settings say: an answer of a
  // few fields needs nowhere near it.
  static constexpr std::size_t kMostReplyBytes = std::size_t{1} << 20;

  double connectTimeoutSeconds = 3;  // seconds to reach the server
  double timeoutSeconds = 6;         // seconds for the whole exchange, connect included
  std::size_t maxReplyBytes = 64 * 1024;
  std::string caFile;  // extra trusted certificates (PEM); empty: the system's store only
};

// What became of a request, named as the game's download layer reports it.
enum class HttpResult {
  InProgress,
  Success,
  ConnectionError,     // no exchange: unreachable, refused, time-out, certificate not trusted
  ProtocolError,       // the server answered with a status other than 2xx (an error, a redirect)
  DataProcessingError  // the reply could not be taken in (larger than allowed)
};

const char* HttpResultName(HttpResult result);

// One HTTPS form post, sent on a thread of its own so that the frame loop
// never waits for the network. Only https addresses are sent; certificates
// and host names are always verified, and redirects are not followed.
//
// Poll `isDone()` once per frame. A headless run is played at a fixed frame
// time, so there a poll that finds the request pending waits for it (within
// its time-out): the reply then lands on the same frame on every run.
class HttpRequest {
 public:
  // Starts posting `form` (already URL-encoded) to `url`.
  static std::shared_ptr<HttpRequest> PostForm(const std::string& url, const std::string& form,
                                               const HttpSettings& settings = {});
  // Encodes one form field, "name=value", percent-escaped.
  static std::string FormField(const std::string& name, const std::string& value);
  // Tests and tools: whether a poll waits for a pending request (default: when
  // the device is headless).
  static void SetWaitWhenPolled(bool wait);

  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;
  // A request let go of on its way finishes on its own.
  ~HttpRequest() {
    if (worker_.joinable()) worker_.detach();
  }

  bool isDone();
  HttpResult result() { return isDone() ? result_ : HttpResult::InProgress; }
  long responseCode() const { return responseCode_; }
  // The reply's body; empty when it was larger than allowed.
  const std::string& text() const { return text_; }
  // Why the request failed, for the log; empty on success.
  const std::string& error() const { return error_; }

 private:
  struct State;
  HttpRequest() = default;
  static void Run(std::shared_ptr<State> state, std::string url, std::string form, HttpSettings settings);

  std::shared_ptr<State> state_;
  std::future<void> finished_;
  // Joined once it has answered: a thread that had only answered could still
  // be freeing its TLS library's state when the program ends.
  std::thread worker_;
  double waitLimitSeconds_ = 0;
  bool done_ = false;
  HttpResult result_ = HttpResult::InProgress;
  long responseCode_ = 0;
  std::string text_;
  std::string error_;
};

}  // namespace bs::net
