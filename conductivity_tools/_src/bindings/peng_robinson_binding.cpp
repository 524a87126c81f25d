// The density's Python face (see peng_robinson_binding.h): one state under the interpreter lock (a
// few microseconds), arrays with the lock released, on threads when asked.
#include "peng_robinson_binding.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bound_class.h"
#include "float_buffer.h"
#include "number_casters.h"
#include "peng_robinson.h"
#include "sequence_caster.h"
#include "state_loop.h"
#include "threads_binding.h"

namespace py = pybind11;

namespace kernels {

namespace {

using List = std::vector<double>;

// The code and flag numbers listed here reach Python as plain integers, through one_state and
// through the arrays of solve_range. Codes 7 to 10 stand for Python exceptions but travel as
// numbers, because solve_range runs with the interpreter lock released and must not raise a Python
// error there. A new code needs a line in this text as well as a row in code_names below.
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

// Any key but 1 and 2 throws, so the last line can take "not 1" to mean gas. It raises a Python
// error and is therefore called while the lock is held, before any range starts.
Phase phase_of(int phase_key) {
    if (phase_key != 1 && phase_key != 2) {
        throw py::value_error("phase_key must be 1 (liquid) or 2 (gas), not " + std::to_string(phase_key) + ".");
    }
    return phase_key == 1 ? Phase::liquid : Phase::gas;
}

// The four constant lists must agree in length with Tc, which sets the number of components n. n
// is read at the top because the vectors are moved away at the end.
PengRobinson make_solver(List Tc, List Vc, List Zc, List omega, const py::object& kij) {
    const std::size_t n = Tc.size();
    if (Vc.size() != n || Zc.size() != n || omega.size() != n) {
        throw py::value_error("Tc, Vc, Zc and omega must hold one value per component each; they hold " +
                              std::to_string(n) + ", " + std::to_string(Vc.size()) + ", " +
                              std::to_string(Zc.size()) + " and " + std::to_string(omega.size()) + ".");
    }
    // Stays empty when kij is None, which the class text defines as all interaction parameters 0.
    List flat;
    if (!kij.is_none()) {
        for (const py::handle row : py::reinterpret_borrow<py::sequence>(kij)) {
            const List values = row.cast<List>();
            if (values.size() != n) throw py::value_error("kij must be a " + std::to_string(n) + " x " +
                                                          std::to_string(n) + " matrix.");
            // Rows are laid end to end, so entry (i, j) lands at i * n + j: for n = 2, [[0, 0.1],
            // [0.1, 0]] becomes 0, 0.1, 0.1, 0.
            flat.insert(flat.end(), values.begin(), values.end());
        }
        // The check in the loop covers the width of each row; this one catches a wrong number of
        // rows. Two rows of 3 for n = 3 give 6 values, not 9.
        if (flat.size() != n * n) {
            throw py::value_error("kij must be a " + std::to_string(n) + " x " + std::to_string(n) + " matrix.");
        }
    }
    return PengRobinson(std::move(Tc), std::move(Vc), std::move(Zc), std::move(omega), std::move(flat));
}

py::tuple one_state(const PengRobinson& solver, Real T, Real p, const List& x, PhaseKey phase_key) {
    // The solver receives x as a bare pointer without a length, so a shorter list has to be
    // refused here or it would be read past its end.
    if (x.size() != solver.size()) {
        throw py::value_error("x holds " + std::to_string(x.size()) + " mole fractions, but the mixture has " +
                              std::to_string(solver.size()) + " components.");
    }
    const DensityResult found = solver.density(T.value, p.value, x.data(), phase_of(phase_key.value));
    return py::make_tuple(found.rho, static_cast<int>(found.code), static_cast<int>(found.notes), found.number);
}

// Raw pointers into the numpy arrays that many_states owns, so that solve_range can write without
// touching a Python object. They are valid only while those arrays live.
struct Outputs {
    double* rho;
    std::uint8_t* code;
    std::uint8_t* notes;
    double* number;
};

// Solves the states begin to end - 1 and writes each result at the state's own index, so
// contiguous ranges on several threads never write the same entry. It runs without the interpreter
// lock: nothing in it may use the Python API.
void solve_range(const PengRobinson& solver, const StridedValues& T, const StridedValues& p, const StridedRows& x,
                 Phase phase, const Outputs& out, std::size_t begin, std::size_t end, LoopControl& control) {
    // The row and at_T are local to the range, so that threads share no scratch memory.
    std::vector<double> row(solver.size());
    PengRobinsonParameters at_T;  // kept from one state to the next of the same T
    // A single row of fractions serves every state, so it is copied once here and the copy inside
    // the loop is skipped.
    if (x.rows == 1) x.copy_row(0, row);
    for (std::size_t state = begin; state < end; ++state) {
        // True at the first state of the range and then every states_per_check states, which
        // bounds how long Ctrl-C waits. Returning early leaves the remaining outputs unset; after
        // a signal run_ranges throws, so those arrays are not returned.
        if ((state - begin) % states_per_check == 0 && control.stop_requested()) return;
        if (x.rows != 1) x.copy_row(state, row);
        const DensityResult found = solver.density(T[state], p[state], row.data(), phase, &at_T);
        out.rho[state] = found.rho;
        out.code[state] = static_cast<std::uint8_t>(found.code);
        out.notes[state] = found.notes;
        out.number[state] = found.number;
    }
}

py::tuple many_states(const PengRobinson& solver, const py::object& T_object, const py::object& p_object,
                      const py::object& x_object, PhaseKey phase_key, const py::object& threads_object) {
    // Checked first, along with everything below that can raise, because the loop itself runs
    // without the lock.
    const Phase phase = phase_of(phase_key.value);
    const FloatBuffer T_buffer(T_object, "T"), p_buffer(p_object, "p"), x_buffer(x_object, "x");
    T_buffer.require_ndim(1, "a 1-d array of temperatures, K");
    const std::size_t size = T_buffer.extent(0);
    if (p_buffer.ndim() != 1 || p_buffer.extent(0) != size) {
        throw py::value_error("p must be a 1-d array of pressures, Pa, as long as T (" + std::to_string(size) +
                              "); its shape is " + p_buffer.shape_text() + ".");
    }
    const StridedValues T = T_buffer.values(), p = p_buffer.values();
    const StridedRows x = fraction_rows(x_buffer, size, solver.size());
    // No more threads than states, but at least one even for empty input: 8 threads for 5 states
    // become 5, and 0 states give 1 thread with an empty range.
    const std::size_t threads = std::min(checked_threads(threads_object), std::max<std::size_t>(size, 1));
    py::array_t<double> rho(static_cast<py::ssize_t>(size)), number(static_cast<py::ssize_t>(size));
    py::array_t<std::uint8_t> code(static_cast<py::ssize_t>(size)), notes(static_cast<py::ssize_t>(size));
    // The pointers are taken while the lock is held. The arrays start uninitialised and are filled
    // by solve_range.
    const Outputs out{rho.mutable_data(), code.mutable_data(), notes.mutable_data(), number.mutable_data()};
    LoopControl control;
    // The ranges tile the states without gaps: 10 states on 3 threads are cut into 0 to 3, 3 to 6
    // and 6 to 10, ends excluded. Capturing by reference is sound because run_ranges returns only
    // after its threads are joined.
    run_ranges(threads, size, [&](std::size_t, std::size_t begin, std::size_t end) {
        solve_range(solver, T, p, x, phase, out, begin, end, control);
    }, control);
    return py::make_tuple(rho, code, notes, number);
}

}  // namespace

void define_density(py::module_& m) {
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
    // The codes and note flags as attributes, read by conductivity_tools/density.py.
    py::dict codes, notes;
    // Pairs each name Python looks up with its enum value, so the Python side need not repeat the
    // numbers. The names are part of the interface: renaming one breaks its readers.
    const std::pair<const char*, DensityCode> code_names[] = {
        {"gas", DensityCode::gas},
        {"liquid", DensityCode::liquid},
        {"supercritical", DensityCode::supercritical},
        {"no_physical_root", DensityCode::no_physical_root},
        {"no_gas", DensityCode::no_gas},
        {"no_liquid_supercritical", DensityCode::no_liquid_supercritical},
        {"no_liquid_gas", DensityCode::no_liquid_gas},
        {"math_domain", DensityCode::math_domain},
        {"power_range", DensityCode::power_range},
        {"exp_range", DensityCode::exp_range},
        {"zero_division", DensityCode::zero_division}};
    for (const auto& [name, code] : code_names) codes[name] = static_cast<int>(code);
    // Note flags are bits and can be combined, so a reader tests them with a mask: metastable and
    // inside the envelope together give 1 + 2 = 3.
    notes["metastable"] = static_cast<int>(metastable);
    notes["inside_envelope"] = static_cast<int>(inside_envelope);
    notes["error_in_envelope"] = static_cast<int>(error_in_envelope);
    m.attr("DENSITY_CODES") = codes;
    m.attr("DENSITY_NOTES") = notes;
}

}  // namespace kernels
