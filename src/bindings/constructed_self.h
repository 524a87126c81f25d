// `self` of the members of cpp_Conductivity, checked before anything is read from it.
//
// pybind11 allocates an instance's storage lazily and constructs the Conductivity in it only
// in __init__. An instance made by cpp_Conductivity.__new__, one whose __init__ failed, or a
// subclass instance whose __init__ skipped the base one holds no Conductivity, yet pybind11's
// own conversion of `self` hands the member that raw storage. This conversion asks the
// instance whether its holder was constructed, and the member raises TypeError if not.
//
// It reads pybind11's instance layout (pybind11::detail), so the release is pinned exactly.
#pragma once

#include <pybind11/pybind11.h>

#include "Conductivity.h"

// The Conductivity an instance holds, or none if its __init__ never completed.
class ConstructedSelf {
public:
    explicit ConstructedSelf(Conductivity* held = nullptr) : held_(held) {}

    // The constructed object; TypeError when there is none.
    Conductivity& get() const {
        if (held_ == nullptr) {
            throw pybind11::type_error("cpp_Conductivity object is not initialised: call __init__ first.");
        }
        return *held_;
    }

private:
    Conductivity* held_;
};

namespace pybind11::detail {

template <>
class type_caster<ConstructedSelf> {
public:
    // Rendered as the bound class, as for a member function: Conductivity.cpp_Conductivity.
    static constexpr auto name = make_caster<Conductivity>::name;

    // An instance of cpp_Conductivity or of a subclass; anything else is refused as pybind11
    // refuses a wrong `self` ("incompatible function arguments"). Never allocates.
    bool load(handle src, bool /*convert*/) {
        static const type_info* const bound = get_type_info(typeid(Conductivity));
        if (bound == nullptr || !PyObject_TypeCheck(src.ptr(), bound->type)) {
            return false;
        }
        const value_and_holder held = reinterpret_cast<instance*>(src.ptr())->get_value_and_holder(bound);
        value = ConstructedSelf(held.holder_constructed() ? held.value_ptr<Conductivity>() : nullptr);
        return true;
    }

    template <typename>
    using cast_op_type = ConstructedSelf;
    explicit operator ConstructedSelf() const { return value; }

private:
    ConstructedSelf value;
};

}  // namespace pybind11::detail
