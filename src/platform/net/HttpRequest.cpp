#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/device/Device.h"

namespace bs::net {
namespace {

enum class WaitMode { Default, Wait, NoWait };
WaitMode waitMode = WaitMode::Default;

bool WaitWhenPolled() { return waitMode == WaitMode::Default ? Device::headless() : waitMode == WaitMode::Wait; }

struct Reply {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
  auto* reply = static_cast<Reply*>(user);
  const std::size_t bytes = size * count;
  if (reply->body.size() + bytes > reply->limit) {
    // Stop reading: a reply this size is no answer to our question.
    reply->tooLarge = true;
    return 0;
  }
  reply->body.append(data, bytes);
  return bytes;
}

long Milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0; }

}  // namespace

// What the worker thread fills in; it outlives the request if the game lets
// go of a request still on its way.
struct HttpRequest::State {
  std::promise<void> finished;
  HttpResult result = HttpResult::InProgress;
  long responseCode = 0;
  std::string text;
  std::string error;
};

const char* HttpResultName(HttpResult result) {
  switch (result) {
    case HttpResult::InProgress:
      return "in progress";
    case HttpResult::Success:
      return "success";
    case HttpResult::ConnectionError:
      return "connection error";
    case HttpResult::ProtocolError:
      return "protocol error";
    case HttpResult::DataProcessingError:
      return "data processing error";
  }
  return "in progress";
}

void HttpRequest::SetWaitWhenPolled(bool wait) { waitMode = wait ? WaitMode::Wait : WaitMode::NoWait; }

std::string HttpRequest::FormField(const std::string& name, const std::string& value) {
  auto escape = [](const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
          c == '.' || c == '~') {
        out += static_cast<char>(c);
      } else {
        out += '%';
        out += hex[c >> 4];
        out += hex[c & 15];
      }
    }
    return out;
  };
  return escape(name) + "=" + escape(value);
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const std::string& form,
                                                   const HttpSettings& settings) {
  static std::once_flag curlReady;
  std::call_once(curlReady, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->state_ = std::make_shared<State>();
  request->finished_ = request->state_->finished.get_future();
  request->waitLimitSeconds_ = settings.timeoutSeconds + settings.connectTimeoutSeconds + 1;
  std::thread(&HttpRequest::Run, request->state_, url, form, settings).detach();
  return request;
}

void HttpRequest::Run(std::shared_ptr<State> state, std::string url, std::string form, HttpSettings settings) {
  Reply reply;
  reply.limit = std::min(settings.maxReplyBytes, HttpSettings::kMostReplyBytes);
  CURL* curl = curl_easy_init();
  CURLcode code = CURLE_FAILED_INIT;
  char errorText[CURL_ERROR_SIZE] = "";
  if (curl) {
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(settings.timeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs on a thread must not use signals
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &state->responseCode);
    curl_easy_cleanup(curl);
  }
  if (reply.tooLarge) {
    state->result = HttpResult::DataProcessingError;
    state->error = "the reply is larger than " + std::to_string(reply.limit) + " bytes";
  } else if (code != CURLE_OK) {
    state->result = HttpResult::ConnectionError;
    state->error = errorText[0] ? errorText : curl_easy_strerror(code);
  } else if (state->responseCode < 200 || state->responseCode > 299) {
    // Only a 2xx reply is an answer: a redirect's or an error page's body is not.
    state->result = HttpResult::ProtocolError;
    state->error = "HTTP status " + std::to_string(state->responseCode);
    state->text = std::move(reply.body);
  } else {
    state->result = HttpResult::Success;
    state->text = std::move(reply.body);
  }
  state->finished.set_value();
}

bool HttpRequest::isDone() {
  if (done_) return true;
  const auto wait =
      WaitWhenPolled() ? std::chrono::duration<double>(waitLimitSeconds_) : std::chrono::duration<double>(0);
  if (finished_.wait_for(wait) != std::future_status::ready) return false;
  done_ = true;
  result_ = state_->result;
  responseCode_ = state_->responseCode;
  text_ = std::move(state_->text);
  error_ = std::move(state_->error);
  return true;
}

}  // namespace bs::net
