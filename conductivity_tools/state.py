"""The facts of one state as the compiled part finds them (`_kernels.OneState`): what is
remarkable about the state and each of its components, its region of the accuracy map and the
correlation that answers. `words` turns them into warnings; nothing here is worded.
"""
from __future__ import annotations

from . import _kernels

TYPE_CHECKING = False  # typing stays unimported at run time (see _light)
if TYPE_CHECKING:
    from typing import NamedTuple
else:
    from ._light import NamedTuple

STATE: dict[str, int] = _kernels.STATE_FACTS  # flag of each fact of a state, by name
COMPONENT: dict[str, int] = _kernels.COMPONENT_FACTS  # flag of each fact of a component, by name
# The flags after which the compiled call has no value: Python's steps find it.
LEFT_TO_PYTHON: int = STATE["answer_left_to_python"]
# The flags after which the compiled call found no Cv (and so no facts): Python's steps find both.
NO_CV: int = STATE["Cp_outside"] | STATE["Cp_low"] | STATE["Cp_not_compiled"]
REGION_CODES: dict[str, int] = _kernels.REGION_CODES  # the compiled part's code of each region, by its own name
REGIONS: dict[int, str] = _kernels.REGION_NAMES  # the accuracy map's region names (the figures' keys), by code
CORRELATIONS: dict[int, str] = {code: name for name, code in _kernels.CORRELATION_CODES.items()}
_PHASE_KEYS = {"liquid": 1, "gas": 2}


def region(reduced_T: float, reduced_rho: float, phase: str = "gas", *, band: bool = True) -> str:
    """The accuracy map's region at T / Tc and rho / rho_c of `phase` ("gas" or "liquid"): the
    compiled test every state's facts take, judged by `limits`; ``band=False`` leaves the
    near-critical band to the regions by density (the CoolProp map's own four gas regions)."""
    from .limits import COMPILED

    return REGIONS[_kernels.region(reduced_T, reduced_rho, _PHASE_KEYS[phase], COMPILED, near_critical_band=band)]


class Facts(NamedTuple):
    """What is remarkable about one state."""

    flags: int
    """The state's facts: a sum of `STATE` flags."""
    region: str
    """The accuracy map's region."""
    correlation: str
    """"liquid", "dilute gas" or "dense gas"."""
    components: bytes
    """Each component's facts, one byte each: a sum of `COMPONENT` flags."""

    def which(self, fact: str) -> list[int]:
        """The components (indices, in order) of which `fact` (a `COMPONENT` name) holds."""
        flag = COMPONENT[fact]
        return [i for i, facts in enumerate(self.components) if facts & flag]

    def holds(self, fact: str) -> bool:
        """Whether the state fact `fact` (a `STATE` name) holds."""
        return bool(self.flags & STATE[fact])


def of_codes(flags: int, region: int, correlation: int, components: bytes) -> Facts:
    """The facts from the compiled part's codes."""
    return Facts(flags, REGIONS[region], CORRELATIONS[correlation], components)
