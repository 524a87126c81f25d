"""The record of a mixture: the names, the six constants of each component in SI units, their
ideal-gas Cp(T) with its range, the Peng-Robinson kij and CAS numbers; its checks at construction,
Cv(T), pickling and copying, and the constructors from the component table, chemicals and
CoolProp. What a state's answer needs from it is `Mixture`'s (`one_state`)."""
from __future__ import annotations

import _thread

from . import blends as _blends
from . import components as _table
from . import inputs, words
from . import sources as _sources
from .constants import R
from .heat_capacity import NoPublishedCp, liquid_Cv
from .sources import chemicals_record, coolprop_record

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, Callable, Optional, TypeVar

    from .types import ComponentNames

    Record = TypeVar("Record", bound="MixtureRecord")


class MixtureRecord:
    """The constants and Cp(T) of a mixture's components, checked (`Mixture` documents the
    arguments); read-only once built."""

    # The attributes the record and its calls make for themselves: a copy or a pickle makes them
    # anew, and carries any other attribute (a subclass's) as it is.
    _own_attributes = frozenset({"_names", "_constants", "_Cp", "_Cp_range", "_kij", "_cas", "_extrapolate_Cp",
                                 "_lock", "_Cv_of"})

    def __init__(self, *, names: ComponentNames, Tc: Sequence[float], Vc: Sequence[float],
                 Zc: Sequence[float], omega: Sequence[float], M: Sequence[float],
                 Tb: Sequence[float], Cp: Sequence[Callable[[float], float]],
                 Cp_range: Optional[Sequence[Optional[tuple[float, float]]]] = None,
                 kij: Optional[Sequence[Sequence[float]]] = None,
                 cas: Optional[Sequence[str]] = None, extrapolate_Cp: bool = False) -> None:
        names = inputs.component_names(names)
        constants = inputs.constants(names, {"Tc": Tc, "Vc": Vc, "Zc": Zc, "omega": omega, "M": M, "Tb": Tb})
        inputs.components_once(names, list(zip(*constants.values())))
        self._names = tuple(names)
        self._constants = {field: tuple(values) for field, values in constants.items()}
        self._Cp = tuple(inputs.heat_capacities(names, Cp))
        self._Cp_range = tuple(inputs.ranges(names, Cp_range))
        self._kij = inputs.interaction_parameters(names, kij)
        self._cas = tuple(names if cas is None else (str(c) for c in cas))
        if len(self._cas) != len(names):
            raise ValueError(f"cas has {len(self._cas)} entries, but names has {len(names)} components.")
        self._extrapolate_Cp = bool(extrapolate_Cp)
        self._lock = _thread.RLock()
        self._Cv_of: Optional[tuple[tuple[float, bool], tuple[float, ...]]] = None  # ((T, liquid), Cv at T)
        self._prepare()

    def _prepare(self) -> None:
        """What the calls of a record's states need made once from its constants: nothing for
        the record itself (`Mixture` makes its solvers here)."""

    # -- the record -------------------------------------------------------------------------
    @property
    def names(self) -> list[str]:
        """Component names, in order."""
        return list(self._names)

    @property
    def Tc(self) -> list[float]:
        """Critical temperatures, K."""
        return list(self._constants["Tc"])

    @property
    def Vc(self) -> list[float]:
        """Critical molar volumes, m3/mol."""
        return list(self._constants["Vc"])

    @property
    def Zc(self) -> list[float]:
        """Critical compressibility factors."""
        return list(self._constants["Zc"])

    @property
    def omega(self) -> list[float]:
        """Acentric factors."""
        return list(self._constants["omega"])

    @property
    def M(self) -> list[float]:
        """Molar masses, kg/mol."""
        return list(self._constants["M"])

    @property
    def Tb(self) -> list[float]:
        """Normal boiling temperatures, K."""
        return list(self._constants["Tb"])

    @property
    def cas(self) -> list[str]:
        """CAS numbers or CoolProp fluid names."""
        return list(self._cas)

    @property
    def kij(self) -> Optional[list[list[float]]]:
        """Peng-Robinson binary interaction parameters, or None (all 0)."""
        return None if self._kij is None else [list(row) for row in self._kij]

    @property
    def Cp_range(self) -> list[Optional[tuple[float, float]]]:
        """(Tmin, Tmax) of each Cp(T), K, or None."""
        return list(self._Cp_range)

    @property
    def extrapolate_Cp(self) -> bool:
        """Whether Cp(T) may be extrapolated."""
        return self._extrapolate_Cp


    def Cp(self, T: float) -> list[float]:
        """Ideal-gas heat capacity of each component at T (K), J/(mol K), in component order, as
        the Cp functions give it (no range check).

        Raises
        ------
        ValueError
            A component whose table row has no published Cp (`heat_capacity.NoPublishedCp`):
            the message says how to give one.
        """
        for function in self._Cp:
            if type(function) is NoPublishedCp:
                raise ValueError(words.no_published_Cp(function.name))
        return [float(function(T)) for function in self._Cp]

    def Cv(self, T: float) -> list[float]:
        """Ideal-gas Cv = Cp(T) - R of each component at T (K), J/(mol K): the values the module
        is handed. Refuses a T outside a Cp range unless `extrapolate_Cp` (then warns).

        Raises
        ------
        ValueError
            T outside a component's Cp range (without `extrapolate_Cp`); a Cp below 2.5 R.
        """
        Cv, notes = self._Cv_and_notes(inputs.temperature(T))
        words.announce(2, ranges=notes, worded=True)
        return list(Cv)

    def _Cv_and_notes(self, T: float, key: int = 2) -> tuple[tuple[float, ...], list[str]]:
        """Cv (J/(mol K)) at T (K) for a state of phase key `key`, and the range notes it owes.
        A liquid (key 1) needs no ideal-gas Cp: its Cv (`heat_capacity.liquid_Cv`) has no range
        check and raises nothing."""
        liquid = key == 1
        notes = [] if liquid else self._Cp_range_notes(T, T)
        with self._lock:
            cached = self._Cv_of
            if cached is not None and cached[0] == (T, liquid):
                return cached[1], notes
            if liquid:
                Cv = liquid_Cv(self._Cp, self._Cp_range, T)
            else:
                Cp = self.Cp(T)
                inputs.checked_Cp(self._names, T, Cp, self._constants["M"])
                Cv = tuple(value - R for value in Cp)
            self._Cv_of = ((T, liquid), Cv)
            return Cv, notes

    def _Cp_range_notes(self, T_low: float, T_high: float) -> list[str]:
        return words.Cp_range_notes(self._names, self._Cp_range, T_low, T_high, self._extrapolate_Cp)

    def __repr__(self) -> str:
        return f"<{type(self).__name__} of {len(self._names)}: {', '.join(self._names)}>"

    def __reduce__(self) -> tuple[Any, ...]:
        # The module's object cannot be pickled; a pickled Mixture is its class and constants,
        # and the copy builds its own object from them (as worker processes must).
        extra = {k: v for k, v in self.__dict__.items() if k not in self._own_attributes}
        return (_rebuild, (type(self), self._arguments(), extra))

    def __copy__(self: Record) -> Record:
        return _rebuild(type(self), self._arguments(), {k: v for k, v in self.__dict__.items()
                                                        if k not in self._own_attributes})

    def _arguments(self) -> dict[str, Any]:
        arguments: dict[str, Any] = {"names": list(self._names), "Cp": list(self._Cp), "Cp_range": list(self._Cp_range),
                                     "kij": self.kij, "cas": list(self._cas), "extrapolate_Cp": self._extrapolate_Cp}
        arguments.update({field: list(values) for field, values in self._constants.items()})
        return arguments

    @property
    def Cp_functions(self) -> list[Callable[[float], float]]:
        """The Cp(T) functions, one per component."""
        return list(self._Cp)

    # -- building from data -----------------------------------------------------------------
    @classmethod
    def from_names(cls: type[Record], names: ComponentNames, *, kij: Optional[Sequence[Sequence[float]]] = None,
                   extrapolate_Cp: bool = False) -> Record:
        """A mixture from the package's component table (Poling, Prausnitz and O'Connell, 5th
        ed., Appendix A, and chemicals' databanks; docs/components.md): constants, and Cp(T)
        from the row's published ideal-gas correlation (the appendix's polynomial, `PolingCp`,
        or TRC's form, `TRCCp`) with its valid temperature range.

        Parameters
        ----------
        names : sequence of str
            Component names as the table spells them or any spelling it takes
            (``conductivity_tools.components`` lists them).
        kij : n x n nested sequence of float, optional
            Peng-Robinson binary interaction parameters; default 0.
        extrapolate_Cp : bool, optional
            As for `Mixture`.

        Raises
        ------
        KeyError
            A name the table lacks (`UnknownComponentError`); the message lists close matches.
        ValueError
            Two names of one component (``["methane", "CH4"]``).
        """
        given = inputs.component_names(names)
        found = [_blends.table_name(name) for name in given]  # a blend's name: the error says what it holds
        inputs.components_once(given, found)
        *six, _ = _table.constants(found)
        heat = [_table.heat_capacity(name) for name in found]
        return cls(names=found, **dict(zip(("Tc", "Vc", "Zc", "omega", "M", "Tb"), six)),
                   Cp=[function for function, _ in heat], Cp_range=[span for _, span in heat],
                   kij=kij, cas=[_table._BY_NAME[name]["CAS"] for name in found], extrapolate_Cp=extrapolate_Cp)

    @classmethod
    def from_chemicals(cls: type[Record], names: ComponentNames, *, kij: Optional[Sequence[Sequence[float]]] = None,
                       extrapolate_Cp: bool = False) -> Record:
        """A mixture with constants from chemicals' databanks and Cp(T) from thermo's
        ``HeatCapacityGas``, by anything chemicals' ``CAS_from_any`` resolves (names, formulas,
        CAS numbers); chemicals' g/mol are converted to kg/mol. Both libraries are imported
        only here.

        Raises
        ------
        ImportError
            chemicals or thermo is not installed.
        KeyError
            chemicals does not know a name, or lacks one of its constants.
        """
        return cls(**chemicals_record(inputs.component_names(names)), kij=kij, extrapolate_Cp=extrapolate_Cp)

    @classmethod
    def from_blend(cls: type[Record], name: str, *, kij: Optional[Sequence[Sequence[float]]] = None,
                   extrapolate_Cp: bool = False) -> tuple[Record, list[float]]:
        """A named blend from the table and its mole fractions: ASHRAE 34's refrigerant blends
        whose components the table holds ("R-410A", "R-407C", "R-404A", ...; any case, with or
        without the R- or HFC- prefix) by their nominal mass composition, and dry air
        (``conductivity_tools.blends.names()`` lists them).

        Returns
        -------
        (Mixture, list of float)
            The mixture of the blend's components (as `from_names`), and the mole fractions in
            component order: ``M, x = Mixture.from_blend("R-410A"); M.conductivity(300.0, x, p=1e5)``.

        Raises
        ------
        KeyError
            No blend of that name, or one whose component the table lacks (`UnknownComponentError`).
        """
        return _blends.build(cls, name, kij=kij, extrapolate_Cp=extrapolate_Cp)

    @classmethod
    def from_records(cls: type[Record], records: Sequence[Any], *, kij: Optional[Sequence[Sequence[float]]] = None,
                     extrapolate_Cp: bool = False) -> Record:
        """A mixture whose components come from several sources, in order: each a name of the
        table (str), or a `conductivity_tools.sources.Record`: ``sources.record(name, "chemicals")``
        (or ``"coolprop"``, ``"table"``), or the user's own
        ``Record(name, Tc, Vc, Zc, omega, M, Tb, Cp, Cp_range=None, cas=None)`` in SI units.
        ``Mixture.from_records(["methane", sources.record("DMSO", "chemicals")])``.

        Raises
        ------
        KeyError
            A name a source lacks (`UnknownComponentError`).
        TypeError
            An item neither a name nor a Record.
        """
        return cls(**_sources.combined(records), kij=kij, extrapolate_Cp=extrapolate_Cp)

    @classmethod
    def from_coolprop(cls: type[Record], fluids: ComponentNames, *, kij: Optional[Sequence[Sequence[float]]] = None,
                      extrapolate_Cp: bool = False) -> Record:
        """A mixture with constants and ideal-gas Cp(T) from CoolProp's HEOS fluids (CoolProp
        imported only here): Vc = 1/rho_c, Zc = p_c Vc / (R Tc), Tb the saturation temperature
        at 101325 Pa, Cp(T) CoolProp's ``cp0molar`` over the fluid's equation-of-state range.

        Raises
        ------
        ImportError
            CoolProp is not installed.
        KeyError
            CoolProp does not know a fluid.
        """
        return cls(**coolprop_record(inputs.component_names(fluids)), kij=kij, extrapolate_Cp=extrapolate_Cp)


def _rebuild(cls: Any, arguments: dict[str, Any], extra: Optional[dict[str, Any]] = None) -> Any:
    """A record (or a subclass) from its constants, without the subclass's own __init__; the
    subclass's attributes are restored as they were."""
    mixture = cls.__new__(cls)
    MixtureRecord.__init__(mixture, **arguments)
    if extra:
        mixture.__dict__.update(extra)
    return mixture
