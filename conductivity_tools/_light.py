"""Light stand-ins for `typing.NamedTuple` and `functools.cache`, so that importing the package
costs what its own modules cost: typing, functools and the modules they import (collections, re,
enum, contextlib) take about 12 ms together, more than the package's own modules.

The modules write ``if TYPE_CHECKING: from typing import NamedTuple`` (and ``from functools
import cache``) and otherwise take the names from here, so that checkers read the standard ones
while run time builds the same kind of record: a tuple subclass with named fields in the order
of the class body's annotations, their defaults, ``_fields``, ``_field_defaults``, ``_make``,
``_replace``, ``_asdict``, ``__match_args__`` (from Python 3.10), the standard repr, and pickling
by class and values. The body's methods and docstrings are kept.
"""
from __future__ import annotations

import sys

TYPE_CHECKING = False
if TYPE_CHECKING:
    from typing import Any, Callable


def _field(index: int, name: str) -> Any:
    def value(record: tuple[Any, ...]) -> Any:
        return tuple.__getitem__(record, index)

    return property(value, doc=f"Alias for field number {index} ({name})")


class _Record(tuple):  # type: ignore[type-arg]
    """The methods every record shares, those of collections.namedtuple."""

    __slots__ = ()
    _fields: tuple[str, ...] = ()
    _field_defaults: dict[str, Any] = {}

    def __new__(cls, *values: Any, **by_name: Any) -> Any:
        fields = cls._fields
        if len(values) > len(fields):
            raise TypeError(f"{cls.__name__}() takes {len(fields)} arguments but {len(values)} were given")
        given = list(values)
        for name in fields[len(values):]:
            if name in by_name:
                given.append(by_name.pop(name))
            elif name in cls._field_defaults:
                given.append(cls._field_defaults[name])
            else:
                raise TypeError(f"{cls.__name__}() missing required argument: {name!r}")
        if by_name:
            raise TypeError(f"{cls.__name__}() got unexpected or repeated arguments: {', '.join(map(repr, by_name))}")
        return tuple.__new__(cls, given)

    @classmethod
    def _make(cls, iterable: Any) -> Any:
        made = tuple.__new__(cls, iterable)
        if len(made) != len(cls._fields):
            raise TypeError(f"Expected {len(cls._fields)} arguments, got {len(made)}")
        return made

    def _replace(self, **changes: Any) -> Any:
        values = [changes.pop(name, value) for name, value in zip(self._fields, self)]
        if changes:  # TypeError from Python 3.13 on, as namedtuple's
            raise (TypeError if sys.version_info >= (3, 13) else ValueError)(
                f"Got unexpected field names: {list(changes)!r}")
        return tuple.__new__(type(self), values)

    def _asdict(self) -> dict[str, Any]:
        return dict(zip(self._fields, self))

    def __repr__(self) -> str:
        return f"{type(self).__name__}({', '.join(f'{name}={value!r}' for name, value in zip(self._fields, self))})"

    def __getnewargs__(self) -> tuple[Any, ...]:
        return tuple(self)


class _RecordType(type):
    """Makes ``class Name(NamedTuple):`` a plain class deriving from _Record, as typing's
    NamedTuple makes it one deriving from tuple (a subclass of the record is then an ordinary
    subclass)."""

    def __new__(cls, name: str, bases: tuple[type, ...], namespace: dict[str, Any]) -> Any:
        if bases == (tuple,):  # NamedTuple itself
            return super().__new__(cls, name, bases, namespace)
        fields = tuple(namespace.get("__annotations__", {}))
        defaults = {field: namespace.pop(field) for field in fields if field in namespace}
        if any(field in defaults for field in fields[:len(fields) - len(defaults)]):
            raise TypeError(f"{name}: a field without a default follows one with a default")
        namespace.update({field: _field(index, field) for index, field in enumerate(fields)})
        namespace.update(__slots__=(), _fields=fields, _field_defaults=defaults)
        if sys.version_info >= (3, 10):  # positional patterns of match statements, as typing's
            namespace["__match_args__"] = fields
        return type(name, (_Record,), namespace)


class NamedTuple(tuple, metaclass=_RecordType):  # type: ignore[type-arg]
    """Base of a record: ``class Route(NamedTuple):`` with annotated fields, as in typing."""


def cache(function: Callable[..., Any]) -> Callable[..., Any]:
    """`functools.cache` for functions of hashable arguments: each result computed once per
    arguments (two threads may both compute a first result; one is kept)."""
    results: dict[tuple[Any, ...], Any] = {}

    def cached(*arguments: Any) -> Any:
        try:
            return results[arguments]
        except KeyError:
            return results.setdefault(arguments, function(*arguments))

    for attribute in ("__doc__", "__name__", "__qualname__", "__module__"):
        setattr(cached, attribute, getattr(function, attribute))
    cached.__wrapped__ = function  # type: ignore[attr-defined]
    return cached
