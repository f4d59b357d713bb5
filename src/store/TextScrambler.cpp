/*
 * Hides password bytes by XOR with a keystream from three 32-bit shift registers, and turns them
 * into the decimal text the site and registry files store. SetKey seeds the registers from the
 * key, TransformByte clocks them eight times per byte, and Transform runs both over a whole
 * string. Each call therefore starts the keystream afresh, and running it twice gives back any
 * text without NUL bytes. ScramblePassword and UnscramblePassword wrap this in the "<signed
 * number>X" text form.
 */
#include "store/TextScrambler.h"

#include <utility>

namespace {

constexpr uint32_t kMaskA = 0x99623213, kMaskB = 0x52235933, kMaskC = 0x55888654;
constexpr uint32_t kShift0A = 0x7FFFFFFF, kShift0B = 0x3FFFFFFF, kShift0C = 0x0FFFFFFF;
constexpr uint32_t kShift1A = 0x80000000, kShift1B = 0xC0000000, kShift1C = 0xF0000000;
// Seeds the registers when the key is empty.
constexpr char kDefaultSeed[12] = {'S', 'i', 't', 'e', 'k', 'e', 'e', 'p', '-', 's', 'd', '1'};

// Widens a char as a signed byte, so 0x80 to 0xFF come out as 0xFFFFFF80 to 0xFFFFFFFF. SetKey ORs
// in that whole word, and the result must stay so for stored passwords to read back.
uint32_t SignExtended(char c)
{
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
}

// Clocks one of the B and C registers and returns its output bit.
uint32_t Clock(uint32_t& reg, uint32_t mask, uint32_t shift0, uint32_t shift1)
{
    // The output is the bit shifted out. When it is 1, the register takes the mask and shift1 sets
    // its top bits; otherwise shift0 clears them.
    if (reg & 1) {
        reg = ((reg ^ mask) >> 1) | shift1;
        return 1;
    }
    reg = (reg >> 1) & shift0;
    return 0;
}

} // namespace

TextScrambler::TextScrambler(std::string key) : m_key(std::move(key)) {}

void TextScrambler::SetKey(const std::string& key)
{
    m_key = key;
    std::string seed = key.empty() ? std::string(kDefaultSeed, sizeof kDefaultSeed) : key;
    // A key shorter than 12 bytes is repeated to fill 12, e.g. "ab" becomes "abababababab"; bytes
    // past the twelfth are ignored.
    for (size_t j = 0; seed.size() < 12; ++j)
        seed.push_back(seed[j]);
    // Four shifts of 8 replace whatever the registers held, so earlier calls leave no trace. Bytes
    // 0-3 go to A, 4-7 to B and 8-11 to C, with the first byte highest.
    for (int i = 0; i < 4; ++i) {
        m_a = (m_a << 8) | SignExtended(seed[static_cast<size_t>(i)]);
        m_b = (m_b << 8) | SignExtended(seed[static_cast<size_t>(i + 4)]);
        m_c = (m_c << 8) | SignExtended(seed[static_cast<size_t>(i + 8)]);
    }
    // A zero register would stay zero at every clock, so it takes its starting value instead.
    if (m_a == 0)
        m_a = 0x13579BDF;
    if (m_b == 0)
        m_b = 0x2468ACE0;
    if (m_c == 0)
        m_c = 0xFDB97531;
}

void TextScrambler::TransformByte(uint8_t& byte)
{
    // Each of the 8 steps clocks A, and A's output bit decides whether B or C clocks. The
    // keystream bit is the XOR of the latest B and C outputs, which start as their current low
    // bits, and these bits fill k from the most significant end.
    uint32_t outB = m_b & 1;
    uint32_t outC = m_c & 1;
    uint32_t k = 0;
    for (int i = 0; i < 8; ++i) {
        if (m_a & 1) {
            m_a = ((m_a ^ kMaskA) >> 1) | kShift1A;
            outB = Clock(m_b, kMaskB, kShift0B, kShift1B);
        } else {
            m_a = (m_a >> 1) & kShift0A;
            outC = Clock(m_c, kMaskC, kShift0C, kShift1C);
        }
        k = ((k << 1) | (outB ^ outC)) & 0xFF;
    }
    // A byte equal to its keystream byte stays as it is rather than becoming 0, so a scrambled text
    // never holds a NUL.
    uint8_t r = static_cast<uint8_t>(byte ^ k);
    if (r != 0)
        byte = r;
}

void TextScrambler::Transform(const std::string& key, std::string& text)
{
    // SetKey comes first so every text gets the keystream from the key's start, which is what lets
    // the same call undo it.
    SetKey(key);
    for (char& c : text) {
        uint8_t b = static_cast<uint8_t>(c);
        TransformByte(b);
        c = static_cast<char>(b);
    }
}

std::string ScramblePassword(std::string_view password, const std::string& key)
{
    std::string bytes(password);
    TextScrambler scrambler(key);
    scrambler.Transform(key, bytes);
    std::string out;
    // Each byte is written as its signed value, e.g. 0xC8 as "-56X"; five characters ("-128X") is
    // the most one byte takes.
    out.reserve(bytes.size() * 5);
    for (char c : bytes) {
        out += std::to_string(static_cast<int>(static_cast<signed char>(c)));
        out += 'X';
    }
    return out;
}

std::string UnscramblePassword(std::string_view stored, const std::string& key)
{
    std::string bytes;
    size_t start = 0;
    // Every piece before an "X" gives one byte. Text after the last "X" is dropped, and an empty
    // or non-numeric piece gives 0.
    for (size_t x = stored.find('X'); x != std::string_view::npos; x = stored.find('X', start)) {
        std::string_view piece = stored.substr(start, x - start);
        // Read as a decimal number the way atoi does: optional sign, digits, stop at anything else.
        long value = 0;
        size_t i = 0;
        bool negative = false;
        if (i < piece.size() && (piece[i] == '-' || piece[i] == '+'))
            negative = piece[i++] == '-';
        // Digits stop once the value reaches 100000. Only the low 8 bits are kept, so "-56" and
        // "200" both give 0xC8.
        for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9' && value < 100000; ++i)
            value = value * 10 + (piece[i] - '0');
        bytes.push_back(static_cast<char>(static_cast<uint8_t>(negative ? -value : value)));
        start = x + 1;
    }
    TextScrambler scrambler(key);
    scrambler.Transform(key, bytes);
    return bytes;
}
