"""Molar density from temperature and pressure: the density routes' functions (the routes'
table is `routes`), Peng-Robinson (the companion's own, `peng_robinson`) and CoolProp's HEOS
backend, each with its root and phase checked.

A route returns a `Density`: the molar density of the phase asked for, what the state is, and
notes for a phase that exists there but is not the stable one. Where the phase asked for has
no density at all, the route raises `PhaseError` naming the phase that exists there.
"""
from __future__ import annotations

import _thread

from . import _kernels, words
from .errors import PhaseError
from .optional import need

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Callable, NamedTuple, Optional

    from .routes import DensityRoute
    from .types import Phase
else:
    from ._light import NamedTuple


class Density(NamedTuple):
    """The density a route found for a state."""

    rho: float
    """Molar density, mol/m3."""
    state: str
    """What the state is for the route: "gas", "liquid" or "supercritical"."""
    notes: tuple[str, ...]
    """Why the answer may not be the stable phase: a metastable root, a state inside the
    two-phase envelope. Empty when the phase asked for is the stable one."""


def _where(T: float, p: float) -> str:
    return f"{T!r} K and {p!r} Pa"


# -- the routes (`routes`: each row names its functions here) ----------------------------------
def route_solver(route: DensityRoute, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
                 omega: Sequence[float], kij: Optional[Sequence[Sequence[float]]] = None) -> Any:
    """What a density route keeps per record, from the record's constants (Tc in K, Vc in
    m3/mol, Zc, omega; kij n x n or None)."""
    return _function(route, route.solver)(Tc, Vc, Zc, omega, kij)


def route_density(route: DensityRoute) -> Callable[..., Density]:
    """A route's function of the density of the phase asked for at a state, f(solver, T, p, x,
    phase, cas, Tc): on what the route keeps for the record (`route_solver`), at T (K), p (Pa)
    and mole fractions x; `cas` and `Tc` (K) the record's."""
    return _function(route, route.density)


def _function(route: DensityRoute, name: Optional[str]) -> Callable[..., Any]:
    found = globals().get(name) if name else None
    if not callable(found):
        raise LookupError(f"the density route {route.name!r} names {name!r}, which is no function of density")
    return found


# -- Peng-Robinson -----------------------------------------------------------------------------
# The compiled density's codes, as the compiled part defines them (_src/peng_robinson.h): what a
# state is, or why the phase asked for has no density there; and its note flags.
_CODES: dict[str, int] = _kernels.DENSITY_CODES
_NOTES: dict[str, int] = _kernels.DENSITY_NOTES
_SUPERCRITICAL: int = _CODES["supercritical"]
SUPERCRITICAL_CODE: int = _SUPERCRITICAL  # codes up to this one are densities; those above, errors
_NO_PHYSICAL_ROOT, _NO_GAS = _CODES["no_physical_root"], _CODES["no_gas"]
_NO_LIQUID_SUPERCRITICAL, _NO_LIQUID_GAS = _CODES["no_liquid_supercritical"], _CODES["no_liquid_gas"]
# The Python errors the transcription's arithmetic raises at each error code, with their texts.
_MATH_ERRORS = {_CODES["math_domain"]: (ValueError, "math domain error"),
                _CODES["power_range"]: (OverflowError, (34, "Numerical result out of range")),
                _CODES["exp_range"]: (OverflowError, "math range error"),
                _CODES["zero_division"]: (ZeroDivisionError, "float division by zero")}
_METASTABLE, _INSIDE_ENVELOPE = _NOTES["metastable"], _NOTES["inside_envelope"]
_ERROR_IN_ENVELOPE = _NOTES["error_in_envelope"]


def solver(Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float], omega: Sequence[float],
           kij: Optional[Sequence[Sequence[float]]] = None) -> Any:
    """The compiled Peng-Robinson densities of a mixture (Tc in K, Vc in m3/mol, Zc, omega; kij
    n x n or None), built once per mixture: `peng_robinson_of` and `describe` read its codes."""
    return _kernels.PengRobinson(list(Tc), list(Vc), list(Zc), list(omega), None if kij is None else
                                 [list(row) for row in kij])


