"""What an answer is: the route of the value of a state (its correlation, density, the accuracy
map's region and figures there), as `Mixture.path` returns it."""
from __future__ import annotations

import math

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if not TYPE_CHECKING:
    from ._light import NamedTuple
else:
    from typing import NamedTuple


class Route(NamedTuple):
    """The route of an answer: which correlation answers a state, at which density, in which
    region of the accuracy map, and the map's figures there."""

    correlation: str
    """"liquid", "dilute gas" or "dense gas"."""
    rho: float
    """Molar density, mol/m3: the one given, or the one computed from the pressure."""
    region: str
    """The map's region: "low-density", "moderate-density", "high-density", "near-critical",
    "liquid, Tr<0.8" or "liquid, Tr>=0.8"."""
    bias: float
    """The map's mean deviation there, per cent (library / reference - 1), on the density route
    taken (the density given, Peng-Robinson's or CoolProp's)."""
    mean_abs: float
    """The map's mean absolute deviation there, per cent."""
    figures_for: str
    """What the figures are for: the component's own, its class's, every mapped fluid's, or for
    a mixture its components' weighted by mole fraction; the path, route and region; and
    "unmeasured at this T" where the state lies outside the temperatures measured."""
    state: str
    """What the state is for the density route: "gas", "liquid", "supercritical", or "given"
    for a density given."""
    p90_abs: float = math.nan
    """The map's 90th percentile of the absolute deviation there, per cent: nine states in ten were closer."""
    measured_T_min: float = math.nan
    """The lowest temperature the figures were measured at, K."""
    measured_T_max: float = math.nan
    """The highest temperature the figures were measured at, K."""
    density_bias: float = 0.0
    """The density route's own part of `bias`: the mean deviation of its density from CoolProp's
    over the same states of the map, per cent (0 for a density given)."""
    density_mean_abs: float = 0.0
    """Its mean absolute deviation, per cent."""

    def __repr__(self) -> str:
        return (f"Route(correlation={self.correlation!r}, rho={self.rho!r} mol/m3, region={self.region!r}, "
                f"bias={self.bias:+.1f} %, mean_abs={self.mean_abs:.1f} %, p90_abs={self.p90_abs:.1f} %, "
                f"figures_for={self.figures_for!r}, state={self.state!r}, "
                f"measured_T_min={self.measured_T_min:.0f} K, measured_T_max={self.measured_T_max:.0f} K, "
                f"density_bias={self.density_bias:+.1f} %, density_mean_abs={self.density_mean_abs:.1f} %)")


Path = Route  # the former name
