// Arrays whose every element access is checked against their bounds, with the subscript report on a miss.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <source_location>
#include <string_view>
#include <type_traits>

#include "textio/failure.h"

namespace textio {

/// One dimension: lower bound and extent. Unallocated arrays read 1:0.
struct Bounds {
    std::int32_t lower = 1;
    std::int32_t extent = 0;
    std::int64_t upper() const { return std::int64_t{lower} + extent - 1; }
    bool contains(std::int32_t index) const { return index >= lower && std::int64_t{index} <= upper(); }
};

namespace detail {

/// True when `count` elements of `size` bytes fit in the memory the machine can give at this moment
/// (available physical memory plus free swap). The byte count is never formed, so it cannot overflow.
bool fits_in_memory(std::uint64_t count, std::size_t size);

/// Zeroed storage for `count` elements of `size` bytes (nullptr for none) that costs no memory until touched.
/// More than the machine can give, or a refusal, ends the run with the memory report at once.
void* allocate_zeroed(std::uint64_t count, std::size_t size);

/// Gives back storage from allocate_zeroed.
void release_zeroed(void* p);

/// True when every bit of T's start value T{} is 0 (numbers; a FixedText starts as blanks and is not).
template <class T>
constexpr bool starts_zeroed = [] {
    for (const unsigned char b : std::bit_cast<std::array<unsigned char, sizeof(T)>>(T{})) {
        if (b != 0) {
            return false;
        }
    }
    return true;
}();

/// The elements of one array, each holding T{} until it is first stored into. Allocating touches no memory per
/// element: zeroed memory is the start value of numbers, and for any other T each block of elements is given
/// its start values at the first access to one of them, so a table of a million names that only a few
/// records set costs a few blocks.
template <class T>
class Storage {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Storage() = default;
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;
    ~Storage() { release(); }

    void allocate(std::uint64_t count)
    {
        data_ = static_cast<T*>(allocate_zeroed(count, sizeof(T)));
        count_ = count;
        if constexpr (!starts_zeroed<T>) {
            started_ = static_cast<bool*>(allocate_zeroed((count + block - 1) / block, sizeof(bool)));
        }
    }

    void release()
    {
        release_zeroed(data_);
        release_zeroed(started_);
        data_ = nullptr;
        started_ = nullptr;
        count_ = 0;
    }

    /// The element at `offset`, which the caller has checked.
    T& operator[](std::size_t offset)
    {
        if constexpr (!starts_zeroed<T>) {
            if (!started_[offset / block]) {
                start_block(offset / block);
            }
        }
        return data_[offset];
    }

private:
    // Elements given their start values together: a few kilobytes of names at most.
    static constexpr std::size_t block = 64;

    void start_block(std::size_t b)
    {
        const std::uint64_t end = std::min<std::uint64_t>((b + 1) * block, count_);
        for (std::uint64_t k = b * block; k < end; ++k) {
            data_[k] = T{};
        }
        started_[b] = true;
    }

    T* data_ = nullptr;
    bool* started_ = nullptr;
    std::uint64_t count_ = 0;
};

}  // namespace detail

/// A one-dimensional array with a name (upper case, as reports print it), allocated at most once.
/// Every element starts as T{} (0 for numbers, blanks for a FixedText); T must be trivially copyable.
template <class T>
class Array1 {
public:
    explicit constexpr Array1(std::string_view name) : name_{name} {}
    Array1(const Array1&) = delete;
    Array1& operator=(const Array1&) = delete;

    /// Allocates lower..upper; an upper bound below the lower bound gives an empty array.
    void allocate(std::int32_t lower, std::int32_t upper)
    {
        bounds_ = {lower, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper} - lower + 1, 0))};
        storage_.allocate(static_cast<std::uint64_t>(bounds_.extent));
        allocated_ = true;
    }

    /// Gives the storage back and leaves the array as before its allocation (a program that runs the converter
    /// more than once in one process starts each run this way).
    void release()
    {
        storage_.release();
        bounds_ = {};
        allocated_ = false;
    }

    bool allocated() const { return allocated_; }
    const Bounds& bounds() const { return bounds_; }
    std::string_view name() const { return name_; }

    /// The element at `index`; outside the bounds the run ends with the subscript report.
    T& operator()(std::int32_t index, std::source_location where = std::source_location::current())
    {
        if (!bounds_.contains(index)) {
            fail_subscript(name_, 1, bounds_.lower, bounds_.upper(), index, where);
        }
        return storage_[static_cast<std::size_t>(std::int64_t{index} - bounds_.lower)];
    }

private:
    std::string_view name_;
    Bounds bounds_{};
    detail::Storage<T> storage_;
    bool allocated_ = false;
};

/// A two-dimensional array; dimension 2 is contiguous, so one row (file index) is one block of memory.
template <class T>
class Array2 {
public:
    explicit constexpr Array2(std::string_view name) : name_{name} {}
    Array2(const Array2&) = delete;
    Array2& operator=(const Array2&) = delete;

    /// Allocates (lower1..upper1, lower2..upper2); negative extents become 0.
    void allocate(std::int32_t lower1, std::int32_t upper1, std::int32_t lower2, std::int32_t upper2)
    {
        dim1_ = {lower1, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper1} - lower1 + 1, 0))};
        dim2_ = {lower2, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper2} - lower2 + 1, 0))};
        // Two extents below 2^31 multiply to less than 2^62: no overflow before the memory rule.
        storage_.allocate(static_cast<std::uint64_t>(dim1_.extent) * static_cast<std::uint64_t>(dim2_.extent));
        allocated_ = true;
    }

    /// Gives the storage back and leaves the array as before its allocation.
    void release()
    {
        storage_.release();
        dim1_ = {};
        dim2_ = {};
        allocated_ = false;
    }

    bool allocated() const { return allocated_; }
    const Bounds& bounds1() const { return dim1_; }
    std::string_view name() const { return name_; }

    /// The element at (i1, i2); dimension 1 is checked first, then dimension 2.
    T& operator()(std::int32_t i1, std::int32_t i2, std::source_location where = std::source_location::current())
    {
        if (!dim1_.contains(i1)) {
            fail_subscript(name_, 1, dim1_.lower, dim1_.upper(), i1, where);
        }
        if (!dim2_.contains(i2)) {
            fail_subscript(name_, 2, dim2_.lower, dim2_.upper(), i2, where);
        }
        return storage_[static_cast<std::size_t>(std::int64_t{i1} - dim1_.lower) *
                            static_cast<std::size_t>(dim2_.extent) +
                        static_cast<std::size_t>(std::int64_t{i2} - dim2_.lower)];
    }

private:
    std::string_view name_;
    Bounds dim1_{};
    Bounds dim2_{};
    detail::Storage<T> storage_;
    bool allocated_ = false;
};

}  // namespace textio
