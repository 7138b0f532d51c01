#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/datastore/Base64.h"

namespace QelBase::DataStore {

// The text cipher of the object store and the enciphered preferences: AES-256-CBC with PKCS#7
// padding, the key and the initialisation vector both taken from one PBKDF2-HMAC-SHA1 output
// (1000 iterations) over the password and the salt, and Base64 around the ciphertext.
// The derivation runs in the constructor, once per password and salt in a run (later helpers over
// the same pair reuse its output); every message then costs one AES pass. Because key and vector
// are fixed, the same text always gives the same cipher text.
class EncryptHelper {
 public:
  static constexpr int Iterations = 1000;
  static constexpr int KeySizeBits = 256;
  static constexpr int BlockSizeBits = 128;
  static constexpr std::size_t MinSaltBytes = 8;

  // Throws std::invalid_argument for a salt shorter than 8 bytes (UTF-8), as the key
  // derivation standard requires.
  EncryptHelper(std::string pass, std::string salt);
  ~EncryptHelper();
  EncryptHelper(const EncryptHelper&) = delete;
  EncryptHelper& operator=(const EncryptHelper&) = delete;

  // The second argument is not used; it is kept for callers written against the older form.
  std::string EncryptString(std::string_view sourceString, std::string_view salt = {}) const;
  // Throws CipherError when the text is not Base64, is not a whole number of blocks, fails the
  // padding check or is not UTF-8. A random last block passes the padding check about once in
  // 256 tries, so a success proves little: callers parse what comes back and must fail cleanly.
  std::string DecryptString(std::string_view sourceString) const;
  std::optional<std::string> TryDecryptString(std::string_view sourceString, std::string* error = nullptr) const;

  // Runs the derivation again (sizes in bits) and gives the key and the vector it produces.
  void GenerateKeyFromPassword(int keySize, std::vector<std::uint8_t>& key, int blockSize,
                               std::vector<std::uint8_t>& iv) const;

  const std::string& Pass() const { return pass; }
  const std::string& Salt() const { return salt; }

  // How many key derivations ran in this process: the proof that they happen once per password
  // and salt, not per cipher object or per message.
  static long DerivationCount();

 private:
  struct Rijndael;

  std::string pass;
  std::string salt;
  std::unique_ptr<Rijndael> rijndael;
};

bool IsValidUtf8(std::string_view text);

}  // namespace QelBase::DataStore
