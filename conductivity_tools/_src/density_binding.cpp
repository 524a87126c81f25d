// The density's Python face (see density_binding.h): one state under the interpreter lock (a
// few microseconds), arrays with the lock released, on threads when asked.
#include "density_binding.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bound_class.h"
#include "float_buffer.h"
#include "number_casters.h"
#include "one_state.h"
#include "peng_robinson.h"
#include "sequence_caster.h"
#include "state_loop.h"
#include "threads.h"

namespace py = pybind11;

namespace kernels {

// The compiled one-state path of a Mixture, bound as OneState.
struct OneStateCall {
    // Built once by make_one_state from the record's constants. The two bound methods below then
    // pass it plain doubles and the scratch vector x.
    OneState state;
    std::vector<double> x;  // the last call's fractions (the interpreter lock guards it)
};

namespace {

using List = std::vector<double>;

// Python sees these numbers unchanged: one_state returns them as ints and solve_range stores them
// as uint8, which the range 0 to 10 fits. The outcomes named after Python errors (7 to 10) are
// codes rather than throws because the array loop runs with the interpreter lock released.
const char* const class_doc = R"(Peng-Robinson densities of one mixture (van der Waals one-fluid mixing), the
root of the phase asked for checked: which roots the cubic has, whether the phase is metastable,
and for a mixture below the highest Tc of its present components whether the state lies inside
the two-phase envelope (Wilson-screened tangent-plane test). The bits of
validation/peng_robinson.py; the messages are conductivity_tools.density's.

Parameters
----------
Tc, Vc, Zc, omega : sequence of float
    Critical temperature (K), critical molar volume (m3/mol), critical compressibility factor,
    acentric factor of each component (n); the critical pressure is Zc R Tc / Vc.
kij : n x n nested sequence of float, or None
    Binary interaction parameters (None: all 0).

Codes of a state: 0 gas, 1 liquid, 2 supercritical (a density); 3 no physical root, 4 no gas
(only a liquid), 5 no liquid (supercritical), 6 no liquid (only a gas), 7 ValueError("math
domain error"), 8 OverflowError of a power, 9 OverflowError of math.exp, 10 ZeroDivisionError.
Note flags: 1 metastable (number: the stable root's density), 2 inside the two-phase envelope,
4 with codes 4 to 6: the state splits into gas and liquid. number: mol/m3, the other root's
density (flag 1) or the one root's (codes 4 to 6); 0 otherwise.)";

// Refuses any key but 1 and 2 with a ValueError, so that the final choice has just two cases.
// many_states calls it before the loop, while raising is still allowed.
Phase phase_of(int phase_key) {
    if (phase_key != 1 && phase_key != 2) {
        throw py::value_error("phase_key must be 1 (liquid) or 2 (gas), not " + std::to_string(phase_key) + ".");
    }
    return phase_key == 1 ? Phase::liquid : Phase::gas;
}

// Builds the solver for PengRobinson.__init__, and serves make_one_state as the check of the same
// arguments. The length of Tc decides n, and it must be read before the vectors are moved out in
// the return.
PengRobinson make_solver(List Tc, List Vc, List Zc, List omega, const py::object& kij) {
    const std::size_t n = Tc.size();
    if (Vc.size() != n || Zc.size() != n || omega.size() != n) {
        throw py::value_error("Tc, Vc, Zc and omega must hold one value per component each; they hold " +
                              std::to_string(n) + ", " + std::to_string(Vc.size()) + ", " +
                              std::to_string(Zc.size()) + " and " + std::to_string(omega.size()) + ".");
    }
    // Row-major when filled, with entry (i, j) at i * n + j; left empty for None, meaning no
    // interaction parameters.
    List flat;
    if (!kij.is_none()) {
        for (const py::handle row : py::reinterpret_borrow<py::sequence>(kij)) {
            const List values = row.cast<List>();
            // The width is checked row by row, since the total alone would let uneven rows
            // through: rows of 1 and 3 values for n = 2 also add up to 4.
            if (values.size() != n) throw py::value_error("kij must be a " + std::to_string(n) + " x " +
                                                          std::to_string(n) + " matrix.");
            flat.insert(flat.end(), values.begin(), values.end());
        }
        // Catches missing or surplus rows, whose widths all passed above: 3 rows of 2 for n = 2
        // give 6 values instead of 4.
        if (flat.size() != n * n) {
            throw py::value_error("kij must be a " + std::to_string(n) + " x " + std::to_string(n) + " matrix.");
        }
    }
    return PengRobinson(std::move(Tc), std::move(Vc), std::move(Zc), std::move(omega), std::move(flat));
}

py::tuple one_state(const PengRobinson& solver, Real T, Real p, const List& x, PhaseKey phase_key) {
    // solver.density takes only the pointer x.data(), so the length must be matched here. Unlike
    // the OneState methods below, which answer None, a wrong length raises.
    if (x.size() != solver.size()) {
        throw py::value_error("x holds " + std::to_string(x.size()) + " mole fractions, but the mixture has " +
                              std::to_string(solver.size()) + " components.");
    }
    const DensityResult found = solver.density(T.value, p.value, x.data(), phase_of(phase_key.value));
    return py::make_tuple(found.rho, static_cast<int>(found.code), static_cast<int>(found.notes), found.number);
}

// Where solve_range writes: the data of the four numpy arrays made in many_states, which must
// outlive the loop.
struct Outputs {
    double* rho;
    std::uint8_t* code;
    std::uint8_t* notes;
    double* number;
};

// The work of one thread, run without the interpreter lock, so no Python object may be touched.
// Each state is written at its own index in the shared arrays; since ranges do not overlap, no
// locking between threads is needed.
void solve_range(const PengRobinson& solver, const StridedValues& T, const StridedValues& p, const StridedRows& x,
                 Phase phase, const Outputs& out, std::size_t begin, std::size_t end, LoopControl& control) {
    // Scratch memory of this range alone, as is at_T below: sharing either between threads would
    // be a data race.
    std::vector<double> row(solver.size());
    PengRobinsonParameters at_T;  // kept from one state to the next of the same T
    // One composition for all states is copied a single time; with a row per state the loop copies
    // the matching row instead.
    if (x.rows == 1) x.copy_row(0, row);
    for (std::size_t state = begin; state < end; ++state) {
        // Counted from begin, so each range looks at the stop flag at its first state and then at
        // regular steps. A stopped range leaves its later entries unwritten.
        if ((state - begin) % states_per_check == 0 && control.stop_requested()) return;
        if (x.rows != 1) x.copy_row(state, row);
        const DensityResult found = solver.density(T[state], p[state], row.data(), phase, &at_T);
        out.rho[state] = found.rho;
        out.code[state] = static_cast<std::uint8_t>(found.code);
        out.notes[state] = found.notes;
        out.number[state] = found.number;
    }
}

// Does everything that needs Python (checks, buffers, output arrays) first, then hands plain views
// and pointers to solve_range through run_ranges, and builds the tuple once the lock is held
// again.
py::tuple many_states(const PengRobinson& solver, const py::object& T_object, const py::object& p_object,
                      const py::object& x_object, PhaseKey phase_key, const py::object& threads_object) {
    const Phase phase = phase_of(phase_key.value);
    // These objects stay in scope until the function returns, so the views taken from them below
    // remain usable throughout the threaded loop.
    const FloatBuffer T_buffer(T_object, "T"), p_buffer(p_object, "p"), x_buffer(x_object, "x");
    T_buffer.require_ndim(1, "a 1-d array of temperatures, K");
    const std::size_t size = T_buffer.extent(0);
    if (p_buffer.ndim() != 1 || p_buffer.extent(0) != size) {
        throw py::value_error("p must be a 1-d array of pressures, Pa, as long as T (" + std::to_string(size) +
                              "); its shape is " + p_buffer.shape_text() + ".");
    }
    const StridedValues T = T_buffer.values(), p = p_buffer.values();
    const StridedRows x = fraction_rows(x_buffer, size, solver.size());
    // Caps the threads at one per state and keeps at least one for empty arrays: 4 threads for 3
    // states become 3, and 0 states still give a count of 1.
    const std::size_t threads = std::min(checked_threads(threads_object), std::max<std::size_t>(size, 1));
    py::array_t<double> rho(static_cast<py::ssize_t>(size)), number(static_cast<py::ssize_t>(size));
    py::array_t<std::uint8_t> code(static_cast<py::ssize_t>(size)), notes(static_cast<py::ssize_t>(size));
    const Outputs out{rho.mutable_data(), code.mutable_data(), notes.mutable_data(), number.mutable_data()};
    LoopControl control;
    // The first argument, the range's number, is unused because results are placed by state index.
    // With 7 states on 2 threads the ranges are 0 to 3 and 3 to 7, ends excluded.
    run_ranges(threads, size, [&](std::size_t, std::size_t begin, std::size_t end) {
        solve_range(solver, T, p, x, phase, out, begin, end, control);
    }, control);
    return py::make_tuple(rho, code, notes, number);
}

// A number exactly as float() takes a float or an int; nothing for any other type (the Python
// path then converts it, or refuses it with its own message).
std::optional<double> plain_number(PyObject* value) {
    // The exact check leaves out subclasses, so a numpy.float64, which derives from float, gives
    // nothing here and goes to the Python path.
    if (PyFloat_CheckExact(value)) return PyFloat_AS_DOUBLE(value);
    // bool is a subclass of int, so True is not taken as 1.0.
    if (PyLong_CheckExact(value)) {
        const double converted = PyLong_AsDouble(value);
        // -1.0 is both the error mark and the honest value of the int -1, so the error indicator
        // decides. An int too large for a double, such as 10**400, sets OverflowError; it must be
        // cleared, since the caller goes on to return None and Python does not accept a result
        // with an error set.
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
    // Exact types only, which is also what lets the PySequence_Fast macros below be used on x
    // directly, without making a new sequence.
    if (!PyList_CheckExact(x) && !PyTuple_CheckExact(x)) return false;
    const Py_ssize_t size = PySequence_Fast_GET_SIZE(x);
    // The vector already has one entry per component, so its size is the expected count. A
    // mismatch is not an error here; the caller answers None.
    if (static_cast<std::size_t>(size) != into.size()) return false;
    PyObject** items = PySequence_Fast_ITEMS(x);
    for (Py_ssize_t k = 0; k < size; ++k) {
        const std::optional<double> value = plain_number(items[k]);
        // Entries before the refused one have already been overwritten. That does no harm, because
        // an accepted call rewrites all of them before the vector is used.
        if (!value) return false;
        into[static_cast<std::size_t>(k)] = *value;
    }
    return true;
}

// Gathers the constants of one record into a OneState. All lists are matched against the length of
// Tc before the record is assembled.
OneStateCall make_one_state(List Tc, List Vc, List Zc, List omega, List M, List Tb, const py::object& kij,
                            const PolingPolynomials& cp, List Cp_T_min, List Cp_T_max,
                            const py::object& not_for_object) {
    std::vector<bool> not_for;
    for (const py::handle flag : py::reinterpret_borrow<py::sequence>(not_for_object)) {
        not_for.push_back(PyObject_IsTrue(flag.ptr()) == 1);
    }
    const std::size_t n = Tc.size();
    // Used only for its checks. The lists are passed as copies, not moved, because the record
    // below still needs them.
    const PengRobinson checked = make_solver(Tc, Vc, Zc, omega, kij);  // the shapes and kij, with their messages
    if (M.size() != n || Tb.size() != n || cp.size() != n || Cp_T_min.size() != n || Cp_T_max.size() != n ||
        not_for.size() != n) {
        throw py::value_error("M, Tb, cp, Cp_T_min, Cp_T_max and not_for must hold one entry per component (" +
                              std::to_string(n) + ").");
    }
    // kij is read a second time to flatten it row by row; the shape was settled by make_solver
    // above, so no check is repeated.
    List flat;
    if (!kij.is_none()) {
        for (const py::handle row : py::reinterpret_borrow<py::sequence>(kij)) {
            const List values = row.cast<List>();
            flat.insert(flat.end(), values.begin(), values.end());
        }
    }
    // Filled by position, so the order here must follow the member order of OneStateRecord.
    // Several neighbours have the same type, and swapping two of them would compile without
    // complaint.
    OneStateRecord record{std::move(Tc), std::move(Vc),       std::move(Zc),       std::move(omega),  std::move(M),
                          std::move(Tb), std::move(flat),     cp,                  std::move(Cp_T_min),
                          std::move(Cp_T_max), std::move(not_for)};
    // List(n), with parentheses, makes n zeros. This size is what plain_fractions later compares a
    // caller's x with, so it must stay n.
    return {OneState(std::move(record)), List(n)};
}

// The float, the tuple (value, present, monatomic) or None of a one-state answer (see OneState).
py::object answer_object(const std::optional<OneStateAnswer>& answer) {
    // An empty answer has to be handled before anything is read through it. None tells the caller
    // to run the Python path.
    if (!answer) return py::none();
    if (!answer->scope_notes) return py::float_(answer->value);
    return py::make_tuple(answer->value, answer->present, answer->monatomic);
}

// T, p and x come in as bare handles so that pybind11 neither converts nor refuses them;
// plain_number and plain_fractions decide, and an unsuitable argument leads to None instead of a
// TypeError.
py::object one_state_conductivity(OneStateCall& call, const py::handle& T, const py::handle& p, const py::handle& x,
                                  int phase_key) {
    const std::optional<double> temperature = plain_number(T.ptr()), pressure = plain_number(p.ptr());
    // The fractions are read last, only once both numbers are accepted, and go straight into
    // call.x. The lock is held from here to the answer: releasing it in between would let another
    // thread's call overwrite them.
    if (!temperature || !pressure || !plain_fractions(x.ptr(), call.x)) return py::none();
    return answer_object(call.state.conductivity(*temperature, *pressure, call.x, phase_key));
}

// Follows the same steps as one_state_conductivity, with a molar density in place of the pressure,
// and shares its scratch vector call.x.
py::object one_state_at_density(OneStateCall& call, const py::handle& T, const py::handle& rho, const py::handle& x,
                                int phase_key) {
    const std::optional<double> temperature = plain_number(T.ptr()), density = plain_number(rho.ptr());
    if (!temperature || !density || !plain_fractions(x.ptr(), call.x)) return py::none();
    return answer_object(call.state.conductivity_at_density(*temperature, *density, call.x, phase_key));
}

}  // namespace

void define_density(py::module_& m) {
    // The cp argument is a bound C++ type, so PolingCp has to be registered with pybind11 before a
    // OneState can be constructed. kij has no default here, unlike in PengRobinson below: None
    // must be passed explicitly.
    bound_class<OneStateCall>(m, "OneState", R"(Mixture.conductivity(T, x, p=...) in one call, for a record whose every
Cp is a PolingCp: the state's checks, the Peng-Robinson density, Cv and the model's value, the
bits of the Python path. conductivity() answers the float where that path is silent; the tuple
(value, present, monatomic) where it owes only its components' scope notes (bit masks of the
present components and of the monatomic ones that have a note on the dense rule); and None for
any other state about which the Python path would raise, warn or note anything (and for
arguments that are not plain floats, ints, or a list or tuple of them): that path then takes
the state and says what it has to say.

Parameters
----------
Tc, Vc, Zc, omega, M, Tb : sequence of float
    The record's constants, SI units.
kij : n x n nested sequence of float, or None
cp : PolingCp
    The ideal-gas Cp of every component.
Cp_T_min, Cp_T_max : sequence of float
    Where each Cp holds, K (-inf and inf: everywhere).
not_for : sequence of bool
    The components the method is not for (each has a scope note).)",
                              Pickling::refused)
        .def("__init__", checked_init(&make_one_state), py::detail::is_new_style_constructor(), py::arg("Tc"),
             py::arg("Vc"), py::arg("Zc"), py::arg("omega"), py::arg("M"), py::arg("Tb"), py::arg("kij"), py::arg("cp"),
             py::arg("Cp_T_min"), py::arg("Cp_T_max"), py::arg("not_for"))
        .def("conductivity", &one_state_conductivity, py::arg("T"), py::arg("p"), py::arg("x"), py::arg("phase_key"),
             "W/(m K) at T (K), p (Pa), mole fractions x, phase_key 1 liquid or 2 gas; (W/(m K), present mask, "
             "monatomic mask) where the components' scope notes are owed; None where the Python path has "
             "anything else to say.")
        .def("conductivity_at_density", &one_state_at_density, py::arg("T"), py::arg("rho"), py::arg("x"),
             py::arg("phase_key"),
             "The same at a given molar density rho (mol/m3) instead of a pressure: Mixture.conductivity(T, x, "
             "rho=...).");
    // Both density methods share one solver, which they take as const. threads is keyword-only and
    // defaults to 1, so an array call uses several threads only when asked.
    bound_class<PengRobinson>(m, "PengRobinson", class_doc, Pickling::refused)
        .def("__init__", checked_init(&make_solver), py::detail::is_new_style_constructor(), py::arg("Tc"),
             py::arg("Vc"), py::arg("Zc"), py::arg("omega"), py::arg("kij") = py::none())
        .def("__len__", &PengRobinson::size, "The number of components.")
        .def("density", &one_state, py::arg("T"), py::arg("p"), py::arg("x"), py::arg("phase_key"),
             "One state at T (K), p (Pa), mole fractions x (a sequence), phase_key 1 liquid or 2 gas: the tuple "
             "(rho in mol/m3, code, note flags, number in mol/m3).")
        .def("densities", &many_states, py::arg("T"), py::arg("p"), py::arg("x"), py::arg("phase_key"),
             py::kw_only(), py::arg("threads") = 1,
             "Many states: T (K) and p (Pa) float64 arrays of shape (len,), x of shape (n,) or (len, n); the "
             "tuple of numpy arrays (rho float64, code uint8, note flags uint8, number float64), each (len,). "
             "The interpreter lock is released; threads (1 to 1024) share the states in contiguous ranges.");
}

}  // namespace kernels
