// Taking and checking float64 buffers (see float_buffer.h).
#include "float_buffer.h"

#include <cstring>
#include <string>

namespace py = pybind11;

namespace kernels {
namespace {

// Native-order 8-byte floats: "d", or "d" with a prefix that means native order here.
bool is_native_double(const char* format) {
    // In the buffer protocol a null format stands for unsigned bytes, so it is not a double.
    if (format == nullptr) return false;
    // One prefix at most is skipped: "<d" becomes "d" on a little-endian machine, while ">d" keeps
    // its prefix there and is refused.
    if (format[0] == '@' || format[0] == '=' || (format[0] == '<' && PY_LITTLE_ENDIAN)) ++format;
    return std::strcmp(format, "d") == 0;
}

// The lowest and one past the highest byte address a buffer's elements occupy.
struct ByteRange {
    const char* low;
    const char* high;
};

// Each axis moves one end by the distance to its last element: down for a negative stride, up
// otherwise. Three doubles at stride 8 give bytes 0 to 24; the same three reversed start at byte
// 16 and give the same range.
ByteRange byte_range(const Py_buffer& view) {
    const char* low = static_cast<const char*>(view.buf);
    const char* high = low;
    for (int axis = 0; axis < view.ndim; ++axis) {
        // Without this an empty axis would count as -1 steps and move an end the wrong way.
        if (view.shape[axis] == 0) return {low, low};
        const Py_ssize_t reach = (view.shape[axis] - 1) * view.strides[axis];
        (reach < 0 ? low : high) += reach;
    }
    return {low, high + view.itemsize};
}

}  // namespace

FloatBuffer::FloatBuffer(py::handle object, const char* name, bool writable) : name_(name) {
    const std::string fix = " (numpy.asarray(" + name_ + ", dtype=float) gives one)";
    // The request accepts any strides and read-only memory and asks for the format, so the checks
    // below can give their own messages.
    if (PyObject_GetBuffer(object.ptr(), &view_, PyBUF_RECORDS_RO) != 0) {
        PyErr_Clear();
        throw py::type_error(name_ + " must be a numpy array of float64" + fix + ", not " +
                             std::string(Py_TYPE(object.ptr())->tp_name) + ".");
    }
    if (view_.itemsize != 8 || !is_native_double(view_.format)) {
        // The format is copied before the release, which may free it. Releasing by hand is needed
        // because the destructor does not run when a constructor throws.
        const std::string format = view_.format == nullptr ? "B" : view_.format;
        PyBuffer_Release(&view_);
        throw py::type_error(name_ + " must be a numpy array of float64" + fix + "; its items have the format '" +
                             format + "'.");
    }
    if (writable && view_.readonly) {
        PyBuffer_Release(&view_);
        throw py::value_error(name_ + " is read-only: give a writable float64 array, or leave " + name_ +
                              " out for a new one.");
    }
}

// Releasing a buffer needs the interpreter lock, so the object must be destroyed with the lock
// held.
FloatBuffer::~FloatBuffer() { PyBuffer_Release(&view_); }

std::string FloatBuffer::shape_text() const {
    std::string text = "(";
    for (int axis = 0; axis < view_.ndim; ++axis) {
        if (axis > 0) text += ", ";
        text += std::to_string(view_.shape[axis]);
    }
    return text + (view_.ndim == 1 ? ",)" : ")");
}

void FloatBuffer::require_ndim(int ndim, const char* what) const {
    if (view_.ndim != ndim) {
        throw py::value_error(name_ + " must be " + what + "; its shape is " + shape_text() + ".");
    }
}

// Strides are in bytes. The caller must have checked for one axis, as strides[0] is read
// unconditionally.
StridedValues FloatBuffer::values() const { return {static_cast<const char*>(view_.buf), view_.strides[0], extent(0)}; }

StridedRows FloatBuffer::rows() const {
    return {static_cast<const char*>(view_.buf), view_.strides[0], view_.strides[1], extent(0), extent(1)};
}

// A row stride of 0 makes every row index land on the same fractions, so one row can serve all
// states.
StridedRows FloatBuffer::one_row() const {
    return {static_cast<const char*>(view_.buf), 0, view_.strides[0], 1, extent(0)};
}

StridedOutput FloatBuffer::output() const { return {static_cast<char*>(view_.buf), view_.strides[0], extent(0)}; }

// The test compares whole ranges, so interleaved views count as overlapping: two columns of one
// (3, 2) array span bytes 0 to 40 and 8 to 48 although they share no element. Empty arrays overlap
// nothing.
bool FloatBuffer::overlaps(const FloatBuffer& other) const {
    const ByteRange mine = byte_range(view_), theirs = byte_range(other.view_);
    return mine.low < mine.high && theirs.low < theirs.high && mine.low < theirs.high && theirs.low < mine.high;
}

std::string components_text(std::size_t n) { return std::to_string(n) + (n == 1 ? " component" : " components"); }

StridedRows fraction_rows(const FloatBuffer& x, std::size_t states, std::size_t n) {
    // A single row given as shape (1, n) matches only the second form, and so only when there is
    // one state.
    if (x.ndim() == 1 && x.extent(0) == n) return x.one_row();
    if (x.ndim() == 2 && x.extent(0) == states && x.extent(1) == n) return x.rows();
    throw py::value_error("x must hold the mole fractions of " + components_text(n) + " (Tc holds " +
                          std::to_string(n) + " values), as one row of shape (" + std::to_string(n) +
                          ",) for every state or one row per state, shape (" + std::to_string(states) + ", " +
                          std::to_string(n) + "); its shape is " + x.shape_text() + ".");
}

}  // namespace kernels
