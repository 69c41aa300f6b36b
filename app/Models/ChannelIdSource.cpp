#include "app/Models/ChannelIdSource.hpp"

#include <array>
#include <cstdint>
#include <random>

namespace {

std::mt19937_64 seededGenerator() {
    std::random_device system;
    // 512 bits of the system's randomness; the sequence spreads them over the whole state.
    std::array<std::uint32_t, 16> seed{};
    for (auto& word : seed) {
        word = system();
    }
    std::seed_seq sequence(seed.begin(), seed.end());
    return std::mt19937_64(sequence);
}

} // namespace

TVKDB::Uuid ChannelIdSource::next() {
    // One per thread, so that the conversion's threads draw without a lock; seeded on a thread's first
    // draw and kept for its life.
    thread_local std::mt19937_64 generator = seededGenerator();
    const std::uint64_t high = generator();
    const std::uint64_t low = generator();
    TVKDB::Uuid::Bytes bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<std::uint8_t>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<std::uint8_t>(low >> (56 - 8 * i));
    }
    // RFC 4122: version 4 (random), variant 10.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3f) | 0x80);
    return TVKDB::Uuid(bytes);
}
