"""The user's record of a mixture, and the path from a state to a thermal conductivity.

A `Mixture` holds the six constants of each component in SI units and its ideal-gas Cp(T);
it builds one `Conductivity.cpp_Conductivity` and hands it Cv = Cp(T) - R whenever the
temperature changes, computes the density from a pressure where asked, and checks what a user
most often gets wrong (units, per cent for fractions) before any number comes back.
"""
import math
import threading
import warnings
from collections.abc import Sequence
from typing import Any, Callable, NamedTuple, Optional

import Conductivity

from . import components as _table
from .constants import R
from .eos import peng_robinson_density
from .heat_capacity import CoolPropCp, PolingCp, ThermoCp

PHASE_KEYS = {"liquid": 1, "gas": 2}  # the module's phase keys
DILUTE_LIMIT = 1.0  # Pa: the module's gas path is the dilute one below this ideal-gas pressure
FRACTION_TOLERANCE = 1e-6
EOS_CHOICES = ("peng-robinson", "coolprop")
MAX_MOLAR_MASS = 1.0  # kg/mol: above it, M was almost surely given in g/mol
MAX_CRITICAL_VOLUME = 1e-2  # m3/mol: above it, Vc was almost surely given in cm3/mol
MONATOMIC_CP = 2.5 * R  # J/(mol K): no ideal gas has a smaller Cp


class RangeWarning(UserWarning):
    """A state outside what an input is good for: Cp(T) outside its fitted temperature range,
    or a liquid above a component's critical temperature."""


class Path(NamedTuple):
    """Which correlation answers a state, and the molar density it is given."""

    correlation: str
    """"liquid", "dilute gas" or "dense gas"."""
    rho: float
    """Molar density, mol/m3: the one given, or the one computed from the pressure."""


def _numbers(field: str, values: Any, names: Sequence[str]) -> list[float]:
    try:
        numbers = [float(v) for v in values]
    except TypeError:
        raise TypeError(f"{field} must be a sequence of numbers, one per component; got {values!r}.") from None
    except ValueError as error:
        raise ValueError(f"{field} holds a value that is not a number: {error}.") from None
    if len(numbers) != len(names):
        raise ValueError(f"{field} has {len(numbers)} values, but names has {len(names)} components "
                         f"({', '.join(names)}); the lists must be of equal length, in component order.")
    return numbers


def _check_positive(field: str, unit: str, values: Sequence[float], names: Sequence[str]) -> None:
    for name, value in zip(names, values):
        if not (math.isfinite(value) and value > 0.0):
            raise ValueError(f"{field} of {name} is {value!r}: it must be positive and finite ({unit}).")


def _checked_constants(names: Sequence[str], given: dict[str, Any]) -> dict[str, list[float]]:
    """The six constants, field by field in the order given, as lists of floats: one per
    component; Tc, Vc, Zc, M and Tb positive and finite, omega finite; M and Vc in SI units."""
    constants = {field: _numbers(field, values, names) for field, values in given.items()}
    for field, unit in (("Tc", "K"), ("Vc", "m3/mol"), ("Zc", "-"), ("M", "kg/mol"), ("Tb", "K")):
        _check_positive(field, unit, constants[field], names)
    _check_si_units(names, constants["M"], constants["Vc"])
    for name, value in zip(names, constants["omega"]):
        if not math.isfinite(value):
            raise ValueError(f"omega of {name} is {value!r}: it must be finite.")
    return constants


def _check_si_units(names: Sequence[str], M: Sequence[float], Vc: Sequence[float]) -> None:
    """M in kg/mol and Vc in m3/mol, not the g/mol and cm3/mol of the tables."""
    for name, value in zip(names, M):
        if value > MAX_MOLAR_MASS:
            raise ValueError(f"M of {name} is {value!r} kg/mol: that looks like g/mol; give kg/mol "
                             f"({value!r} g/mol = {value / 1000.0:.6g} kg/mol).")
    for name, value in zip(names, Vc):
        if value > MAX_CRITICAL_VOLUME:
            raise ValueError(f"Vc of {name} is {value!r} m3/mol: that looks like cm3/mol; give m3/mol "
                             f"({value!r} cm3/mol = {value * 1e-6:.6g} m3/mol).")


