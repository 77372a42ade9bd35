/*
 * Computes SHA-256 hashes and base64 text, keeping no state between calls. Sha256 starts from
 * eight fixed words and has Compress mix in the message's 64-byte blocks in order, then one or two
 * padded blocks built on the stack. Each block works on the hash the one before it left, so the
 * order of the calls matters. Base64 stands apart and takes any bytes, a digest among them.
 */
#include "digest.h"

// std
#include <algorithm>

namespace quillmoor::report {

namespace {

constexpr std::array<uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01,
    0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc,
    0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147,
    0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208,
    0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// n must lie in 1 to 31: at 0 the left shift would be by the full 32 bits, which is undefined. The
// callers here pass constants from 2 to 25.
uint32_t Rotate(uint32_t v, int n)
{
    return (v >> n) | (v << (32 - n));
}

// One block of 64 bytes into the hash.
void Compress(std::array<uint32_t, 8>& h, const unsigned char* block)
{
    std::array<uint32_t, 64> w{};
    for (size_t i = 0; i < 16; ++i) {
        // Big-endian whatever the host's byte order: the bytes 61 62 63 80 become 0x61626380.
        for (size_t k = 0; k < 4; ++k)
            w[i] = (w[i] << 8) | block[4 * i + k];
    }
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
        // The sums wrap modulo 2^32, as the algorithm needs, so the words must stay unsigned
        // 32-bit.
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    std::array<uint32_t, 8> v = h;
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
        const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t t1 = v[7] + s1 + choice + kRound[i] + w[i];
        const uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
        const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        // Every word moves up one place, backward because the ranges overlap. The old v[7] is
        // dropped, already counted in t1; v[4] now holds the old v[3], to which t1 is added.
        std::copy_backward(v.begin(), v.end() - 1, v.end());
        v[4] += t1;
        v[0] = t1 + s0 + majority;
    }
    for (size_t i = 0; i < 8; ++i)
        h[i] += v[i];
}

}  // namespace

std::array<uint8_t, 32> Sha256(std::string_view bytes)
{
    std::array<uint32_t, 8> h = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    // The whole blocks straight from the message, never copied (the player's script is
    // half a megabyte); then its rest, a 1 bit, zeros to 56 bytes modulo 64 and its
    // length in bits, in one or two blocks.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    // Rounded down to whole blocks: 150 bytes give 128 here and a rest of 22.
    const size_t whole = bytes.size() / 64 * 64;
    for (size_t block = 0; block < whole; block += 64)
        Compress(h, data + block);
    std::array<unsigned char, 128> tail{};
    const size_t rest = bytes.size() - whole;
    std::copy(data + whole, data + bytes.size(), tail.begin());
    tail[rest] = 0x80;
    // The 0x80 byte and the 8 length bytes need 9 places after the rest: 55 bytes just fill one
    // block, 56 take a second.
    const size_t tailSize = rest < 56 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    for (size_t i = 0; i < 8; ++i)
        tail[tailSize - 1 - i] = static_cast<unsigned char>((bits >> (8 * i)) & 0xff);
    for (size_t block = 0; block < tailSize; block += 64)
        Compress(h, tail.data() + block);
    std::array<uint8_t, 32> out{};
    // Highest byte of each word first: byte 5 is h[1] shifted right by 16.
    for (size_t i = 0; i < 32; ++i)
        out[i] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

std::string Base64(const unsigned char* data, size_t size)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (size_t i = 0; i < size; i += 3) {
        const size_t n = std::min<size_t>(3, size - i);
        uint32_t v = static_cast<uint32_t>(data[i]) << 16;
        if (n > 1)
            v |= static_cast<uint32_t>(data[i + 1]) << 8;
        if (n > 2)
            v |= data[i + 2];
        // n bytes give n + 1 digits, then padding: the single byte 0x4d gives the digits 19 and
        // 16, so "TQ==".
        for (size_t j = 0; j < 4; ++j)
            out += j <= n ? kDigits[(v >> (18 - 6 * j)) & 63] : '=';
    }
    return out;
}

}  // namespace quillmoor::report
