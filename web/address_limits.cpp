/*
 * Keeps a count for each address key of its open connections, its sessions and its recent records,
 * and tells whether one more fits. Callers make the key with AddressKey and pass it to the other
 * methods, which share one map entry per key. MaySession only answers, so a start is counted by a
 * TakeSession after it. Every take needs one matching drop, and the drops are where idle entries
 * leave the map.
 */
#include "web/address_limits.h"

#include <algorithm>

namespace web {
namespace {

namespace ip = boost::asio::ip;

constexpr std::chrono::hours kRecordWindow{1};

}  // namespace

std::string AddressKey(const ip::address& address) {
  if (address.is_v4()) return address.to_string();
  const ip::address_v6 v6 = address.to_v6();
  if (v6.is_v4_mapped()) return ip::make_address_v4(ip::v4_mapped, v6).to_string();
  ip::address_v6::bytes_type bytes = v6.to_bytes();
  // Zeroing bytes 8 to 15 keeps the first 64 bits, so 2001:db8:1:2::1 becomes 2001:db8:1:2::/64.
  std::fill(bytes.begin() + 8, bytes.end(), 0);
  return ip::address_v6(bytes).to_string() + "/64";
}

bool AddressLimits::TakeConnection(const std::string& key) {
  Held& held = held_[key];
  if (held.connections >= allowance_.connections) return false;
  ++held.connections;
  return true;
}

void AddressLimits::DropConnection(const std::string& key, Clock::time_point now) {
  Drop(key, &Held::connections, now);
}

bool AddressLimits::MaySession(const std::string& key, Clock::time_point now) {
  const auto held = held_.find(key);
  // Looked up with find, not [], so that asking about an unknown address adds no entry.
  if (held == held_.end()) return true;
  DropOld(held->second, now);
  return held->second.sessions < allowance_.sessions &&
         static_cast<int>(held->second.records.size()) < allowance_.recordsPerHour;
}

void AddressLimits::TakeSession(const std::string& key) { ++held_[key].sessions; }

void AddressLimits::DropSession(const std::string& key, Clock::time_point now) {
  Drop(key, &Held::sessions, now);
}

void AddressLimits::RecordKept(const std::string& key, Clock::time_point now) {
  held_[key].records.push_back(now);
}

// Records are appended with the caller's current time, so the oldest is in front and the loop
// stops at the first recent one.
void AddressLimits::DropOld(Held& held, Clock::time_point now) {
  while (!held.records.empty() && now - held.records.front() >= kRecordWindow) held.records.pop_front();
}

// An address that holds nothing and kept no record within the hour takes no memory.
void AddressLimits::Drop(const std::string& key, int Held::*count, Clock::time_point now) {
  const auto held = held_.find(key);
  if (held == held_.end()) return;
  --(held->second.*count);
  DropOld(held->second, now);
  if (held->second.connections == 0 && held->second.sessions == 0 && held->second.records.empty()) {
    held_.erase(held);
  }
}

}  // namespace web
