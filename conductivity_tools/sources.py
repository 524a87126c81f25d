"""The optional third-party sources of a record: constants from chemicals' databanks with Cp(T)
from thermo, and constants with Cp(T) from CoolProp's HEOS fluids. Each library is imported only
when asked for; each function returns the keyword arguments of `Mixture`.
"""
from __future__ import annotations

from .components import UnknownComponentError
from .constants import R
from .heat_capacity import CoolPropCp, ThermoCp
from .optional import need

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any

FIELDS = ("Tc", "Vc", "Zc", "omega", "M", "Tb")


def chemicals_record(names: Sequence[str]) -> dict[str, Any]:
    """Constants from chemicals (molar masses converted from g/mol to kg/mol) and thermo's
    ``HeatCapacityGas`` Cp(T), by anything chemicals' ``CAS_from_any`` resolves."""
    chemicals = need("chemicals")
    need("thermo")  # Cp(T) comes from it
    cas = []
    for name in names:
        try:
            cas.append(chemicals.CAS_from_any(name))
        except ValueError:
            raise UnknownComponentError(f"chemicals does not know the component {name!r}.") from None
    lookups = {"Tc": chemicals.Tc, "Vc": chemicals.Vc, "Zc": chemicals.Zc, "omega": chemicals.omega,
               "M": chemicals.MW, "Tb": chemicals.Tb}
    constants: dict[str, list[float]] = {}
    for field, lookup in lookups.items():
        values = [lookup(number) for number in cas]
        missing = [name for name, value in zip(names, values) if value is None]
        if missing:
            raise UnknownComponentError(f"chemicals has no {field} for {', '.join(map(str, missing))}.")
        constants[field] = [float(v) for v in values]
    constants["M"] = [m / 1000.0 for m in constants["M"]]  # g/mol -> kg/mol
    Cp = [ThermoCp(number) for number in cas]
    return dict(names=[str(name) for name in names], **constants, Cp=Cp,
                Cp_range=[function.T_range() for function in Cp], cas=cas)


def coolprop_record(fluids: Sequence[str]) -> dict[str, Any]:
    """Constants and ideal-gas Cp(T) of CoolProp's HEOS fluids: Vc = 1/rho_c,
    Zc = p_c Vc / (R Tc), Tb the saturation temperature at 101325 Pa, Cp(T) its ``cp0molar``
    over the fluid's equation-of-state range."""
    CoolProp = need("CoolProp.CoolProp", "Mixture.from_coolprop needs CoolProp: pip install CoolProp")
    columns: dict[str, list[float]] = {field: [] for field in FIELDS}
    ranges = []
    for fluid in fluids:
        try:
            state = CoolProp.AbstractState("HEOS", fluid)
        except ValueError:
            raise UnknownComponentError(f"CoolProp does not know the fluid {fluid!r}.") from None
        Vc = 1.0 / state.rhomolar_critical()
        columns["Tc"].append(state.T_critical())
        columns["Vc"].append(Vc)
        columns["Zc"].append(state.p_critical() * Vc / (R * state.T_critical()))
        columns["omega"].append(state.acentric_factor())
        columns["M"].append(state.molar_mass())
        state.update(CoolProp.PQ_INPUTS, 101325.0, 0.0)
        columns["Tb"].append(state.T())
        ranges.append((state.Tmin(), state.Tmax()))
    return dict(names=list(fluids), **columns, Cp=[CoolPropCp(fluid) for fluid in fluids],
                Cp_range=ranges, cas=list(fluids))
