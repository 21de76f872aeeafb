#include "platform/net/HttpRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/device/Device.h"

namespace bs::net {
namespace {

enum class WaitMode { Default, Wait, NoWait };
WaitMode waitMode = WaitMode::Default;

bool WaitWhenPolled() { return waitMode == WaitMode::Default ? Device::headless() : waitMode == WaitMode::Wait; }

// libcurl, loaded on the first request: linked, it and the TLS, Kerberos,
// LDAP and SSH libraries it pulls in were loaded at every start, while most
// runs (headless ones, every level after the first) never ask the network.
struct Curl {
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*init)() = nullptr;
  CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*perform)(CURL*) = nullptr;
  CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*cleanup)(CURL*) = nullptr;
  const char* (*strerror)(CURLcode) = nullptr;
  std::string problem;  // why it is not there

  static const Curl& Get() {
    static const Curl curl = Load();
    return curl;
  }

 private:
  static Curl Load() {
    Curl c;
    void* lib = ::dlopen(BANKSHOT_CURL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = ::dlerror();
      c.problem = std::string("libcurl cannot be loaded: ") + (why ? why : BANKSHOT_CURL_LIBRARY);
      return c;
    }
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(::dlsym(lib, name));
      if (!fn && c.problem.empty()) c.problem = std::string("libcurl has no ") + name;
    };
    find(c.globalInit, "curl_global_init");
    find(c.init, "curl_easy_init");
    find(c.setopt, "curl_easy_setopt");
    find(c.perform, "curl_easy_perform");
    find(c.getinfo, "curl_easy_getinfo");
    find(c.cleanup, "curl_easy_cleanup");
    find(c.strerror, "curl_easy_strerror");
    if (c.problem.empty()) c.globalInit(CURL_GLOBAL_DEFAULT);  // once, before any thread uses it
    return c;
  }
};

struct Reply {
  std::string body;
  std::size_t limit = 0;
  bool tooLarge = false;
};

// Called by curl for each piece of the body. Returning fewer bytes than were offered makes curl
// abort the transfer. With a limit of 65536, 65000 bytes held plus 536 more still fit, but 537
// more are refused.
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

// Rounds to the nearest millisecond: 2.5 s gives 2500. Zero, negative and anything under half a
// millisecond give 0, which curl reads as its default connect time-out, or as no limit for the
// whole transfer.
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

void HttpRequest::SetWaitWhenPolled(bool wait) { waitMode = wait ? WaitMode::Wait : WaitMode::NoWait; }

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const std::string& form,
                                                   const HttpSettings& settings) {
  Curl::Get();
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->state_ = std::make_shared<State>();
  request->finished_ = request->state_->finished.get_future();
  request->waitLimitSeconds_ = settings.timeoutSeconds + settings.connectTimeoutSeconds + 1;
  request->worker_ = std::thread(&HttpRequest::Run, request->state_, url, form, settings);
  return request;
}

void HttpRequest::Run(std::shared_ptr<State> state, std::string url, std::string form, HttpSettings settings) {
  Reply reply;
  reply.limit = std::min(settings.maxReplyBytes, HttpSettings::kMostReplyBytes);
  const Curl& lib = Curl::Get();
  if (!lib.problem.empty()) {
    state->result = HttpResult::ConnectionError;
    state->error = lib.problem;
    state->finished.set_value();
    return;
  }
  CURL* curl = lib.init();
  CURLcode code = CURLE_FAILED_INIT;
  char errorText[CURL_ERROR_SIZE] = "";
  if (curl) {
    lib.setopt(curl, CURLOPT_URL, url.c_str());
    lib.setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    lib.setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    lib.setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    lib.setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.empty()) lib.setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
    lib.setopt(curl, CURLOPT_POSTFIELDS, form.c_str());
    lib.setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    lib.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.connectTimeoutSeconds));
    lib.setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(settings.timeoutSeconds));
    lib.setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs on a thread must not use signals
    lib.setopt(curl, CURLOPT_WRITEFUNCTION, &Append);
    lib.setopt(curl, CURLOPT_WRITEDATA, &reply);
    lib.setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    code = lib.perform(curl);
    lib.getinfo(curl, CURLINFO_RESPONSE_CODE, &state->responseCode);
    lib.cleanup(curl);
  }
  if (reply.tooLarge) {
    state->result = HttpResult::DataProcessingError;
    state->error = "the reply is larger than " + std::to_string(reply.limit) + " bytes";
  } else if (code != CURLE_OK) {
    state->result = HttpResult::ConnectionError;
    state->error = errorText[0] ? errorText : lib.strerror(code);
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
  worker_.join();  // it has answered: only its exit is left
  done_ = true;
  result_ = state_->result;
  responseCode_ = state_->responseCode;
  text_ = std::move(state_->text);
  error_ = std::move(state_->error);
  return true;
}

}  // namespace bs::net
