/*
 * Splits a browser's message into its kind byte and body, and meters bytes against a rate. A
 * malformed message comes back as Unknown with empty fields, never half filled. The two parts
 * don't call each other: the caller decodes and charges the allowance itself.
 */
#include "web/browser_message.h"

#include <algorithm>
#include <charconv>

namespace web {
namespace {

bool ParseDimension(std::string_view text, int most, int& out) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character that is no digit, so "25,1" is refused because the end
  // isn't reached.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1 || value > most) {
    return false;
  }
  out = value;
  return true;
}

BrowserMessage DecodeSize(std::string_view body) {
  const std::size_t comma = body.find(',');
  BrowserMessage message;
  // The longest size in range, "500,200", has 7 characters; the cap of 8 also stops long runs of
  // leading zeros.
  if (comma != std::string_view::npos && body.size() <= 8 &&
      ParseDimension(body.substr(0, comma), kMostColumns, message.columns) &&
      ParseDimension(body.substr(comma + 1), kMostRows, message.rows)) {
    message.kind = MessageKind::Size;
    return message;
  }
  return {};
}

}  // namespace

BrowserMessage DecodeMessage(std::string_view message) {
  if (message.size() < 2) {
    return {};
  }
  const std::string_view body = message.substr(1);
  switch (message.front()) {
    // The keys are a view into the caller's message and last only as long as its buffer.
    case 'k': return {MessageKind::Keys, body, 0, 0};
    case 's': return DecodeSize(body);
    default: return {};
  }
}

InputAllowance::InputAllowance(std::size_t bytesPerSecond, Clock::time_point now)
    : bytesPerSecond_(static_cast<double>(bytesPerSecond)), available_(bytesPerSecond_), refilled_(now) {}

bool InputAllowance::Take(std::size_t bytes, Clock::time_point now) {
  if (now > refilled_) {
    const double seconds = std::chrono::duration<double>(now - refilled_).count();
    available_ = std::min(bytesPerSecond_, available_ + seconds * bytesPerSecond_);
    refilled_ = now;
  }
  const double wanted = static_cast<double>(bytes);
  if (wanted > available_) {
    return false;
  }
  available_ -= wanted;
  return true;
}

}  // namespace web
