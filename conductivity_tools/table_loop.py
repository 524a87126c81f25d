"""The compiled loop over a table of states, for `Mixture.evaluate`: the states cut into
chunks, each chunk handed to `conductivity_tools._kernels.conductivities`.

What `Rules.value` does one state at a time is done here a group at a time: the dense-gas rule
(Ely-Hanley) takes every component, on the record's constants; the two-component rules (the
liquid rule, and the dilute-gas rule below (R rho) T = 1 Pa or by request) take only the
components present, so the states they answer are grouped by their set of present components
and each group runs on that sub-record's constants and Cv. The Cv comes from the compiled Poling
polynomials where every Cp function of the record is one, else from a table of Cv computed in
Python once per distinct temperature.
"""
import math
from typing import Any, Callable, NamedTuple, Optional

from . import density as _density
from . import inputs, limits, routes
from .constants import R
from .heat_capacity import PolingCp, liquid_Cv
from .rules import FIELDS, Rules, module_rule, reduced_density
from .state import REGION_CODES
from .table_density import densities

# States per chunk and thread: a progress report, a Ctrl-C check of the caller and the chunk's
# temporaries come once per chunk (a few tens of milliseconds of work at five components).
STATES_PER_CHUNK = 65536
# From pressures each state's density is solved first (a few microseconds compiled, up to a
# millisecond where the tangent-plane test runs, about 0.1 ms through CoolProp): a chunk of
# these takes about as long.
STATES_PER_CHUNK_FROM_PRESSURE = 8192
# A Cp polynomial whose lowest value over the table's temperatures is this far above the floor
# of 2.5 R (relative) needs no check state by state.
CP_MARGIN = 1e-3
# Most components whose present set is packed into the bits of one int64 per state.
MOST_PACKED_COMPONENTS = 62


class Tally(NamedTuple):
    """What a run of states owes the table's warnings."""

    count: int
    """States whose density is not of the stable phase."""
    first: Optional[str]
    """The first such note, or None."""
    rho_min: float
    """Lowest molar density, mol/m3."""
    rho_max: float
    """Highest molar density, mol/m3."""
    near: int
    """Gas states near the critical point (0 for a liquid)."""
    present: Any
    """The largest mole fraction of each component over the states: a float array of n (a
    component is present in some state where it is above 0)."""
    past: int = 0
    """States on the dense-gas rule denser than any liquid (`limits.HIGHEST_REDUCED_DENSITY`)."""
    first_past: Optional[tuple[float, float]] = None
    """The first of them: (rho in mol/m3, rho / rho_c), or None."""
    refused: int = 0
    """States the map measures the method off by more than a factor of two at (refused)."""
    first_refused: Optional[tuple[float, float, float, tuple[float, ...]]] = None
    """The first of them: (T in K, the p in Pa or rho in mol/m3 given, rho in mol/m3, x), or None."""
    band: int = 0
    """Gas states in the near-critical band."""

    def joined(self, other: "Tally") -> "Tally":
        """The tally of this run followed by `other`."""
        return Tally(self.count + other.count, self.first or other.first, min(self.rho_min, other.rho_min),
                     max(self.rho_max, other.rho_max), self.near + other.near, _largest(self.present, other.present),
                     self.past + other.past, self.first_past or other.first_past, self.refused + other.refused,
                     self.first_refused or other.first_refused, self.band + other.band)


def _largest(one: Any, other: Any) -> Any:
    """The larger fraction of each component of two runs' (numpy arrays of n)."""
    import numpy as np

    return np.maximum(one, other)


class Columns(NamedTuple):
    """Per-state facts of a table beside its conductivities, filled chunk by chunk (flat index
    order): what `Mixture.evaluate(columns=True)` returns is made of them."""

    rho: Any
    """Molar densities, mol/m3."""
    code: Any
    """What each state is for the density route: the compiled density's codes (uint8)."""
    region: Any
    """The accuracy map's region of each state: the compiled part's codes (uint8)."""


