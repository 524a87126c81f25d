// The one-state call's Python face (see one_state_binding.h), and the codes of its facts as
// module attributes, so that Python reads them rather than copying them.
#include "one_state_binding.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bound_class.h"
#include "number_casters.h"
#include "one_state.h"
#include "poling_cp.h"
#include "sequence_caster.h"

namespace py = pybind11;

namespace kernels {

// A state as the one-state call takes it, besides its fractions.
struct PlainState {
    double T;      // K
    double given;  // p (Pa) or rho (mol/m3), by `by`
    int phase_key;
    StateGiven by;
};

// The compiled one-state path of a Mixture, bound as OneState. The interpreter lock guards all of it.
struct OneStateCall {
    OneState state;
    std::vector<double> x;  // the last call's fractions
    OneStateAnswer answer;  // the last call's answer, its buffers reused
    // Where Mixture.conductivity's compiled method found something to say about the state of
    // `answer` and handed the call on to the def (one_state_method.h), that state and its
    // fractions: the def's own call of the same state takes the answer as found, once.
    bool holds_answer;
    PlainState held;
    std::vector<double> held_x;
};

namespace {

std::vector<bool> truth_values(const py::object& flags) {
    std::vector<bool> found;
    for (const py::handle flag : py::reinterpret_borrow<py::sequence>(flags)) {
        found.push_back(PyObject_IsTrue(flag.ptr()) == 1);
    }
    return found;
}

// Region bit sets (1 << Region code, summed) of a sequence of Python ints.
std::vector<std::uint32_t> region_bits(const py::object& sets) {
    std::vector<std::uint32_t> found;
    for (const py::handle bits : py::reinterpret_borrow<py::sequence>(sets)) {
        found.push_back(static_cast<std::uint32_t>(bits.cast<unsigned int>()));
    }
    return found;
}

}  // namespace

Limits limits_of(const py::dict& given) {
    Limits limits{};
    for (const auto& [name, field] : Limits::fields()) {
        if (!given.contains(name)) throw py::key_error("limits lacks " + name + ".");
        limits.*field = given[name.c_str()].cast<double>();
    }
    if (given.size() != Limits::fields().size()) {
        throw py::value_error("limits holds " + std::to_string(given.size()) + " entries; the compiled facts read " +
                              std::to_string(Limits::fields().size()) + ".");
    }
    return limits;
}

FactsRecord facts_record_of(const std::vector<double>& Tc, const std::vector<double>& Vc, const std::vector<double>& Tb,
                            const py::object& not_for, const py::object& refused_liquid,
                            const py::object& refused_gas_from_T, const py::object& refused_gas_regions) {
    const std::size_t n = Tc.size();
    FactsRecord record{Tc, Vc, Tb, truth_values(not_for),
                       refused_liquid.is_none() ? std::vector<bool>(n, false) : truth_values(refused_liquid),
                       refused_gas_from_T.is_none() ? std::vector<double>(n, std::numeric_limits<double>::infinity())
                                                    : refused_gas_from_T.cast<std::vector<double>>(),
                       refused_gas_regions.is_none() ? std::vector<std::uint32_t>(n, 0u)
                                                     : region_bits(refused_gas_regions)};
    if (record.refused_liquid.size() != n || record.refused_gas_from_T.size() != n ||
        record.refused_gas_regions.size() != n) {
        throw py::value_error("refused_liquid, refused_gas_from_T and refused_gas_regions must hold one entry per "
                              "component (" + std::to_string(n) + ").");
    }
    if (Vc.size() != n || Tb.size() != n || record.not_for.size() != n) {
        throw py::value_error("Vc, Zc, omega, M, Tb, cp, Cp_T_min, Cp_T_max and not_for must hold one entry per "
                              "component (" + std::to_string(n) + ").");
    }
    return record;
}

namespace {

using List = std::vector<double>;

// A number exactly as float() takes a float or an int; nothing for any other type (the Python
// path then converts it, or refuses it with its own message).
std::optional<double> plain_number(PyObject* value) {
    if (PyFloat_CheckExact(value)) return PyFloat_AS_DOUBLE(value);
    if (PyLong_CheckExact(value)) {
        const double converted = PyLong_AsDouble(value);
        if (converted == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            return std::nullopt;
        }
        return converted;
    }
    return std::nullopt;
}

// The fractions of a list or tuple of plain numbers, in order; false for anything else.
bool plain_fractions(PyObject* x, std::vector<double>& into) {
    if (!PyList_CheckExact(x) && !PyTuple_CheckExact(x)) return false;
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(x);
    if (static_cast<std::size_t>(size) != into.size()) return false;
    PyObject** items = PySequence_Fast_ITEMS(x);
    for (Py_ssize_t k = 0; k < size; ++k) {
        const std::optional<double> value = plain_number(items[k]);
        if (!value) return false;
        into[static_cast<std::size_t>(k)] = *value;
    }
    return true;
}

List flat_kij(const py::object& kij, std::size_t n) {
    List flat;
    if (kij.is_none()) return flat;
    for (const py::handle row : py::reinterpret_borrow<py::sequence>(kij)) {
        const List values = row.cast<List>();
        if (values.size() != n) {
            throw py::value_error("kij must be a " + std::to_string(n) + " x " + std::to_string(n) + " matrix.");
        }
        flat.insert(flat.end(), values.begin(), values.end());
    }
    if (flat.size() != n * n) {
        throw py::value_error("kij must be a " + std::to_string(n) + " x " + std::to_string(n) + " matrix.");
    }
    return flat;
}

OneStateCall make_one_state(List Tc, List Vc, List Zc, List omega, List M, List Tb, const py::object& kij,
                            const py::object& cp, List Cp_T_min, List Cp_T_max, const py::object& not_for_object,
                            const py::dict& limits, const py::object& refused_liquid_object,
                            const py::object& refused_gas_object, const py::object& refused_regions_object) {
    const std::size_t n = Tc.size();
    FactsRecord facts = facts_record_of(Tc, Vc, Tb, not_for_object, refused_liquid_object, refused_gas_object,
                                        refused_regions_object);
    std::optional<PolingPolynomials> polynomials;
    if (!cp.is_none()) polynomials.emplace(cp.cast<const PolingPolynomials&>());
    if (Zc.size() != n || omega.size() != n || M.size() != n || (polynomials && polynomials->size() != n) ||
        Cp_T_min.size() != n || Cp_T_max.size() != n) {
        throw py::value_error("Vc, Zc, omega, M, Tb, cp, Cp_T_min, Cp_T_max and not_for must hold one entry per "
                              "component (" + std::to_string(n) + ").");
    }
    List flat = flat_kij(kij, n);
    OneStateRecord record{std::move(Tc),       std::move(Vc),       std::move(Zc),     std::move(omega),
                          std::move(M),        std::move(Tb),       std::move(flat),   std::move(polynomials),
                          std::move(Cp_T_min), std::move(Cp_T_max), std::move(facts.not_for),
                          std::move(facts.refused_liquid), std::move(facts.refused_gas_from_T),
                          std::move(facts.refused_gas_regions)};
    return {OneState(std::move(record), limits_of(limits)), List(n), {}, false, {}, List(n)};
}

py::bytes component_bytes(const StateFacts& facts) {
    return py::bytes(reinterpret_cast<const char*>(facts.components.data()),
                     static_cast<py::ssize_t>(facts.components.size()));
}

// The float where nothing is remarkable; else the tuple (value, rho, code, note flags, number,
// state facts, region, correlation, component facts).
py::object answer_object(const OneStateAnswer& answer) {
    if (answer.facts.state == 0) return py::float_(answer.value);
    return py::make_tuple(answer.value, answer.density.rho, static_cast<int>(answer.density.code),
                          static_cast<int>(answer.density.notes), answer.density.number, answer.facts.state,
                          static_cast<int>(answer.facts.region), static_cast<int>(answer.facts.correlation),
                          component_bytes(answer.facts));
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

bool same_state(const PlainState& a, const PlainState& b) {
    return same_bits(a.T, b.T) && same_bits(a.given, b.given) && a.phase_key == b.phase_key && a.by == b.by;
}

bool same_fractions(const List& a, const List& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// The state of a one-state call into call.answer: T, p or rho (`by`) and x as plain numbers; false where they
// are not a state (the Python path then takes the state from the start). The answer held for the same state
// (the same bits) is taken as it is: the call finds the same bits again. With `hold`, an answer that has
// something to say is held for the def's call that follows.
bool answered(OneStateCall& call, PyObject* T, PyObject* given, PyObject* x, int phase_key, StateGiven by,
              bool hold) {
    const std::optional<double> temperature = plain_number(T), value = plain_number(given);
    if (!temperature || !value || !plain_fractions(x, call.x)) return false;
    const PlainState state{*temperature, *value, phase_key, by};
    if (call.holds_answer) {
        call.holds_answer = false;
        if (same_state(state, call.held) && same_fractions(call.x, call.held_x)) return true;
    }
    call.answer.facts.state = 0;
    const bool found = by == StateGiven::pressure
                           ? call.state.conductivity(state.T, state.given, call.x, phase_key, call.answer)
                           : call.state.conductivity_at_density(state.T, state.given, call.x, phase_key, call.answer);
    if (hold && found && call.answer.facts.state != 0) {
        call.holds_answer = true;
        call.held = state;
        call.held_x = call.x;
    }
    return found;
}

py::object one_state_conductivity(OneStateCall& call, const py::handle& T, const py::handle& p, const py::handle& x,
                                  int phase_key) {
    if (!answered(call, T.ptr(), p.ptr(), x.ptr(), phase_key, StateGiven::pressure, false)) return py::none();
    return answer_object(call.answer);
}

py::object one_state_at_density(OneStateCall& call, const py::handle& T, const py::handle& rho, const py::handle& x,
                                int phase_key) {
    if (!answered(call, T.ptr(), rho.ptr(), x.ptr(), phase_key, StateGiven::density, false)) return py::none();
    return answer_object(call.answer);
}

py::tuple state_facts_of(const OneStateCall& call, Real T, Real rho, const List& x, PhaseKey phase_key,
                         const List& Cv, const py::object& p, bool low_pressure) {
    const std::size_t n = call.state.size();
    if (x.size() != n || Cv.size() != n) {
        throw py::value_error("x and Cv must hold one value per component (" + std::to_string(n) + "); they hold " +
                              std::to_string(x.size()) + " and " + std::to_string(Cv.size()) + ".");
    }
    const double pressure = p.is_none() ? std::numeric_limits<double>::quiet_NaN() : p.cast<Real>().value;
    StateFacts facts;
    call.state.facts(T.value, rho.value, x.data(), phase_key.value, Cv.data(), pressure, low_pressure, facts);
    return py::make_tuple(facts.state, static_cast<int>(facts.region), static_cast<int>(facts.correlation),
                          component_bytes(facts));
}

const char* const class_doc = R"(Mixture.conductivity(T, x, p=...) in one call, and the facts of a state: the
Peng-Robinson density, Cv from the Poling polynomials, what is remarkable about the state and
its components (judged by the limits given), and the model's value. It words nothing: the
companion's words (conductivity_tools/words.py) say what the facts owe.

conductivity() gives the float where nothing is remarkable; else the tuple (value, rho, density
code, density note flags, number, state facts, region, correlation, component facts: bytes,
one per component), value meaningful unless the state facts leave it to Python (STATE_FACTS);
None for arguments that are not a state (not plain floats, ints, or a list or tuple of them, or
values Python's checks refuse): Python's path then takes the state from the start.

Parameters
----------
Tc, Vc, Zc, omega, M, Tb : sequence of float
    The record's constants, SI units.
kij : n x n nested sequence of float, or None
cp : PolingCp or None
    The ideal-gas Cp of every component; None where the record's Cp is not compiled.
Cp_T_min, Cp_T_max : sequence of float
    Where each Cp holds, K (-inf and inf: everywhere).
not_for : sequence of bool
    The components the method is not for.
limits : dict of str to float
    Every number a fact is judged by (conductivity_tools.limits.COMPILED).
refused_liquid : sequence of bool, optional
    The components the map measures off by more than a factor of two as liquids.
refused_gas_from_T : sequence of float, optional
    For each component, the temperature (K) from which the map measures it off by more than a
    factor of two as a gas (inf: nowhere).
refused_gas_regions : sequence of int, optional
    For each component, the regions in which the map measures it off by more than a factor of
    two as a gas: the sum of 1 << code over their REGION_CODES (0: none).)";

// The class OneState, and its conductivity and conductivity_at_density as the class holds them (by
// StateGiven): a bound method of an instance is known by them (bound_one_state_call).
PyTypeObject* one_state_type = nullptr;
PyObject* bound_functions[2] = {nullptr, nullptr};

// The function a bound method `name` of an instance of `cls` calls (pybind11 holds it in the class
// as an instancemethod): a new reference.
PyObject* bound_function(const py::object& cls, const char* name) {
    const py::object entry = cls.attr(name);
    PyObject* const function =
        PyInstanceMethod_Check(entry.ptr()) ? PyInstanceMethod_GET_FUNCTION(entry.ptr()) : entry.ptr();
    Py_INCREF(function);
    return function;
}

}  // namespace

OneStateCall* bound_one_state_call(PyObject* method, StateGiven by) {
    if (!PyMethod_Check(method) || PyMethod_GET_FUNCTION(method) != bound_functions[static_cast<int>(by)]) {
        return nullptr;
    }
    PyObject* const instance = PyMethod_GET_SELF(method);
    if (Py_TYPE(instance) != one_state_type) return nullptr;  // a subclass: the binding's own conversion
    const py::detail::value_and_holder holder =
        reinterpret_cast<py::detail::instance*>(instance)->get_value_and_holder();
    return holder.holder_constructed() ? holder.value_ptr<OneStateCall>() : nullptr;
}

PyObject* plain_answer(OneStateCall& call, PyObject* T, PyObject* given, PyObject* x, int phase_key,
                       StateGiven by) noexcept {
    try {
        if (!answered(call, T, given, x, phase_key, by, true) || call.answer.facts.state != 0) return nullptr;
    } catch (...) {
        return nullptr;  // the binding's call meets it again on the Python path, and raises it there
    }
    return PyFloat_FromDouble(call.answer.value);
}

void define_one_state(py::module_& m) {
    bound_class<OneStateCall>(m, "OneState", class_doc, Pickling::refused)
        .def("__init__", checked_init(&make_one_state), py::detail::is_new_style_constructor(), py::arg("Tc"),
             py::arg("Vc"), py::arg("Zc"), py::arg("omega"), py::arg("M"), py::arg("Tb"), py::arg("kij"),
             py::arg("cp"), py::arg("Cp_T_min"), py::arg("Cp_T_max"), py::arg("not_for"), py::arg("limits"),
             py::arg("refused_liquid") = py::none(), py::arg("refused_gas_from_T") = py::none(),
             py::arg("refused_gas_regions") = py::none())
        .def("conductivity", &one_state_conductivity, py::arg("T"), py::arg("p"), py::arg("x"), py::arg("phase_key"),
             "At T (K), p (Pa), mole fractions x, phase_key 1 liquid or 2 gas: W/(m K) where nothing is remarkable; "
             "else the tuple of what was found; None for arguments that are not a state.")
        .def("conductivity_at_density", &one_state_at_density, py::arg("T"), py::arg("rho"), py::arg("x"),
             py::arg("phase_key"), "The same at a given molar density rho (mol/m3) instead of a pressure.")
        .def("facts", &state_facts_of, py::arg("T"), py::arg("rho"), py::arg("x"), py::arg("phase_key"),
             py::arg("Cv"), py::arg("p") = py::none(), py::arg("low_pressure") = false,
             "The facts at T (K), rho (mol/m3), mole fractions x, Cv (J/(mol K)) of each component; p (Pa) where "
             "the density came from Peng-Robinson at it: the tuple (state facts, region, correlation, component "
             "facts).");
    const py::object cls = m.attr("OneState");
    one_state_type = reinterpret_cast<PyTypeObject*>(cls.inc_ref().ptr());
    bound_functions[static_cast<int>(StateGiven::pressure)] = bound_function(cls, "conductivity");
    bound_functions[static_cast<int>(StateGiven::density)] = bound_function(cls, "conductivity_at_density");
    // The names of facts_list.h, as Python reads them.
    py::dict state_flags;
#define KERNELS_STATE_FACT_NAME(name, bit) state_flags[#name] = static_cast<std::uint32_t>(name);
    KERNELS_STATE_FACTS(KERNELS_STATE_FACT_NAME)
#undef KERNELS_STATE_FACT_NAME
    state_flags["answer_left_to_python"] = answer_left_to_python;
    m.attr("STATE_FACTS") = state_flags;
    py::dict component_facts;
#define KERNELS_COMPONENT_FACT_NAME(name, bit) component_facts[#name] = static_cast<int>(component::name);
    KERNELS_COMPONENT_FACTS(KERNELS_COMPONENT_FACT_NAME)
#undef KERNELS_COMPONENT_FACT_NAME
    m.attr("COMPONENT_FACTS") = component_facts;
    py::dict regions, region_names;
#define KERNELS_REGION_NAME(name, code, map_name) \
    regions[#name] = code;                        \
    region_names[py::int_(code)] = map_name;
    KERNELS_REGIONS(KERNELS_REGION_NAME)
#undef KERNELS_REGION_NAME
    m.attr("REGION_CODES") = regions;
    m.attr("REGION_NAMES") = region_names;
    py::dict correlations;
#define KERNELS_CORRELATION_NAME(name, code, python_name) correlations[python_name] = code;
    KERNELS_CORRELATIONS(KERNELS_CORRELATION_NAME)
#undef KERNELS_CORRELATION_NAME
    m.attr("CORRELATION_CODES") = correlations;
    m.attr("GAS_CONSTANT") = gas_constant;                                     // J/(mol K), the model's
    m.attr("DILUTE_LIMIT") = conductivity_model::constants::dilute_pressure_limit;  // Pa, the model's
    // The dense rule's split of a component's dilute conductivity, for the figures of a monatomic
    // gas's pairs: the Eucken factor (-), the translational factor (W/(m K) per Pa s) and M0 (kg/mol).
    m.attr("EUCKEN_FACTOR") = conductivity_model::constants::eucken_factor;
    m.attr("TRANSLATIONAL_FACTOR") = conductivity_model::constants::translational_factor_dilute;
    m.attr("REFERENCE_MOLAR_MASS") = conductivity_model::constants::M0;
    m.def(
        "region",
        [](double reduced_T, double reduced_rho, int phase_key, const py::dict& limits, bool near_critical_band) {
            if (phase_key != 1 && phase_key != 2) throw py::value_error("phase_key must be 1 (liquid) or 2 (gas).");
            return static_cast<int>(
                region_at(limits_of(limits), reduced_T, reduced_rho, phase_key == 1, near_critical_band));
        },
        py::arg("reduced_T"), py::arg("reduced_rho"), py::arg("phase_key"), py::arg("limits"), py::kw_only(),
        py::arg("near_critical_band") = true,
        "The accuracy map's region (a REGION_CODES code) at T / Tc and rho / rho_c, phase_key 1 liquid or 2 gas, "
        "judged by limits (conductivity_tools.limits.COMPILED): the test the facts of every state take; "
        "near_critical_band=False leaves the band to the regions by density.");
    m.def(
        "correlation",
        [](double T, double rho, int phase_key, bool low_pressure) {
            return static_cast<int>(correlation_of(T, rho, phase_key, low_pressure));
        },
        py::arg("T"), py::arg("rho"), py::arg("phase_key"), py::arg("low_pressure") = false,
        "The correlation (a CORRELATION_CODES code) the module takes at T (K), rho (mol/m3), phase_key 1 "
        "liquid or 2 gas: its own test of the gas rule, or the dilute rule where low_pressure.");
    py::list limit_names;
    for (const auto& field : Limits::fields()) limit_names.append(field.first);
    m.attr("LIMIT_NAMES") = limit_names;
}

}  // namespace kernels