def peng_robinson(T: float, p: float, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
                  omega: Sequence[float], x: Sequence[float], phase: Phase,
                  kij: Optional[Sequence[Sequence[float]]] = None) -> Density:
    """The Peng-Robinson density of the phase asked for ("gas" or "liquid") at T (K), p (Pa) and
    mole fractions x, its root checked: converged, finite, V > b, of the phase asked for, and
    whether that phase is the stable one.

    Raises
    ------
    PhaseError
        The cubic has no root of the phase asked for (the message names the one it has), or
        no physical root (V > b) at all.
    """
    return peng_robinson_of(solver(Tc, Vc, Zc, omega, kij), T, p, x, phase)


def peng_robinson_of(compiled: Any, T: float, p: float, x: Sequence[float], phase: str) -> Density:
    """`peng_robinson` with the mixture's compiled solver (from `solver`)."""
    rho, code, notes, number = compiled.density(T, p, x, 2 if phase == "gas" else 1)
    return describe(rho, code, notes, number, T, p, phase)


def peng_robinson_state(compiled: Any, T: float, p: float, x: Sequence[float], phase: str,
                        cas: Sequence[str] = (), Tc: Optional[Sequence[float]] = None) -> Density:
    """The Peng-Robinson route's density of one state (`routes`), on the record's compiled
    solver (from `solver`): `checked` of its result."""
    return checked(compiled.density(T, p, x, 2 if phase == "gas" else 1), T, p, phase)


def checked(found: tuple[float, int, int, float], T: float, p: float, phase: str) -> Density:
    """`describe` of the compiled result (rho, code, note flags, number) of a state at T (K) and
    p (Pa); a step of its arithmetic that failed (an overflow, a division by zero, a domain
    error) as the RangeError of the state."""
    try:
        return describe(*found, T, p, phase)
    except PhaseError:
        raise
    except (ArithmeticError, ValueError) as error:
        from .inputs import density_failure  # only a failed state needs the checks' words

        raise density_failure(T, p, error) from None


def describe(rho: float, code: int, notes: int, number: float, T: float, p: float, phase: str) -> Density:
    """The `Density` of one state from the compiled density's result (rho, code, note flags,
    number), or the PhaseError (or arithmetic error) of the state: the texts of every state, a
    table's included, written here once."""
    if code <= _SUPERCRITICAL:
        state = "supercritical" if code == _SUPERCRITICAL else phase
        return Density(rho, state, (_note(notes, number, T, p, phase),) if notes else ())
    raise _error(code, notes, number, T, p, phase)


def _note(notes: int, number: float, T: float, p: float, phase: str) -> str:
    if notes & _METASTABLE:
        return words.metastable_by_roots(phase, _where(T, p), number)
    return words.inside_envelope_note(_where(T, p), "Peng-Robinson, tangent-plane test", phase)


def _error(code: int, notes: int, number: float, T: float, p: float, phase: str) -> Exception:
    if code in _MATH_ERRORS:
        kind, arguments = _MATH_ERRORS[code]
        return kind(*arguments) if isinstance(arguments, tuple) else kind(arguments)
    if code == _NO_PHYSICAL_ROOT:
        return PhaseError(f"Peng-Robinson has no physical root (molar volume above the co-volume b) at "
                          f"{_where(T, p)}: the state is outside what the equation holds.")
    if code == _NO_GAS:
        message = (f"no gas at {_where(T, p)}: Peng-Robinson has only a liquid there ({number:.6g} mol/m3); "
                   "give phase='liquid' for the liquid rule, or a state where the gas exists.")
    else:
        what = "the fluid is supercritical there" if code == _NO_LIQUID_SUPERCRITICAL else "it has only a gas there"
        message = (f"no liquid at {_where(T, p)}: for Peng-Robinson {what} ({number:.6g} mol/m3); "
                   "give phase='gas', or a state where the liquid exists.")
    if notes & _ERROR_IN_ENVELOPE:
        message += (" The state lies inside the two-phase envelope of this mixture (tangent-plane test): it splits "
                    "into gas and liquid there.")
    return PhaseError(message + words.unit_slip(T, p))