class CvSource:
    """The Cv argument of the compiled loop for the record or one of its sub-records: compiled
    polynomials, or a table of Cv (J/(mol K)) at the distinct temperatures (K), reusing the Cv
    `known` at some of them. A liquid's (phase key 1) Cv is `Cv_at`'s for a liquid: no Cp is
    checked, since the liquid rule takes none."""

    def __init__(self, np: Any, mixture: Any, temperatures: Any,
                 known: Optional[dict[float, list[float]]] = None, key: int = 2) -> None:
        functions = mixture.Cp_functions
        self.temperatures: Any = None
        """The distinct temperatures of the Cv table, K (None with compiled polynomials)."""
        self.table: Any = None
        """Cv at each of them, J/(mol K), one row per temperature (None with compiled polynomials)."""
        self._of: dict[tuple[int, ...], tuple[Any, dict[str, Any]]] = {}
        self._polynomial = all(type(f) is PolingCp for f in functions)  # a subclass may compute otherwise
        if self._polynomial:
            self._coefficients = [f.coefficients for f in functions]
            if key != 1:
                self._checked_polynomials(np, mixture, temperatures)
        else:
            self.temperatures = np.unique(temperatures)
            known = known or {}
            self.table = np.array([known[T] if T in known else Cv_at(mixture, T, key)
                                   for T in self.temperatures.tolist()]).reshape(
                self.temperatures.size, len(functions))

    def _checked_polynomials(self, np: Any, mixture: Any, temperatures: Any) -> None:
        """Every Cp above 2.5 R: the lowest temperature of a Cp below it fails as `Mixture.Cv` fails."""
        floor = limits.LOWEST_CP
        if all(_far_above(np, a, float(np.min(temperatures)), float(np.max(temperatures)), floor)
               for a in self._coefficients):
            return
        compiled = self.of(tuple(range(len(self._coefficients))))[0]
        T = np.ravel(temperatures)
        bad = compiled.first_below(T, floor)
        while bad >= 0:
            lowest = float(T[bad])
            T = T[T < lowest]
            bad = compiled.first_below(T, floor)
            if bad < 0:
                Cv_at(mixture, lowest)  # raises the message of one state

    def of(self, components: tuple[int, ...]) -> tuple[Any, dict[str, Any]]:
        """(cv, keywords) of the compiled loop for the given components (indices, in order)."""
        found = self._of.get(components)
        if found is None:
            from . import _kernels

            if self._polynomial:
                found = (_kernels.PolingCp([self._coefficients[i] for i in components], [0.0] * len(components),
                                           [float("inf")] * len(components)), {})
            else:
                found = (self.table[:, list(components)], {"cv_T": self.temperatures})
            self._of[components] = found
        return found


def _far_above(np: Any, a: Any, T_low: float, T_high: float, floor: float) -> bool:
    """Whether the Poling polynomial with coefficients a stays above floor (J/(mol K)) by
    CP_MARGIN from T_low to T_high (K): its values at the ends and at its turning points."""
    turning = np.roots([4.0 * a[4], 3.0 * a[3], 2.0 * a[2], a[1]])  # the real parts of complex ones too
    inside = [r.real for r in turning.tolist() if T_low < r.real < T_high]
    values = [R * (a[0] + T * (a[1] + T * (a[2] + T * (a[3] + T * a[4])))) for T in [T_low, T_high, *inside]]
    return all(math.isfinite(value) and value > floor * (1.0 + CP_MARGIN) for value in values)


def Cv_at(mixture: Any, T: float, key: int = 2) -> list[float]:
    """Cv = Cp - R of each component at T (K), J/(mol K), the Cp checked as `Mixture.Cv` checks it;
    for a liquid (phase key 1) `heat_capacity.liquid_Cv`'s, unchecked (NaN outside a Cp range)."""
    if key == 1:
        return list(liquid_Cv(mixture.Cp_functions, mixture.Cp_range, T))
    Cp = mixture.Cp(T)
    inputs.checked_Cp(mixture.names, T, Cp, mixture.M)
    return [value - R for value in Cp]


