// conductivity_tools._kernels.PolingCp: the heat capacity polynomials' Python face (see
// poling_cp_binding.h). Numbers and lists are converted by the Conductivity module's own
// conversions (src/bindings), so they accept and refuse what cpp_Conductivity accepts and refuses.
#include "poling_cp_binding.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "bound_class.h"
#include "float_buffer.h"
#include "number_casters.h"
#include "poling_cp.h"
#include "sequence_caster.h"

namespace py = pybind11;
using kernels::PolingPolynomials;

namespace {

using List = std::vector<double>;

const char* const poling_doc = R"(Ideal-gas heat capacity polynomials, one per component (Poling, Prausnitz and
O'Connell, 5th ed., Appendix A), with the temperature range each was fitted over.

Cp(T) = R (a0 + T (a1 + T (a2 + T (a3 + T a4)))), in that order: the bits of
conductivity_tools.heat_capacity.PolingCp; Cv = Cp - R; R the model's gas constant (GAS_CONSTANT).

Parameters
----------
coefficients : sequence of n sequences of 5 float
    a0 (-), a1 (1/K), a2 (1/K^2), a3 (1/K^3), a4 (1/K^4) of each component.
T_min, T_max : sequence of n float
    Fitted range of each component, K (0 and math.inf for a fit valid at every T).

Pickles as its coefficients and ranges; an instance of a subclass as that subclass, its __dict__
included (a subclass with __slots__ is refused).)";

// A Python list of floats (the list conversion of src/bindings converts one way only).
py::list to_list(const List& values) {
    py::list list;
    for (const double value : values) list.append(value);
    return list;
}

py::list coefficient_list(const PolingPolynomials& p) {
    py::list rows;
    for (const auto& a : p.coefficients()) rows.append(py::make_tuple(a[0], a[1], a[2], a[3], a[4]));
    return rows;
}

std::vector<PolingPolynomials::Coefficients> coefficient_rows(const py::handle& coefficients) {
    const auto refuse = [] {
        return py::type_error("coefficients must be a sequence of rows of 5 numbers, a0 to a4, one row per component.");
    };
    if (!PySequence_Check(coefficients.ptr()) || PyUnicode_Check(coefficients.ptr())) throw refuse();
    std::vector<PolingPolynomials::Coefficients> rows;
    for (const py::handle row : py::reinterpret_borrow<py::sequence>(coefficients)) {
        py::detail::make_caster<List> values;
        if (!values.load(row, true)) throw refuse();
        const List& a = values;
        if (a.size() != 5) {
            throw py::value_error("each row of coefficients holds 5 numbers, a0 to a4; row " +
                                  std::to_string(rows.size()) + " holds " + std::to_string(a.size()) + ".");
        }
        rows.push_back({a[0], a[1], a[2], a[3], a[4]});
    }
    return rows;
}

PolingPolynomials make_polynomials(const py::object& coefficients, List T_min, List T_max) {
    return PolingPolynomials(coefficient_rows(coefficients), std::move(T_min), std::move(T_max));
}

// The index of the first temperature of T at which a component's Cp is below `floor` or not
// finite, or -1.
long first_cp_below(const PolingPolynomials& polynomials, const py::object& T, Real floor) {
    const kernels::FloatBuffer buffer(T, "T");
    buffer.require_ndim(1, "a 1-d array of temperatures, K");
    const kernels::StridedValues temperatures = buffer.values();
    for (std::size_t i = 0; i < temperatures.size; ++i) {
        for (std::size_t k = 0; k < polynomials.size(); ++k) {
            const double cp = polynomials.cp(k, temperatures[i]);
            if (!(cp >= floor.value) || !std::isfinite(cp)) return static_cast<long>(i);
        }
    }
    return -1;
}

// Whether instances of `cls` keep state outside their __dict__ (a __slots__ of a class between
// it and PolingCp), which a pickle of the constants and the __dict__ would silently drop.
bool holds_slots(const py::type& cls) {
    for (const py::handle base : py::reinterpret_borrow<py::tuple>(cls.attr("__mro__"))) {
        if (base.is(py::type::of<PolingPolynomials>())) break;
        const py::dict own = py::reinterpret_borrow<py::dict>(base.attr("__dict__").attr("copy")());
        if (!own.contains("__slots__")) continue;
        py::object slots = own["__slots__"];
        if (py::isinstance<py::str>(slots)) slots = py::make_tuple(slots);
        for (const py::handle slot : slots) {
            const std::string name = py::str(slot);
            if (name != "__dict__" && name != "__weakref__") return true;
        }
    }
    return false;
}

