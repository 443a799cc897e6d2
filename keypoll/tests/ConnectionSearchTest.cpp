/*
 * Checks how ConnectionSearch walks a fixed cycle of (mode, base) pairs through FakeScanner, which
 * logs each ConnectScanner2 call in attempts and accepts only what its accepts predicate allows.
 * Each Attempt call makes a few connect tries and returns true, filling Connection, only when one
 * is accepted. The tests pin the try order from cold, the retry of the last good pair first, the
 * search after that pair stops answering and the step from SPP up to EPP, and also CommModeName's
 * table.
 */
#include "ConnectionSearch.h"

#include "PollFakes.h"

#include <gtest/gtest.h>

namespace {

using Attempts = std::vector<FakeScanner::Attempt>;

TEST(ConnectionSearch, FromColdSixAttemptsOnePerCallThenAgain) {
  FakeScanner scanner;
  ConnectionSearch search;
  Connection connection;
  // Twelve calls with nothing accepted make one try per call, so the six-pair cycle runs twice and
  // wraps back to its start.
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(search.Attempt(scanner, connection));
  const Attempts cycle = {{4, 0x278}, {4, 0x378}, {5, 0x378}, {2, 0x278}, {2, 0x378}, {2, 0x3BC}};
  Attempts twice = cycle;
  twice.insert(twice.end(), cycle.begin(), cycle.end());
  EXPECT_EQ(scanner.attempts, twice);
  // A failed search leaves the zero-initialised Connection untouched.
  EXPECT_EQ(connection.mode, 0);
  EXPECT_EQ(connection.base, 0);
}

TEST(ConnectionSearch, AFoundConnectionIsKeptAndTheCursorsStartOver) {
  FakeScanner scanner;
  scanner.accepts = [](int mode, int base) { return mode == 5 && base == 0x378; };
  ConnectionSearch search;
  Connection connection;
  EXPECT_FALSE(search.Attempt(scanner, connection));
  EXPECT_FALSE(search.Attempt(scanner, connection));
  // (5, 0x378) is the third pair of the cycle, so the third call is the one that finds it.
  EXPECT_TRUE(search.Attempt(scanner, connection));
  EXPECT_EQ(connection.mode, 5);
  EXPECT_EQ(connection.base, 0x378);
  EXPECT_EQ(search.ModeCursor(), 0);
  EXPECT_EQ(search.BaseCursor(), 0);
  scanner.attempts.clear();
  // With a connection already known, a single try of it is enough.
  EXPECT_TRUE(search.Attempt(scanner, connection));
  EXPECT_EQ(scanner.attempts, (Attempts{{5, 0x378}})) << "the last connection first";
}

TEST(ConnectionSearch, AfterLosingEppAt278TheLastConnectionThenOneMore) {
  FakeScanner scanner;
  ConnectionSearch search;
  Connection connection{4, 0x278};
  // Starting from a known {4, 0x278} that no longer answers, each call makes two tries: the last
  // connection, then one candidate, and the candidates run (4, 0x278), (5, 0x378), (2, 0x278), (4,
  // 0x278).
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(search.Attempt(scanner, connection));
  const Attempts expected = {{4, 0x278}, {4, 0x278}, {4, 0x278}, {5, 0x378},
                             {4, 0x278}, {2, 0x278}, {4, 0x278}, {4, 0x278}};
  EXPECT_EQ(scanner.attempts, expected);

  scanner.accepts = [](int mode, int base) { return mode == 5 && base == 0x378; };
  scanner.attempts.clear();
  EXPECT_TRUE(search.Attempt(scanner, connection));
  EXPECT_EQ(scanner.attempts, (Attempts{{4, 0x278}, {5, 0x378}}));
  EXPECT_EQ(connection.mode, 5);
}

TEST(ConnectionSearch, SlowPortConnectionsAreUpgradedToEppWhereThePortAllows) {
  const struct {
    bool eppWorks;
    int16_t mode;
    Attempts attempts;
  } cases[] = {
      {true, 4, {{4, 0x278}, {4, 0x378}, {5, 0x378}, {2, 0x278}, {4, 0x278}}},
      // The driver drops the scanner after a failed connect: SPP again.
      {false, 2, {{4, 0x278}, {4, 0x378}, {5, 0x378}, {2, 0x278}, {4, 0x278}, {2, 0x278}}},
  };
  for (const auto& c : cases) {
    FakeScanner scanner;
    bool eppAfterSpp = false;
    // Only base 0x278 answers; SPP always connects there and arms eppAfterSpp, and EPP connects
    // only after that and only when eppWorks.
    scanner.accepts = [&](int mode, int base) {
      if (base != 0x278) return false;
      if (mode == 2) return eppAfterSpp = true;
      return mode == 4 && eppAfterSpp && c.eppWorks;
    };
    ConnectionSearch search;
    Connection connection;
    bool found = false;
    // The fourth call reaches (2, 0x278); within that same call the search tries mode 4 on that
    // base and, when that fails, connects at SPP again.
    for (int i = 0; i < 4 && !found; ++i) found = search.Attempt(scanner, connection);
    EXPECT_TRUE(found);
    EXPECT_EQ(connection.mode, c.mode);
    EXPECT_EQ(connection.base, 0x278);
    EXPECT_EQ(scanner.attempts, c.attempts);
  }
}

TEST(ConnectionSearch, ModeNames) {
  const std::pair<int, const char*> names[] = {{0, "AUTO"}, {1, "ECP"},  {2, "SPP"},  {3, "LPT"},  {4, "EPP"},
                                               {5, "USB"},  {6, "SCSI"}, {7, "1394"}, {8, "NONE"}, {-1, "NONE"}};
  // Both 8 and -1 map to NONE.
  for (const auto& [mode, name] : names) EXPECT_EQ(CommModeName(mode), name);
}

}  // namespace
