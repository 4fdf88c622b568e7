/*
 * Runs the decoder over a table of good and bad messages, then walks one allowance through
 * spending and refilling on a made-up clock. The order of the calls in the second test matters,
 * since each one starts from what the calls before it left in the bucket.
 */
#include "web/browser_message.h"

#include <gtest/gtest.h>

namespace web {
namespace {

TEST(BrowserMessage, KindsAndBodies) {
  struct Case {
    std::string message;
    MessageKind kind;
    std::string keys;
    int columns, rows;
  };
  // The keys row with a zero byte gives its length, since a plain literal would end there.
  // "s0000080,1" has numbers in range but a body of 9 characters, one over the cap.
  const std::vector<Case> cases = {
      {"kA", MessageKind::Keys, "A", 0, 0},
      {"k\x1b[<0;40;18M", MessageKind::Keys, "\x1b[<0;40;18M", 0, 0},
      {std::string("k\0\xff", 3), MessageKind::Keys, std::string("\0\xff", 2), 0, 0},
      {"k", MessageKind::Unknown, "", 0, 0},
      {"s80,25", MessageKind::Size, "", 80, 25},
      {"s500,200", MessageKind::Size, "", 500, 200},
      {"s501,25", MessageKind::Unknown, "", 0, 0},
      {"s80,201", MessageKind::Unknown, "", 0, 0},
      {"s0,25", MessageKind::Unknown, "", 0, 0},
      {"s-1,25", MessageKind::Unknown, "", 0, 0},
      {"s80,", MessageKind::Unknown, "", 0, 0},
      {"s,25", MessageKind::Unknown, "", 0, 0},
      {"s80,25,1", MessageKind::Unknown, "", 0, 0},
      {"s 80,25", MessageKind::Unknown, "", 0, 0},
      {"s0000080,1", MessageKind::Unknown, "", 0, 0},
      {"x80,25", MessageKind::Unknown, "", 0, 0},
      {"", MessageKind::Unknown, "", 0, 0},
  };
  for (const Case& c : cases) {
    const BrowserMessage message = DecodeMessage(c.message);
    EXPECT_EQ(message.kind, c.kind) << c.message;
    EXPECT_EQ(std::string(message.keys), c.keys) << c.message;
    EXPECT_EQ(message.columns, c.columns) << c.message;
    EXPECT_EQ(message.rows, c.rows) << c.message;
  }
}

TEST(InputAllowance, TakesUpToOneSecondsWorthAndRefillsAtTheRate) {
  using std::chrono::milliseconds;
  const InputAllowance::Clock::time_point start{};
  InputAllowance allowance(1000, start);
  EXPECT_FALSE(allowance.Take(1001, start));
  EXPECT_TRUE(allowance.Take(600, start));
  // Of 1000 bytes 600 are gone, so 401 is one too many; the refusal takes nothing, and the next
  // 400 fit exactly.
  EXPECT_FALSE(allowance.Take(401, start));
  EXPECT_TRUE(allowance.Take(400, start));
  EXPECT_FALSE(allowance.Take(1, start));
  // A tenth of a second brings back 100 bytes. This refusal keeps that refill, so 100 can be taken
  // at the same instant.
  EXPECT_FALSE(allowance.Take(101, start + milliseconds(100)));
  EXPECT_TRUE(allowance.Take(100, start + milliseconds(100)));
  // A long pause refills to one second's worth, never more.
  EXPECT_FALSE(allowance.Take(1001, start + milliseconds(60'000)));
  EXPECT_TRUE(allowance.Take(1000, start + milliseconds(60'000)));
}

}  // namespace
}  // namespace web
