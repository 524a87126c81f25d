"""The compiled loop over a table of states, for `Mixture.evaluate`: the states cut into
chunks, each chunk handed to `conductivity_tools._kernels.conductivities` with the record's
facts, so that beside each conductivity it writes the facts the one-state call finds there
(flags, region, correlation, each component's facts), from the same compiled `state_facts`.

The loop answers every state as `Mixture.conductivity` does: the dense-gas rule (Ely-Hanley)
on every component, the two-component rules (the liquid rule, the dilute-gas rule below (R rho)
T = 1 Pa or by request) on the present components' own model. The Cv comes from the compiled
Poling polynomials where every Cp function of the record is one, else from a table of Cv
computed in Python once per distinct temperature. A chunk crosses into C++ twice: its densities
from pressures (`table_density`), then its conductivities with their facts.

What the states' calls say is counted over those facts (`Said`): for each kind of note of
`words.KINDS`, how many states owe it and the first of them, worded in the end by the same
functions as one state's notes.
"""
import math
from typing import Any, Callable, NamedTuple, Optional

from . import inputs, limits, record_facts, routes, words
from . import density as _density
from .constants import R
from .errors import PhaseError
from .heat_capacity import PolingCp, liquid_Cv
from .rules import FIELDS, Rules
from .state import STATE, of_codes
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

# The state facts after which some kind of note of `words.KINDS` may be owed.
_MAY_OWE_A_NOTE: int = int(sum(1 << bit for bit in range(32) if any(kind[2] >> bit & 1 for kind in words.KINDS)))
_DENSITY_NOTE, _REFUSED = STATE["density_note"], STATE["refused"]
_MORE_THAN_TWO_PRESENT = STATE["two_component_rule"]  # the loop's flag: more than two present on a two-component rule
# What a state's call may say, by short name, in the order of the bits of the `said` column:
# the density route's phase note, the Cp extrapolated, each kind of `words.KINDS`, a refusal.
SAID = ("metastable", "Cp_extrapolated") + tuple(name for name, _, _, _ in words.KINDS) + ("refused",)
SAID_BIT = {name: 1 << k for k, name in enumerate(SAID)}
# Why a state failed, in the order its own call meets the failures (the code of each is its
# place here, 0 for none): a T or p past the companion's limits, no density of the phase asked
# for (or none that can be computed), a refusal, more than two components present on a
# two-component rule, no finite value of the rule.
REASONS = ("", "range", "no_phase", "density_range", "refused", "two_components", "no_finite_value")
REASON_CODE = {name: code for code, name in enumerate(REASONS)}


class First(NamedTuple):
    """The first state of a table that owes a kind of note: where it is, and its facts' codes."""

    index: int
    T: float
    given: float
    """p (Pa) or rho (mol/m3), as given."""
    rho: float
    x: tuple[float, ...]
    flags: int
    region: int
    correlation: int
    components: bytes

    def facts(self) -> Any:
        return of_codes(self.flags, self.region, self.correlation, self.components)


class Said(NamedTuple):
    """What the calls of a run of states say: for each kind (`SAID`'s names) the count of states
    that owe it and the first of them."""

    counts: dict[str, int]
    first: dict[str, First]
    phase_first: Optional[str] = None
    """The density route's note of the first state whose density is not of the stable phase."""
    failed: Optional[dict[str, tuple[int, int, str]]] = None
    """With errors="coerce": for each reason (`REASONS`) a state failed, (how many, the index of
    the first, its error's text); the failing states say nothing else."""
    texts: Optional[dict[tuple[str, str], tuple[int, First]]] = None
    """For the kinds of `words.COUNTED_BY_TEXT`: each (kind, text) some state's call says, with
    how many states say it and the first of them."""

    def joined(self, other: "Said", offset: int = 0) -> "Said":
        """This run's followed by `other`'s, whose states start at `offset` of the table."""
        counts = dict(self.counts)
        first = dict(self.first)
        for name, count in other.counts.items():
            counts[name] = counts.get(name, 0) + count
            if name not in first:
                first[name] = other.first[name]._replace(index=other.first[name].index + offset)
        failed = dict(self.failed or {})
        for reason, (count, index, text) in (other.failed or {}).items():
            had = failed.get(reason)
            failed[reason] = (count + had[0], had[1], had[2]) if had else (count, index + offset, text)
        texts = dict(self.texts or {})
        for said, (count, state) in (other.texts or {}).items():
            had_text = texts.get(said)
            texts[said] = ((count + had_text[0], had_text[1]) if had_text
                           else (count, state._replace(index=state.index + offset)))
        return Said(counts, first, self.phase_first or other.phase_first, failed or None, texts or None)


