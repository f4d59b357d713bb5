#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The default of the "passwordkey" setting: the key that scrambles the stored passwords. Files written
// with one key can only be read back with the same key, so it must never change between versions.
inline constexpr const char* kDefaultPasswordKey = "Tk7#Rq2w";

// A reversible byte scrambler built from three shift registers. It hides stored passwords from a
// casual look; it is not encryption. The same call scrambles and unscrambles.
class TextScrambler
{
public:
    explicit TextScrambler(std::string key = kDefaultPasswordKey);
    virtual ~TextScrambler() = default;

    // Sets the key, then transforms every byte of text in place with the keystream from its start.
    virtual void Transform(const std::string& key, std::string& text);
    virtual void SetKey(const std::string& key);
    virtual std::string GetKey() const { return m_key; }
    virtual void TransformByte(uint8_t& byte);

private:
    uint32_t m_a = 0x13579BDF;
    uint32_t m_b = 0x2468ACE0;
    uint32_t m_c = 0xFDB97531;
    std::string m_key;
};

// A password as the site and registry files store it: the scrambled bytes, each written as a signed
// decimal number followed by "X".
std::string ScramblePassword(std::string_view password, const std::string& key = kDefaultPasswordKey);
std::string UnscramblePassword(std::string_view stored, const std::string& key = kDefaultPasswordKey);
