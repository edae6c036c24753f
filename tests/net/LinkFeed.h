// Feeds one input through the whole receive path of a server link, as a peer would send it:
// decryption, decompression, line cutting and dispatch to the link's handlers, with the
// answers going out again. Shared by the seeded mutation test and the libFuzzer target.
//
// Input: byte 0 chooses the connection (bit 0 RC4, bit 1 zlib, bit 2 the feeder deflates the
// body itself so that the body is text, bit 3 UTF-16, bit 4 the encoding is detected from the
// data, bit 5 the server has accepted the link, bit 6 the client handshake runs first, bit 7 the
// link dispatches at most 3 commands a receive event); byte 1 the size of each receive (1 + 16 x
// byte 1); the rest is the body the peer sends. Lines left for later receive events are handled
// from the event loop, as the program handles them.
#pragma once

#include "platform/base/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LinkFeedResult {
    // The largest line buffer the link held while it read the input.
    DWORD peakCapacity = 0;
    // Lines handed to the dispatcher.
    size_t dispatched = 0;
    // The link ended the connection (input that could not be decoded).
    bool closed = false;
};

LinkFeedResult FeedLink(const uint8_t* data, size_t size);

// Sound inputs for every kind of connection, as starting points for mutation.
std::vector<std::string> LinkFeedSeeds();
