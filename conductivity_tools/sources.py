"""The sources of a record: the package's table, constants from chemicals' databanks with Cp(T)
from thermo, constants with Cp(T) from CoolProp's HEOS fluids, and the user's own (`Record`).
Each library is imported only when asked for; each function returns the keyword arguments of
`Mixture`, and `combined` those of a mixture whose components come from several sources.
"""
from __future__ import annotations

from . import blends, words
from . import components as _table
from .components import UnknownComponentError
from .constants import R
from .heat_capacity import CoolPropCp, ThermoCp
from .optional import need

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Callable, NamedTuple, Optional
else:
    from ._light import NamedTuple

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
                Cp_range=[_thermo_range(function, name) for function, name in zip(Cp, names)], cas=cas)


def _thermo_range(function: ThermoCp, name: str) -> tuple[float, ...]:
    """The temperatures of thermo's Cp method for a compound; an UnknownComponentError naming it
    where thermo has no ideal-gas Cp method for it (no published correlation it carries)."""
    try:
        return function.T_range()
    except KeyError:  # thermo chose no method: its T_limits have no entry for None
        raise UnknownComponentError(words.no_thermo_Cp(name, function.cas, _table.find(function.cas))) from None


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


class Record(NamedTuple):
    """One component as the user gives it, for `Mixture.from_records`: its name, the six
    constants in SI units, its ideal-gas Cp(T) and the range it holds over (None: any T), and
    an identifier (CAS number; default the name)."""

    name: str
    Tc: float  # K
    Vc: float  # m3/mol
    Zc: float  # -
    omega: float  # -
    M: float  # kg/mol
    Tb: float  # K
    Cp: Callable[[float], float]  # T (K) -> ideal-gas Cp, J/(mol K)
    Cp_range: Optional[tuple[float, float]] = None  # (Tmin, Tmax), K
    cas: Optional[str] = None


SOURCES: tuple[str, ...] = ("table", "chemicals", "coolprop")


def table_record(names: Sequence[str]) -> dict[str, Any]:
    """The keyword arguments of `Mixture` for names of the table (`Mixture.from_names`'s)."""
    found = [blends.table_name(name) for name in names]  # a blend's name: the error says what it holds
    *six, _ = _table.constants(found)
    heat = [_table.heat_capacity(name) for name in found]
    return dict(names=found, **dict(zip(FIELDS, six)), Cp=[function for function, _ in heat],
                Cp_range=[span for _, span in heat], cas=[_table.CAS[name] for name in found])


def record(name: str, source: str = "table") -> Record:
    """One component's record from a source: "table" (the package's), "chemicals" (chemicals
    and thermo) or "coolprop" (a CoolProp fluid), for `Mixture.from_records`."""
    if source not in SOURCES:
        raise ValueError(f"source must be one of {', '.join(map(repr, SOURCES))}, not {source!r}.")
    found = {"table": table_record, "chemicals": chemicals_record, "coolprop": coolprop_record}[source]([name])
    return Record(found["names"][0], *(found[field][0] for field in FIELDS), found["Cp"][0], found["Cp_range"][0],
                  found["cas"][0])


def combined(records: Sequence[Any]) -> dict[str, Any]:
    """The keyword arguments of `Mixture` for components each given as a name of the table or a
    `Record` (from `record(name, source)`, or the user's own), in order."""
    if isinstance(records, (str, Record)):
        raise TypeError("records must be a sequence of names and Records, one per component; for one component "
                        f"give [{records!r}].")
    found = [record(item) if isinstance(item, str) else item for item in records]
    for item in found:
        if not isinstance(item, Record):
            raise TypeError(f"{item!r} is neither a name of the table nor a Record: give a name (str), "
                            "conductivity_tools.sources.record(name, source), or Record(name, Tc, Vc, Zc, omega, M, "
                            "Tb, Cp).")
    columns: dict[str, Any] = {field: [getattr(item, field) for item in found] for field in Record._fields}
    columns["names"] = columns.pop("name")
    columns["cas"] = [item.name if item.cas is None else item.cas for item in found]
    return columns
