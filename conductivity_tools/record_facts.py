"""What the compiled facts read of a record besides its constants, as `_kernels.OneState` and
the table loop (`_kernels.conductivities` with limits) both take it: the components the method
is not for, and where the accuracy map refuses each component (`scope`'s refusals).
"""
from __future__ import annotations

import math

from . import scope
from .state import REGIONS

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from collections.abc import Sequence
    from typing import Any

_REGION_BY_NAME = {name: code for code, name in REGIONS.items()}  # the region codes, by the map's names


def _gas_refused_from(cas: str, name: str) -> float:
    """K: the temperature from which the map refuses a component as a gas (inf: nowhere)."""
    found = scope.refusal(cas, name, "gas")
    return math.inf if found is None else found.T_from


def of_components(cas: Sequence[str], names: Sequence[str]) -> dict[str, Any]:
    """The keywords not_for, refused_liquid, refused_gas_from_T (K) and refused_gas_regions
    (sums of 1 << region code) of the components, in order."""
    pairs = list(zip(cas, names))
    return {"not_for": [bool(scope.not_for(c, n)) for c, n in pairs],
            "refused_liquid": [scope.refusal(c, n, "liquid") is not None for c, n in pairs],
            "refused_gas_from_T": [_gas_refused_from(c, n) for c, n in pairs],
            "refused_gas_regions": [scope.refused_gas_regions(c, n, _REGION_BY_NAME) for c, n in pairs]}
