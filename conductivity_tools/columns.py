"""A table's columns: what `Mixture.evaluate(..., columns=True)` returns beside the
conductivities - per state the density, the route (correlation), the accuracy map's region and
its figures there, and what the state is for the density route - made from the facts the
compiled loop found, as the command line writes them row by row.
"""
from __future__ import annotations

from . import routes, scope
from .density import SUPERCRITICAL_CODE
from .state import CORRELATIONS, REGIONS

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import Any

    import numpy
    from numpy.typing import NDArray

# The columns, in order: the conductivity, the fields of `Mixture.path`'s Route, and what each
# state's call says.
NAMES = ("conductivity", "rho", "correlation", "region", "bias", "mean_abs", "figures_for", "state", "p90_abs",
         "measured_T_min", "measured_T_max", "density_bias", "density_mean_abs", "said", "facts", "reason")


if TYPE_CHECKING:
    _ColumnDict = dict[str, Any]
else:
    _ColumnDict = dict


class Table(_ColumnDict):
    """The columns of a table of states, each a 1-d numpy array over the states in flat (C)
    index order of the broadcast shape (`shape`); a dict of column name to array, so that
    ``pandas.DataFrame(table)`` takes it as it is. The columns are those of `Mixture.path`'s
    Route, the conductivity, and what each state's call says (`said`, `facts`)."""

    def __init__(self, shape: tuple[int, ...], **columns: Any) -> None:
        super().__init__((name, columns[name]) for name in NAMES)
        self._shape = shape

    @property
    def shape(self) -> tuple[int, ...]:
        """The broadcast shape of the states: ``table.conductivity.reshape(table.shape)``."""
        return self._shape

    @property
    def conductivity(self) -> NDArray[numpy.float64]:
        """Thermal conductivity, W/(m K)."""
        return self["conductivity"]

    @property
    def rho(self) -> NDArray[numpy.float64]:
        """Molar density, mol/m3: the one given, or the one computed from the pressure."""
        return self["rho"]

    @property
    def correlation(self) -> NDArray[numpy.str_]:
        """"liquid", "dilute gas" or "dense gas"."""
        return self["correlation"]

    @property
    def region(self) -> NDArray[numpy.str_]:
        """The accuracy map's region (as `Route.region`)."""
        return self["region"]

    @property
    def bias(self) -> NDArray[numpy.float64]:
        """The map's mean deviation there on the density route taken, per cent."""
        return self["bias"]

    @property
    def mean_abs(self) -> NDArray[numpy.float64]:
        """The map's mean absolute deviation there, per cent."""
        return self["mean_abs"]

    @property
    def p90_abs(self) -> NDArray[numpy.float64]:
        """The map's 90th percentile of the absolute deviation there, per cent."""
        return self["p90_abs"]

    @property
    def measured_T_min(self) -> NDArray[numpy.float64]:
        """The lowest temperature the figures were measured at, K."""
        return self["measured_T_min"]

    @property
    def measured_T_max(self) -> NDArray[numpy.float64]:
        """The highest temperature the figures were measured at, K."""
        return self["measured_T_max"]

    @property
    def density_bias(self) -> NDArray[numpy.float64]:
        """The density route's own part: its density's mean deviation from CoolProp's, per cent."""
        return self["density_bias"]

    @property
    def density_mean_abs(self) -> NDArray[numpy.float64]:
        """Its mean absolute deviation, per cent."""
        return self["density_mean_abs"]

    @property
    def figures_for(self) -> NDArray[numpy.str_]:
        """What the figures are for (as `Route.figures_for`)."""
        return self["figures_for"]

    @property
    def state(self) -> NDArray[numpy.str_]:
        """What the state is for the density route: "gas", "liquid", "supercritical", or "given"."""
        return self["state"]

    @property
    def said(self) -> NDArray[numpy.str_]:
        """What each state's call warns, by the short names of its kinds of note, comma-separated
        ("" where it says nothing): "metastable", "Cp_extrapolated", "not_for", "near_critical",
        "near_critical_band", "liquefied_gas", "monatomic", "far_outside", "above_pressure_limit",
        "past_any_liquid", "liquid_above_Tc", "low_pressure_rule", "refused". The table warns
        each kind once; ``table.said`` picks out the states a warning is about (e.g.
        ``numpy.char.find(table.said, "near_critical") >= 0``)."""
        return self["said"]

    @property
    def reason(self) -> NDArray[numpy.str_]:
        """Why each state failed under ``errors="coerce"`` ("" where it did not): "range",
        "no_phase", "density_range", "refused", "two_components" or "no_finite_value"."""
        return self["reason"]

    @property
    def facts(self) -> NDArray[numpy.uint32]:
        """The compiled facts of each state: a sum of ``conductivity_tools.state.STATE`` flags."""
        return self["facts"]

    def __repr__(self) -> str:
        return f"<Table of {self['conductivity'].size} states, shape {self._shape}: {', '.join(NAMES)}>"

    def __reduce__(self) -> tuple[Any, ...]:
        return (_rebuild, (self._shape, dict(self)))