# -- CoolProp ----------------------------------------------------------------------------------
class CoolPropStates:
    """CoolProp's AbstractState objects of a mixture, one per set of present fluids, used under
    one lock (a state object holds the last update, so two threads must not share one)."""

    def __init__(self) -> None:
        self._states: dict[tuple[str, ...], Any] = {}
        self._lock = _thread.allocate_lock()

    def density(self, T: float, p: float, fluids: Sequence[str], x: Sequence[float], phase: Phase,
                Tc: Optional[Sequence[float]] = None) -> Density:
        """CoolProp's density of the phase asked for, with its phase checked. `Tc` (K): the
        record's critical temperatures, which may sit a few mK below CoolProp's own; a pure fluid
        at or above either is supercritical above its critical pressure."""
        CoolProp = _coolprop()
        present = [(fluid, xi) for fluid, xi in zip(fluids, x) if xi > 0.0]
        key = tuple(fluid for fluid, _ in present)
        with self._lock:
            state = self._states.get(key)
            if state is None:
                state = CoolProp.AbstractState("HEOS", "&".join(key))
                self._states[key] = state
            if len(present) > 1:
                state.set_mole_fractions([xi for _, xi in present])
            if len(present) == 1:
                record_Tc = None if Tc is None else next(t for t, xi in zip(Tc, x) if xi > 0.0)
                return _pure_coolprop(CoolProp, state, T, p, phase, record_Tc)
            return _mixture_coolprop(CoolProp, state, T, p, phase)

    def __getstate__(self) -> dict[str, Any]:  # the states are rebuilt where needed
        return {}

    def __setstate__(self, _: dict[str, Any]) -> None:
        self.__init__()


def coolprop_states(*constants: Any) -> CoolPropStates:
    """The CoolProp route's state objects of a record (`routes`); its constants are CoolProp's own."""
    return CoolPropStates()


def coolprop_state(states: CoolPropStates, T: float, p: float, x: Sequence[float], phase: Phase,
                   cas: Sequence[str] = (), Tc: Optional[Sequence[float]] = None) -> Density:
    """The CoolProp route's density of one state (`routes`): CoolProp's fluids are the record's
    CAS numbers or CoolProp names `cas`, and `Tc` (K) its critical temperatures."""
    return states.density(T, p, cas, x, phase, Tc)


def _coolprop() -> Any:
    return need("CoolProp.CoolProp", "eos='coolprop' needs CoolProp: pip install CoolProp")


def _update(CoolProp: Any, state: Any, T: float, p: float, imposed: Optional[int] = None) -> None:
    if imposed is not None:
        state.specify_phase(imposed)
    try:
        state.update(CoolProp.PT_INPUTS, p, T)
    finally:
        if imposed is not None:
            state.unspecify_phase()


def _pure_coolprop(CoolProp: Any, state: Any, T: float, p: float, phase: str,
                   record_Tc: Optional[float] = None) -> Density:
    """A pure fluid: the phase asked for is imposed only where gas and liquid can both exist
    (below CoolProp's own Tc and p_c, and below the record's Tc); elsewhere CoolProp's one
    phase is checked."""
    critical_T = state.T_critical() if record_Tc is None else min(state.T_critical(), record_Tc)
    if T < critical_T and p < state.p_critical():
        imposed = CoolProp.iphase_liquid if phase == "liquid" else CoolProp.iphase_gas
        try:
            _update(CoolProp, state, T, p, imposed)
        except ValueError:
            _update(CoolProp, state, T, p)
            other = "liquid" if phase == "gas" else "gas"
            raise PhaseError(f"no {phase} at {_where(T, p)}: CoolProp has only a {other} there "
                             f"({state.rhomolar():.6g} mol/m3); give phase='{other}'."
                             + words.unit_slip(T, p)) from None
        rho = float(state.rhomolar())
        saturation = _saturation_pressure(CoolProp, state, T)
        notes = ()
        if saturation is not None and ((phase == "gas") == (p > saturation)):
            notes = (words.metastable_by_saturation(phase, _where(T, p), saturation),)
        return Density(rho, phase, notes)
    try:
        _update(CoolProp, state, T, p)
    except ValueError as error:
        raise PhaseError(f"CoolProp found no density at {_where(T, p)}: {error}") from None
    return _checked_coolprop_phase(CoolProp, state, T, p, phase, at_or_above_Tc=T >= critical_T)