class Loop:
    """One table's run through the compiled loop: the record's constants and rules, its Cv
    source, the phase key, and the threads of each call."""

    def __init__(self, np: Any, mixture: Any, how: Any, cv: CvSource, threads: int) -> None:
        self.np: Any = np
        self.mixture: Any = mixture
        self.how: Any = how
        self.cv: CvSource = cv
        self.threads: int = threads
        self._constants = {field: getattr(mixture, field) for field in FIELDS}
        self._rules = Rules(mixture.names, self._constants)  # its refusal of more than two present
        n = len(mixture.names)
        self.plain: bool = module_rule(n, how.low_pressure)  # the module's own rule for every state
        self.dense_rule: bool = how.key == 2 and not how.low_pressure  # some states may be on the dense-gas rule
        self._solver = None  # the record's compiled density solver, one for the table
        route = routes.taken(how.by_pressure, how.eos)
        if route.compiled:
            c = self._constants
            self._solver = _density.route_solver(route, c["Tc"], c["Vc"], c["Zc"], c["omega"], mixture.kij)
        self.columns: Optional[Columns] = None
        """Where given, the per-state facts of the table are written there."""

    def run(self, states: Any, out: Any, progress: Optional[Callable[[int], None]] = None) -> Tally:
        """Conductivities, W/(m K), of every state into out (1-d, as long as the table), chunk
        by chunk, `progress(done)` called after each (and the per-state facts into `columns`,
        where given); the table's tally."""
        np, size = self.np, states.size
        step = (STATES_PER_CHUNK_FROM_PRESSURE if self.how.by_pressure else STATES_PER_CHUNK) * self.threads
        tally = None
        for start in range(0, size, step):
            end = min(size, start + step)
            part = self._chunk(states, start, end, out[start:end])
            tally = part if tally is None else tally.joined(part)
            if progress is not None:
                progress(end)
        if tally is None:  # no states
            return Tally(0, None, np.inf, -np.inf, 0, np.zeros(len(self.mixture.names)))
        return tally

    def _chunk(self, states: Any, start: int, end: int, out: Any) -> Tally:
        np, how = self.np, self.how
        T, given, rows = states.chunk(start, end)
        x = rows if rows is not None else np.asarray(states.one, dtype=float)
        notes = (0, None)
        rho, code = given, None
        if how.by_pressure:
            rho, notes = densities(np, self.mixture, T, given, x, how.phase, how.eos, start, self.threads,
                                   self._solver)
            code = notes.code
        self._conductivities(T, rho, x, start, out)
        present = x.max(axis=0) if x.ndim == 2 else x.copy()
        columns = self.columns
        if columns is None and how.key == 1:
            near = band = 0
        else:
            regions = self.mixture._regions_of(T, rho, x, how.key)
            near = int(np.count_nonzero(regions == REGION_CODES["near_critical"])) if how.key == 2 else 0
            band = int(np.count_nonzero(regions == REGION_CODES["near_critical_band"])) if how.key == 2 else 0
            if columns is not None:
                end = start + T.size
                columns.rho[start:end] = rho
                columns.region[start:end] = regions
                if code is not None:
                    columns.code[start:end] = code
        past, first_past = _past_any_liquid(np, self.mixture, T, rho, x) if self.dense_rule else (0, None)
        refused, first_refused = _refused(np, self.mixture, T, given, rho, x, how.key)
        return Tally(notes[0], notes[1], float(rho.min()), float(rho.max()), near, present, past, first_past,
                     refused, first_refused, band)

    def _call(self, components: Optional[tuple[int, ...]], T: Any, rho: Any, x: Any, out: Any) -> None:
        from . import _kernels

        if components is None:
            constants = [self._constants[field] for field in FIELDS]
            cv, keywords = self.cv.of(tuple(range(len(self.mixture.names))))
        else:
            constants = [[self._constants[field][i] for i in components] for field in FIELDS]
            cv, keywords = self.cv.of(components)
        _kernels.conductivities(*constants, T, rho, x, self.how.key, cv, threads=self.threads, out=out, **keywords)

    def _conductivities(self, T: Any, rho: Any, x: Any, start: int, out: Any) -> None:
        np, how = self.np, self.how
        if self.plain:
            self._call(None, T, rho, x, out)
            return
        dense = None if how.key == 1 or how.low_pressure else ~((R * rho) * T < limits.DILUTE_LIMIT)
        if dense is not None and dense.all():
            self._call(None, T, rho, x, out)
            return
        if dense is not None and dense.any():
            where = np.flatnonzero(dense)
            values = np.empty(where.size)
            self._call(None, T[where], rho[where], x if x.ndim == 1 else x[where], values)
            out[where] = values
            two_rule = np.flatnonzero(~dense)
        else:
            two_rule = np.arange(T.size)
        self._two_component_rule(T, rho, x, two_rule, start, out)

    def _two_component_rule(self, T: Any, rho: Any, x: Any, where: Any, start: int, out: Any) -> None:
        """The states `where` (indices into the chunk) answered by a two-component rule, a group
        per set of present components, each on the sub-record of those components."""
        np, how = self.np, self.how
        path = "liquid" if how.key == 1 else "dilute gas"
        groups = _present_groups(np, x if x.ndim == 1 else x[where], where.size)
        failing = [states for present, states in groups if present.sum() > 2]
        if failing:
            first = int(where[min(int(states[0]) for states in failing)])
            try:
                self._rules.present(x.tolist() if x.ndim == 1 else x[first].tolist(), path)
            except ValueError as error:
                raise ValueError(f"state {start + first}: {error}") from None
        for present, states in groups:
            components = tuple(np.flatnonzero(present).tolist())
            chosen = where[states]
            values = np.empty(chosen.size)
            group_rho = np.zeros(chosen.size) if how.low_pressure else rho[chosen]
            group_x = x[list(components)] if x.ndim == 1 else x[np.ix_(chosen, list(components))]
            self._call(components, T[chosen], group_rho, group_x, values)
            out[chosen] = values


