"""The documentation site's API pages (docs/api/, built by `bash scripts/docs`) name every public
thing the package has. The site's build fails on a broken link or a docstring it cannot read,
but not on a name the pages leave out: a new public name, method or member of the module would
be missing from the site without a word. Nor does it check the pages' plain links into the
README's sections, which it takes as written."""
import importlib
import inspect
import os
import pathlib
import re

import pytest

import Conductivity
import conductivity_tools
from conductivity_tools import components, dask, heat_capacity

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
API = os.path.join(ROOT, "docs", "api")
# `.. autoclass:: conductivity_tools.Mixture` and its options (`:members: a, b,` over lines).
# A directive nested in a class's (``.. automethod:: from_names``) names a member of that class.
DIRECTIVE = re.compile(r"^([ \t]*)\.\. ([\w:]+):: (\S+?)(?:\(.*)?\n((?:[ \t]+:[\w-]+:.*\n(?:[ \t]{6,}\S.*\n)*)*)",
                       re.MULTILINE)


def page(name):
    return pathlib.Path(os.path.join(API, name)).read_text(encoding="utf-8")


def resolved(target):
    """The object a directive's dotted target names (a class's member as the class holds it)."""
    parts = target.split(".")
    for length in range(len(parts), 0, -1):
        try:
            value = importlib.import_module(".".join(parts[:length]))
            break
        except ImportError:
            continue
    for part in parts[length:]:
        value = _member(value, part)
    return value


def documented_objects(name):
    """The objects an API page documents: each directive's target (a bare name is the package's,
    or in a class's directive the class's member) and the members its ``:members:`` option lists."""
    found = []
    enclosing = None
    for match in DIRECTIVE.finditer(page(name)):
        indent, kind, target, options = match.groups()
        if indent and enclosing and "." not in target:
            target = f"{enclosing}.{target}"
        elif "." not in target and target != "conductivity_tools":
            target = "conductivity_tools." + target
        if not indent:
            enclosing = target if kind == "autoclass" else None
        found.append(resolved(target))
        listed = option(options, "members")
        names = own_members(found[-1]) - option(options, "exclude-members") if listed == {""} else listed
        found.extend(resolved(f"{target}.{member}") for member in names if member)
    return found


def option(options, key):
    """The names a directive's option lists ({""} for the option without names)."""
    found = re.search(rf":{key}:((?:.*\n?)(?:[ \t]{{6,}}\S.*\n?)*)", options)
    return {name.strip() for name in found.group(1).split(",")} if found else set()


def own_members(owner):
    """The public names autodoc's ``:members:`` takes: a module's __all__, or the functions and
    classes it defines; a class's own attributes."""
    if inspect.ismodule(owner):
        return set(getattr(owner, "__all__", ())) or public(
            name for name, value in vars(owner).items()
            if (inspect.isfunction(value) or inspect.isclass(value)) and value.__module__ == owner.__name__)
    return public(name for klass in owner.__mro__ if klass.__module__.startswith("conductivity_tools")
                  for name in vars(klass))  # a class's own and those of the package's classes it derives from


def is_on(value, objects):
    return any(value is shown for shown in objects)


def public(names):
    return {name for name in names if not name.startswith("_")}


def test_every_name_of_the_package_is_on_its_page():
    objects = documented_objects("conductivity_tools.rst")
    missing = [name for name in conductivity_tools.__all__
               if not is_on(vars(conductivity_tools)[name], objects) and name not in ("R", "__version__")]
    assert missing == []
    targets = {match.group(3) for match in DIRECTIVE.finditer(page("conductivity_tools.rst"))}
    assert {"conductivity_tools.R", "__version__"} <= targets  # values: named, not compared by identity


@pytest.mark.parametrize("owner", [conductivity_tools.Mixture, components, dask, heat_capacity],
                         ids=["Mixture", "components", "dask", "heat_capacity"])
def test_every_public_member_is_listed(owner):
    """Mixture's calls are listed one by one, grouped as a reader looks for them: a new one must
    be added there. The modules' pages take all their members (``:members:``)."""
    objects = documented_objects("conductivity_tools.rst")
    assert sorted(name for name in own_members(owner) if not is_on(_member(owner, name), objects)) == []


def _member(owner, name):
    """A member as the class that defines it holds it (a property or classmethod unbound)."""
    for klass in getattr(owner, "__mro__", (owner,)):
        if name in vars(klass):
            return vars(klass)[name]
    return getattr(owner, name)


def test_every_member_of_the_module_is_on_its_page():
    text = page("Conductivity.rst")
    shown = set(re.findall(r"^\s*\.\. py:(?:method|class):: (\w+)\(", text, re.MULTILINE))
    members_of_module = public(vars(Conductivity.cpp_Conductivity)) | {"cpp_Conductivity"}
    assert members_of_module - shown == set()
    assert public(vars(Conductivity)) - {"cpp_Conductivity"} == set()  # the module holds one class


def github_slug(heading):
    """The anchor a repository browser (and MyST's heading anchors) give a heading."""
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


@pytest.mark.parametrize("name", sorted(os.listdir(API)))
def test_links_into_the_readme_name_its_sections(name):
    """The API pages link to the front page (the README) by its sections' anchors, which the
    build does not check in a plain link."""
    readme = re.sub(r"^```.*?^```", "", pathlib.Path(os.path.join(ROOT, "README.md")).read_text(encoding="utf-8"),
                    flags=re.MULTILINE | re.DOTALL)
    anchors = {github_slug(heading) for heading in re.findall(r"^#+ (.+)$", readme, re.MULTILINE)}
    links = re.findall(r"<\.\./index\.html#([\w-]+)>`_", page(name))
    assert set(links) - anchors == set()
