"""Molar densities of a run of states from their pressures, for `Mixture.evaluate`.

Peng-Robinson densities come from the compiled solver of the record's constants, the whole run
in one call with the interpreter lock released; each state's root and phase codes are read as
`Mixture.density` reads them (`density.describe`), so that a table's errors and notes are those
of its states one by one. The other routes' (`routes`: CoolProp's) go through `Mixture.density`,
one call per state.
"""
import math
from typing import Any, NamedTuple, Optional

from . import density as _density
from . import inputs, routes
from .errors import PhaseError


class PhaseNotes(NamedTuple):
    """What the density route said about a run of states."""

    count: int
    """States whose density is not that of the stable phase."""
    first: Optional[str]
    """The note of the first of them, in state order, or None."""
    code: Any = None
    """What each state is: a uint8 array of the compiled density's codes (gas, liquid or
    supercritical)."""
    noted: Any = None
    """Which states' densities are not of the stable phase: a bool array."""
    failed: Any = ()
    """With `coerce`: (index in the run, error) of each state whose phase has no density, or
    whose density cannot be computed; its rho is NaN."""


def densities(np: Any, mixture: Any, T: Any, p: Any, x: Any, phase: str, eos: str,
              first_index: int, threads: int = 1, solver: Any = None, coerce: bool = False) -> tuple[Any, PhaseNotes]:
    """Molar densities, mol/m3, of states at T (K, 1-d float array) and p (Pa, as long as T),
    mole fractions x (one row for every state, shape (n,), or one row per state, shape
    (len(T), n)), of the phase asked for by the equation of state `eos`.

    A state whose phase has no density fails the run: the error names the state by its index
    in the table (`first_index` is the index of T[0]), its T and p; with `coerce` its density
    is NaN, and its error is in the notes' `failed`. `solver`: the record's compiled
    Peng-Robinson (`density.solver`), built once per table by its caller.
    """
    if routes.named(eos).compiled:
        return _compiled(np, mixture, T, p, x, phase, first_index, threads, solver, coerce)
    rho = np.empty(len(T))
    code = np.zeros(len(T), dtype=np.uint8)
    noted = np.zeros(len(T), dtype=bool)
    one = x.tolist() if x.ndim == 1 else None
    count, first, failed = 0, None, []
    for k, (T_k, p_k) in enumerate(zip(T.tolist(), p.tolist())):
        try:
            found = mixture.density(T_k, one if one is not None else x[k].tolist(), p=p_k, phase=phase, eos=eos)
        except ValueError as error:
            named = type(error)(f"state {first_index + k} (T = {T_k!r} K, p = {p_k!r} Pa): {error}")
            if not coerce:
                raise named from None
            rho[k] = math.nan
            failed.append((k, named))
            continue
        rho[k] = found.rho
        if found.state == "supercritical":
            code[k] = _density.SUPERCRITICAL_CODE
        if found.notes:
            count += 1
            noted[k] = True
            first = first or found.notes[0]
    return rho, PhaseNotes(count, first, code, noted, failed)


def _compiled(np: Any, mixture: Any, T: Any, p: Any, x: Any, phase: str, first_index: int, threads: int,
              solver: Any = None, coerce: bool = False) -> tuple[Any, PhaseNotes]:
    """The Peng-Robinson densities of the run in one compiled call (on `solver`, the record's
    compiled Peng-Robinson, built here when not given); the first failure in state order is
    raised; of the states that owe a note, the first is worded and the others counted."""
    if solver is None:
        solver = _density.solver(mixture.Tc, mixture.Vc, mixture.Zc, mixture.omega, mixture.kij)
    T, p = np.ascontiguousarray(T, dtype=float), np.ascontiguousarray(p, dtype=float)
    rho, code, notes, number = solver.densities(T, p, np.ascontiguousarray(x, dtype=float),
                                                2 if phase == "gas" else 1, threads=threads)
    failing = np.flatnonzero(code > _density.SUPERCRITICAL_CODE)
    failed = []
    for k in failing[:None if coerce else 1].tolist():
        T_k, p_k = float(T[k]), float(p[k])
        try:
            _density.describe(float(rho[k]), int(code[k]), int(notes[k]), float(number[k]), T_k, p_k, phase)
        except (ValueError, ArithmeticError) as error:
            if not isinstance(error, PhaseError):  # a step's overflow, division by zero or domain error
                error = inputs.density_failure(T_k, p_k, error)
            named = type(error)(f"state {first_index + k} (T = {T_k!r} K, p = {p_k!r} Pa): {error}")
            if not coerce:
                raise named from None
            failed.append((k, named))
    if failed:
        rho[failing] = np.nan
        notes[failing] = 0
    noted = np.flatnonzero(notes != 0)
    if noted.size == 0:
        return rho, PhaseNotes(0, None, code, notes != 0, failed)
    k = int(noted[0])
    first = _density.describe(float(rho[k]), int(code[k]), int(notes[k]), float(number[k]), float(T[k]), float(p[k]),
                              phase).notes[0]
    return rho, PhaseNotes(int(noted.size), first, code, notes != 0, failed)
