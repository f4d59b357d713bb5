#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sitekeep {

// The blanks of one line as bits, 64 bytes at a time. With them the next word, or the next run of
// blanks, is a shift and a count of zero bits, where a loop over the bytes would take a branch for every
// byte that the processor cannot predict (words have every length).
class LineBlanks
{
public:
    explicit LineBlanks(std::string_view line) : m_line(line) {}

    // The first position from i on (i within the line) that holds a blank (blank true) or not (blank
    // false); the end of the line when there is none.
    template <bool blank> size_t Next(size_t i)
    {
        // Usually the answer lies in the 64 bytes already mapped. The bits past the line's end say
        // "blank" to the search for a blank (it stops at the end) and "not" to the other one.
        if (i - m_base < 64) {
            const uint64_t bits = (blank ? ~m_notBlank : m_notBlank) >> (i - m_base);
            if (bits != 0)
                return i + static_cast<size_t>(std::countr_zero(bits));
            i = m_base + 64; // not in these 64 bytes: go on after them
        }
        const size_t n = m_line.size();
        for (; i < n; i = m_base + 64) {
            Load(i & ~size_t{63});
            const uint64_t bits = (blank ? ~m_notBlank : m_notBlank) >> (i - m_base);
            if (bits != 0)
                return i + static_cast<size_t>(std::countr_zero(bits));
        }
        return n;
    }

private:
    // Bit k of m_notBlank: byte base + k is in the line and is no blank.
    void Load(size_t base)
    {
        const size_t n = m_line.size();
        const size_t end = std::min(n, base + 64);
        const char* const bytes = m_line.data();
        uint64_t notBlank = 0;
        size_t at = base;
#if defined(__SSE2__)
        // Sixteen bytes a step, as long as they lie inside the line.
        const __m128i blanks = _mm_set1_epi8(' ');
        for (; at + 16 <= end; at += 16) {
            const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            const auto isBlank = static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blanks)));
            notBlank |= uint64_t{static_cast<uint16_t>(~isBlank)} << (at - base);
        }
#endif
        for (; at < end; ++at)
            notBlank |= uint64_t{bytes[at] != ' '} << (at - base);
        m_base = base;
        m_notBlank = notBlank;
    }

    static constexpr size_t kNone = SIZE_MAX - 63; // no bytes mapped yet: i - kNone is never below 64

    std::string_view m_line;
    size_t m_base = kNone;
    uint64_t m_notBlank = 0;
};

} // namespace sitekeep