def _present_groups(np: Any, x: Any, count: int) -> list[tuple[Any, Any]]:
    """(present, states): each distinct set of present components (a bool array of n) among
    `count` states and the indices of those that have it, ascending; x is one row for every
    state, shape (n,), or one row per state, shape (count, n)."""
    if x.ndim == 1:
        return [(x > 0.0, np.arange(count))]
    present = x > 0.0
    if present.shape[1] <= MOST_PACKED_COMPONENTS:
        keys = present @ (np.int64(1) << np.arange(present.shape[1], dtype=np.int64))
        distinct, first, inverse = np.unique(keys, return_index=True, return_inverse=True)
    else:
        distinct, first, inverse = np.unique(present, axis=0, return_index=True, return_inverse=True)
    inverse = inverse.reshape(-1)
    return [(present[first[k]], np.flatnonzero(inverse == k)) for k in range(len(distinct))]


def _past_any_liquid(np: Any, mixture: Any, T: Any, rho: Any, x: Any) -> tuple[int, Optional[tuple[float, float]]]:
    """The states on the dense-gas rule denser than any liquid (the compiled facts' test), and
    the first's (rho in mol/m3, rho / rho_c)."""
    Vc = mixture.Vc
    if float(rho.max()) * max(Vc) <= limits.HIGHEST_REDUCED_DENSITY:  # none can be
        return 0, None
    past = (mixture._denser_than_any_liquid(T, rho, x) != 0) & ~((R * rho) * T < limits.DILUTE_LIMIT)
    where = np.flatnonzero(past)
    if where.size == 0:
        return 0, None
    first = int(where[0])
    row = x if x.ndim == 1 else x[first]
    return int(where.size), (float(rho[first]), reduced_density(float(rho[first]), row.tolist(), Vc))


def _refused(np: Any, mixture: Any, T: Any, given: Any, rho: Any, x: Any,
             key: int) -> tuple[int, Optional[tuple[float, float, float, tuple[float, ...]]]]:
    """The states the map refuses (the compiled facts' test), and the first's (T, given, rho, x)."""
    if not mixture._refuses(key):  # no component of the record is refused on this path
        return 0, None
    where = np.flatnonzero(mixture._refused_of(T, rho, x, key))
    if where.size == 0:
        return 0, None
    first = int(where[0])
    row = x if x.ndim == 1 else x[first]
    return int(where.size), (float(T[first]), float(given[first]), float(rho[first]), tuple(row.tolist()))
