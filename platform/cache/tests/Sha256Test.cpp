/*
 * Checks Sha256 against known digests, and checks that feeding a message in pieces gives the same
 * digest as hashing it in one call.
 */
#include "platform/cache/Sha256.hpp"

#include <gtest/gtest.h>
#include <string>

namespace platform::cache {
namespace {

// A message and its expected digest as lowercase hex.
struct Vector {
    std::string message;
    std::string digest;
};

// Standard vectors, and lengths on both sides of the padding's block boundary (55/56, 63/64/65).
const Vector vectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
    {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
    {"Zo\xc3\xab \xf0\x9f\x8e\xac", "99c37c5c254908f6f82839ac67f92d2c175d690b12bf90bd9307c55ebf6723b8"},
};

TEST(Sha256, MatchesKnownDigests) {
    // The length in the failure message shows which vector failed.
    for (const Vector& vector : vectors)
        EXPECT_EQ(Sha256::hex(vector.message), vector.digest) << "length " << vector.message.size();
}

TEST(Sha256, PiecewiseUpdatesGiveTheSameDigest) {
    const std::string message(1'000'000, 'a');
    Sha256 hash;
    // 997 does not divide the 64-byte block size, so pieces straddle block boundaries. The last
    // piece is 1'000'000 - 1003 * 997 = 9 bytes, since substr stops at the end.
    for (std::size_t offset = 0; offset < message.size(); offset += 997)
        hash.update(std::string_view(message).substr(offset, 997));
    const Sha256::Digest digest = hash.finish();
    // The incremental finish must equal the one-call digest, and hex must give the expected text
    // for the same message.
    EXPECT_EQ(digest, Sha256::digest(message));
    EXPECT_EQ(Sha256::hex(message), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace
} // namespace platform::cache
