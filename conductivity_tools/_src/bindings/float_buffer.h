// float64 arrays taken from Python through the buffer protocol (numpy arrays, memoryviews,
// array.array('d')): checked for type, dimensions and shape with messages that name the
// argument, and turned into the strided views of the loop. Nothing is copied or converted.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>

#include "strided.h"

namespace kernels {

// One argument's buffer, held (and the exporter's memory pinned) for the life of the object.
class FloatBuffer {
public:
    // name: the argument's name in messages. TypeError when `object` exposes no float64
    // buffer; ValueError when `writable` and it is read-only.
    FloatBuffer(pybind11::handle object, const char* name, bool writable = false);
    ~FloatBuffer();
    FloatBuffer(const FloatBuffer&) = delete;
    FloatBuffer& operator=(const FloatBuffer&) = delete;

    int ndim() const { return view_.ndim; }
    std::size_t extent(int axis) const { return static_cast<std::size_t>(view_.shape[axis]); }
    std::string shape_text() const;  // "(3, 2)", as numpy prints a shape

    // ValueError "<name> must be <what>; its shape is (...)." unless the array has `ndim` axes.
    void require_ndim(int ndim, const char* what) const;

    StridedValues values() const;  // a 1-d buffer
    StridedRows rows() const;      // a 2-d buffer
    StridedRows one_row() const;   // a 1-d buffer as a matrix of one row
    StridedOutput output() const;  // a writable 1-d buffer

    // True when the two buffers' byte ranges meet.
    bool overlaps(const FloatBuffer& other) const;

private:
    Py_buffer view_;
    std::string name_;
};

// "1 component", "2 components".
std::string components_text(std::size_t n);

// The mole fractions of `states` states of n components: one row (n,) for every state, or one
// row per state (states, n); ValueError naming both shapes otherwise.
StridedRows fraction_rows(const FloatBuffer& x, std::size_t states, std::size_t n);

}  // namespace kernels
