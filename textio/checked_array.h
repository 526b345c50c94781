// Arrays whose every element access is checked against their bounds, with the subscript report on a miss.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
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
/// Zeroed storage that costs no memory until touched; a refusal ends the run with the memory report.
inline void* allocate_zeroed(std::size_t count, std::size_t size)
{
    if (count == 0) {
        return nullptr;
    }
    void* p = std::calloc(count, size);
    if (p == nullptr) {
        fail_memory();
    }
    return p;
}
}  // namespace detail

/// A one-dimensional array with a name (upper case, as reports print it), allocated at most once.
/// Elements start zeroed (every bit 0); T must be trivially copyable.
template <class T>
class Array1 {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit constexpr Array1(std::string_view name) : name_{name} {}
    Array1(const Array1&) = delete;
    Array1& operator=(const Array1&) = delete;

    /// Allocates lower..upper; an upper bound below the lower bound gives an empty array.
    void allocate(std::int32_t lower, std::int32_t upper)
    {
        bounds_ = {lower, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper} - lower + 1, 0))};
        data_ = static_cast<T*>(detail::allocate_zeroed(static_cast<std::size_t>(bounds_.extent), sizeof(T)));
        allocated_ = true;
    }

    /// Gives the storage back and leaves the array as before its allocation (a program that runs the converter
    /// more than once in one process starts each run this way).
    void release()
    {
        std::free(data_);
        data_ = nullptr;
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
        return data_[index - bounds_.lower];
    }

    /// Unchecked pointer to the first element (for bulk work whose indices are already checked).
    T* data() { return data_; }

private:
    std::string_view name_;
    Bounds bounds_{};
    T* data_ = nullptr;
    bool allocated_ = false;
};

/// A two-dimensional array; dimension 2 is contiguous, so one row (file index) is one block of memory.
template <class T>
class Array2 {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit constexpr Array2(std::string_view name) : name_{name} {}
    Array2(const Array2&) = delete;
    Array2& operator=(const Array2&) = delete;

    /// Allocates (lower1..upper1, lower2..upper2); negative extents become 0.
    void allocate(std::int32_t lower1, std::int32_t upper1, std::int32_t lower2, std::int32_t upper2)
    {
        dim1_ = {lower1, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper1} - lower1 + 1, 0))};
        dim2_ = {lower2, static_cast<std::int32_t>(std::max<std::int64_t>(std::int64_t{upper2} - lower2 + 1, 0))};
        const std::size_t count = static_cast<std::size_t>(dim1_.extent) * static_cast<std::size_t>(dim2_.extent);
        data_ = static_cast<T*>(detail::allocate_zeroed(count, sizeof(T)));
        allocated_ = true;
    }

    /// Gives the storage back and leaves the array as before its allocation.
    void release()
    {
        std::free(data_);
        data_ = nullptr;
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
        return data_[static_cast<std::size_t>(i1 - dim1_.lower) * static_cast<std::size_t>(dim2_.extent) +
                     static_cast<std::size_t>(i2 - dim2_.lower)];
    }

    /// Unchecked pointer to row i1 (whose index the caller has checked).
    T* row(std::int32_t i1)
    {
        return data_ + static_cast<std::size_t>(i1 - dim1_.lower) * static_cast<std::size_t>(dim2_.extent);
    }

private:
    std::string_view name_;
    Bounds dim1_{};
    Bounds dim2_{};
    T* data_ = nullptr;
    bool allocated_ = false;
};

}  // namespace textio
