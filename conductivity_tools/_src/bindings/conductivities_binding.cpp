// The many-state call's Python face (see conductivities_binding.h): the arguments checked and
// turned into views, the loop of state_loop.h run over them.
#include "conductivities_binding.h"

#include <pybind11/numpy.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Conductivity.h"
#include "bound_class.h"
#include "cv_table.h"
#include "float_buffer.h"
#include "number_casters.h"
#include "one_state_binding.h"
#include "poling_cp.h"
#include "sequence_caster.h"
#include "state_loop.h"
#include "threads_binding.h"

namespace py = pybind11;

namespace kernels {
namespace {

using List = std::vector<double>;

// The text Python shows as the function's docstring, passed last to m.def below. Its shapes,
// defaults and errors restate the checks in conductivities() and the py::arg list, so a change to
// either has to be carried over here.
const char* const conductivities_doc = R"(Thermal conductivity, W/(m K), of many states of one mixture.

One model is built from the six constant lists, as Conductivity.cpp_Conductivity builds it,
and each state costs one call of its conductivity(T, rho, x, phase_key), Cv set only when
the temperature differs from the state before. The result of every state is the bits of
that call on the bare module after set_Cv with the same Cv, for any number of threads.
The interpreter lock is released for the whole loop; Ctrl-C stops it within milliseconds
with KeyboardInterrupt (out then holds a part of the results).

Parameters
----------
Tc, Vc, Zc, omega, M, Tb : sequence of float
    Critical temperature (K), critical molar volume (m3/mol), critical compressibility
    factor, acentric factor, molar mass (kg/mol), normal boiling temperature (K), one value
    per component (n).
T : float64 array, shape (len,)
    Temperatures, K.
rho : float64 array, shape (len,)
    Molar densities, mol/m3.
x : float64 array, shape (n,) or (len, n)
    Mole fractions: one row for every state, or one row per state.
phase_key : int
    1 liquid, 2 gas (the module's key; another value raises the module's ValueError).
cv : PolingCp, or float64 array of shape (m, n)
    Ideal-gas Cv: a PolingCp of n polynomials (Cv = Cp(T) - R at each state's T), or a
    table of Cv, J/(mol K), one row per temperature of cv_T.
cv_T : float64 array, shape (m,), optional
    With a table only: its temperatures, K, ascending strictly (numpy.unique(T)); every
    state's T must be one of them, or ValueError.
threads : int, optional
    Threads that share the states in contiguous ranges, each with its own copy of the model
    (1 to 1024; more than len are not started).
out : float64 array, shape (len,), optional
    Writable array for the results, sharing no memory with the inputs; a new numpy array
    when left out.
not_for, limits, refused_liquid, refused_gas_from_T, refused_gas_regions : optional
    As OneState takes them: with limits given, each state's facts are written beside its
    conductivity, as OneState.facts finds them, and a state on a two-component rule (the
    liquid rule, the dilute-gas rule) on a record of more than two components is answered by
    its present components' own model, as Mixture.conductivity answers it (NaN, and the flag
    two_component_rule, where more than two are present).
p : float64 array, shape (len,), optional
    With the facts: the pressures (Pa) the densities came from by Peng-Robinson.
low_pressure : bool, optional
    With the facts: the low-pressure rule asked for (every gas on the dilute rule, at zero
    density on the present components' model).

Returns
-------
out : the array of conductivities, W/(m K); with limits the tuple (out, flags, region,
correlation, components): the STATE_FACTS flags (uint32), REGION_CODES and
CORRELATION_CODES (uint8) of each state, and its COMPONENT_FACTS, shape (len, n) (uint8).

Raises
------
TypeError
    An array argument that is no float64 buffer; cv neither a PolingCp nor a table with
    cv_T; cv_T given with a PolingCp.
ValueError
    Shapes that do not fit, cv_T not ascending, a T missing from cv_T, threads out of range,
    out read-only or overlapping an input, and the model's own errors with its texts (lists
    of unequal length, a bad phase key).
KeyboardInterrupt
    Ctrl-C (any exception a signal handler raises) during the loop.)";

// The tabulated Cv: cv of shape (m, n), cv_T of shape (m,) ascending strictly.
CvTable checked_table(const FloatBuffer& cv, const FloatBuffer& cv_T, std::size_t n) {
    // Dimensions come before extents: extent(axis) reads the shape array unchecked, so cv_T must
    // be known to be 1-d before extent(0) is compared. The condition below relies on
    // short-circuiting in the same way, testing cv.ndim() before extent(1).
    cv_T.require_ndim(1, "a 1-d array of the distinct temperatures of the Cv table, K");
    if (cv.ndim() != 2 || cv.extent(0) != cv_T.extent(0) || cv.extent(1) != n) {
        throw py::value_error("cv must be a table of Cv, one row of " + components_text(n) +
                              " per temperature of cv_T, shape (" + std::to_string(cv_T.extent(0)) + ", " +
                              std::to_string(n) + "); its shape is " + cv.shape_text() + ".");
    }
    const StridedValues temperatures = cv_T.values();
    // An index equal to the size means that no element breaks the order. For temperatures 300,
    // 310, 310 a strict order fails at the repeated value, and the message names the index found.
    const std::size_t bad = CvTable::first_out_of_order(temperatures);
    if (bad < temperatures.size) {
        throw py::value_error("cv_T must ascend strictly (distinct temperatures, sorted, no NaN); cv_T[" +
                              std::to_string(bad) + "] breaks the order: numpy.unique(T) gives such a list.");
    }
    // The views handed over point into the memory of cv and cv_T, so the caller keeps both buffers
    // held for as long as it uses the table.
    return CvTable(temperatures, cv.rows());
}

// The output: the array given (writable, float64, shape (len,)), or a new one.
py::object output_array(const py::object& out, std::size_t states) {
    // An array that was given is returned unchecked; conductivities() then puts it and a new one
    // through the same checks of type, writability, shape and overlap. numpy.empty leaves the
    // elements unset, which is enough because the array is returned only after a loop that raised
    // no error.
    if (!out.is_none()) return out;
    return py::module_::import("numpy").attr("empty")(states);
}

// Runs every range and rethrows the error of the earliest failing state, if any.
template <class CvSource>
void run(const Conductivity& model, const CvSource& cv_source, const States& states, const StridedOutput& out,
         std::size_t threads, TableFacts* facts) {
    // One control object is shared by run_ranges and every range, so it has to outlive them all;
    // it lives on this frame until the ranges have finished.
    LoopControl control;
    // One slot per range, sized before anything starts: each range assigns only outcomes[k], so
    // the threads need no lock and the vector never reallocates under them.
    std::vector<RangeOutcome> outcomes(threads);
    run_ranges(threads, states.T.size, [&](std::size_t k, std::size_t begin, std::size_t end) {
        outcomes[k] = run_range(model, cv_source, states, out, begin, end, control, facts);
    }, control);
    // The error is chosen by state index, not by which thread failed first in time. If one range
    // fails at state 700 and another at state 300, the error of state 300 is raised, as a serial
    // loop would meet it. failed_at is compared only for outcomes that hold an error.
    const RangeOutcome* first = nullptr;
    for (const RangeOutcome& outcome : outcomes) {
        if (outcome.error && (first == nullptr || outcome.failed_at < first->failed_at)) first = &outcome;
    }
    // Rethrown here, in the function that called run_ranges, so that the exception reaches
    // pybind11 through the normal call path and becomes a Python exception.
    if (first != nullptr) std::rethrow_exception(first->error);
}

// The facts' inputs as OneState takes them (the record's, the limits, the refusal tables), and
// the Peng-Robinson pressures of the states, one per state, where given.
std::optional<TableFacts> table_facts(const ConductivitiesArguments& a, std::size_t size,
                                      std::optional<FloatBuffer>& p_buffer, std::vector<double>& p_values) {
    // limits is the switch for the facts: None gives an empty optional, which later makes
    // conductivities() return the bare array in place of the tuple. p and not_for are refused in
    // that case, so that a caller does not believe they had an effect.
    if (a.limits.is_none()) {
        if (!a.p.is_none() || !a.not_for.is_none()) {
            throw py::type_error("p and not_for go with the facts: give limits too.");
        }
        return std::nullopt;
    }
    // The values are matched to TableFacts by position, so their order here must follow its
    // declaration. The output pointers are not set here; conductivities() fills them in once it
    // has made the arrays.
    TableFacts facts{facts_record_of(a.Tc, a.Vc, a.Tb, a.not_for, a.refused_liquid, a.refused_gas_from_T,
                                     a.refused_gas_regions),
                     limits_of(a.limits), a.Zc, a.omega, a.M, a.low_pressure};
    if (!a.p.is_none()) {
        p_buffer.emplace(a.p, "p");
        // ndim is tested first because extent(0) is meaningful only for an array with at least one
        // axis.
        if (p_buffer->ndim() != 1 || p_buffer->extent(0) != size) {
            throw py::value_error("p must be a 1-d array of pressures, Pa, as long as T (" + std::to_string(size) +
                                  "); its shape is " + p_buffer->shape_text() + ".");
        }
        const StridedValues values = p_buffer->values();
        // The pressures are copied from a view of any stride into contiguous doubles, since
        // facts.p is a plain pointer. The vector belongs to the caller and must not be resized
        // after data() is taken, or the pointer would dangle during the loop.
        p_values.resize(size);
        for (std::size_t i = 0; i < size; ++i) p_values[i] = values[i];
        facts.p = p_values.data();
    }
    return facts;
}

}  // namespace

