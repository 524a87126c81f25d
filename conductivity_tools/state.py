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
# The accuracy map's region names (the figures' keys) by the compiled part's codes.
REGIONS: dict[int, str] = {_kernels.REGION_CODES[code]: name for code, name in (
    ("low_density", "low-density"), ("moderate_density", "moderate-density"), ("high_density", "high-density"),
    ("near_critical", "near-critical"), ("liquid_low_T", "liquid, Tr<0.8"), ("liquid_high_T", "liquid, Tr>=0.8"),
    ("near_critical_band", "near-critical band"))}
CORRELATIONS: dict[int, str] = {code: name for name, code in _kernels.CORRELATION_CODES.items()}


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
