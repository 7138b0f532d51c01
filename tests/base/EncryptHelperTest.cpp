#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/datastore/Base64.h"
#include "base/datastore/EncryptHelper.h"

namespace {

using QelBase::DataStore::Base64;
using QelBase::DataStore::CipherError;
using QelBase::DataStore::EncryptHelper;

constexpr const char* StorePass = "52-gT'RaWqu#zx4mJ3L";
constexpr const char* PrefsPass = "Td4NcYq8MxLp2GvBz7WsKe5J";
constexpr const char* PrefsSalt = "Kq7WmZt2LbX9vNc4RjH6sDfG";

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (auto b : bytes) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

// Expected values computed once with the openssl command line tool:
//   openssl kdf -keylen 48 -kdfopt digest:SHA1 -kdfopt pass:P -kdfopt salt:S -kdfopt iter:1000 PBKDF2
//   printf '%s' TEXT | openssl enc -aes-256-cbc -K <first 32 bytes> -iv <next 16 bytes> -base64 -A
TEST(EncryptHelper, DerivesKeyAndVectorFromOnePbkdf2Stream) {
  struct Case {
    const char* pass;
    const char* salt;
    const char* key;
    const char* iv;
  };
  const Case cases[] = {
      {StorePass, "ObjDataStore", "C254279955520C6EECB890577C1A825FBF502F5AC393C6E2919F637506144698",
       "8076AED77DBE12B253695C3F3EB185B9"},
      {PrefsPass, PrefsSalt, "1192AC76F6354270CF1E461DA04DFE0C18767E130245D7D30DD74FFDFD8C925A",
       "88E63B8DE3DC74F86788AC1C4AB041B7"},
  };
  for (const auto& c : cases) {
    EncryptHelper helper(c.pass, c.salt);
    std::vector<std::uint8_t> key, iv;
    helper.GenerateKeyFromPassword(256, key, 128, iv);
    EXPECT_EQ(Hex(key), c.key) << c.salt;
    EXPECT_EQ(Hex(iv), c.iv) << c.salt;
  }
}

// The derivation against OpenSSL's own PBKDF2 where its inputs take other paths: a password
// longer than a SHA-1 block is hashed first, an empty one is all padding, a salt of any length.
TEST(EncryptHelper, DerivesWhatOpenSslDerives) {
  const std::string cases[][2] = {
      {std::string(65, 'p'), "ObjDataStore"},
      {std::string(64, 'p'), std::string(100, 's')},
      {"", "eight by"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "a salt of sixty-four bytes or so, more than one block of SHA-1 input!"},
  };
  for (const auto& [pass, salt] : cases) {
    std::vector<std::uint8_t> expected(48);
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(pass.data(), static_cast<int>(pass.size()),
                                reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                                EncryptHelper::Iterations, EVP_sha1(), 48, expected.data()),
              1);
    EncryptHelper helper(pass, salt);
    std::vector<std::uint8_t> key, iv;
    helper.GenerateKeyFromPassword(256, key, 128, iv);
    key.insert(key.end(), iv.begin(), iv.end());
    EXPECT_EQ(Hex(key), Hex(expected)) << pass.size() << " bytes of password, " << salt.size() << " of salt";
  }
}

TEST(EncryptHelper, MatchesIndependentCipherOutputBothWays) {
  EncryptHelper store(StorePass, "ObjDataStore");
  EncryptHelper prefs(PrefsPass, PrefsSalt);
  struct Case {
    const EncryptHelper& helper;
    std::string plain;
    const char* cipher;
  };
  const Case cases[] = {
      {store, R"({"keys":["a"],"values":["1"]})", "4wWwkpRbvx+CoAJca1RifvXkdjkGMoR2GCiv+s1UM6o="},
      {store, "", "WR+qPWuYpWCLLBMcCVhacQ=="},  // empty text: one whole block of padding
      {prefs, "UserData", "BrkkE0tnRoouAV0XfM1Sxg=="},
      {prefs, "Vibration", "AaBR3M1oU9OeFLS/5fvy0A=="},
      {prefs, "", "stfB7jekjkyGW+uSO8AC5Q=="},
      {prefs, "Gr\xC3\xBC\xC3\x9F" "e, \xE6\x97\xA5\xE6\x9C\xAC", "SFYnWI9cfUXFr58gWGZQJg=="},
      {prefs, "0123456789abcdef", "lzZlY10thlaIqACCWOXno06Xk1SnVwbIWD4BLiOdZnw="},  // 16 bytes: 2 blocks
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.helper.EncryptString(c.plain), c.cipher) << c.plain;
    EXPECT_EQ(c.helper.EncryptString(c.plain, "ignored"), c.cipher) << "the second argument is unused";
    EXPECT_EQ(c.helper.DecryptString(c.cipher), c.plain);
  }
}

