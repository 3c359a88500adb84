#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The traditional PKWARE stream cipher of password-protected zip entries:
// three 32-bit keys stirred by every plain byte. Each entry's data starts
// with a 12-byte header whose last byte checks the password.
class KZipCipher {
public:
    static constexpr size_t kHeaderSize = 12;

    explicit KZipCipher(const std::string& password);

    void decrypt(unsigned char* bytes, size_t size);
    void encrypt(unsigned char* bytes, size_t size);

private:
    void update(unsigned char plain);
    unsigned char streamByte() const;

    uint32_t Keys[3];
};
