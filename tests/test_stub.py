"""The type stub describes the module as it is at run time: the same members, parameter names,
counts and types, so the two cannot drift apart. It is a stub-only package (PEP 561),
Conductivity-stubs, installed beside the module, where type checkers look for it by name."""
import ast
import os
import pathlib
import re

import pytest

import Conductivity

cls = Conductivity.cpp_Conductivity
MEMBERS = ["__init__", "conductivity", "dkdT", "set_Cv", "set_dCvdT"]
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SITE = os.path.dirname(Conductivity.__file__)
INSTALLED_STUB = os.path.join(SITE, "Conductivity-stubs", "__init__.pyi")
SOURCE_STUB = os.path.join(ROOT, "Conductivity-stubs", "__init__.pyi")
# The module's signatures name the list parameters List[float]; the stub types them as the
# protocol of what the module reads (a length and float-like items), so that a type checker
# takes the tuples, ranges and numpy arrays the module takes.
STUB_KIND = {"List[float]": "_FloatSequence"}


def stub_path():
    return INSTALLED_STUB if os.path.exists(INSTALLED_STUB) else SOURCE_STUB


def stub_members():
    tree = ast.parse(pathlib.Path(stub_path()).read_text())
    (klass,) = [node for node in tree.body if isinstance(node, ast.ClassDef) and node.name == "cpp_Conductivity"]
    members = {}
    for node in klass.body:
        if isinstance(node, ast.FunctionDef):
            args = node.args.posonlyargs + node.args.args
            members[node.name] = ([a.arg for a in args],
                                  [ast.unparse(a.annotation) if a.annotation else None for a in args],
                                  ast.unparse(node.returns), node.args)
    return members


def runtime_signature(member):
    doc = getattr(cls, member).__doc__
    match = re.fullmatch(rf"{member}\((.*)\) -> (.*)\n", doc)
    params = [p.split(": ") for p in match.group(1).split(", ")]
    return [name for name, _ in params], [kind for _, kind in params], match.group(2)


def test_stub_package_is_installed_beside_the_module():
    assert os.path.exists(INSTALLED_STUB)
    # A top-level .pyi beside an extension is not found under PEP 561; none is left there.
    assert not os.path.exists(os.path.join(SITE, "Conductivity.pyi"))


def test_stub_has_the_runtime_members_in_order():
    assert list(stub_members()) == MEMBERS
    assert [name for name in MEMBERS if name in vars(cls)] == MEMBERS


@pytest.mark.parametrize("member", MEMBERS)
def test_stub_signature_matches_the_runtime(member):
    names, kinds, result = runtime_signature(member)
    stub_names, stub_kinds, stub_result, args = stub_members()[member]
    assert stub_names == names
    assert stub_kinds[1:] == [STUB_KIND.get(kind, kind) for kind in kinds[1:]]  # self is typed by its class
    assert stub_result == result
    assert not args.kwonlyargs and not args.defaults and args.vararg is None and args.kwarg is None
    assert len(args.posonlyargs) == len(names)  # positional only, as at run time


def test_stub_docstring_is_the_module_docstring():
    assert ast.get_docstring(ast.parse(pathlib.Path(stub_path()).read_text())) == Conductivity.__doc__