def _saturation_pressure(CoolProp: Any, state: Any, T: float) -> Optional[float]:
    try:
        state.update(CoolProp.QT_INPUTS, 0.0, T)
        return float(state.p())
    except ValueError:
        return None


def _mixture_coolprop(CoolProp: Any, state: Any, T: float, p: float, phase: str) -> Density:
    """A mixture: CoolProp's own flash first; inside the two-phase envelope, the phase asked for
    imposed, with a note."""
    try:
        _update(CoolProp, state, T, p)
    except ValueError as error:
        raise PhaseError(f"CoolProp found no density at {_where(T, p)}: {error}") from None
    if state.phase() != CoolProp.iphase_twophase:
        return _checked_coolprop_phase(CoolProp, state, T, p, phase)
    imposed = CoolProp.iphase_liquid if phase == "liquid" else CoolProp.iphase_gas
    try:
        _update(CoolProp, state, T, p, imposed)
    except ValueError as error:
        raise PhaseError(f"{_where(T, p)} lies inside the two-phase envelope of this mixture, and CoolProp found "
                         f"no one-phase {phase} there: {error}") from None
    return Density(float(state.rhomolar()), phase,
                   (words.inside_envelope_note(_where(T, p), "CoolProp", phase),))


def _checked_coolprop_phase(CoolProp: Any, state: Any, T: float, p: float, phase: str,
                            at_or_above_Tc: bool = False) -> Density:
    """CoolProp's phase of a state it flashed itself, against the phase asked for. A pure fluid
    at or above its Tc is supercritical above p_c, though CoolProp calls T = Tc, p > p_c a
    supercritical liquid: no liquid apart from a gas exists there."""
    reported = state.phase()
    rho = float(state.rhomolar())
    if at_or_above_Tc and reported == CoolProp.iphase_supercritical_liquid:
        reported = CoolProp.iphase_supercritical
    liquid_like = reported in (CoolProp.iphase_liquid, CoolProp.iphase_supercritical_liquid)
    gas_like = reported in (CoolProp.iphase_gas, CoolProp.iphase_supercritical_gas)
    supercritical = reported == CoolProp.iphase_supercritical
    if phase == "gas" and liquid_like:
        raise PhaseError(f"no gas at {_where(T, p)}: CoolProp has a liquid there ({rho:.6g} mol/m3); give "
                         "phase='liquid' for the liquid rule, or a state where the gas exists.")
    if phase == "liquid" and (gas_like or supercritical):
        what = "a supercritical fluid" if supercritical else "a gas"
        raise PhaseError(f"no liquid at {_where(T, p)}: CoolProp has {what} there ({rho:.6g} mol/m3); give "
                         "phase='gas', or a state where the liquid exists.")
    return Density(rho, "supercritical" if supercritical else phase, ())


def peng_robinson_density(T: float, p: float, Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float],
                          omega: Sequence[float], x: Sequence[float], phase: Phase = "gas",
                          kij: Optional[Sequence[Sequence[float]]] = None) -> float:
    """Molar density (mol/m3) of the phase asked for from the Peng-Robinson equation of state,
    at T (K), p (Pa), mole fractions x; constants as for `Mixture` (Tc in K, Vc in m3/mol, Zc,
    omega; the critical pressure is Zc R Tc / Vc); kij the binary interaction parameters
    (default 0). Raises `PhaseError` where the phase has no root; a metastable phase or a state
    inside the two-phase envelope gives a `PhaseWarning`."""
    found = peng_robinson(T, p, Tc, Vc, Zc, omega, x, phase, kij)
    words.announce(2, phase=found.notes)
    return found.rho
