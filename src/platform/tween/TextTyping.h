#pragma once

#include <string>
#include <string_view>

namespace bs {

// The text shown part way through typing `to` over `from`: the first
// `shown` characters of `to`, then what is left of `from` beyond them;
// with every character shown, `to` itself. With rich text, tags take no time and are all kept, so markup stays
// balanced at every step. Characters are UTF-8 code points. Writes into
// `out` so that a reused buffer does not allocate.
void TypeText(std::string_view from, std::string_view to, int shown, bool richText, std::string& out);

// Characters of `text` that take a typing step (tags excluded with rich text).
int TypedLength(std::string_view text, bool richText);

}  // namespace bs
