"""The companion's rooms: no module imports one that imports it back (an import circle is where
state shared between two modules hides), in the package and in its subpackages (the command
line's), and nothing in the companion reads validation or tests."""
import ast
import os
import pathlib

PACKAGE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "conductivity_tools")


def modules_of_the_package():
    """{dotted name within the package: file}, "cli.states" for cli/states.py; a subpackage's
    __init__ is the subpackage itself ("cli")."""
    found = {}
    for folder, _, files in os.walk(PACKAGE):
        parts = os.path.relpath(folder, PACKAGE).split(os.sep)
        parts = [] if parts == ["."] else parts
        for name in files:
            if name.endswith(".py"):
                stem = name[:-3]
                dotted = ".".join(parts + ([] if stem == "__init__" else [stem])) or "__init__"
                found[dotted] = os.path.join(folder, name)
    return found


def imports_of(dotted, path, modules):
    """The package's modules that a module imports, at its top or inside a function."""
    here = dotted.split(".") if os.path.basename(path) == "__init__.py" else dotted.split(".")[:-1]
    if dotted == "__init__":
        here = []
    found = set()
    for node in ast.walk(ast.parse(pathlib.Path(path).read_text())):
        if isinstance(node, ast.ImportFrom) and node.level:
            base = here[:len(here) - (node.level - 1)] if node.level > 1 else here
            stem = base + (node.module.split(".") if node.module else [])
            targets = [".".join(stem + [alias.name]) for alias in node.names] + [".".join(stem)]
        elif isinstance(node, ast.ImportFrom) and (node.module or "").startswith("conductivity_tools."):
            stem = node.module.split(".")[1:]
            targets = [".".join(stem + [alias.name]) for alias in node.names] + [".".join(stem)]
        else:
            if isinstance(node, (ast.Import, ast.ImportFrom)):
                names = [alias.name for alias in node.names] if isinstance(node, ast.Import) else [node.module or ""]
                assert not any(name.split(".")[0] in ("validation", "tests") for name in names), path
            continue
        found.update(target for target in targets if target in modules)
    return found


def test_no_module_of_the_companion_imports_one_that_imports_it_back():
    modules = modules_of_the_package()
    assert "cli.states" in modules  # the subpackages are read too
    graph = {module: imports_of(module, path, modules) - {module} for module, path in modules.items()}
    for package in [module for module in modules if os.path.basename(modules[module]) == "__init__.py"]:
        graph[package] = set()  # a package's face imports its rooms; the rooms never import it

    def reach(start):
        seen, todo = set(), [start]
        while todo:
            for dep in graph[todo.pop()]:
                if dep not in seen:
                    seen.add(dep)
                    todo.append(dep)
        return seen

    circles = sorted(module for module in graph if module in reach(module))
    assert circles == [], circles
