/*
 * Stateless helpers that turn bytes into their SHA-256 as 64 lower-case hex digits, and the clock
 * into UTC text whose fixed width makes string order match time order.
 */
#include <openssl/evp.h>

#include <ctime>

#include "board/store.hpp"

namespace sw::board {

std::string digest_of(std::span<const uint8_t> bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!EVP_Digest(bytes.data(), bytes.size(), md, &length, EVP_sha256(), nullptr))
        throw StoreError("cannot hash a submission");
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // The high half goes first: the byte 0x3F gives "3f".
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

std::string utc_now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

}  // namespace sw::board