def _rebuild(shape: tuple[int, ...], columns: dict[str, Any]) -> Table:
    return Table(shape, **columns)


def table(np: Any, mixture: Any, shape: tuple[int, ...], T: Any, x: Any, conductivity: Any, facts: Any, phase: str,
          by_pressure: bool, eos: str = routes.DEFAULT.name) -> Table:
    """The columns of the states (flat arrays: T in K, x one row (n,) or one row per state,
    conductivity W/(m K)) from the facts the compiled loop wrote (`table_loop.Columns`)."""
    from .table_loop import REASONS, SAID

    names = np.array([REGIONS[code_] for code_ in range(len(REGIONS))])
    correlations = np.array([CORRELATIONS[code_] for code_ in range(len(CORRELATIONS))])
    correlation = correlations[facts.correlation]
    route = routes.taken(by_pressure, eos).map_key
    figures = _figures(np, mixture, T, x, facts.region, names, route, correlation == "dense gas")
    code = facts.code
    state = np.where(code == SUPERCRITICAL_CODE, "supercritical", phase) if by_pressure else np.full(T.size, "given")
    return Table(shape, conductivity=conductivity, rho=facts.rho, correlation=correlation, region=names[facts.region],
                 state=state, said=_said_names(np, facts.said, SAID), facts=facts.flags,
                 reason=np.array(REASONS)[facts.reason], **figures)


def _said_names(np: Any, bits: Any, said: tuple[str, ...]) -> Any:
    """The short names of the kinds each state's call says, comma-separated, from their bits."""
    distinct, inverse = np.unique(bits, return_inverse=True)
    texts = [",".join(name for k, name in enumerate(said) if int(value) >> k & 1) for value in distinct.tolist()]
    return np.array(texts if texts else [""], dtype=str)[inverse.reshape(-1)] if bits.size else np.array([], dtype=str)


def _figures(np: Any, mixture: Any, T: Any, x: Any, region: Any, names: Any, route: str,
             dense: Any) -> dict[str, Any]:
    """The map's figures of each state (as `Mixture.path` gives them): one look-up per distinct
    region, rule (`dense`: True on the dense rule) and composition, and "unmeasured" where a
    state's T lies outside their range."""
    from . import words

    case = region.astype(np.int64) * 2 + dense  # the region and the rule in one code
    if x.ndim == 1:  # one composition: a look-up per region and rule
        cases, inverse = np.unique(case, return_inverse=True)
        distinct = [(x.tolist(), int(code)) for code in cases.tolist()]
    else:
        keys = np.concatenate([x, case[:, None].astype(float)], axis=1)
        rows, inverse = np.unique(keys, axis=0, return_inverse=True)
        distinct = [(row[:-1], int(row[-1])) for row in rows.tolist()]
    inverse = inverse.reshape(-1)
    size = len(distinct)
    bias, mean_abs, p90, low, high, density_bias, density_mean_abs = (np.empty(size) for _ in range(7))
    label, unmeasured = [], []
    cas, components = mixture.cas, mixture.names
    for k, (fractions, code) in enumerate(distinct):
        found = scope.state_figure(str(names[code // 2]), route, cas, components, fractions, bool(code % 2))
        bias[k], mean_abs[k], p90[k] = found.bias, found.mean_abs, found.p90_abs
        density_bias[k], density_mean_abs[k] = found.density_bias, found.density_mean_abs
        low[k], high[k] = found.T_range or (-np.inf, np.inf)
        label.append(found.label)
        unmeasured.append(words.figures_for(found, -1.0))
    outside = (T < low[inverse]) | (T > high[inverse])
    texts = np.where(outside, np.array(unmeasured, dtype=str)[inverse], np.array(label, dtype=str)[inverse])
    return {"bias": bias[inverse], "mean_abs": mean_abs[inverse], "p90_abs": p90[inverse], "figures_for": texts,
            "measured_T_min": low[inverse], "measured_T_max": high[inverse], "density_bias": density_bias[inverse],
            "density_mean_abs": density_mean_abs[inverse]}
