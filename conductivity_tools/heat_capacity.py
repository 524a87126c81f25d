"""Ideal-gas heat capacity functions Cp(T), J/(mol K), for `Mixture`.

Any callable T -> Cp will do; the classes here are the ones the companion builds itself, and
they can be pickled (so a `Mixture` made of them can be sent to worker processes).
"""
from __future__ import annotations

import math

from .constants import R
from .limits import LOWEST_CP
from .optional import need

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Optional


def liquid_Cv(functions: Sequence[Any], spans: Sequence[Optional[tuple[float, float]]], T: float) -> tuple[float, ...]:
    """Cv (J/(mol K)) of each component at T (K) for a liquid state, whose rule (Sato-Riedel with
    the Filippov mixing rule) takes none: Cp(T) - R where T lies in the component's Cp range
    (`spans`, None: every T) and the value is an ideal-gas Cp (finite, at least 2.5 R), NaN
    otherwise; a Cp function is not called outside its range."""
    Cv = []
    for function, span in zip(functions, spans):
        reached = type(function) is not NoPublishedCp and (span is None or span[0] <= T <= span[1])
        Cp = float(function(T)) if reached else math.nan
        Cv.append(Cp - R if Cp >= LOWEST_CP and math.isfinite(Cp) else math.nan)
    return tuple(Cv)


class PolingCp:
    """Ideal-gas Cp(T) = R (a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4), the polynomial form of
    Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A.

    Parameters
    ----------
    coefficients : sequence of 5 float
        a0 (-), a1 (1/K), a2 (1/K^2), a3 (1/K^3), a4 (1/K^4), multiplied out of the book's
        column scales; read-only (a Mixture holds its compiled copy).
    """

    __slots__ = ("_coefficients",)

    def __init__(self, coefficients: Sequence[float]) -> None:
        if len(coefficients) != 5:
            raise ValueError(f"the polynomial takes 5 coefficients, a0 to a4; {len(coefficients)} came.")
        self._coefficients = tuple(float(c) for c in coefficients)

    @property
    def coefficients(self) -> tuple[float, ...]:
        """a0 (-), a1 (1/K), a2 (1/K^2), a3 (1/K^3), a4 (1/K^4)."""
        return self._coefficients

    def __call__(self, T: float) -> float:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        a0, a1, a2, a3, a4 = self._coefficients
        return R * (a0 + T * (a1 + T * (a2 + T * (a3 + T * a4))))

    def __repr__(self) -> str:
        return f"PolingCp({list(self.coefficients)!r})"

    def __reduce__(self) -> tuple[type[PolingCp], tuple[tuple[float, ...]]]:
        return (PolingCp, (self.coefficients,))


class TRCCp:
    """Ideal-gas Cp(T) = R (a0 + (a1/T^2) exp(-a2/T) + a3 y^2 + (a4 - a5/(T - a7)^2) y^8) with
    y = (T - a7)/(T + a6) above a7 and 0 below it: the form of the Thermodynamics Research
    Center's tables (Kabo and Roganov, Thermodynamics of Organic Compounds in the Gas State,
    1994; chemicals' ``heat_capacity.TRC_gas_data``).

    Parameters
    ----------
    coefficients : sequence of 8 float
        a0 (-), a1 (K^2), a2 (K), a3 (-), a4 (-), a5 (K^2), a6 (K), a7 (K); read-only.

    T may be a float or a numpy array (then Cp is an array of the same shape).
    """

    __slots__ = ("_coefficients",)

    def __init__(self, coefficients: Sequence[float]) -> None:
        if len(coefficients) != 8:
            raise ValueError(f"the TRC form takes 8 coefficients, a0 to a7; {len(coefficients)} came.")
        self._coefficients = tuple(float(c) for c in coefficients)

    @property
    def coefficients(self) -> tuple[float, ...]:
        """a0 (-), a1 (K^2), a2 (K), a3 (-), a4 (-), a5 (K^2), a6 (K), a7 (K)."""
        return self._coefficients

    def __call__(self, T: Any) -> Any:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        a0, a1, a2, a3, a4, a5, a6, a7 = self._coefficients
        if isinstance(T, (int, float)):
            y = (T - a7) / (T + a6) if T > a7 else 0.0
            tail = (a4 - a5 / (T - a7) ** 2) * y ** 8 if T > a7 else 0.0
            return R * (a0 + a1 / T ** 2 * math.exp(-a2 / T) + a3 * y ** 2 + tail)
        import numpy as np  # an array of temperatures

        T = np.asarray(T, dtype=float)
        above = T > a7
        shifted = np.where(above, T - a7, 1.0)  # 1.0 below a7 keeps the masked terms finite
        y = np.where(above, shifted / (T + a6), 0.0)
        tail = np.where(above, (a4 - a5 / shifted ** 2) * y ** 8, 0.0)
        return R * (a0 + a1 / T ** 2 * np.exp(-a2 / T) + a3 * y ** 2 + tail)

    def __repr__(self) -> str:
        return f"TRCCp({list(self.coefficients)!r})"

    def __reduce__(self) -> tuple[type[TRCCp], tuple[tuple[float, ...]]]:
        return (TRCCp, (self.coefficients,))


