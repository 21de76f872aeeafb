// What the desktop's and the browser's requests share: the form's encoding and
// the names of the results.
#include <string>

#include "platform/net/HttpRequest.h"

namespace bs::net {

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
  // Reached only by a value outside the enumerators.
  return "in progress";
}

// Percent-encodes both sides and joins them with '=', so '&' or '=' inside a value cannot split
// the form. A space becomes "%20", not '+': "a b&c" gives "a%20b%26c".
std::string HttpRequest::FormField(const std::string& name, const std::string& value) {
  auto escape = [](const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, because a negative char would index `hex` out of range; byte 0xC3 splits into 12
    // and 3 and gives "%C3".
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

}  // namespace bs::net
