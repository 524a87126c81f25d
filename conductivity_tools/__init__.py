"""Companion of the Conductivity module: component constants by name and the user's path from
names and a state to a thermal conductivity. It imports Conductivity and never changes it."""
from importlib import metadata as _metadata

__version__ = _metadata.version("Conductivity")
