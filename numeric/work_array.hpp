// Work arrays: the heap arrays that one call of a routine allocates and
// releases.  1-based in every dimension, column-major (first index fastest),
// one to three extents, each clamped at 0 so that a negative extent gives an
// empty array.  The byte size is checked for overflow; when it overflows or the
// memory cannot be had the constructor throws allocation_failure, which the
// gateway turns into NaN outputs.  A new array holds no defined values until
// it is written or zero_fill() is called.  The destructor releases it, so it is
// released on every branch.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

struct allocation_failure {};

// Tag of the constructor that allocates an array already holding +0 in every
// element.  The zeros come with the allocation (calloc), so the pages of a
// large table that a call never reaches are never touched.
struct zero_filled_t {
    explicit zero_filled_t() = default;
};
inline constexpr zero_filled_t zero_filled{};

template <class T>
class work_array {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    explicit work_array(std::int64_t extent1, std::int64_t extent2 = 1, std::int64_t extent3 = 1)
        : rows_(clamp(extent1)), columns_(clamp(extent2)), layers_(clamp(extent3)) {
        allocate(false);
    }
    // The same array with +0 in every element.
    work_array(zero_filled_t, std::int64_t extent1, std::int64_t extent2 = 1, std::int64_t extent3 = 1)
        : rows_(clamp(extent1)), columns_(clamp(extent2)), layers_(clamp(extent3)) {
        allocate(true);
    }
    ~work_array() { std::free(data_); }
    work_array(const work_array&) = delete;
    work_array& operator=(const work_array&) = delete;

    // Sets every element to +0.
    void zero_fill() {
        if (count_ != 0) std::memset(static_cast<void*>(data_), 0, static_cast<std::size_t>(count_) * sizeof(T));
    }

    T& operator()(std::ptrdiff_t i) { return data_[i - 1]; }
    const T& operator()(std::ptrdiff_t i) const { return data_[i - 1]; }
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) { return data_[(j - 1) * rows_ + (i - 1)]; }
    const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j) const { return data_[(j - 1) * rows_ + (i - 1)]; }
    T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) {
        return data_[((k - 1) * columns_ + (j - 1)) * rows_ + (i - 1)];
    }
    const T& operator()(std::ptrdiff_t i, std::ptrdiff_t j, std::ptrdiff_t k) const {
        return data_[((k - 1) * columns_ + (j - 1)) * rows_ + (i - 1)];
    }

    // Address of element (1, j): column j as a plain vector of rows() values.
    T* column(std::ptrdiff_t j) { return data_ + (j - 1) * rows_; }
    const T* column(std::ptrdiff_t j) const { return data_ + (j - 1) * rows_; }
    T* data() { return data_; }
    const T* data() const { return data_; }

    std::ptrdiff_t rows() const { return rows_; }
    std::ptrdiff_t columns() const { return columns_; }
    std::ptrdiff_t size() const { return count_; }

private:
    void allocate(bool zeros) {
        std::size_t bytes = sizeof(T);
        if (!fits(rows_, bytes) || !fits(columns_, bytes) || !fits(layers_, bytes))
            throw allocation_failure{};
        count_ = static_cast<std::ptrdiff_t>(bytes / sizeof(T));
        if (bytes != 0) {
            data_ = static_cast<T*>(zeros ? std::calloc(static_cast<std::size_t>(count_), sizeof(T)) : std::malloc(bytes));
            if (data_ == nullptr) throw allocation_failure{};
        }
    }
    static std::ptrdiff_t clamp(std::int64_t extent) {
        if (extent < 0) return 0;
        if (extent > static_cast<std::int64_t>(PTRDIFF_MAX)) return PTRDIFF_MAX;  // caught by fits()
        return static_cast<std::ptrdiff_t>(extent);
    }
    // Multiplies bytes by extent; false when the product leaves the address range.
    static bool fits(std::ptrdiff_t extent, std::size_t& bytes) {
        std::size_t product;
        if (__builtin_mul_overflow(bytes, static_cast<std::size_t>(extent), &product)) return false;
        if (product > static_cast<std::size_t>(PTRDIFF_MAX)) return false;
        bytes = product;
        return true;
    }

    std::ptrdiff_t rows_, columns_, layers_;
    std::ptrdiff_t count_ = 0;
    T* data_ = nullptr;
};
