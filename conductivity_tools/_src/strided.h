// Views of float64 memory that numpy (or any buffer) lays out with arbitrary strides, a stride
// of 0 included (numpy.broadcast_to): the loop reads and writes through them without copies.
// Values are moved with memcpy, so an unaligned buffer is read correctly too.
#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

namespace kernels {

// Values `stride` bytes apart.
struct StridedValues {
    const char* data = nullptr;
    std::ptrdiff_t stride = 0;  // bytes from one value to the next
    std::size_t size = 0;

    double operator[](std::size_t i) const {
        double value;
        std::memcpy(&value, data + static_cast<std::ptrdiff_t>(i) * stride, sizeof value);
        return value;
    }
};

// A matrix of values: rows `row_stride` bytes apart, columns `column_stride` bytes apart.
struct StridedRows {
    const char* data = nullptr;
    std::ptrdiff_t row_stride = 0;     // bytes
    std::ptrdiff_t column_stride = 0;  // bytes
    std::size_t rows = 0;
    std::size_t columns = 0;

    double at(std::size_t row, std::size_t column) const {
        double value;
        std::memcpy(
            &value,
            data + static_cast<std::ptrdiff_t>(row) * row_stride + static_cast<std::ptrdiff_t>(column) * column_stride,
            sizeof value);
        return value;
    }
    // Row `row` into `into`, which holds `columns` values.
    void copy_row(std::size_t row, std::vector<double>& into) const {
        for (std::size_t column = 0; column < columns; ++column) into[column] = at(row, column);
    }
};

// Writable values `stride` bytes apart.
struct StridedOutput {
    char* data = nullptr;
    std::ptrdiff_t stride = 0;  // bytes
    std::size_t size = 0;

    void store(std::size_t i, double value) const {
        std::memcpy(data + static_cast<std::ptrdiff_t>(i) * stride, &value, sizeof value);
    }
};

}  // namespace kernels
