/*
 * Checks Sha256Hex against fixed hex digests. The inputs are the published vectors, lengths on
 * either side of the points where padding needs a second block, and a million-byte input. The last
 * input contains bytes that are not valid UTF-8, so the input is hashed as raw bytes.
 */
#include "Sha256.h"

#include <gtest/gtest.h>

#include <string>

// The published test vectors, and lengths around the block's edges (55, 56, 63, 64
// bytes: the padding then takes one block or two) checked against sha256sum.
TEST(Sha256, MatchesTheKnownDigests) {
    const struct {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"/home/me/\xff\xfe alarms.alarm", "7c9c7b79de898b80cf61305b29770238e4c4ad1afabb51995450e7a2503206cd"},
    };
    for (const auto& c : cases) {
        const std::string digest = Sha256Hex(c.text);
        // The failure message names the input by its length rather than its text, since one input
        // is a million bytes.
        EXPECT_EQ(digest, c.digest) << c.text.size() << " bytes";
    }
}
