#include "base/datastore/EncryptHelper.h"

// The one-block SHA-1 step below keeps the HMAC pads' states between iterations, and the block
// cipher's functions need no provider: both are OpenSSL's low-level interface, deprecated for
// new code but kept. Set before any OpenSSL header.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/aes.h>
#include <openssl/sha.h>

#include <array>
#include <atomic>
#include <cstring>
#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

namespace QelBase::DataStore {
namespace {

std::atomic<long> derivations{0};

constexpr std::size_t KeyBytes = EncryptHelper::KeySizeBits / 8;
constexpr std::size_t BlockBytes = EncryptHelper::BlockSizeBits / 8;

// PBKDF2 with HMAC-SHA-1 (RFC 8018), the same bytes as OpenSSL's PKCS5_PBKDF2_HMAC. The
// general form hashes both pads again for every one of the thousand iterations; here the states
// after the inner and outer pad are computed once, and each iteration is the two one-block
// compressions that remain: the 20-byte digest with its fixed padding, inner then outer.
std::vector<std::uint8_t> Pbkdf2HmacSha1(const std::string& pass, const std::string& salt, int iterations,
                                         std::size_t bytes) {
  constexpr std::size_t kBlock = SHA_CBLOCK;          // 64
  constexpr std::size_t kDigest = SHA_DIGEST_LENGTH;  // 20
  std::array<unsigned char, kBlock> padded{};
  if (pass.size() > kBlock) {
    // Through the context rather than the one-call SHA1(), which goes by way of the digest
    // fetching machinery and would bring all of it into the program.
    SHA_CTX whole;
    SHA1_Init(&whole);
    SHA1_Update(&whole, pass.data(), pass.size());
    SHA1_Final(padded.data(), &whole);
  } else {
    std::memcpy(padded.data(), pass.data(), pass.size());
  }
  SHA_CTX inner, outer;
  std::array<unsigned char, kBlock> pad;
  for (std::size_t i = 0; i < kBlock; ++i) pad[i] = padded[i] ^ 0x36;
  SHA1_Init(&inner);
  SHA1_Update(&inner, pad.data(), kBlock);
  for (std::size_t i = 0; i < kBlock; ++i) pad[i] = padded[i] ^ 0x5c;
  SHA1_Init(&outer);
  SHA1_Update(&outer, pad.data(), kBlock);

  // One block holding a digest after a pad's block: the digest, the 0x80 end mark and the
  // message's length in bits (64 + 20 bytes), big-endian.
  std::array<unsigned char, kBlock> message{};
  message[kDigest] = 0x80;
  constexpr std::uint32_t kBits = (kBlock + kDigest) * 8;
  message[kBlock - 2] = static_cast<unsigned char>(kBits >> 8);
  message[kBlock - 1] = static_cast<unsigned char>(kBits & 0xff);
  auto digestInto = [](const SHA_CTX& state, unsigned char* to) {
    const SHA_LONG h[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
      to[4 * i] = static_cast<unsigned char>(h[i] >> 24);
      to[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
      to[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
      to[4 * i + 3] = static_cast<unsigned char>(h[i]);
    }
  };

  std::vector<std::uint8_t> out(bytes);
  std::size_t done = 0;
  for (std::uint32_t index = 1; done < bytes; ++index) {
    // The first iteration's message is the salt and the block's index, of any length.
    const unsigned char count[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                    static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    SHA_CTX state = inner;
    SHA1_Update(&state, salt.data(), salt.size());
    SHA1_Update(&state, count, sizeof count);
    SHA1_Final(message.data(), &state);
    state = outer;
    SHA1_Update(&state, message.data(), kDigest);
    SHA1_Final(message.data(), &state);
    std::array<unsigned char, kDigest> sum;
    std::memcpy(sum.data(), message.data(), kDigest);
    for (int i = 1; i < iterations; ++i) {
      state = inner;
      SHA1_Transform(&state, message.data());
      digestInto(state, message.data());
      state = outer;
      SHA1_Transform(&state, message.data());
      digestInto(state, message.data());
      for (std::size_t j = 0; j < kDigest; ++j) sum[j] ^= message[j];
    }
    const std::size_t take = std::min(kDigest, bytes - done);
    std::memcpy(out.data() + done, sum.data(), take);
    done += take;
  }
  return out;
}

// The derivation is deliberately slow, and every object store and the preferences build a cipher
// over the same few passwords and salts: each is derived once per run and kept. The lock is held
// through a derivation so that two threads asking for the same pair at once derive it once; the
// cache is never destroyed, so a store that saves from a static destructor at exit still finds it.
// Callers get a copy: nothing outside this function refers into the map.
std::vector<std::uint8_t> Derive(const std::string& pass, const std::string& salt, std::size_t bytes) {
  using Key = std::tuple<std::string, std::string, std::size_t>;
  static std::mutex& mutex = *new std::mutex;
  static auto& derived = *new std::map<Key, std::vector<std::uint8_t>>;
  std::lock_guard lock(mutex);
  Key key{pass, salt, bytes};
  if (auto it = derived.find(key); it != derived.end()) return it->second;
  ++derivations;
  std::vector<std::uint8_t> out = Pbkdf2HmacSha1(pass, salt, EncryptHelper::Iterations, bytes);
  derived.emplace(std::move(key), out);
  return out;
}

}  // namespace

// AES-256 in CBC mode with PKCS#7 padding, through OpenSSL's block functions: the same bytes as
// its EVP cipher, without the provider set-up that a fetch of any EVP cipher costs on the first
// use (more than the rest of the start-up's cipher work together).
struct EncryptHelper::Rijndael {
  std::array<std::uint8_t, KeyBytes> key{};
  std::array<std::uint8_t, BlockBytes> iv{};
  AES_KEY encryptKey{};
  AES_KEY decryptKey{};

  // Once key and vector are in place.
  void Schedule() {
    if (AES_set_encrypt_key(key.data(), static_cast<int>(KeyBytes * 8), &encryptKey) != 0 ||
        AES_set_decrypt_key(key.data(), static_cast<int>(KeyBytes * 8), &decryptKey) != 0) {
      throw std::runtime_error("AES-256 rejected the derived key");
    }
  }

  // One whole-buffer pass; `encrypt` selects the direction.
  std::string Run(bool encrypt, const std::uint8_t* input, std::size_t size) {
    std::array<std::uint8_t, BlockBytes> chain = iv;
    if (encrypt) {
      const std::size_t pad = BlockBytes - size % BlockBytes;
      std::string plain(reinterpret_cast<const char*>(input), size);
      plain.append(pad, static_cast<char>(pad));
      std::string output(plain.size(), '\0');
      AES_cbc_encrypt(reinterpret_cast<const unsigned char*>(plain.data()), reinterpret_cast<unsigned char*>(output.data()),
                      plain.size(), &encryptKey, chain.data(), AES_ENCRYPT);
      return output;
    }
    if (size == 0 || size % BlockBytes != 0) throw CipherError("the cipher rejected its input");
    std::string output(size, '\0');
    AES_cbc_encrypt(input, reinterpret_cast<unsigned char*>(output.data()), size, &decryptKey, chain.data(), AES_DECRYPT);
    const auto pad = static_cast<unsigned char>(output.back());
    bool valid = pad >= 1 && pad <= BlockBytes;
    for (std::size_t i = 0; valid && i < pad; ++i) valid = static_cast<unsigned char>(output[size - 1 - i]) == pad;
    if (!valid) throw CipherError("Padding is invalid: wrong key or damaged cipher text");
    output.resize(size - pad);
    return output;
  }
};

EncryptHelper::EncryptHelper(std::string pass_, std::string salt_)
    : pass(std::move(pass_)), salt(std::move(salt_)), rijndael(std::make_unique<Rijndael>()) {
  std::vector<std::uint8_t> key;
  std::vector<std::uint8_t> iv;
  GenerateKeyFromPassword(KeySizeBits, key, BlockSizeBits, iv);
  std::copy(key.begin(), key.end(), rijndael->key.begin());
  std::copy(iv.begin(), iv.end(), rijndael->iv.begin());
  rijndael->Schedule();
}

EncryptHelper::~EncryptHelper() = default;

void EncryptHelper::GenerateKeyFromPassword(int keySize, std::vector<std::uint8_t>& key, int blockSize,
                                            std::vector<std::uint8_t>& iv) const {
  if (salt.size() < MinSaltBytes) throw std::invalid_argument("the salt must be at least 8 bytes long");
  if (keySize <= 0 || blockSize <= 0 || keySize % 8 != 0 || blockSize % 8 != 0) {
    throw std::invalid_argument("key and block sizes must be whole bytes");
  }
  const std::size_t keyBytes = static_cast<std::size_t>(keySize / 8);
  const std::size_t ivBytes = static_cast<std::size_t>(blockSize / 8);
  // Key and vector are consecutive pieces of a single output stream.
  std::vector<std::uint8_t> stream = Derive(pass, salt, keyBytes + ivBytes);
  key.assign(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(keyBytes));
  iv.assign(stream.begin() + static_cast<std::ptrdiff_t>(keyBytes), stream.end());
}

std::string EncryptHelper::EncryptString(std::string_view sourceString, std::string_view) const {
  std::string cipherText =
      rijndael->Run(true, reinterpret_cast<const std::uint8_t*>(sourceString.data()), sourceString.size());
  return Base64::Encode(cipherText);
}

std::string EncryptHelper::DecryptString(std::string_view sourceString) const {
  std::vector<std::uint8_t> cipherText = Base64::Decode(sourceString);
  if (cipherText.empty() || cipherText.size() % BlockBytes != 0) {
    throw CipherError("the cipher text is not a whole number of blocks");
  }
  std::string plain = rijndael->Run(false, cipherText.data(), cipherText.size());
  if (!IsValidUtf8(plain)) throw CipherError("the deciphered bytes are not UTF-8 text");
  return plain;
}

std::optional<std::string> EncryptHelper::TryDecryptString(std::string_view sourceString, std::string* error) const {
  try {
    return DecryptString(sourceString);
  } catch (const CipherError& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

long EncryptHelper::DerivationCount() { return derivations.load(); }

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length;
    std::uint32_t code;
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > n) return false;
    for (std::size_t j = 1; j < length; ++j) {
      auto next = static_cast<unsigned char>(text[i + j]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the Unicode range are not UTF-8.
    if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

}  // namespace QelBase::DataStore