NOTHING_SAID = Said({}, {})


class Columns(NamedTuple):
    """Per-state facts of a table beside its conductivities, filled chunk by chunk (flat index
    order): what `Mixture.evaluate(columns=True)` returns is made of them."""

    rho: Any
    """Molar densities, mol/m3."""
    code: Any
    """What each state is for the density route: the compiled density's codes (uint8)."""
    region: Any
    """The accuracy map's region of each state: the compiled part's codes (uint8)."""
    correlation: Any
    """The correlation that answers each state: the compiled part's codes (uint8)."""
    flags: Any
    """The state facts of each state (uint32, `state.STATE` flags)."""
    said: Any
    """What each state's call says: bits of `SAID` (uint32)."""
    reason: Any
    """Why each state failed (errors="coerce"): codes of `REASONS` (uint8), 0 where it did not."""


def no_columns(np: Any, size: int) -> Columns:
    return Columns(np.empty(size), np.zeros(size, dtype=np.uint8), np.zeros(size, dtype=np.uint8),
                   np.zeros(size, dtype=np.uint8), np.zeros(size, dtype=np.uint32), np.zeros(size, dtype=np.uint32),
                   np.zeros(size, dtype=np.uint8))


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


def _distinct_rows(np: Any, codes: Any) -> tuple[Any, Any, Any, Any]:
    """The distinct rows of a uint8 array (as void scalars), the index of the first of each, each
    row's distinct row, and how many of each there are; found among the runs of equal rows (a
    table's neighbouring states mostly share their facts), so that only each run's first is sorted."""
    change = np.empty(len(codes), dtype=bool)
    change[0] = True
    np.any(codes[1:] != codes[:-1], axis=1, out=change[1:])
    starts = np.flatnonzero(change)
    keys = np.ascontiguousarray(codes[starts]).view(np.dtype((np.void, codes.shape[1]))).ravel()
    distinct, first_run, run_distinct = np.unique(keys, return_index=True, return_inverse=True)
    run_distinct = run_distinct.reshape(-1)
    lengths = np.diff(np.append(starts, len(codes)))
    how_many = np.bincount(run_distinct, weights=lengths, minlength=len(distinct)).astype(np.int64)
    return distinct, starts[first_run], np.repeat(run_distinct, lengths), how_many


