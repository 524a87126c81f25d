"""`Mixture` and its `Route`, where callers of earlier releases import them from (and where
their pickles find `_rebuild`): the record is `record`'s, its one-state calls `one_state`'s."""
from __future__ import annotations

from . import record as _record
from .answer import Path, Route
from .inputs import EOS_CHOICES  # noqa: F401  (the command line's choices)
from .one_state import Mixture

TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Optional

__all__ = ["Mixture", "Route", "Path"]


def _rebuild(cls: Any, arguments: Optional[dict[str, Any]] = None, extra: Optional[dict[str, Any]] = None) -> Mixture:
    """A pickled Mixture of an earlier release: its class and constants (or the constants alone)."""
    if isinstance(cls, dict):
        cls, arguments = Mixture, cls
    assert arguments is not None
    return _record._rebuild(cls, arguments, extra)
