// Build step: derives the raw 256-bit key of our own catalogues from the catalogue passphrase (a build
// setting) and writes it as a header. The key is what SQLCipher itself would derive from the passphrase for a
// file with this salt (PBKDF2-HMAC-SHA1, 64000 iterations, the parameters of SQLCipher 3), so a catalogue keyed
// with it also opens with the passphrase; the program opens it with the raw key and skips the derivation.
#include "BuildSettings.h"
#include <openssl/evp.h>
#include <openssl/sha.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr int KdfIterations = 64000;

std::string Hex(const unsigned char* bytes, size_t size)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = 0; i < size; ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.h\n", argv[0]);
        return 2;
    }
    const std::string passphrase = CVN_CATALOGUE_PASSWORD;
    // The salt follows from the passphrase, so the same setting always gives the same key; it is not secret.
    const std::string saltSource = "Corvana catalogue salt:" + passphrase;
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(saltSource.data()), saltSource.size(), digest);
    unsigned char salt[16];
    std::memcpy(salt, digest, sizeof salt);
    unsigned char key[32];
    if (PKCS5_PBKDF2_HMAC(passphrase.data(), int(passphrase.size()), salt, sizeof salt, KdfIterations, EVP_sha1(),
                          sizeof key, key) != 1) {
        std::fprintf(stderr, "key derivation failed\n");
        return 1;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (!out) {
        std::perror(argv[1]);
        return 1;
    }
    // SQLCipher's raw-key form with an explicit salt: x'<64 hex digits of key><32 hex digits of salt>'.
    std::fprintf(out,
                 "#pragma once\n// Generated at build time from the catalogue passphrase; do not edit.\n"
                 "#define CVN_CATALOGUE_RAW_KEY \"x'%s%s'\"\n"
                 "#define CVN_CATALOGUE_KDF_ITERATIONS %d\n",
                 Hex(key, sizeof key).c_str(), Hex(salt, sizeof salt).c_str(), KdfIterations);
    return std::fclose(out) == 0 ? 0 : 1;
}
