// What one visitor's address may hold at once: open requests, sessions, and records kept in the
// last hour, so that one address cannot take every place from the others. An IPv6 visitor
// usually has a whole /64 to pick addresses from, so that counts as one address; an IPv4
// address mapped into IPv6 counts as the IPv4 address.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <string>

#include <boost/asio/ip/address.hpp>

namespace web {

// The key the limits count under: "192.0.2.7", "2001:db8:1:2::/64".
std::string AddressKey(const boost::asio::ip::address& address);

struct AddressAllowance {
  int connections = 16;     // requests open at once, not yet sessions
  int sessions = 4;         // sessions at once
  int recordsPerHour = 10;  // records kept in the last hour
};

class AddressLimits {
 public:
  using Clock = std::chrono::steady_clock;

  explicit AddressLimits(AddressAllowance allowance) : allowance_(allowance) {}

  // False when the address holds its share already; else counted until DropConnection.
  bool TakeConnection(const std::string& key);
  void DropConnection(const std::string& key, Clock::time_point now);
  // Whether the address may start a session now: below its sessions and its records.
  bool MaySession(const std::string& key, Clock::time_point now);
  void TakeSession(const std::string& key);
  void DropSession(const std::string& key, Clock::time_point now);
  void RecordKept(const std::string& key, Clock::time_point now);

  // Addresses with anything counted (for tests: what is let go is forgotten).
  std::size_t addresses() const { return held_.size(); }

 private:
  struct Held {
    int connections = 0;
    int sessions = 0;
    std::deque<Clock::time_point> records;  // kept in the last hour, oldest first
  };
  using HeldMap = std::map<std::string, Held, std::less<>>;
  static void DropOld(Held& held, Clock::time_point now);
  void Drop(const std::string& key, int Held::*count, Clock::time_point now);

  AddressAllowance allowance_;
  HeldMap held_;
};

}  // namespace web
