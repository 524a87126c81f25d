"""Molar density from temperature and pressure: the companion's two routes, Peng-Robinson (its
own, `peng_robinson`) and CoolProp's HEOS backend, each with its root and phase checked.

A route returns a `Density`: the molar density of the phase asked for, what the state is, and
notes for a phase that exists there but is not the stable one. Where the phase asked for has
no density at all, the route raises `PhaseError` naming the phase that exists there.
"""
import math
import threading
from collections.abc import Sequence
from typing import Any, NamedTuple, Optional

from . import peng_robinson as pr
from .constants import R
from .errors import PhaseError
from .types import Phase

WILSON_SLOPE = 5.373  # ln K_i = ln(pc_i / p) + 5.373 (1 + omega_i) (1 - Tc_i / T), Wilson (1968)
# Below this Wilson sum the state is far from its dew (gas) or bubble (liquid) point, and the
# tangent-plane test is not run: a screen with a margin of two on Wilson's estimate.
WILSON_SCREEN = 0.5
STABILITY_STEPS = 200
STABILITY_TOLERANCE = 1e-10  # on ln W
TANGENT_PLANE_TOLERANCE = 1e-8  # tm below minus this: the phase splits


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


# -- Peng-Robinson -----------------------------------------------------------------------------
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
    params = pr.parameters(T, Tc, Vc, Zc, omega, kij)
    a_mix, b_mix = pr.mixed(params, x)
    A = a_mix * p / (R * T) ** 2
    B = b_mix * p / (R * T)
    found = pr.roots(A, B, a_mix / (b_mix * R * T))
    present = [i for i, xi in enumerate(x) if xi > 0.0]
    may_split = len(present) > 1 and T < max(Tc[i] for i in present)
    try:
        Z = _root_of_phase(found, phase, T, p)
    except PhaseError as error:
        other = "liquid" if phase == "gas" else "gas"
        if found.kind in ("gas", "liquid") and may_split and _splits(params, x, present, T, p, other, Tc, Vc, Zc,
                                                                      omega):
            raise PhaseError(f"{error} The state lies inside the two-phase envelope of this mixture "
                             "(tangent-plane test): it splits into gas and liquid there.") from None
        raise
    newton, converged = pr.newton_root(A, B, phase)
    if converged and abs(newton - Z) <= pr.ROOT_TOLERANCE * Z:
        Z = newton  # the root as Newton's method reaches it, to the last bit
    notes = []
    if found.kind == "two roots":
        other = found.Z[0] if phase == "gas" else found.Z[-1]
        if pr.residual_gibbs(Z, A, B) > pr.residual_gibbs(other, A, B):
            stable = "liquid" if phase == "gas" else "gas"
            notes.append(f"the {phase} at {_where(T, p)} is metastable for Peng-Robinson: the stable phase there "
                         f"is the {stable} ({p / (other * R * T):.6g} mol/m3)")
    if not notes and may_split:
        if _splits(params, x, present, T, p, phase, Tc, Vc, Zc, omega):
            notes.append(f"{_where(T, p)} lies inside the two-phase envelope of this mixture (Peng-Robinson, "
                         f"tangent-plane test): it splits into gas and liquid there, and the density is that of a "
                         f"metastable one-phase {phase}")
    return Density(p / (Z * R * T), "supercritical" if found.kind == "supercritical" else phase, tuple(notes))


def _root_of_phase(found: pr.Roots, phase: Phase, T: float, p: float) -> float:
    if found.kind == "none":
        raise PhaseError(f"Peng-Robinson has no physical root (molar volume above the co-volume b) at "
                         f"{_where(T, p)}: the state is outside what the equation holds.")
    if found.kind == "two roots":
        return found.Z[-1] if phase == "gas" else found.Z[0]
    Z = found.Z[0]
    rho = p / (Z * R * T)
    if phase == "gas" and found.kind == "liquid":
        raise PhaseError(f"no gas at {_where(T, p)}: Peng-Robinson has only a liquid there ({rho:.6g} mol/m3); "
                         "give phase='liquid' for the liquid rule, or a state where the gas exists.")
    if phase == "liquid" and found.kind != "liquid":
        what = "the fluid is supercritical there" if found.kind == "supercritical" else "it has only a gas there"
        raise PhaseError(f"no liquid at {_where(T, p)}: for Peng-Robinson {what} ({rho:.6g} mol/m3); "
                         "give phase='gas', or a state where the liquid exists.")
    return Z


