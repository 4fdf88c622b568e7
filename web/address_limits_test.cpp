/*
 * Checks how addresses become keys and how the limits count, refuse and forget, with made-up times
 * passed in so that no test has to wait. The last two tests end by asking for zero addresses,
 * which shows that the drops erased the map entries.
 */
#include "web/address_limits.h"

#include <gtest/gtest.h>

namespace web {
namespace {

using namespace std::chrono_literals;
using Clock = AddressLimits::Clock;

TEST(AddressLimits, AnIpv6AddressCountsWithItsSlash64) {
  const std::vector<std::pair<std::string, std::string>> keys = {
      {"192.0.2.7", "192.0.2.7"},
      {"::ffff:192.0.2.7", "192.0.2.7"},
      {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
      {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
      {"::1", "::/64"},
  };
  for (const auto& [address, key] : keys) EXPECT_EQ(AddressKey(boost::asio::ip::make_address(address)), key);
}

TEST(AddressLimits, EachAddressHasItsShareAndWhatIsLetGoIsForgotten) {
  // Two connections, one session and two records an hour.
  AddressLimits limits({2, 1, 2});
  const Clock::time_point now{};
  EXPECT_TRUE(limits.TakeConnection("a"));
  EXPECT_TRUE(limits.TakeConnection("a"));
  EXPECT_FALSE(limits.TakeConnection("a"));
  EXPECT_TRUE(limits.TakeConnection("b"));
  limits.DropConnection("a", now);
  EXPECT_TRUE(limits.TakeConnection("a"));

  EXPECT_TRUE(limits.MaySession("a", now));
  limits.TakeSession("a");
  EXPECT_FALSE(limits.MaySession("a", now));
  EXPECT_TRUE(limits.MaySession("b", now));
  limits.DropSession("a", now);
  EXPECT_TRUE(limits.MaySession("a", now));

  // "b" took one connection, so its first drop erases the entry and the second finds none and does
  // nothing.
  for (const char* key : {"a", "a", "b", "b"}) limits.DropConnection(key, now);
  EXPECT_EQ(limits.addresses(), 0u);
}

TEST(AddressLimits, RecordsCountForAnHour) {
  AddressLimits limits({16, 4, 2});
  const Clock::time_point start{};
  limits.RecordKept("a", start);
  limits.RecordKept("a", start + 10min);
  EXPECT_FALSE(limits.MaySession("a", start + 59min));
  EXPECT_TRUE(limits.MaySession("b", start + 59min));
  // The first record is now exactly an hour old and no longer counts, leaving one of two.
  EXPECT_TRUE(limits.MaySession("a", start + 60min));
  limits.TakeSession("a");
  // The second record, kept at 10 minutes, expires here too, so the entry goes.
  limits.DropSession("a", start + 70min);
  EXPECT_EQ(limits.addresses(), 0u);
}

}  // namespace
}  // namespace web