// The arguments are taken by value, so this call owns its references to the Python objects until
// it returns. The order of the steps decides which error a caller with several mistakes sees:
// constants, T, rho, x, threads, Cv source, out, then the facts.
py::object conductivities(ConductivitiesArguments a) {
    // The model first: its own checks of the constants, with its own messages.
    const Conductivity model(a.Tc, a.Vc, a.Zc, a.omega, a.M, a.Tb);
    // The number of components comes from the constructed model; x, the Cv source and the
    // components array are all measured against it.
    const std::size_t n = static_cast<std::size_t>(model.ncomps);

    // These locals hold the buffers until the function returns. The views in states point into
    // them without owning anything, so the buffers must outlive the loop.
    const FloatBuffer T(a.T, "T"), rho(a.rho, "rho"), x(a.x, "x");
    T.require_ndim(1, "a 1-d array of temperatures, K");
    const std::size_t size = T.extent(0);
    if (rho.ndim() != 1 || rho.extent(0) != size) {
        throw py::value_error("rho must be a 1-d array of molar densities, mol/m3, as long as T (" +
                              std::to_string(size) + "); its shape is " + rho.shape_text() + ".");
    }
    const States states{T.values(), rho.values(), fraction_rows(x, size, n), a.phase_key};
    // Never more threads than states, and at least one: 8 threads for 3 states become 3, and 0
    // states give 1. checked_threads runs even for an empty T, so a bad count is still refused.
    const std::size_t threads = std::min(checked_threads(a.threads), std::max<std::size_t>(size, 1));

    // The Cv source: a copy of the polynomials (nothing Python can change while the loop runs),
    // or the table's checked views.
    std::optional<PolingPolynomials> polynomials;
    // Declared before table so that they are destroyed after it: the table is built from views
    // into these two buffers. They are optional because a PolingCp needs neither.
    std::optional<FloatBuffer> cv_table, cv_T;
    std::optional<CvTable> table;
    if (py::isinstance<PolingPolynomials>(a.cv)) {
        if (!a.cv_T.is_none()) {
            throw py::type_error(
                "cv_T goes with a table of Cv; a PolingCp computes Cv at each T itself: leave cv_T out.");
        }
        // The cast goes through the checked conversion of bound_class.h, so a PolingCp whose
        // __init__ never completed raises TypeError here instead of being read as raw storage.
        polynomials.emplace(a.cv.cast<const PolingPolynomials&>());
        if (polynomials->size() != n) {
            throw py::value_error("cv holds the polynomials of " + components_text(polynomials->size()) +
                                  ", but the mixture has " + components_text(n) +
                                  ": give one polynomial per component.");
        }
    } else {
        if (a.cv_T.is_none()) {
            throw py::type_error("cv must be a PolingCp, or a table of Cv (J/(mol K)) with its temperatures in cv_T.");
        }
        cv_table.emplace(a.cv, "cv");
        cv_T.emplace(a.cv_T, "cv_T");
        // Both buffers must be in place first, since checked_table reads them through references
        // and builds its views from their memory.
        table.emplace(checked_table(*cv_table, *cv_T, n));
    }

    py::object result = output_array(a.out, size);
    // Asking for a writable buffer makes a read-only out fail here, before the loop could write to
    // it.
    const FloatBuffer out(result, "out", true);
    if (out.ndim() != 1 || out.extent(0) != size) {
        throw py::value_error("out must be a 1-d float64 array as long as T (" + std::to_string(size) +
                              "); its shape is " + out.shape_text() + ".");
    }
    // The Cv buffers are null when a PolingCp is used, and the loop below skips them. p is not
    // listed because table_facts copies its values before any result is written.
    const FloatBuffer* const inputs[] = {&T, &rho, &x, cv_table ? &*cv_table : nullptr, cv_T ? &*cv_T : nullptr};
    for (const FloatBuffer* input : inputs) {
        if (input != nullptr && out.overlaps(*input)) {
            throw py::value_error("out shares memory with an input array: give out an array of its own.");
        }
    }
    std::optional<FloatBuffer> p_buffer;
    std::vector<double> p_values;
    // Must come before the loop but after p_buffer and p_values, which it fills and which have to
    // stay alive as long as facts.p is read.
    std::optional<TableFacts> facts = table_facts(a, size, p_buffer, p_values);
    py::array_t<std::uint32_t> flags;
    py::array_t<std::uint8_t> region, correlation, components;
    // The arrays get their full size before their data pointers are taken, and stay in these
    // locals until the loop ends, so the pointers remain valid. components is one contiguous
    // block, row by row: 3 states of 2 components make 6 bytes, state 1 starting at byte 2.
    if (facts) {
        const auto states_count = static_cast<py::ssize_t>(size);
        flags = py::array_t<std::uint32_t>(states_count);
        region = py::array_t<std::uint8_t>(states_count);
        correlation = py::array_t<std::uint8_t>(states_count);
        components = py::array_t<std::uint8_t>({states_count, static_cast<py::ssize_t>(n)});
        facts->flags = flags.mutable_data();
        facts->region = region.mutable_data();
        facts->correlation = correlation.mutable_data();
        facts->components = components.mutable_data();
    }
    // An empty T passes through all the checks above and returns arrays of length zero without
    // starting the loop.
    if (size > 0) {
        TableFacts* const written = facts ? &*facts : nullptr;
        // Exactly one of polynomials and table is set at this point. The choice is made once,
        // outside the loop, and each branch instantiates run for its own Cv type.
        if (polynomials) {
            run(model, *polynomials, states, out.output(), threads, written);
        } else {
            run(model, *table, states, out.output(), threads, written);
        }
    }
    if (facts) return py::make_tuple(result, flags, region, correlation, components);
    return result;
}