def _wilson_K(T: float, p: float, Tc: float, Vc: float, Zc: float, omega: float) -> float:
    critical_pressure = Zc * R * Tc / Vc
    return critical_pressure / p * math.exp(WILSON_SLOPE * (1.0 + omega) * (1.0 - Tc / T))


def _splits(params: pr.Parameters, x: Sequence[float], present: list[int], T: float, p: float, phase: str,
            Tc: Sequence[float], Vc: Sequence[float], Zc: Sequence[float], omega: Sequence[float]) -> bool:
    """Michelsen's tangent-plane test on the present components: True when a trial phase of
    lower tangent-plane distance exists, so that the one-phase state is not stable."""
    sub = pr.Parameters([params.a[i] for i in present], [params.b[i] for i in present],
                        [[params.a_ij[i][j] for j in present] for i in present])
    total = 0.0
    for i in present:
        total += x[i]
    z = [x[i] / total for i in present]
    K = [_wilson_K(T, p, Tc[i], Vc[i], Zc[i], omega[i]) for i in present]
    screen = 0.0  # Wilson's dew-point sum for a gas, bubble-point sum for a liquid
    for zi, Ki in zip(z, K):
        screen += zi / Ki if phase == "gas" else zi * Ki
    if screen < WILSON_SCREEN:
        return False
    ln_phi_feed, _ = pr.ln_fugacity_coefficients(sub, z, T, p, phase)
    d = [math.log(zi) + ln_phi for zi, ln_phi in zip(z, ln_phi_feed)]
    for trial in ([zi * Ki for zi, Ki in zip(z, K)], [zi / Ki for zi, Ki in zip(z, K)]):
        if _trial_is_lower(sub, z, d, trial, T, p):
            return True
    return False


def _trial_is_lower(params: pr.Parameters, z: list[float], d: list[float], W: list[float], T: float,
                    p: float) -> bool:
    """Successive substitution ln W_i = d_i - ln phi_i(w) from the trial W; True when it ends at
    a phase other than the feed with a negative tangent-plane distance (sum W > 1)."""
    ln_W = [math.log(Wi) for Wi in W]
    for _ in range(STABILITY_STEPS):
        total = 0.0
        for Wi in W:
            total += Wi
        w = [Wi / total for Wi in W]
        ln_phi, _ = pr.ln_fugacity_coefficients(params, w, T, p, "stable")
        if not all(math.isfinite(value) for value in ln_phi):
            return False
        new = [di - value for di, value in zip(d, ln_phi)]
        change = max(abs(a - b) for a, b in zip(new, ln_W))
        ln_W = new
        W = [math.exp(value) for value in ln_W]
        if max(abs(math.log(Wi / total) - math.log(zi)) for Wi, zi in zip(W, z)) < 1e-6 and change < 1e-6:
            return False  # back at the feed: the trivial solution
        if change < STABILITY_TOLERANCE:
            break
    total = 0.0
    for Wi in W:
        total += Wi
    return 1.0 - total < -TANGENT_PLANE_TOLERANCE


# -- CoolProp ----------------------------------------------------------------------------------
class CoolPropStates:
    """CoolProp's AbstractState objects of a mixture, one per set of present fluids, used under
    one lock (a state object holds the last update, so two threads must not share one)."""

    def __init__(self) -> None:
        self._states: dict[tuple[str, ...], Any] = {}
        self._lock = threading.Lock()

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


def _coolprop() -> Any:
    try:
        import CoolProp.CoolProp as CoolProp
    except ImportError as error:
        raise ImportError("eos='coolprop' needs CoolProp: pip install CoolProp") from error
    return CoolProp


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
                             f"({state.rhomolar():.6g} mol/m3); give phase='{other}'.") from None
        rho = float(state.rhomolar())
        saturation = _saturation_pressure(CoolProp, state, T)
        notes = ()
        if saturation is not None and ((phase == "gas") == (p > saturation)):
            stable = "liquid" if phase == "gas" else "gas"
            notes = (f"the {phase} at {_where(T, p)} is metastable for CoolProp: the saturation pressure there is "
                     f"{saturation:.6g} Pa, and the stable phase is the {stable}",)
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
                   (f"{_where(T, p)} lies inside the two-phase envelope of this mixture (CoolProp): it splits into "
                    f"gas and liquid there, and the density is that of a metastable one-phase {phase}",))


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
    from .errors import PhaseWarning, warn_each_time

    found = peng_robinson(T, p, Tc, Vc, Zc, omega, x, phase, kij)
    for note in found.notes:
        warn_each_time(note[0].upper() + note[1:] + ".", PhaseWarning, stacklevel=2)
    return found.rho
