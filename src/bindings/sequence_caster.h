// Conversion of a Python sequence of numbers into std::vector<double>, for every list argument.
//
// The same rules as pybind11's own list conversion (pybind11/stl.h): any sequence but str and
// bytes, each element through the float conversion of number_casters.h (pybind11's rules, an
// exception of the element's own __float__ propagating), the signature text List[float]. It
// differs from pybind11's for sequences whose length cannot be trusted:
// - the length is asked for once; pybind11 asks twice and takes a failing second answer as
//   -1, which leaves the error set and ends in a SystemError;
// - a length no vector can hold raises MemoryError, like any length too large for memory,
//   where pybind11 lets std::length_error through as ValueError "vector::reserve".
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
