// The classes of conductivity_tools._kernels as Python reaches them: an instance whose C++
// object was never constructed is refused wherever it is used, and pickling never reaches
// pybind11's shared base type.
//
// pybind11 gives an instance its storage lazily and constructs the C++ object in it only in
// __init__. An instance made by Class.__new__, one whose __init__ failed, or a subclass
// instance whose __init__ skipped the base one holds no object, yet pybind11's own conversion
// hands a member (or a call taking the instance as an argument) freshly allocated, unwritten
// storage. The conversion below asks the instance whether its holder was constructed, never
// allocates, and raises TypeError "<Class> object is not initialised: call __init__ first.",
// the text of Conductivity.cpp_Conductivity. It also refuses None where an instance is wanted
// (pybind11 took None as a null object), as pybind11 refuses any other wrong argument.
//
// Every C++ type bound as a class of the module is listed here once, so that each translation
// unit converts it the same way; bound_class() refuses to bind a type that is not listed.
// The conversion reads pybind11's instance layout (pybind11::detail), whose release is pinned.
#pragma once

#include <pybind11/pybind11.h>

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#include "pickle_refusal.h"

namespace kernels {

class PolingPolynomials;
class PengRobinson;
struct OneStateCall;

// The types whose instances are checked: the classes of the module, each bound through bound_class().
template <class T>
struct checked_instance : std::false_type {};
template <>
struct checked_instance<PolingPolynomials> : std::true_type {};
template <>
struct checked_instance<PengRobinson> : std::true_type {};
template <>
struct checked_instance<OneStateCall> : std::true_type {};

// The TypeError of an instance of the bound class `type` (or of a subclass) that holds no
// object; the class named as in the module.
inline pybind11::type_error not_initialised(const PyTypeObject* type) {
    const char* const dot = std::strrchr(type->tp_name, '.');
    const std::string name = dot == nullptr ? type->tp_name : dot + 1;
    return pybind11::type_error(name + " object is not initialised: call __init__ first.");
}

// How a class rebuilds when pickled or copied: from the arguments of its constructor, or not at all.
enum class Pickling { refused, by_reduce };

// The class `name` of module `m` for the C++ type T, its instances checked wherever they are
// used. With Pickling::refused, pickling and copying raise Python's own TypeError ("cannot
// pickle '<type>' object") at every protocol; with Pickling::by_reduce the caller defines
// __reduce__, which object.__reduce_ex__ then calls at every protocol (pybind11's
// __getstate__/__setstate__ leave protocols 0 and 1 to copyreg, which calls pybind11's shared
// base type: the interpreter aborts).
template <class T>
pybind11::class_<T> bound_class(pybind11::module_& m, const char* name, const char* doc, Pickling pickling) {
    static_assert(checked_instance<T>::value, "list the type in bound_class.h, so that its instances are checked");
    pybind11::class_<T> cls(m, name, doc);
    if (pickling == Pickling::refused) pickle_refusal::install(cls);
    return cls;
}

// __init__ through `factory`, which converts and checks the arguments and returns the object.
// The object is stored only if the instance is still unconstructed afterwards: converting runs
// the caller's Python code (__float__, __len__, __bool__, another thread), and another __init__
// of the same instance may complete meanwhile. This one then discards its object and leaves
// the instance as the first made it, as a second __init__ on a constructed object always does;
// pybind11's own factory would store the second object into an instance registered under the
// first (an abort when it is freed). Bound with pybind11::detail::is_new_style_constructor().
template <class T, class... Args>
auto checked_init(T (*factory)(Args...)) {
    return [factory](pybind11::detail::value_and_holder& instance, Args... args) {
        T made = factory(std::forward<Args>(args)...);
        if (instance.instance_registered() || instance.holder_constructed()) return;
        instance.value_ptr() = new T(std::move(made));
        instance.type->init_instance(instance.inst, nullptr);  // registered and owned at once
    };
}

}  // namespace kernels

namespace pybind11::detail {

template <class T>
class type_caster<T, enable_if_t<kernels::checked_instance<T>::value>> : public type_caster_base<T> {
    using base = type_caster_base<T>;

public:
    bool load(handle src, bool convert) {
        if (src.is_none()) return false;  // None is no instance
        return base::template load_impl<type_caster>(src, convert);
    }

    // Called by load_impl with the instance's slot for T: its object, or none if the holder
    // was never constructed (where pybind11 would allocate raw storage).
    void load_value(value_and_holder&& held) {
        this->value = held.holder_constructed() ? held.value_ptr() : nullptr;
    }

    // NOLINTNEXTLINE(google-explicit-constructor)
    operator T*() { return &constructed(); }
    // NOLINTNEXTLINE(google-explicit-constructor)
    operator T&() { return constructed(); }

private:
    // The object; the TypeError above when the instance holds none. Raised where the call
    // uses it, so that the conversion errors of the other arguments come first.
    T& constructed() {
        if (this->value == nullptr) throw kernels::not_initialised(this->typeinfo->type);
        return *static_cast<T*>(this->value);
    }
};

}  // namespace pybind11::detail
