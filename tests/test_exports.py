"""What the model shows to others. Each extension module (Conductivity, and the companion's
conductivity_tools._kernels) exports its init function and nothing of the model (hidden symbol
visibility). The static library, as a CMake project outside this tree takes it in, defines no
symbol outside the class Conductivity and the namespace conductivity_model, and gives that
project an include path that holds the public header only."""
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

import pytest

import Conductivity
from conductivity_tools import _kernels

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Mangled names of entities of the C++ standard library (std::, __gnu_cxx::): template
# instantiations the standard headers declare with default visibility, emitted as weak symbols.
STANDARD_LIBRARY = re.compile(r"_ZZ?(T[ISV])?N?K?(St|S[absiod]|9__gnu_cxx)")
LINKER = {"_init", "_fini", "_edata", "_end", "__bss_start"}
# The model's own names: members of the class (N12Conductivity, K for const members) and
# anything in the namespace, including local statics (Z) and guard variables (GV).
MODEL = re.compile(r"_Z(GV)?Z?NK?(12Conductivity|18conductivity_model)")
# Names the compiler makes for itself: local labels of constants and the personality reference.
COMPILER = re.compile(r"^(\.L|DW\.ref\.__gxx_personality_v0$)")

CONSUMER_CMAKE = """cmake_minimum_required(VERSION 3.18)
project(consumer LANGUAGES CXX)
add_subdirectory("{root}" conductivity EXCLUDE_FROM_ALL)
add_executable(consumer consumer.cpp)
target_link_libraries(consumer PRIVATE Conductivity::model)
"""
CONSUMER_SOURCE = """#include <cstdio>
#include "Conductivity.h"
int main() {
    Conductivity gas({190.56}, {9.86e-5}, {0.286}, {0.011}, {0.016043}, {111.66});
    gas.set_Cv({30.78});
    std::printf("%.17g\\n", gas.conductivity(300.0, 40.0, {1.0}, 2));
}
"""


def exported_symbols(path):
    listing = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True,
                             text=True).stdout
    return [line.split()[-1] for line in listing.splitlines() if line.strip()]


def defined_symbols(archive):
    """Every symbol an archive's objects define, local ones included."""
    listing = subprocess.run(["nm", "--defined-only", archive], check=True, capture_output=True,
                             text=True).stdout
    return sorted({line.split()[-1] for line in listing.splitlines()
                   if line.strip() and not line.endswith(":") and len(line.split()) >= 3})


def outside_the_model(symbols):
    return [s for s in symbols if not (MODEL.match(s) or STANDARD_LIBRARY.match(s) or COMPILER.match(s))]


def build_tool(name):
    beside = os.path.join(os.path.dirname(sys.executable), name)
    return beside if os.access(beside, os.X_OK) else shutil.which(name)


@pytest.mark.skipif(shutil.which("nm") is None, reason="nm (binutils) is not installed")
@pytest.mark.parametrize("module", [Conductivity, _kernels], ids=["Conductivity", "conductivity_tools._kernels"])
def test_only_the_init_function_is_exported(module):
    init = "PyInit_" + module.__name__.rpartition(".")[2]
    symbols = exported_symbols(module.__file__)
    assert init in symbols
    own = [s for s in symbols if s != init and s not in LINKER and not STANDARD_LIBRARY.match(s)]
    assert own == []


@pytest.mark.parametrize("symbols, outside", [
    (["_ZN12ConductivityC2ESt6vectorIdSaIdEE", "_ZNK12Conductivity12conductivityEddRKSt6vectorIdSaIdEEi"], []),
    (["_ZN18conductivity_model8eta0_refEd", "_ZNK12Conductivity11check_indexEi.cold", ".LC3"], []),
    (["_Z8eta0_refd", "_ZN22conductivity_constants1RE"], ["_Z8eta0_refd", "_ZN22conductivity_constants1RE"]),
    (["_ZN12_GLOBAL__N_110pair_termsEddddd", "_ZN18conductivity_model12_GLOBAL__N_110pair_termsEddddd"],
     ["_ZN12_GLOBAL__N_110pair_termsEddddd"]),
], ids=["class-members", "namespace-and-compiler-labels", "global-function-and-other-namespace",
        "file-local-outside-the-namespace"])
def test_the_symbol_rule_tells_model_names_from_others(symbols, outside):
    assert outside_the_model(symbols) == outside


@pytest.fixture(scope="module")
def consumer(tmp_path_factory):
    """A CMake project outside this tree that takes the model in by add_subdirectory, built."""
    cmake, ninja = build_tool("cmake"), build_tool("ninja")
    if cmake is None or shutil.which("nm") is None:
        pytest.skip("CMake or nm is not installed")
    source = tmp_path_factory.mktemp("consumer")
    (source / "CMakeLists.txt").write_text(CONSUMER_CMAKE.format(root=ROOT.replace("\\", "/")))
    (source / "consumer.cpp").write_text(CONSUMER_SOURCE)
    build = source / "build"
    generator = ["-G", "Ninja", f"-DCMAKE_MAKE_PROGRAM={ninja}"] if ninja else []
    # A sanitized suite preloads the sanitizer runtimes; the compiler needs none of them.
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    for command in ([cmake, "-S", str(source), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
                     "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", *generator], [cmake, "--build", str(build)]):
        run = subprocess.run(command, capture_output=True, text=True, env=env)
        assert run.returncode == 0, f"{' '.join(command)}\n{run.stdout}\n{run.stderr}"
    return build


def include_path(compile_commands, source_name):
    """The -I, -isystem and -iquote folders of the compile command of one source file."""
    for entry in json.loads(compile_commands.read_text()):
        if entry["file"].endswith(source_name):
            words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
            break
    else:
        raise AssertionError(f"no compile command for {source_name}")
    folders = []
    for k, word in enumerate(words):
        if word in ("-I", "-isystem", "-iquote"):
            folders.append(words[k + 1])
        elif word.startswith("-I"):
            folders.append(word[2:])
    return folders


def test_static_library_defines_nothing_outside_the_class_and_its_namespace(consumer):
    archive = consumer / "conductivity" / "libconductivity_model.a"
    symbols = defined_symbols(str(archive))
    assert any(s.startswith("_ZN18conductivity_model") for s in symbols)
    assert outside_the_model(symbols) == []


def test_consumer_include_path_holds_the_public_header_only(consumer):
    folders = include_path(consumer / "compile_commands.json", "consumer.cpp")
    assert folders, "the consumer was compiled without the model's include folder"
    for folder in folders:
        files = sorted(os.path.relpath(os.path.join(top, name), folder)
                       for top, _, names in os.walk(folder) for name in names)
        assert files == ["Conductivity.h"], f"{folder} holds {files}"


def test_consumer_gives_the_python_value(consumer):
    text = subprocess.run([str(consumer / "consumer")], check=True, capture_output=True, text=True).stdout
    gas = Conductivity.cpp_Conductivity([190.56], [9.86e-5], [0.286], [0.011], [0.016043], [111.66])
    gas.set_Cv([30.78])
    assert float(text).hex() == gas.conductivity(300.0, 40.0, [1.0], 2).hex()