void define_conductivities(py::module_& m) {
    // Everything after cv is keyword-only, so these options can be reordered without breaking
    // positional callers. The py::arg names are matched to the lambda's parameters by position and
    // must stay in step with them.
    m.def(
        "conductivities",
        [](List Tc, List Vc, List Zc, List omega, List M, List Tb, py::object T, py::object rho, py::object x,
           PhaseKey phase_key, py::object cv, py::object cv_T, py::object threads, py::object out, py::object not_for,
           py::object limits, py::object refused_liquid, py::object refused_gas_from_T, py::object refused_gas_regions,
           py::object p, bool low_pressure) {
            // The braces fill ConductivitiesArguments in declaration order. Many neighbours share
            // a type, so two swapped entries would still compile and silently exchange, say, Tc
            // and Vc.
            return kernels::conductivities({std::move(Tc), std::move(Vc), std::move(Zc), std::move(omega), std::move(M),
                                            std::move(Tb), std::move(T), std::move(rho), std::move(x), phase_key.value,
                                            std::move(cv), std::move(cv_T), std::move(threads), std::move(out),
                                            std::move(not_for), std::move(limits), std::move(refused_liquid),
                                            std::move(refused_gas_from_T), std::move(refused_gas_regions), std::move(p),
                                            low_pressure});
        },
        py::arg("Tc"), py::arg("Vc"), py::arg("Zc"), py::arg("omega"), py::arg("M"), py::arg("Tb"), py::arg("T"),
        py::arg("rho"), py::arg("x"), py::arg("phase_key"), py::arg("cv"), py::kw_only(), py::arg("cv_T") = py::none(),
        py::arg("threads") = 1, py::arg("out") = py::none(), py::arg("not_for") = py::none(),
        py::arg("limits") = py::none(), py::arg("refused_liquid") = py::none(),
        py::arg("refused_gas_from_T") = py::none(), py::arg("refused_gas_regions") = py::none(),
        py::arg("p") = py::none(), py::arg("low_pressure") = false, conductivities_doc);
}

}  // namespace kernels
