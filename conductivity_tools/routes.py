"""The density routes, one row each: how a state's molar density is found, how the command line
and the accuracy map name the route, the pressure past which its densities are not held, and
the functions of `density` that find them (named, since `density` words its notes through
`words`, whose figures read the routes from here: `density.route_solver`, `density.route_density`).

Every reader of a route takes it from here: the checks of ``eos=`` (`inputs.EOS_CHOICES`), the
command line, the map's figures (`scope`: a figure is looked up by the route's map key), the
tables (`table_density`, `table_loop`, `evaluate`, `columns`) and the map itself (validation).
A word or a map key that is not in the table fails at once (`named`, `mapped`): no route is
ever quoted another route's figures.
"""
from __future__ import annotations

from .limits import PENG_ROBINSON_PRESSURE_LIMIT

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any, NamedTuple, Optional

    from .types import EquationOfState
else:
    from ._light import NamedTuple


class DensityRoute(NamedTuple):
    """One density route."""

    name: str
    """Its word: the ``eos=`` of a density from a pressure, or "given" for a density given."""
    label: str
    """How the command line names its densities ("Peng-Robinson at 5e6 Pa")."""
    map_key: str
    """The key of its figures in the accuracy map (table_figures.csv's ``route``)."""
    map_label: str
    """How a figure of the map names it."""
    pressure_limit: Optional[float]
    """Pa: the pressure past which its densities are not held (a RangeWarning past it, from the
    compiled facts); None where the route has no such limit of the companion's."""
    solver: Optional[str]
    """The function of `density` that makes what the route keeps per record, from Tc (K), Vc
    (m3/mol), Zc, omega and kij; None for a density given."""
    density: Optional[str]
    """The function of `density` that finds the `Density` of one state, density(solver, T, p, x,
    phase, cas, Tc): T in K, p in Pa, mole fractions x, the record's CAS numbers (or CoolProp
    names) and Tc (K); None for a density given."""
    compiled: bool = False
    """Its solver is the compiled one that the one-state call and the table loop run themselves
    (a table's densities in one call, `density.describe` reading its codes)."""


GIVEN = DensityRoute("given", "given", "ref", "at the density given", None, None, None)
PENG_ROBINSON = DensityRoute("peng-robinson", "Peng-Robinson", "pr", "Peng-Robinson density",
                             PENG_ROBINSON_PRESSURE_LIMIT, "solver", "peng_robinson_state", True)
COOLPROP = DensityRoute("coolprop", "CoolProp HEOS", "cp", "CoolProp density", None, "coolprop_states",
                        "coolprop_state")
ROUTES: tuple[DensityRoute, ...] = (GIVEN, PENG_ROBINSON, COOLPROP)
"""Every route, in the map's order (its columns rho_ref, rho_pr, rho_cp)."""
FROM_PRESSURE: tuple[DensityRoute, ...] = tuple(route for route in ROUTES if route.density is not None)
"""The routes of a density from a pressure, in the order of `types.EquationOfState`."""
DEFAULT: DensityRoute = PENG_ROBINSON
"""The route of ``eos=``'s default."""
EOS_CHOICES: tuple[EquationOfState, ...] = tuple(route.name for route in FROM_PRESSURE)  # type: ignore[assignment]
"""The words ``eos=`` takes (the tests hold them to `types.EquationOfState`)."""

_BY_NAME = {route.name: route for route in FROM_PRESSURE}
_BY_MAP_KEY = {route.map_key: route for route in ROUTES}


def _one_of(words: Sequence[str]) -> str:
    return ", ".join(map(repr, words))


def named(eos: Any) -> DensityRoute:
    """The route of an ``eos=`` word; any other value is a ValueError naming the words there are."""
    found = _BY_NAME.get(eos) if isinstance(eos, str) else None
    if found is None:
        raise ValueError(f"eos must be one of {_one_of(EOS_CHOICES)}, not {eos!r}.")
    return found


def taken(by_pressure: bool, eos: Any) -> DensityRoute:
    """The route of a state: `named(eos)` for a density from a pressure, else `GIVEN`."""
    return named(eos) if by_pressure else GIVEN


def mapped(map_key: str) -> DensityRoute:
    """The route of a map key; any other is a KeyError: a figure is never taken from another route's."""
    found = _BY_MAP_KEY.get(map_key)
    if found is None:
        raise KeyError(f"no density route has the map key {map_key!r}; the routes' keys are "
                       f"{_one_of(list(_BY_MAP_KEY))} (conductivity_tools.routes)")
    return found


def _held(table: Sequence[DensityRoute]) -> None:
    """The compiled facts judge one pressure limit, Peng-Robinson's (limits.COMPILED): a route
    that needs another must hand it to them first. No two routes share a word or a map key."""
    for route in table:
        if route.pressure_limit not in (None, PENG_ROBINSON_PRESSURE_LIMIT):
            raise ValueError(f"the density route {route.name!r} has a pressure limit of {route.pressure_limit!r} Pa, "
                             "which the compiled facts do not judge")
    words = [route.name for route in table]
    keys = [route.map_key for route in table]
    if len(set(words)) != len(words) or len(set(keys)) != len(keys):
        raise ValueError("two density routes share a word or a map key")


_held(ROUTES)
