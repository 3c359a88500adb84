/*
 * The traditional zip cipher. Three keys start from the scheme's fixed values and are stirred by
 * the password. Each data byte is then XORed with a stream byte drawn from the keys, and its plain
 * value stirs them again.
 */
#include "platform/resource/KZipCipher.h"

#include <zlib.h>

namespace {
uint32_t Crc32Step(uint32_t crc, unsigned char byte) {
    // zlib's CRC-32 table, stepped one byte at a time without the usual pre- and post-inversion.
    static const z_crc_t* table = get_crc_table();
    return table[(crc ^ byte) & 0xff] ^ (crc >> 8);
}
}  // namespace

KZipCipher::KZipCipher(const std::string& password) : Keys{0x12345678, 0x23456789, 0x34567890} {
    for (char c : password) update(static_cast<unsigned char>(c));
}

void KZipCipher::update(unsigned char plain) {
    Keys[0] = Crc32Step(Keys[0], plain);
    Keys[1] = (Keys[1] + (Keys[0] & 0xff)) * 134775813u + 1;
    Keys[2] = Crc32Step(Keys[2], static_cast<unsigned char>(Keys[1] >> 24));
}

unsigned char KZipCipher::streamByte() const {
    // Only the low 16 bits of the third key, with bit 1 forced on, make the stream byte.
    uint32_t temp = (Keys[2] | 2) & 0xffff;
    return static_cast<unsigned char>((temp * (temp ^ 1)) >> 8);
}

void KZipCipher::decrypt(unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        bytes[i] ^= streamByte();
        // Decrypting stirs with the byte just recovered, and encrypting with the byte before it is
        // changed. Both sides therefore stir with the plain bytes and stay in step.
        update(bytes[i]);
    }
}

void KZipCipher::encrypt(unsigned char* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) {
        unsigned char plain = bytes[i];
        bytes[i] ^= streamByte();
        update(plain);
    }
}
