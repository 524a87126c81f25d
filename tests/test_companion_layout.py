"""The companion's rooms: no module imports one that imports it back (an import circle is where
state shared between two modules hides), and nothing in the companion reads validation or tests."""
import ast
import os

PACKAGE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "conductivity_tools")


def imports_of(path):
    """The companion modules a module imports, at its top or inside a function."""
    tree = ast.parse(open(path).read())
    found = set()
    for node in ast.walk(tree):
        if isinstance(node, ast.ImportFrom) and node.level == 1:
            if node.module:
                found.add(node.module.split(".")[0])
            else:
                found.update(alias.name for alias in node.names)
        elif isinstance(node, ast.ImportFrom) and (node.module or "").startswith("conductivity_tools."):
            found.add(node.module.split(".")[1])
        elif isinstance(node, (ast.Import, ast.ImportFrom)):
            names = [alias.name for alias in node.names] if isinstance(node, ast.Import) else [node.module or ""]
            assert not any(name.split(".")[0] in ("validation", "tests") for name in names), path
    return found


def test_no_module_of_the_companion_imports_one_that_imports_it_back():
    modules = {name[:-3]: imports_of(os.path.join(PACKAGE, name)) for name in os.listdir(PACKAGE)
               if name.endswith(".py")}
    graph = {module: {dep for dep in deps if dep in modules and dep != module} for module, deps in modules.items()}
    graph["__init__"] = set()  # the package's face imports the rooms; the rooms never import it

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
