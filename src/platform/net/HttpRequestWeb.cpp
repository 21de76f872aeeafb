// The browser's side of HttpRequest: the post goes out through emscripten's
// fetch, whose callbacks run on the main thread between frames, so nothing
// waits and no thread is needed. The limits and checks are the desktop's:
// https only, the time-out, the reply's size; the browser itself checks
// certificates and host names.
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "platform/net/HttpRequest.h"

namespace bs::net {
namespace {

// What the fetch callbacks fill in; it outlives the request if the game lets
// go of a request still on its way.
struct FetchState {
  bool finished = false;
  std::size_t limit = 0;
  std::string form;
  HttpResult result = HttpResult::InProgress;
  long responseCode = 0;
  std::string text;
  std::string error;
  std::shared_ptr<FetchState> self;  // keeps the state alive until the fetch ends
};

void Finish(emscripten_fetch_t* fetch, HttpResult result, std::string error) {
  auto* state = static_cast<FetchState*>(fetch->userData);
  std::shared_ptr<FetchState> keep = std::move(state->self);
  state->responseCode = fetch->status;
  if (result == HttpResult::Success && fetch->numBytes > state->limit) {
    result = HttpResult::DataProcessingError;
    error = "the reply is larger than " + std::to_string(state->limit) + " bytes";
  } else if (result == HttpResult::Success && (fetch->status < 200 || fetch->status > 299)) {
    // Only a 2xx reply is an answer: a redirect's or an error page's body is not.
    result = HttpResult::ProtocolError;
    error = "HTTP status " + std::to_string(fetch->status);
  }
  if (result == HttpResult::Success || result == HttpResult::ProtocolError)
    state->text.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
  state->result = result;
  state->error = std::move(error);
  state->finished = true;
  emscripten_fetch_close(fetch);
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, HttpResult::Success, {}); }

void Failed(emscripten_fetch_t* fetch) {
  // An HTTP error status arrives here too; status 0 is no exchange at all.
  if (fetch->status >= 400) {
    Finish(fetch, HttpResult::Success, {});
    return;
  }
  Finish(fetch, HttpResult::ConnectionError, fetch->statusText[0] ? fetch->statusText : "the server cannot be reached");
}

void Progressed(emscripten_fetch_t* fetch) {
  auto* state = static_cast<FetchState*>(fetch->userData);
  // Stop reading: a reply this size is no answer to our question.
  if (fetch->totalBytes > state->limit || fetch->dataOffset + fetch->numBytes > state->limit) {
    state->result = HttpResult::DataProcessingError;
    state->error = "the reply is larger than " + std::to_string(state->limit) + " bytes";
    state->finished = true;
    std::shared_ptr<FetchState> keep = std::move(state->self);
    emscripten_fetch_close(fetch);
  }
}

}  // namespace

struct HttpRequest::State : FetchState {};

// The browser cannot wait for the network inside a frame.
void HttpRequest::SetWaitWhenPolled(bool) {}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(const std::string& url, const std::string& form,
                                                   const HttpSettings& settings) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  auto state = std::make_shared<State>();
  request->state_ = state;
  request->waitLimitSeconds_ = settings.timeoutSeconds + settings.connectTimeoutSeconds + 1;
  state->limit = std::min(settings.maxReplyBytes, HttpSettings::kMostReplyBytes);
  if (url.rfind("https://", 0) != 0) {
    state->result = HttpResult::ConnectionError;
    state->error = "only https addresses are asked";
    state->finished = true;
    return request;
  }
  state->form = form;
  state->self = state;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "POST");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  static const char* const headers[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
  attr.requestHeaders = headers;
  attr.requestData = state->form.data();
  attr.requestDataSize = state->form.size();
  // The browser has one time-out for the whole exchange, connect included.
  attr.timeoutMSecs = static_cast<unsigned>(settings.timeoutSeconds * 1000 + 0.5);
  attr.userData = state.get();
  attr.onsuccess = Succeeded;
  attr.onerror = Failed;
  attr.onprogress = Progressed;
  emscripten_fetch(&attr, url.c_str());
  return request;
}

void HttpRequest::Run(std::shared_ptr<State>, std::string, std::string, HttpSettings) {}

bool HttpRequest::isDone() {
  if (done_) return true;
  if (!state_->finished) return false;
  done_ = true;
  result_ = state_->result;
  responseCode_ = state_->responseCode;
  text_ = std::move(state_->text);
  error_ = std::move(state_->error);
  return true;
}

}  // namespace bs::net
