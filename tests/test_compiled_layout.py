"""The companion's compiled part keeps its C++ core free of Python: conductivity_tools/_src holds
plain C++ over the model, and its Python face (pybind11 and the C API) lives in _src/bindings
alone, so that the core could be compiled and unit-tested without an interpreter."""
import os
import re
import shutil
import subprocess

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SRC = os.path.join(ROOT, "conductivity_tools", "_src")
BINDINGS = os.path.join(SRC, "bindings")
MODEL = os.path.join(ROOT, "src", "model")

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def sources(folder, suffixes=(".cpp", ".h")):
    return sorted(name for name in os.listdir(folder) if name.endswith(suffixes))


def includes(path):
    with open(path, encoding="utf-8") as file:
        return INCLUDE.findall(file.read())


def test_the_core_includes_nothing_of_python_or_of_its_bindings():
    binding_headers = set(sources(BINDINGS, (".h",)))
    core_headers = set(sources(SRC, (".h",)))
    model_headers = set(os.listdir(MODEL)) | set(os.listdir(os.path.join(MODEL, "include")))
    offending = []
    for name in sources(SRC):
        for kind, header in includes(os.path.join(SRC, name)):
            python = header.startswith("pybind11/") or header == "Python.h"
            if python or header in binding_headers or (kind == '"' and header not in core_headers | model_headers):
                offending.append(f"{name}: {header}")
    assert not offending, offending


def test_every_compiled_source_is_built_and_every_bound_class_has_its_own_file():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as file:
        cmake = file.read()
    listed = set(re.findall(r"conductivity_tools/_src/([\w/]+\.cpp)", cmake))
    present = {name for name in sources(SRC, (".cpp",))} | {f"bindings/{name}" for name in sources(BINDINGS, (".cpp",))}
    assert listed == present
    with open(os.path.join(BINDINGS, "module.cpp"), encoding="utf-8") as file:
        module = file.read()
    registered = set(re.findall(r"kernels::(define_\w+)\(m\)", module))
    defined = set()
    for name in sources(BINDINGS, (".cpp",)):
        if name == "module.cpp":
            continue
        with open(os.path.join(BINDINGS, name), encoding="utf-8") as file:
            found = set(re.findall(r"^void (define_\w+)\(py(?:bind11)?::module_& m\)", file.read(), re.MULTILINE))
        assert len(found) <= 1, (name, found)  # one bound class (or function) a file
        defined |= found
    assert registered == defined and len(registered) == 5


@pytest.mark.parametrize("name", sources(SRC, (".cpp",)))
def test_each_core_source_compiles_without_python_on_the_include_path(name):
    compiler = os.environ.get("CXX") or shutil.which("c++") or shutil.which("g++")
    if compiler is None:
        pytest.skip("no C++ compiler")
    command = [compiler, "-std=c++17", "-fsyntax-only", "-Wall", "-Wextra", "-Wpedantic", "-Werror",
               "-I", SRC, "-I", MODEL, "-I", os.path.join(MODEL, "include"), os.path.join(SRC, name)]
    run = subprocess.run(command, capture_output=True, text=True)
    assert run.returncode == 0, run.stderr
