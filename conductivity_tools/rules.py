"""Which of the module's correlations answers a state, and the call into the module.

The module's liquid rule (Sato-Riedel with the Filippov rule) and its dilute-gas rule
(Wassiljewa with Mason-Saxena) combine two components, components 0 and 1 of the object they
are called on; the dense-gas rule (Ely-Hanley corresponding states) takes any number. `Rules`
hands a two-component rule only the components present (x > 0), through an object of its own
built for them, so that no component is silently dropped, and refuses a state with more than
two present. With ``gas_rule="low-pressure"`` the dilute rule answers a gas at any density.
"""
from __future__ import annotations

import _thread

import Conductivity

from . import _kernels
from .inputs import no_finite_value
from .state import CORRELATIONS as _CORRELATIONS

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Optional

FIELDS = ("Tc", "Vc", "Zc", "omega", "M", "Tb")
RULE_NAMES = {"liquid": "the liquid rule (Sato-Riedel with the Filippov rule)",
              "dilute gas": "the dilute-gas rule (Wassiljewa with Mason-Saxena)",
              "dense gas": "the dense-gas rule (Ely-Hanley corresponding states)"}
INFINITY = float("inf")


def reduced_density(rho: float, x: Sequence[float], Vc: Sequence[float]) -> float:
    """rho / rho_c of a mixture, Vc by Kay's rule (mole-fraction mean, in component order)."""
    Vc_mix = 0.0
    for xi, Vci in zip(x, Vc):
        Vc_mix += xi * Vci
    return rho * Vc_mix


def module_rule(n: int, low_pressure: bool) -> bool:
    """Whether the module's own object for all n components answers every state (the dense-gas
    rule aside): its choice of rule by density is the one asked for, and it holds every component.
    The low-pressure rule goes through the present components' own object at zero density, one
    component too: the module's object would choose by the density given."""
    return n <= 2 and not low_pressure


def correlation(key: int, rho: float, T: float, low_pressure: bool) -> str:
    """"liquid", "dilute gas" or "dense gas": the module's own test ((R rho) T below its dilute
    limit, NaN dense), compiled; or the dilute rule by request."""
    return _CORRELATIONS[_kernels.correlation(T, rho, key, bool(low_pressure))]


class Rules:
    """The module's objects for one record: one for all its components, and one for each set
    of at most two present components that a two-component rule is handed. Calls take a lock:
    an object holds the Cv of its last `set_Cv`."""

    def __init__(self, names: Sequence[str], constants: dict[str, Sequence[float]],
                 model: Optional[Conductivity.cpp_Conductivity] = None) -> None:
        self._names = list(names)
        self._constants = {field: list(constants[field]) for field in FIELDS}
        self.model: Conductivity.cpp_Conductivity = (model if model is not None
                                                     else self.new_model(range(len(self._names))))
        self._pairs: dict[tuple[int, ...], Conductivity.cpp_Conductivity] = {}
        self.lock: _thread.RLock = _thread.RLock()

    def new_model(self, components: Sequence[int]) -> Conductivity.cpp_Conductivity:
        """A new module object for the given components (indices), in their order."""
        return Conductivity.cpp_Conductivity(*([self._constants[field][i] for i in components] for field in FIELDS))

    def value(self, T: float, rho: float, x: Sequence[float], key: int, Cv: Sequence[float],
              low_pressure: bool = False) -> float:
        """Thermal conductivity, W/(m K), at T (K), rho (mol/m3), mole fractions x, with the
        phase key and each component's Cv (J/(mol K)) at T: the module's value, bit for bit."""
        path = correlation(key, rho, T, low_pressure)
        if path == "dense gas" or module_rule(len(self._names), low_pressure):
            with self.lock:
                self.model.set_Cv(list(Cv))
                value = self.model.conductivity(T, rho, list(x), key)
        else:
            present = self.present(x, path)
            model = self._pair(present)
            with self.lock:
                model.set_Cv([Cv[i] for i in present])
                value = model.conductivity(T, 0.0 if low_pressure else rho, [x[i] for i in present], key)
        if abs(value) == INFINITY:
            raise no_finite_value(RULE_NAMES[path], f"T = {T!r} K, rho = {rho!r} mol/m3")
        return value

    def present(self, x: Sequence[float], path: str) -> tuple[int, ...]:
        """The components present (x > 0) for a two-component rule; more than two is an error."""
        present = tuple(i for i, xi in enumerate(x) if xi > 0.0)
        if len(present) > 2:
            raise ValueError(f"{RULE_NAMES[path]} combines two components, and this state has {len(present)} "
                             f"present ({', '.join(self._names[i] for i in present)}); give at most two "
                             "non-zero fractions on it" + (", or a density at which the dense-gas rule answers."
                                                           if path == "dilute gas" else "."))
        return present

    def _pair(self, present: tuple[int, ...]) -> Conductivity.cpp_Conductivity:
        with self.lock:
            model = self._pairs.get(present)
            if model is None:
                model = self._pairs[present] = self.new_model(present)
            return model