class FittedCp:
    """Ideal-gas Cp(T) = c0 x^(n-1) + ... + c(n-1), x = (2 T - (Tmax + Tmin)) / (Tmax - Tmin): a
    polynomial fitted to the ideal part of a reference equation of state from Tmin to Tmax (thermo's
    ``HEOS_FIT`` heat capacities, fitted to REFPROP's reference equations).

    Parameters
    ----------
    Tmin, Tmax : float
        The fit's range, K.
    coefficients : sequence of float
        c0 ... c(n-1), J/(mol K), highest power first; read-only.
    """

    __slots__ = ("_Tmin", "_Tmax", "_coefficients")

    def __init__(self, Tmin: float, Tmax: float, coefficients: Sequence[float]) -> None:
        if not (0.0 < float(Tmin) < float(Tmax) and len(coefficients) > 0):
            raise ValueError(f"a fit takes 0 < Tmin < Tmax and one coefficient or more; {Tmin!r}, {Tmax!r} and "
                             f"{len(coefficients)} came.")
        self._Tmin, self._Tmax = float(Tmin), float(Tmax)
        self._coefficients = tuple(float(c) for c in coefficients)

    @property
    def coefficients(self) -> tuple[float, ...]:
        """c0 ... c(n-1), J/(mol K), highest power first."""
        return self._coefficients

    @property
    def span(self) -> tuple[float, float]:
        """(Tmin, Tmax) of the fit, K."""
        return self._Tmin, self._Tmax

    def __call__(self, T: float) -> float:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        x = (2.0 * T - (self._Tmax + self._Tmin)) / (self._Tmax - self._Tmin)
        value = 0.0
        for c in self._coefficients:
            value = value * x + c
        return value

    def __repr__(self) -> str:
        return f"FittedCp({self._Tmin!r}, {self._Tmax!r}, {list(self._coefficients)!r})"

    def __reduce__(self) -> tuple[type[FittedCp], tuple[float, float, tuple[float, ...]]]:
        return (FittedCp, (self._Tmin, self._Tmax, self._coefficients))


class ShomateCp:
    """Ideal-gas Cp(T) = A + B T + C T^2 + D T^3 + E / T^2, T in K, J/(mol K): the Shomate equation
    of the NIST Chemistry WebBook with its coefficients taken out of the WebBook's t = T / 1000 K
    (chemicals' ``heat_capacity.WebBook_Shomate_coefficients``).

    Parameters
    ----------
    coefficients : sequence of 5 float
        A (J/(mol K)), B (J/(mol K^2)), C (J/(mol K^3)), D (J/(mol K^4)), E (J K/mol); read-only.
    """

    __slots__ = ("_coefficients",)

    def __init__(self, coefficients: Sequence[float]) -> None:
        if len(coefficients) != 5:
            raise ValueError(f"the Shomate equation takes 5 coefficients, A to E; {len(coefficients)} came.")
        self._coefficients = tuple(float(c) for c in coefficients)

    @property
    def coefficients(self) -> tuple[float, ...]:
        """A, B, C, D, E."""
        return self._coefficients

    def __call__(self, T: float) -> float:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        A, B, C, D, E = self._coefficients
        return A + T * (B + T * (C + T * D)) + E / (T * T)

    def __repr__(self) -> str:
        return f"ShomateCp({list(self._coefficients)!r})"

    def __reduce__(self) -> tuple[type[ShomateCp], tuple[tuple[float, ...]]]:
        return (ShomateCp, (self._coefficients,))


class NoPublishedCp:
    """The Cp of a component table row that no published ideal-gas heat capacity reaches: the row
    serves liquids, whose rule takes none. It gives NaN; a `Mixture` holding one refuses a gas state
    with a message that says how to give Cp. Pickles as the component's name."""

    __slots__ = ("name",)
    name: str

    def __init__(self, name: str) -> None:
        self.name = str(name)

    def __call__(self, T: float) -> float:
        """NaN: no published value."""
        return math.nan

    def __repr__(self) -> str:
        return f"NoPublishedCp({self.name!r})"

    def __reduce__(self) -> tuple[type[NoPublishedCp], tuple[str]]:
        return (NoPublishedCp, (self.name,))


class ThermoCp:
    """Ideal-gas Cp(T) of thermo's ``HeatCapacityGas`` for a CAS number, with thermo's own
    choice of method; thermo is imported at the first call, and the object pickles as its CAS
    number."""

    def __init__(self, cas: str) -> None:
        self.cas = cas
        self._correlation: Any = None

    def _get(self) -> Any:
        if self._correlation is None:
            from thermo import HeatCapacityGas  # type: ignore

            self._correlation = HeatCapacityGas(CASRN=self.cas)
        return self._correlation

    def __call__(self, T: float) -> float:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        value = self._get().T_dependent_property(T)
        return float("nan") if value is None else float(value)

    def T_range(self) -> tuple[float, ...]:
        """(Tmin, Tmax) of the method thermo chose, K."""
        correlation = self._get()
        return tuple(float(t) for t in correlation.T_limits[correlation.method])

    def __repr__(self) -> str:
        return f"ThermoCp({self.cas!r})"

    def __reduce__(self) -> tuple[type[ThermoCp], tuple[str]]:
        return (ThermoCp, (self.cas,))


class CoolPropCp:
    """Ideal-gas Cp(T) of a CoolProp fluid (``cp0molar`` of its HEOS backend); CoolProp is
    imported at the first call, and the object pickles as the fluid name."""

    def __init__(self, fluid: str) -> None:
        self.fluid = fluid
        self._state: Any = None

    def __call__(self, T: float) -> float:
        """Ideal-gas Cp at T (K), J/(mol K)."""
        CoolProp = need("CoolProp.CoolProp", "CoolPropCp needs CoolProp: pip install CoolProp")
        if self._state is None:
            self._state = CoolProp.AbstractState("HEOS", self.fluid)
        self._state.update(CoolProp.DmolarT_INPUTS, 1e-6, T)  # the ideal part needs only T
        return float(self._state.cp0molar())

    def __repr__(self) -> str:
        return f"CoolPropCp({self.fluid!r})"

    def __reduce__(self) -> tuple[type[CoolPropCp], tuple[str]]:
        return (CoolPropCp, (self.fluid,))
