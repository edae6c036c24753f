// Seeded random damage to sound input streams of the server link: whatever arrives, the receive
// path must neither crash nor hang nor hold more than its line limit. Runs a bounded number of
// inputs; the libFuzzer target in fuzz/ runs the same feeder without a bound.
#include "LinkFeed.h"
#include "net/AsyncSocketEx.h"

#include <gtest/gtest.h>

#include <random>

TEST(LinkFeed, SoundSeedsAreReadWhole)
{
    for (const std::string& seed : LinkFeedSeeds()) {
        LinkFeedResult result = FeedLink(reinterpret_cast<const uint8_t*>(seed.data()), seed.size());
        EXPECT_GE(result.dispatched, 2u) << static_cast<int>(seed[0]);
        EXPECT_FALSE(result.closed) << static_cast<int>(seed[0]);
    }
}

TEST(LinkFeed, RandomlyDamagedStreamsAreHandled)
{
    const std::vector<std::string> seeds = LinkFeedSeeds();
    const DWORD bound = static_cast<DWORD>(CAsyncSocketEx::kMaxLineLength) + 65536;
    std::mt19937 rng(20260211);
    size_t dispatched = 0;
    int closed = 0;
    for (int round = 0; round < 3000; round++) {
        std::string input = seeds[static_cast<size_t>(round) % seeds.size()];
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; e++) {
            const size_t at = rng() % input.size();
            switch (rng() % 6) {
            case 0:
                input[at] = static_cast<char>(rng());
                break;
            case 1:
                input[at] ^= static_cast<char>(1 << (rng() % 8));
                break;
            case 2:
                input.erase(at, 1 + rng() % 16);
                break;
            case 3:
                input.insert(at, std::string(1 + rng() % 16, static_cast<char>(rng())));
                break;
            case 4:
                // A piece of the input again elsewhere: repeated lines, repeated blocks.
                input.insert(at, input.substr(rng() % input.size(), 1 + rng() % 64));
                break;
            default:
                input[at] = '\r';
                break;
            }
            if (input.empty())
                input = "x";
        }
        LinkFeedResult result = FeedLink(reinterpret_cast<const uint8_t*>(input.data()), input.size());
        ASSERT_LE(result.peakCapacity, bound) << round;
        dispatched += result.dispatched;
        closed += result.closed ? 1 : 0;
    }
    // The damage reached the dispatcher, and some streams could not be decoded at all.
    EXPECT_GT(dispatched, 10000u);
    EXPECT_GT(closed, 10);
}
