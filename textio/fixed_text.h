// Fixed-width text fields: trailing blanks and NULs are data.
#pragma once

#include <cstddef>
#include <cstring>
#include <span>
#include <string_view>

namespace textio {

/// Exactly N characters; starts as N blanks, the value of a text that nothing has set.
template <std::size_t N>
struct FixedText {
    char chars[N];

    constexpr FixedText()
    {
        for (char& c : chars) {
            c = ' ';
        }
    }

    /// The whole stored field.
    std::string_view view() const { return {chars, N}; }
    /// The field as a read target.
    std::span<char> span() { return {chars, N}; }

    /// Stores `text` left-aligned, cut to N or blank-padded (the "as read" form).
    void set_as_read(std::string_view text)
    {
        const std::size_t n = text.size() < N ? text.size() : N;
        std::memcpy(chars, text.data(), n);
        std::memset(chars + n, ' ', N - n);
    }

    /// Stores `text` without trailing blanks, then one NUL, then blanks; a text filling N keeps no NUL.
    void set_trim_nul(std::string_view text)
    {
        std::size_t n = text.size() < N ? text.size() : N;
        while (n > 0 && text[n - 1] == ' ') {
            --n;
        }
        std::memcpy(chars, text.data(), n);
        if (n < N) {
            chars[n] = '\0';
            std::memset(chars + n + 1, ' ', N - n - 1);
        }
    }

    /// The text before the NUL end mark, trailing blanks removed (a name as the platform sees it).
    std::string_view trimmed() const
    {
        std::size_t n = 0;
        while (n < N && chars[n] != '\0') {
            ++n;
        }
        while (n > 0 && chars[n - 1] == ' ') {
            --n;
        }
        return {chars, n};
    }
};

}  // namespace textio
