#include "engine/util/number_conversion.h"

#include <charconv>

namespace korv {

namespace {

// A stream accepts a leading "+", which from_chars does not: strip it, but never in front of
// another sign.
bool strip_plus(std::string_view& token) {
  if (!token.empty() && token.front() == '+') {
    token.remove_prefix(1);
    if (token.empty() || token.front() == '+' || token.front() == '-') return false;
  }
  return true;
}

template <typename T> std::optional<T> parse_with_from_chars(std::string_view token, bool floating) {
  if (token.empty() || !strip_plus(token)) return std::nullopt;
  if (floating) {
    // Only decimal digits, signs, a point and an exponent: this refuses "inf", "nan" and the
    // hexadecimal forms that from_chars would otherwise accept.
    for (const char c : token) {
      const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
      if (!allowed) return std::nullopt;
    }
  }
  T value{};
  const char* end = token.data() + token.size();
  const auto [ptr, ec] = std::from_chars(token.data(), end, value);
  if (ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

} // namespace

template <> std::optional<int> parse_whole_number<int>(std::string_view token) {
  return parse_with_from_chars<int>(token, false);
}

template <> std::optional<float> parse_whole_number<float>(std::string_view token) {
  return parse_with_from_chars<float>(token, true);
}

template <> std::optional<double> parse_whole_number<double>(std::string_view token) {
  return parse_with_from_chars<double>(token, true);
}

} // namespace korv