// PolingCp(coefficients, T_min, T_max) for the class itself. A subclass's own __init__ may take
// other arguments, and its instance may hold attributes: it is made as pickle makes any object,
// by cls.__new__ (copyreg.__newobj__, at every protocol), and filled in by __setstate__. A
// subclass with __slots__ is refused, as Python refuses an object whose state it cannot reach.
py::tuple reduce_polynomials(const py::object& self) {
    const PolingPolynomials& p = self.cast<const PolingPolynomials&>();
    const py::tuple constants = py::make_tuple(coefficient_list(p), to_list(p.T_min()), to_list(p.T_max()));
    const py::type cls = py::type::of(self);
    if (cls.is(py::type::of<PolingPolynomials>())) return py::make_tuple(cls, constants);
    if (holds_slots(cls)) {
        throw py::type_error("cannot pickle '" + std::string(py::str(cls.attr("__qualname__"))) +
                             "' object: a subclass of PolingCp with __slots__ (its slots would not be kept)");
    }
    py::object attributes = py::none();
    if (py::hasattr(self, "__dict__") && py::len(self.attr("__dict__")) > 0) attributes = self.attr("__dict__");
    return py::make_tuple(py::module_::import("copyreg").attr("__newobj__"), py::make_tuple(cls),
                          py::make_tuple(constants[0], constants[1], constants[2], attributes));
}

// A list of floats from `values`, or the TypeError of __init__'s conversion.
List float_list(const py::handle& values, const char* name) {
    py::detail::make_caster<List> converted;
    if (!converted.load(values, true)) throw py::type_error(std::string(name) + " must be a sequence of numbers.");
    return static_cast<List&>(converted);
}

// The instance `instance` (made by cls.__new__, holding no object) from the state of
// reduce_polynomials, checked as __init__ checks its arguments. pybind11 calls it only for an
// instance that holds none (it leaves one that does as it is, as for a second __init__).
void restore_polynomials(py::detail::value_and_holder& instance, const py::tuple& state) {
    const auto refuse = [] {
        return py::type_error("PolingCp.__setstate__ takes (coefficients, T_min, T_max, attributes), the state of "
                              "__reduce__: attributes a dict for an instance with a __dict__, else None.");
    };
    if (state.size() != 4) throw refuse();
    const py::handle self(reinterpret_cast<PyObject*>(instance.inst));
    const py::object attributes = state[3];
    if (!attributes.is_none() && !(py::isinstance<py::dict>(attributes) && py::hasattr(self, "__dict__"))) {
        throw refuse();
    }
    List T_min = float_list(state[1], "T_min");
    List T_max = float_list(state[2], "T_max");
    PolingPolynomials made = make_polynomials(state[0], std::move(T_min), std::move(T_max));
    if (instance.instance_registered() || instance.holder_constructed()) return;  // made meanwhile
    instance.value_ptr() = new PolingPolynomials(std::move(made));
    instance.type->init_instance(instance.inst, nullptr);
    if (!attributes.is_none()) self.attr("__dict__").attr("update")(attributes);
}

}  // namespace

namespace kernels {

void define_polynomials(py::module_& m) {
    kernels::bound_class<PolingPolynomials>(m, "PolingCp", poling_doc, kernels::Pickling::by_reduce)
        .def("__init__", kernels::checked_init(&make_polynomials), py::detail::is_new_style_constructor(),
             py::arg("coefficients"), py::arg("T_min"), py::arg("T_max"))
        .def("__len__", &PolingPolynomials::size, "The number of components.")
        .def(
            "cp",
            [](const PolingPolynomials& p, Real T) {
                py::list values;
                for (std::size_t k = 0; k < p.size(); ++k) values.append(p.cp(k, T.value));
                return values;
            },
            py::arg("T"), "Ideal-gas Cp of each component at T (K), J/(mol K): a list.")
        .def(
            "cv",
            [](const PolingPolynomials& p, Real T) {
                List values(p.size());
                p.fill(T.value, values);
                return to_list(values);
            },
            py::arg("T"), "Ideal-gas Cv = Cp - R of each component at T (K), J/(mol K): a list.")
        .def(
            "outside",
            [](const PolingPolynomials& p, Real T_low, Real T_high) {
                py::list flags;
                for (std::size_t k = 0; k < p.size(); ++k) {
                    flags.append(py::bool_(T_low.value < p.T_min()[k] || T_high.value > p.T_max()[k]));
                }
                return flags;
            },
            py::arg("T_low"), py::arg("T_high"),
            "For each component: True when T_low..T_high (K) leaves its fitted range.")
        .def("first_below", &first_cp_below, py::arg("T"), py::arg("floor"),
             "The index of the first temperature of T (float64 array, K) at which some component's Cp is below "
             "floor (J/(mol K)) or not finite; -1 when there is none.")
        .def_property_readonly(
            "T_min", [](const PolingPolynomials& p) { return to_list(p.T_min()); },
            "Lower end of each fitted range, K.")
        .def_property_readonly(
            "T_max", [](const PolingPolynomials& p) { return to_list(p.T_max()); },
            "Upper end of each fitted range, K.")
        .def_property_readonly(
            "coefficients", [](const PolingPolynomials& p) { return coefficient_list(p); },
            "a0..a4 of each component: a list of 5-tuples.")
        .def("__reduce__", &reduce_polynomials,
             "Pickled and copied as PolingCp(coefficients, T_min, T_max), at every protocol; an instance of a "
             "subclass as that subclass, made without its __init__, then given the constants and its __dict__ "
             "by __setstate__.")
        .def("__setstate__", &restore_polynomials, py::detail::is_new_style_constructor(), py::arg("state"),
             "Makes an instance that copyreg.__newobj__ left empty from the state of __reduce__: (coefficients, "
             "T_min, T_max, the instance's __dict__ or None). An instance that already holds its constants is left "
             "as it is.");
}

}  // namespace kernels