class Loop:
    """One table's run through the compiled loop: the record's constants and facts, its Cv
    source, the phase key, and the threads of each call."""

    def __init__(self, np: Any, mixture: Any, how: Any, cv: CvSource, threads: int) -> None:
        self.np: Any = np
        self.mixture: Any = mixture
        self.how: Any = how
        self.cv: CvSource = cv
        self.threads: int = threads
        self._constants = [getattr(mixture, field) for field in FIELDS]
        self._rules = Rules(mixture.names, dict(zip(FIELDS, self._constants)))  # its refusal of more than two present
        self._facts = record_facts.of_components(mixture.cas, mixture.names)
        self._record = words.Record(mixture.names, mixture.cas, mixture.Tc, mixture.Tb, mixture.Vc)
        taken = routes.taken(how.by_pressure, how.eos)
        self._with_pressure = how.by_pressure and taken.pressure_limit is not None  # the pressure reaches the facts
        self.route: str = taken.map_key
        # The SAID bits a state of these facts owes, and the texts of its kinds counted text by
        # text ((kind, text) pairs), by its facts' codes.
        self._owed: dict[bytes, tuple[int, list[tuple[str, str]]]] = {}
        # Where a state's T is outside a Cp range its call says so (with extrapolate_Cp; else the table fails first).
        self._Cp_range = ([(span[0], span[1]) for span in mixture.Cp_range if span is not None]
                          if mixture.extrapolate_Cp else [])
        self._solver = None  # the record's compiled density solver, one for the table
        if taken.compiled:
            self._solver = _density.route_solver(taken, mixture.Tc, mixture.Vc, mixture.Zc, mixture.omega, mixture.kij)
        self.columns: Optional[Columns] = None
        """Where given, the per-state facts of the table are written there."""

    def run(self, states: Any, out: Any, progress: Optional[Callable[[int], None]] = None) -> Said:
        """Conductivities, W/(m K), of every state into out (1-d, as long as the table), chunk
        by chunk, `progress(done)` called after each (and the per-state facts into `columns`,
        where given); what the states' calls say."""
        size = states.size
        step = (STATES_PER_CHUNK_FROM_PRESSURE if self.how.by_pressure else STATES_PER_CHUNK) * self.threads
        said = NOTHING_SAID
        for start in range(0, size, step):
            end = min(size, start + step)
            said = said.joined(self._chunk(states, start, end, out[start:end]), start)
            if progress is not None:
                progress(end)
        return said

    def _chunk(self, states: Any, start: int, end: int, out: Any) -> Said:
        np, how = self.np, self.how
        T, given, rows = states.chunk(start, end)
        x = rows if rows is not None else np.asarray(states.one, dtype=float)
        rho, phase = given, None
        named = start + states.offset  # the index of the chunk's first state in the table, as errors name it
        if how.by_pressure:
            rho, phase = densities(np, self.mixture, T, given, x, how.phase, how.eos, named, self.threads,
                                   self._solver, how.coerce)
        flags, region, correlation, components = self._conductivities(T, rho, x, given, out)
        if phase is not None and phase.count:
            flags[phase.noted] |= _DENSITY_NOTE
        reason, failed = None, None
        if how.coerce:
            reason, failed = self._failures(states.failing, start, named, T, given, rho, x,
                                            (flags, region, correlation, components), phase, out)
        elif flags.size and int(np.bitwise_or.reduce(flags)) & _MORE_THAN_TWO_PRESENT:
            self._refuse_more_than_two(flags, x, named)
        said, bits = self._said(T, given, rho, x, flags, region, correlation, components, reason)
        if phase is not None and phase.count:
            said = said._replace(phase_first=phase.first)
        if failed:
            said = said._replace(failed=failed)
        columns = self.columns
        if columns is not None:
            end = start + T.size
            columns.rho[start:end] = rho
            columns.region[start:end] = region
            columns.correlation[start:end] = correlation
            columns.flags[start:end] = flags
            columns.said[start:end] = bits
            if reason is not None:
                columns.reason[start:end] = reason
            if phase is not None:
                columns.code[start:end] = phase.code
        return said

    def _conductivities(self, T: Any, rho: Any, x: Any, given: Any, out: Any) -> tuple[Any, Any, Any, Any]:
        """The one compiled call of a chunk: its conductivities into out, and the facts of each state."""
        from . import _kernels

        cv, keywords = self.cv.of(tuple(range(len(self.mixture.names))))
        return _kernels.conductivities(*self._constants, T, rho, x, self.how.key, cv, threads=self.threads, out=out,
                                       limits=limits.COMPILED, p=given if self._with_pressure else None,
                                       low_pressure=self.how.low_pressure, **self._facts, **keywords)[1:]

    def _failures(self, past: Any, start: int, named: int, T: Any, given: Any, rho: Any, x: Any,
                  facts: tuple[Any, ...], phase: Any, out: Any) -> tuple[Any, dict[str, tuple[int, int, str]]]:
        """With errors="coerce": why each state of a chunk failed (`REASONS` codes, the first
        reason its own call meets), each failing state's conductivity set to NaN, and per reason
        (count, the first's index in the chunk, its error's text, naming it by `named` + its index
        in the chunk). `facts`: the chunk's flags, region, correlation and components; `past`: the
        table's states past the limits it takes (a flat mask from `start` on), or None."""
        np, flags = self.np, facts[0]
        reason = np.zeros(T.size, dtype=np.uint8)
        reason[np.isinf(out)] = REASON_CODE["no_finite_value"]
        reason[(flags & _MORE_THAN_TWO_PRESENT) != 0] = REASON_CODE["two_components"]
        if not self.how.accept_poor:
            reason[(flags & _REFUSED) != 0] = REASON_CODE["refused"]
        density_errors = dict(phase.failed) if phase is not None else {}
        for k, error in density_errors.items():
            reason[k] = REASON_CODE["no_phase" if isinstance(error, PhaseError) else "density_range"]
        if past is not None:
            reason[past[start:start + T.size]] = REASON_CODE["range"]
        failing = reason != 0
        out[failing] = np.nan
        failed = {}
        for code in np.unique(reason[failing]).tolist():
            where = np.flatnonzero(reason == code)
            k, name = int(where[0]), REASONS[code]
            failed[name] = (int(where.size), k, self._failure_text(name, named, k, T, given, rho, x, facts,
                                                                   density_errors))
        return reason, failed

    def _failure_text(self, name: str, start: int, k: int, T: Any, given: Any, rho: Any, x: Any,
                      facts: tuple[Any, ...], density_errors: dict[int, Exception]) -> str:
        """The error of the failing state k of a chunk, as the state's own call words it (a T or
        p past the limits: worded by the caller, who holds the values given)."""
        row = (x if x.ndim == 1 else x[k]).tolist()
        if name in ("no_phase", "density_range"):
            return str(density_errors[k])
        if name == "refused":
            flags, region, correlation, components = facts
            found = of_codes(int(flags[k]), int(region[k]), int(correlation[k]), components[k].tobytes())
            return (f"state {start + k} (T = {float(T[k])!r} K, {self._where(float(given[k]))}): "
                    + words.refused(found, float(T[k]), "liquid" if self.how.key == 1 else "gas", self.mixture.names,
                                    self.mixture.cas, row))
        if name == "two_components":
            try:
                self._rules.present(row, "liquid" if self.how.key == 1 else "dilute gas")
            except ValueError as error:
                return f"state {start + k}: {error}"
        if name == "no_finite_value":
            return str(inputs.no_finite_value("the liquid rule" if self.how.key == 1 else "the gas rule",
                                              f"state {start + k} (T = {float(T[k])!r} K, "
                                              f"{self._where(float(given[k]))})"))
        return ""

    def _where(self, given: float) -> str:
        return f"p = {given!r} Pa" if self.how.by_pressure else f"rho = {given!r} mol/m3"

    def _refuse_more_than_two(self, flags: Any, x: Any, start: int) -> None:
        """A state with more than two components present on a two-component rule fails the
        table, naming the first, as the state's call fails."""
        failing = self.np.flatnonzero(flags & _MORE_THAN_TWO_PRESENT)
        if failing.size:
            first = int(failing[0])
            path = "liquid" if self.how.key == 1 else "dilute gas"
            try:
                self._rules.present(x.tolist() if x.ndim == 1 else x[first].tolist(), path)
            except ValueError as error:
                raise ValueError(f"state {start + first}: {error}") from None

    def _said(self, T: Any, given: Any, rho: Any, x: Any, flags: Any, region: Any, correlation: Any,
              components: Any, reason: Any = None) -> tuple[Said, Any]:
        """What the calls of a chunk's states say (first indices within the chunk), and per state
        the bits of `SAID` it owes; a failing state (`reason` not 0) says only why it failed."""
        np = self.np
        bits = np.zeros(T.size, dtype=np.uint32)
        if flags.size == 0:
            return NOTHING_SAID, bits
        if reason is not None and reason.any():
            flags = np.where(reason != 0, np.uint32(0), flags)
        every = int(np.bitwise_or.reduce(flags))
        if every & _DENSITY_NOTE:
            bits[(flags & _DENSITY_NOTE) != 0] |= SAID_BIT["metastable"]
        if every & _REFUSED:
            bits[(flags & _REFUSED) != 0] |= SAID_BIT["refused"]
        if self._Cp_range:
            outside = np.zeros(T.size, dtype=bool)
            for low, high in self._Cp_range:
                outside |= (T < low) | (T > high)
            bits[outside] |= SAID_BIT["Cp_extrapolated"]
        if every & _MAY_OWE_A_NOTE:
            noted = np.flatnonzero(flags & _MAY_OWE_A_NOTE)
            among = slice(None) if noted.size == flags.size else noted  # every state: no gather
            codes = np.concatenate([flags[among].astype("<u4").view(np.uint8).reshape(-1, 4), region[among, None],
                                    correlation[among, None], components[among]], axis=1)
            distinct, where, inverse, how_many = _distinct_rows(np, codes)
            found = [self._owed_by(bytes(key), noted[k], T, given, rho, x, flags, region, correlation, components)
                     for key, k in zip(distinct.tolist(), where.tolist())]
            bits[among] |= np.array([owed for owed, _ in found], dtype=np.uint32)[inverse]
            texts = {}
            for (_, said), k, count in zip(found, where.tolist(), how_many.tolist()):
                for pair in said:
                    had = texts.get(pair)
                    texts[pair] = (had[0] + count, min(had[1], int(noted[k]))) if had else (count, int(noted[k]))
        else:
            texts = {}
        if reason is not None:
            bits[reason != 0] = 0
        if not bits.any():
            return NOTHING_SAID, bits

        def state(k: int) -> First:
            return First(k, float(T[k]), float(given[k]), float(rho[k]), tuple((x if x.ndim == 1 else x[k]).tolist()),
                         int(flags[k]), int(region[k]), int(correlation[k]), components[k].tobytes())

        counts, first = {}, {}
        said_here = int(np.bitwise_or.reduce(bits))
        for name in SAID:
            if said_here & SAID_BIT[name]:
                owing = (bits & SAID_BIT[name]) != 0
                counts[name] = int(np.count_nonzero(owing))
                first[name] = state(int(np.argmax(owing)))
        return Said(counts, first, texts={pair: (count, state(k)) for pair, (count, k) in texts.items()} or None), bits

    def _owed_by(self, key: bytes, k: int, T: Any, given: Any, rho: Any, x: Any, flags: Any, region: Any,
                 correlation: Any, components: Any) -> tuple[int, list[tuple[str, str]]]:
        """The `SAID` bits of the kinds of note that a state with these facts owes (the state k,
        one of them), each kind's words deciding it from the facts alone, and the (kind, text)
        pairs of its kinds of `words.COUNTED_BY_TEXT`."""
        found = self._owed.get(key)
        if found is None:
            facts = of_codes(int(flags[k]), int(region[k]), int(correlation[k]), components[k].tobytes())
            place = self._place(float(T[k]), float(given[k]), float(rho[k]), x if x.ndim == 1 else x[k])
            owed, texts = 0, []
            for name, _, flag, kind in words.KINDS:
                said = kind(facts, self._record, place) if facts.flags & flag else []
                if said:
                    owed |= SAID_BIT[name]
                    if name in words.COUNTED_BY_TEXT:
                        texts += [(name, text) for text in said]
            found = self._owed[key] = (owed, texts)
        return found

    def _place(self, T: float, given: float, rho: float, x: Any) -> Any:
        return words.Place(T, given if self._with_pressure else None, rho, tuple(x.tolist()), self.how.key,
                           self.route)