def _checked_Cp(names: Sequence[str], Cp: Sequence[Callable[[float], float]]) -> list[Callable[[float], float]]:
    """The Cp(T) functions as a list: one callable per component."""
    Cp = list(Cp)
    if len(Cp) != len(names):
        raise ValueError(f"Cp has {len(Cp)} functions, but names has {len(names)} components "
                         f"({', '.join(names)}).")
    for name, function in zip(names, Cp):
        if not callable(function):
            raise TypeError(f"Cp of {name} is {function!r}, not a function of T: give a callable "
                            f"T -> ideal-gas Cp in J/(mol K), e.g. lambda T: {function!r} for a constant.")
    return Cp


def _checked_ranges(names: Sequence[str], Cp_range: Optional[Sequence[Optional[tuple[float, float]]]]
                    ) -> list[Optional[tuple[float, float]]]:
    """The (Tmin, Tmax) of each Cp function in K, or None for one that holds at any T."""
    if Cp_range is None:
        return [None] * len(names)
    ranges = [None if r is None else (float(r[0]), float(r[1])) for r in Cp_range]
    if len(ranges) != len(names):
        raise ValueError(f"Cp_range has {len(ranges)} entries, but names has {len(names)} components.")
    return ranges


def _checked_kij(names: Sequence[str], kij: Optional[Sequence[Sequence[float]]]) -> Optional[list[list[float]]]:
    """The binary interaction parameters as an n x n list of floats, or None (all 0)."""
    if kij is None:
        return None
    matrix = [[float(k) for k in row] for row in kij]
    if len(matrix) != len(names) or any(len(row) != len(names) for row in matrix):
        raise ValueError(f"kij must be a {len(names)} x {len(names)} matrix.")
    return matrix