TEST(EncryptHelper, RejectsSaltShorterThanEightBytes) {
  EXPECT_THROW(EncryptHelper("password", "1234567"), std::invalid_argument);
  EXPECT_NO_THROW(EncryptHelper("password", "12345678"));
}

TEST(EncryptHelper, DerivesTheKeyOncePerPasswordAndSaltNotPerHelperOrMessage) {
  // A salt no other test uses, so that the first helper over it must derive.
  const std::string salt = "salt of the derivation count test";
  long before = EncryptHelper::DerivationCount();
  EncryptHelper helper(PrefsPass, salt);
  EXPECT_EQ(EncryptHelper::DerivationCount(), before + 1);
  for (int i = 0; i < 50; ++i) helper.DecryptString(helper.EncryptString("value " + std::to_string(i)));
  EncryptHelper again(PrefsPass, salt);
  EXPECT_EQ(EncryptHelper::DerivationCount(), before + 1) << "a second helper over the same pair reuses the key";
  EXPECT_EQ(again.EncryptString("same key"), helper.EncryptString("same key"));
  EncryptHelper otherPass("another password", salt);
  EncryptHelper otherSalt(PrefsPass, salt + "!");
  EXPECT_EQ(EncryptHelper::DerivationCount(), before + 3) << "a different password or salt derives its own";
  EXPECT_NE(otherPass.EncryptString("same key"), helper.EncryptString("same key"));
  EXPECT_NE(otherSalt.EncryptString("same key"), helper.EncryptString("same key"));
}

TEST(EncryptHelper, ThreadsAskingForTheSamePairAtOnceDeriveItOnce) {
  const std::string salt = "salt of the concurrent derivation test";
  long before = EncryptHelper::DerivationCount();
  std::vector<std::string> ciphers(8);
  std::vector<std::thread> threads;
  for (auto& cipher : ciphers) {
    threads.emplace_back([&cipher, &salt] { cipher = EncryptHelper(StorePass, salt).EncryptString("shared"); });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(EncryptHelper::DerivationCount(), before + 1);
  for (const auto& cipher : ciphers) EXPECT_EQ(cipher, ciphers.front());
}

TEST(EncryptHelper, DamagedCipherTextFailsCleanly) {
  EncryptHelper helper(PrefsPass, PrefsSalt);
  EncryptHelper other(PrefsPass, "another salt");
  std::string twoBlocks = helper.EncryptString("0123456789abcdef");
  std::string invalidUtf8 = helper.EncryptString("\xFF\xFE broken");
  struct Case {
    const char* what;
    std::string text;
  };
  const Case cases[] = {
      {"empty", ""},
      {"not Base64", "not base64!"},
      {"length not a multiple of four", "WR+qPWuYpWCLLBMcCVhacQ="},
      {"padding in the middle", "WR==PWuYpWCLLBMcCVhacQ=="},
      {"not whole blocks", Base64::Encode("twelve bytes")},
      {"truncated to one block", twoBlocks.substr(0, 24)},
      {"other key", other.EncryptString("UserData")},
      {"not UTF-8 inside", invalidUtf8},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(helper.DecryptString(c.text), CipherError) << c.what;
    std::string error;
    EXPECT_FALSE(helper.TryDecryptString(c.text, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(Base64, RoundTripsEveryRemainderAndSkipsLineBreaks) {
  std::string bytes;
  for (int n = 0; n < 8; ++n) {
    auto back = Base64::Decode(Base64::Encode(bytes));
    EXPECT_EQ(std::string(back.begin(), back.end()), bytes);
    bytes += static_cast<char>(0xF0 + n);
  }
  EXPECT_EQ(Base64::Encode("ab"), "YWI=");
  auto decoded = Base64::Decode("YW\r\nI=\n");
  EXPECT_EQ(std::string(decoded.begin(), decoded.end()), "ab");
}

}  // namespace
