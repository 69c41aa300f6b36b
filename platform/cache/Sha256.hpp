#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::cache {

// SHA-256 (FIPS 180-4). Entry file names are the digest of the entry's key: stable across builds and
// runs, and keys crafted in a playlist cannot make two entries share a file.
class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();

    void update(std::string_view bytes);
    // Finishes the hash; the object must not be updated afterwards.
    Digest finish();

    static Digest digest(std::string_view bytes);
    // Lower-case hexadecimal text of the digest of `bytes` (64 characters).
    static std::string hex(std::string_view bytes);

private:
    void compress(const std::uint8_t* block);

    std::array<std::uint32_t, 8> m_state;
    std::array<std::uint8_t, 64> m_block{};
    std::size_t m_blockSize = 0;
    std::uint64_t m_length = 0;
};

} // namespace platform::cache
