// Conversion of a Python sequence of numbers into std::vector<double>, for every list argument.
//
// Any sequence but str and bytes, read by index up to its length, each element through the
// float conversion of number_casters.h (an exception of the element's own __float__
// propagating), the signature text List[float]: the rules of pybind11 2.11's list conversion,
// which the module's list arguments keep. pybind11 3.1.0's own (pybind11/stl.h, list_caster)
// differs:
// - it also takes sets, generators, dict views and map objects (through tuple(src));
// - it asks for the length once, only to reserve, and takes the elements by iterating, so a
//   sequence whose iterator yields another count than its length gives the iterator's count;
//   here the length is asked for once and the elements are taken by index up to it;
// - a length no vector can hold ends in std::length_error, raised as ValueError
//   "vector::reserve"; here it raises MemoryError, like any length too large for memory;
// - its signature text is collections.abc.Sequence[...] for an argument.
// This header replaces pybind11/stl.h in the module; the two must not meet in one file.
#pragma once

#include <pybind11/pybind11.h>

#include <new>
#include <vector>

#include "number_casters.h"

namespace pybind11::detail {

template <>
struct type_caster<std::vector<double>> {
    PYBIND11_TYPE_CASTER(std::vector<double>, const_name("List[") + make_caster<Real>::name + const_name("]"));

    bool load(handle src, bool /*convert*/) {
        // str and bytes, the empty ones included, are text and no list of numbers.
        if (!src || PyUnicode_Check(src.ptr()) || PyBytes_Check(src.ptr()) || PySequence_Check(src.ptr()) == 0) {
            return false;
        }
        const ssize_t length = PySequence_Size(src.ptr());
        if (length < 0) {
            throw error_already_set();
        }
        if (static_cast<size_t>(length) > value.max_size()) {
            throw std::bad_alloc();
        }
        value.clear();
        value.reserve(static_cast<size_t>(length));
        for (ssize_t index = 0; index < length; ++index) {
            auto item = reinterpret_steal<object>(PySequence_GetItem(src.ptr(), index));
            if (!item) {
                throw error_already_set();
            }
            double element = 0.0;
            if (!number_conversion::to_double(item.ptr(), element)) {
                return false;
            }
            value.push_back(element);
        }
        return true;
    }
};

}  // namespace pybind11::detail
