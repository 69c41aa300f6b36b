/*
 * Computes SHA-256 incrementally. update buffers bytes into a 64-byte block and compresses each
 * full block into the eight-word state. finish pads the last block with 0x80, zeros and the
 * big-endian bit length, then writes the state out big-endian. digest and hex wrap a fresh object,
 * so a call to finish is always the last step on it.
 */
#include "platform/cache/Sha256.hpp"

namespace platform::cache {

namespace {

constexpr std::array<std::uint32_t, 64> roundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

// Callers pass 2 to 25 bits; a count of 0 would shift by 32, which is undefined for a 32-bit
// value.
constexpr std::uint32_t rotr(std::uint32_t value, int bits) {
    return (value >> bits) | (value << (32 - bits));
}

} // namespace

Sha256::Sha256()
    : m_state{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
              0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19} {}

void Sha256::update(std::string_view bytes) {
    for (const char c : bytes) {
        // The byte is stored before the check, so m_blockSize stays below 64 between calls.
        m_block[m_blockSize++] = static_cast<std::uint8_t>(c);
        if (m_blockSize == m_block.size()) {
            compress(m_block.data());
            m_blockSize = 0;
        }
    }
    // m_length counts bytes; finish multiplies it by 8 to get the bit length.
    m_length += bytes.size();
}

Sha256::Digest Sha256::finish() {
    const std::uint64_t bitLength = m_length * 8;
    m_block[m_blockSize++] = 0x80;
    // The eight length bytes need to fit after the marker. Example: with 56 bytes pending, the
    // marker makes 57, so that block is zero-filled and compressed, and the length goes into a
    // fresh block.
    if (m_blockSize > 56) {
        while (m_blockSize < 64)
            m_block[m_blockSize++] = 0;
        compress(m_block.data());
        m_blockSize = 0;
    }
    while (m_blockSize < 56)
        m_block[m_blockSize++] = 0;
    // The bit length is written most significant byte first, filling bytes 56 to 63.
    for (int i = 7; i >= 0; --i)
        m_block[m_blockSize++] = static_cast<std::uint8_t>(bitLength >> (i * 8));
    compress(m_block.data());

    Digest digest{};
    for (std::size_t i = 0; i < m_state.size(); ++i) {
        for (std::size_t b = 0; b < 4; ++b)
            digest[i * 4 + b] = static_cast<std::uint8_t>(m_state[i] >> (24 - b * 8));
    }
    return digest;
}

Sha256::Digest Sha256::digest(std::string_view bytes) {
    Sha256 hash;
    hash.update(bytes);
    return hash.finish();
}

std::string Sha256::hex(std::string_view bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(64);
    for (const std::uint8_t byte : digest(bytes)) {
        // The high nibble comes first, so byte 0xab becomes "ab".
        text += digits[byte >> 4];
        text += digits[byte & 0x0f];
    }
    return text;
}

void Sha256::compress(const std::uint8_t* block) {
    std::array<std::uint32_t, 64> w{};
    for (std::size_t i = 0; i < 16; ++i) {
        // Each schedule word is read big-endian from four consecutive block bytes.
        w[i] = (std::uint32_t{block[i * 4]} << 24) | (std::uint32_t{block[i * 4 + 1]} << 16) |
               (std::uint32_t{block[i * 4 + 2]} << 8) | std::uint32_t{block[i * 4 + 3]};
    }
    // Extends the 16 message words to 64, each new one mixing four earlier words.
    for (std::size_t i = 16; i < 64; ++i) {
        const std::uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const std::uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }

    // The rounds work on copies, and the state changes only after all 64 rounds.
    auto [a, b, c, d, e, f, g, h] = m_state;
    for (std::size_t i = 0; i < 64; ++i) {
        const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
        const std::uint32_t choice = (e & f) ^ (~e & g);
        const std::uint32_t t1 = h + s1 + choice + roundConstants[i] + w[i];
        const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
        const std::uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
        const std::uint32_t t2 = s0 + majority;
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    const std::array<std::uint32_t, 8> add = {a, b, c, d, e, f, g, h};
    for (std::size_t i = 0; i < m_state.size(); ++i)
        m_state[i] += add[i];
}

} // namespace platform::cache
