// The one whole-token number conversion every reader uses: the token must be exactly one number as
// a stream in the classic locale reads it, with nothing before or after it ("3 " is no integer).
// "inf", "nan" and hexadecimal forms are refused, and so is a value out of the type's range.
#pragma once

#include "engine/util/exception.h"

#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace korv {

// The number the whole token denotes, or nothing.
template <typename T> std::optional<T> parse_whole_number(std::string_view token);

template <> std::optional<int> parse_whole_number<int>(std::string_view token);
template <> std::optional<unsigned int> parse_whole_number<unsigned int>(std::string_view token);
template <> std::optional<float> parse_whole_number<float>(std::string_view token);
template <> std::optional<double> parse_whole_number<double>(std::string_view token);

// The number the whole token denotes; otherwise throws an Exception with the message the caller's
// function makes, only then, for readers that convert many tokens under messages that name their
// line.
template <typename T, std::invocable MakeMessage> T to_number(std::string_view token, MakeMessage&& make_message) {
  const std::optional<T> value = parse_whole_number<T>(token);
  if (!value) throw Exception(make_message());
  return *value;
}

// The same with a message made beforehand.
template <typename T> T to_number(std::string_view token, const std::string& message) {
  return to_number<T>(token, [&message] { return message; });
}

} // namespace korv