class Mixture:
    """A mixture: component names, the six constants of each in SI units, and their ideal-gas
    heat capacities Cp(T).

    Every argument is a keyword. Lists are in component order, one value per component.

    Parameters
    ----------
    names : sequence of str
        Component names (for messages and ``repr``).
    Tc : sequence of float
        Critical temperatures, K.
    Vc : sequence of float
        Critical molar volumes, m3/mol (not cm3/mol).
    Zc : sequence of float
        Critical compressibility factors, -.
    omega : sequence of float
        Acentric factors, -.
    M : sequence of float
        Molar masses, kg/mol (not g/mol).
    Tb : sequence of float
        Normal boiling temperatures, K.
    Cp : sequence of callables
        Ideal-gas heat capacity at constant pressure of each component, ``Cp[i](T)`` in
        J/(mol K) with T in K, as the field's libraries give it. The mixture takes
        Cv = Cp - R itself.
    Cp_range : sequence of (float, float) or None, optional
        (Tmin, Tmax) in K over which each Cp function holds (None for a component: any T);
        a temperature outside gives a `RangeWarning`.
    kij : n x n nested sequence of float, optional
        Peng-Robinson binary interaction parameters for densities from a pressure; default 0.
    cas : sequence of str, optional
        CAS numbers (or CoolProp fluid names), for densities from CoolProp; default the names.

    Raises
    ------
    ValueError
        Lists of unequal length; Tc, Vc, Zc, M or Tb not positive and finite; omega not
        finite; M above 1 kg/mol (g/mol given); Vc above 1e-2 m3/mol (cm3/mol given).
    TypeError
        A Cp that is not callable.

    Notes
    -----
    The constants are read-only: build a new Mixture to change one. One Mixture may be used
    from several threads; its calls take turns (each holds the interpreter lock anyway).
    """

    def __init__(self, *, names: Sequence[str], Tc: Sequence[float], Vc: Sequence[float],
                 Zc: Sequence[float], omega: Sequence[float], M: Sequence[float],
                 Tb: Sequence[float], Cp: Sequence[Callable[[float], float]],
                 Cp_range: Optional[Sequence[Optional[tuple[float, float]]]] = None,
                 kij: Optional[Sequence[Sequence[float]]] = None,
                 cas: Optional[Sequence[str]] = None) -> None:
        if isinstance(names, str):
            raise TypeError(f"names must be a sequence of component names, not the string {names!r}.")
        names = [str(name) for name in names]
        if not names:
            raise ValueError("a mixture needs at least one component.")
        constants = _checked_constants(names, {"Tc": Tc, "Vc": Vc, "Zc": Zc, "omega": omega, "M": M, "Tb": Tb})
        Cp = _checked_Cp(names, Cp)
        ranges = _checked_ranges(names, Cp_range)
        kij = _checked_kij(names, kij)
        self._names = tuple(names)
        self._constants = {field: tuple(values) for field, values in constants.items()}
        self._Cp = tuple(Cp)
        self._Cp_range = tuple(ranges)
        self._kij = None if kij is None else tuple(tuple(row) for row in kij)
        self._cas = tuple(names if cas is None else (str(c) for c in cas))
        if len(self._cas) != len(names):
            raise ValueError(f"cas has {len(self._cas)} entries, but names has {len(names)} components.")
        self._model = Conductivity.cpp_Conductivity(
            *(list(constants[field]) for field in ("Tc", "Vc", "Zc", "omega", "M", "Tb")))
        self._T_of_Cv: Optional[float] = None  # the temperature whose Cv the model holds
        self._lock = threading.RLock()
        self._coolprop_states: dict[tuple[str, ...], Any] = {}

    # -- the record -------------------------------------------------------------------------
    names = property(lambda self: list(self._names), doc="Component names, in order.")
    Tc = property(lambda self: list(self._constants["Tc"]), doc="Critical temperatures, K.")
    Vc = property(lambda self: list(self._constants["Vc"]), doc="Critical molar volumes, m3/mol.")
    Zc = property(lambda self: list(self._constants["Zc"]), doc="Critical compressibility factors.")
    omega = property(lambda self: list(self._constants["omega"]), doc="Acentric factors.")
    M = property(lambda self: list(self._constants["M"]), doc="Molar masses, kg/mol.")
    Tb = property(lambda self: list(self._constants["Tb"]), doc="Normal boiling temperatures, K.")
    model = property(lambda self: self._model,
                     doc="The Conductivity.cpp_Conductivity this mixture built (once) and drives.")

    def Cp(self, T: float) -> list[float]:
        """Ideal-gas heat capacity of each component at T.

        Parameters
        ----------
        T : float
            Temperature, K.

        Returns
        -------
        list of float
            Cp of each component, J/(mol K), in component order.
        """
        return [float(function(T)) for function in self._Cp]

    def __repr__(self) -> str:
        return f"<Mixture of {len(self._names)}: {', '.join(self._names)}>"

    def __reduce__(self):
        # The module's object cannot be pickled; a pickled Mixture is its constants, and the
        # copy builds its own object from them (as worker processes must).
        return (_rebuild, (self._arguments(),))

    def _arguments(self) -> dict[str, Any]:
        arguments: dict[str, Any] = {"names": list(self._names), "Cp": list(self._Cp),
                                     "Cp_range": list(self._Cp_range), "kij": self._kij, "cas": list(self._cas)}
        arguments.update({field: list(values) for field, values in self._constants.items()})
        return arguments

    # -- building from data -----------------------------------------------------------------
    @classmethod
    def from_names(cls, names: Sequence[str], *, kij: Optional[Sequence[Sequence[float]]] = None) -> "Mixture":
        """A mixture from the package's component table (Poling, Prausnitz and O'Connell, 5th
        ed., Appendix A): constants, and Cp(T) from the appendix's ideal-gas polynomial with
        its valid temperature range.

        Parameters
        ----------
        names : sequence of str
            Component names, matched without regard to case (``conductivity_tools.components.COMPONENTS``
            lists them).
        kij : n x n nested sequence of float, optional
            Peng-Robinson binary interaction parameters; default 0.

        Returns
        -------
        Mixture

        Raises
        ------
        KeyError
            A name the table lacks; the message lists close matches.
        """
        if isinstance(names, str):
            raise TypeError(f"names must be a sequence of component names, not the string {names!r}.")
        found = [_table.table_name(name) for name in names]
        *six, _ = _table.constants(found)
        heat = [_table.IDEAL_GAS_CP[name] for name in found]
        return cls(names=found, **dict(zip(("Tc", "Vc", "Zc", "omega", "M", "Tb"), six)),
                   Cp=[PolingCp(coefficients) for _, _, coefficients in heat],
                   Cp_range=[None if Tmin is None else (Tmin, Tmax) for Tmin, Tmax, _ in heat],
                   kij=kij, cas=[_table.CAS[name] for name in found])

    @classmethod
    def from_chemicals(cls, names: Sequence[str], *,
                       kij: Optional[Sequence[Sequence[float]]] = None) -> "Mixture":
        """A mixture with constants from chemicals' databanks and Cp(T) from thermo's
        ``HeatCapacityGas``, by name or CAS number (both libraries imported only here).

        chemicals gives molar masses in g/mol; they are converted to kg/mol.

        Parameters
        ----------
        names : sequence of str
            Anything chemicals' ``CAS_from_any`` resolves: names, formulas, CAS numbers.
        kij : n x n nested sequence of float, optional
            Peng-Robinson binary interaction parameters; default 0.

        Returns
        -------
        Mixture

        Raises
        ------
        ImportError
            chemicals or thermo is not installed.
        KeyError
            chemicals does not know a name, or lacks one of its constants.
        """
        try:
            import chemicals
            import thermo  # type: ignore  # noqa: F401  (Cp(T) comes from it)
        except ImportError as error:
            raise ImportError("Mixture.from_chemicals needs chemicals and thermo: "
                              "pip install chemicals thermo") from error
        cas = []
        for name in names:
            try:
                cas.append(chemicals.CAS_from_any(name))
            except ValueError:
                raise _table.UnknownComponentError(f"chemicals does not know the component {name!r}.") from None
        lookups = {"Tc": chemicals.Tc, "Vc": chemicals.Vc, "Zc": chemicals.Zc, "omega": chemicals.omega,
                   "M": chemicals.MW, "Tb": chemicals.Tb}
        constants: dict[str, list[float]] = {}
        for field, lookup in lookups.items():
            values = [lookup(number) for number in cas]
            missing = [name for name, value in zip(names, values) if value is None]
            if missing:
                raise _table.UnknownComponentError(f"chemicals has no {field} for {', '.join(map(str, missing))}.")
            constants[field] = [float(v) for v in values]
        constants["M"] = [m / 1000.0 for m in constants["M"]]  # g/mol -> kg/mol
        Cp = [ThermoCp(number) for number in cas]
        return cls(names=[str(name) for name in names], **constants, Cp=Cp,
                   Cp_range=[function.T_range() for function in Cp], kij=kij, cas=cas)

    @classmethod
    def from_coolprop(cls, fluids: Sequence[str], *,
                      kij: Optional[Sequence[Sequence[float]]] = None) -> "Mixture":
        """A mixture with constants and ideal-gas Cp(T) from CoolProp's HEOS fluids (CoolProp
        imported only here).

        Vc is 1/rho_c, Zc = p_c Vc / (R Tc), Tb the saturation temperature at 101325 Pa, and
        Cp(T) CoolProp's ideal-gas ``cp0molar``, valid over the fluid's equation-of-state range.

        Parameters
        ----------
        fluids : sequence of str
            CoolProp fluid names or CAS numbers, e.g. ``["Methane", "CO2"]``.
        kij : n x n nested sequence of float, optional
            Peng-Robinson binary interaction parameters; default 0.

        Returns
        -------
        Mixture

        Raises
        ------
        ImportError
            CoolProp is not installed.
        KeyError
            CoolProp does not know a fluid.
        """
        try:
            import CoolProp.CoolProp as CoolProp
        except ImportError as error:
            raise ImportError("Mixture.from_coolprop needs CoolProp: pip install CoolProp") from error
        columns: dict[str, list[float]] = {f: [] for f in ("Tc", "Vc", "Zc", "omega", "M", "Tb")}
        ranges = []
        for fluid in fluids:
            try:
                state = CoolProp.AbstractState("HEOS", fluid)
            except ValueError:
                raise _table.UnknownComponentError(f"CoolProp does not know the fluid {fluid!r}.") from None
            Vc = 1.0 / state.rhomolar_critical()
            columns["Tc"].append(state.T_critical())
            columns["Vc"].append(Vc)
            columns["Zc"].append(state.p_critical() * Vc / (R * state.T_critical()))
            columns["omega"].append(state.acentric_factor())
            columns["M"].append(state.molar_mass())
            state.update(CoolProp.PQ_INPUTS, 101325.0, 0.0)
            columns["Tb"].append(state.T())
            ranges.append((state.Tmin(), state.Tmax()))
        return cls(names=list(fluids), **columns, Cp=[CoolPropCp(fluid) for fluid in fluids],
                   Cp_range=ranges, kij=kij, cas=list(fluids))

    # -- checks -----------------------------------------------------------------------------
    def _phase_key(self, phase: str) -> int:
        try:
            return PHASE_KEYS[phase]
        except (KeyError, TypeError):
            raise ValueError(f"phase must be 'gas' or 'liquid', not {phase!r}.") from None

    def _temperature(self, T: Any) -> float:
        T = float(T)
        if not (math.isfinite(T) and T > 0.0):
            raise ValueError(f"T is {T!r}: it must be a positive, finite temperature in K.")
        return T

    def _fractions(self, x: Any) -> list[float]:
        if hasattr(x, "tolist"):
            x = x.tolist()
        try:
            values = [float(v) for v in x]
        except TypeError:
            raise TypeError(f"x must be a sequence of mole fractions, one per component; got {x!r}.") from None
        return self._checked_row(values)

    def _checked_row(self, values: list[float]) -> list[float]:
        names = self._names
        if len(values) != len(names):
            raise ValueError(f"x holds {len(values)} mole fractions, but the mixture has {len(names)} "
                             f"components ({', '.join(names)}).")
        total = 0.0
        for name, value in zip(names, values):
            if not (value >= 0.0 and math.isfinite(value)):
                raise ValueError(f"the mole fraction of {name} is {value!r}: mole fractions must be "
                                 "finite and not negative.")
            total += value
        if abs(total - 1.0) > FRACTION_TOLERANCE:
            if abs(total - 100.0) <= 1.0:
                raise ValueError(f"the mole fractions sum to {total!r}: that looks like per cent; give "
                                 "mole fractions (per cent / 100), which sum to 1.")
            raise ValueError(f"the mole fractions sum to {total!r}, more than {FRACTION_TOLERANCE:g} off 1 "
                             "(per cent, which sums to 100, is the usual slip); give fractions that sum "
                             "to 1: they are not normalised for you.")
        return values

    def _density(self, T: float, x: list[float], p: Any, rho: Any, phase: str, eos: str) -> float:
        if (p is None) == (rho is None):
            raise TypeError("give exactly one of p (pressure, Pa) and rho (molar density, mol/m3).")
        if rho is not None:
            rho = float(rho)
            if not (math.isfinite(rho) and rho >= 0.0):
                raise ValueError(f"rho is {rho!r}: it must be a finite molar density, not negative, in mol/m3.")
            return rho
        p = float(p)
        if not (math.isfinite(p) and p > 0.0):
            raise ValueError(f"p is {p!r}: it must be a positive, finite pressure in Pa.")
        if eos == "peng-robinson":
            c = self._constants
            return peng_robinson_density(T, p, c["Tc"], c["Vc"], c["Zc"], c["omega"], x, phase, self._kij)
        if eos == "coolprop":
            return self._coolprop_density(T, p, x, phase)
        raise ValueError(f"eos must be one of {', '.join(map(repr, EOS_CHOICES))}, not {eos!r}.")

    def _coolprop_density(self, T: float, p: float, x: list[float], phase: str) -> float:
        try:
            import CoolProp.CoolProp as CoolProp
        except ImportError as error:
            raise ImportError("eos='coolprop' needs CoolProp: pip install CoolProp") from error
        present = [(fluid, xi) for fluid, xi in zip(self._cas, x) if xi > 0.0]
        fluids = tuple(fluid for fluid, _ in present)
        state = self._coolprop_states.get(fluids)
        if state is None:
            state = CoolProp.AbstractState("HEOS", "&".join(fluids))
            self._coolprop_states[fluids] = state
        if len(present) > 1:
            state.set_mole_fractions([xi for _, xi in present])
        state.specify_phase(CoolProp.iphase_liquid if phase == "liquid" else CoolProp.iphase_gas)
        try:
            state.update(CoolProp.PT_INPUTS, p, T)
        except ValueError as error:
            raise ValueError(f"CoolProp found no {phase} density at {T!r} K and {p!r} Pa: {error}") from None
        finally:
            state.unspecify_phase()
        return float(state.rhomolar())

    def _warn_outside(self, T_low: float, T_high: float, phase: str, present: Sequence[bool],
                      stacklevel: int = 3) -> None:
        # One warning for all components, without the temperature, so that a sweep warns
        # once per call site (stacklevel: the frames up to the user's call).
        outside = [f"{name} ({Cp_range[0]!r} to {Cp_range[1]!r} K)"
                   for name, Cp_range in zip(self._names, self._Cp_range)
                   if Cp_range is not None and (T_low < Cp_range[0] or T_high > Cp_range[1])]
        if outside:
            warnings.warn(f"T is outside the range over which the ideal-gas Cp holds, for {', '.join(outside)}: "
                          "Cp is extrapolated.", RangeWarning, stacklevel=stacklevel)
        if phase == "liquid":
            above = [f"{name} ({Tc!r} K)" for name, Tc, there in zip(self._names, self._constants["Tc"], present)
                     if there and T_high > Tc]
            if above:
                warnings.warn(f"a liquid above the critical temperature of {', '.join(above)}: the liquid rule "
                              "gives NaN above the Tc of its first two components.", RangeWarning,
                              stacklevel=stacklevel)

    def _set_temperature(self, T: float) -> None:
        """Hands the model Cv = Cp(T) - R, unless it holds those of T already. Call under the lock."""
        if T == self._T_of_Cv:
            return
        Cp = self.Cp(T)
        for name, value in zip(self._names, Cp):
            if not (value >= MONATOMIC_CP * 0.99 and math.isfinite(value)):
                slip = " (kJ/(mol K) given?)" if 0.0 < value < 1.0 else ""
                raise ValueError(f"the ideal-gas Cp of {name} at {T!r} K is {value!r} J/(mol K){slip}: no ideal "
                                 f"gas has less than 2.5 R = {MONATOMIC_CP:.3f} J/(mol K).")
        self._model.set_Cv([value - R for value in Cp])
        self._T_of_Cv = T

    # -- one state --------------------------------------------------------------------------
    def conductivity(self, T: float, x: Sequence[float], *, p: Optional[float] = None,
                     rho: Optional[float] = None, phase: str = "gas", eos: str = "peng-robinson") -> float:
        """Thermal conductivity of the mixture at one state.

        Parameters
        ----------
        T : float
            Temperature, K.
        x : sequence of float
            Mole fractions, one per component, summing to 1 within 1e-6 (not per cent; never
            normalised for you).
        p : float, optional
            Pressure, Pa; the density then comes from the equation of state `eos`.
        rho : float, optional
            Molar density, mol/m3 (not kg/m3, not mol/L). Give exactly one of p and rho.
        phase : {"gas", "liquid"}
            The module's phase key: 2 for "gas", 1 for "liquid"; with p, also the root taken.
        eos : {"peng-robinson", "coolprop"}
            Equation of state for a density from p: Peng-Robinson with the mixture's kij
            (default 0), or CoolProp's HEOS backend (CoolProp must be installed).

        Returns
        -------
        float
            Thermal conductivity, W/(m K): bit for bit the module's value for the same
            constants, Cv = Cp(T) - R and density.

        Raises
        ------
        ValueError
            Negative fractions or fractions that do not sum to 1, a non-positive T or p, a
            negative rho, an unknown phase or eos, a Cp below 2.5 R.
        TypeError
            Neither or both of p and rho.

        Warns
        -----
        RangeWarning
            T outside the range of a component's Cp(T); a liquid above a component's Tc.
        """
        key = self._phase_key(phase)
        T = self._temperature(T)
        x = self._fractions(x)
        density = self._density(T, x, p, rho, phase, eos)
        with self._lock:
            if T != self._T_of_Cv or phase == "liquid":
                self._warn_outside(T, T, phase, [xi > 0.0 for xi in x])
            self._set_temperature(T)
            return self._model.conductivity(T, density, x, key)

    def path(self, T: float, x: Sequence[float], *, p: Optional[float] = None, rho: Optional[float] = None,
             phase: str = "gas", eos: str = "peng-robinson") -> Path:
        """Which correlation answers a state, and the density it is given.

        Parameters
        ----------
        T, x, p, rho, phase, eos
            As for `conductivity`: K, mole fractions, Pa, mol/m3.

        Returns
        -------
        Path
            ``correlation``: "liquid" (Sato-Riedel with the Filippov rule), "dilute gas"
            (Wassiljewa with Mason-Saxena, where the ideal-gas pressure R rho T is below 1 Pa)
            or "dense gas" (Ely-Hanley corresponding states); ``rho``: the molar density,
            mol/m3.
        """
        self._phase_key(phase)
        T = self._temperature(T)
        x = self._fractions(x)
        density = self._density(T, x, p, rho, phase, eos)
        if phase == "liquid":
            return Path("liquid", density)
        # The module's own test, in its order of operations; NaN is dense.
        return Path("dilute gas" if (R * density) * T < DILUTE_LIMIT else "dense gas", density)

    # -- many states ------------------------------------------------------------------------
    def evaluate(self, T: Any, x: Any, *, p: Any = None, rho: Any = None, phase: str = "gas",
                 eos: str = "peng-robinson", workers: int = 1) -> Any:
        """Thermal conductivity over many states, broadcast as numpy broadcasts.

        Parameters
        ----------
        T : float or array_like
            Temperatures, K.
        x : array_like
            One composition (shape (n,)) for every state, or one row of mole fractions per
            state (shape (..., n), broadcast with T and p or rho).
        p, rho : float or array_like
            Pressures (Pa) or molar densities (mol/m3): exactly one of them.
        phase : {"gas", "liquid"}
            As for `conductivity`, one phase for every state.
        eos : {"peng-robinson", "coolprop"}
            As for `conductivity`.
        workers : int
            Worker processes; above 1 each builds its own model from the constants and takes
            contiguous ranges of the states, a few per worker. The Cp functions must then pickle (those of
            ``from_names``, ``from_chemicals`` and ``from_coolprop`` do; a lambda does not).
            On Linux the workers are forked when no other thread runs, else spawned, in which
            case the calling script needs the ``if __name__ == "__main__":`` guard.

        Returns
        -------
        numpy.ndarray
            Thermal conductivity, W/(m K), of the broadcast shape of T, p or rho, and x
            without its last axis: bit for bit a loop over `conductivity`.

        Notes
        -----
        The states are taken in order of temperature, so Cv is set once per distinct
        temperature. Needs numpy. Warnings and checks are those of `conductivity`, raised
        once for the whole table.
        """
        from . import evaluate as many_states  # it imports this module, so not at the top

        return many_states.evaluate(self, T, x, p=p, rho=rho, phase=phase, eos=eos, workers=workers)


def _rebuild(arguments: dict[str, Any]) -> Mixture:
    return Mixture(**arguments)

