"""The benchmarks' compiled targets (the floor module, model_bench), built into one CMake folder;
shared by benchmarks/run.py and benchmarks/kernels.py."""
import importlib.machinery
import importlib.util
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.path.join(ROOT, "build", "bench")


def build_benchmark_targets():
    bin_dir = os.path.dirname(sys.executable)
    subprocess.run([os.path.join(bin_dir, "cmake"), "-S", ROOT, "-B", BUILD, "-G", "Ninja",
                    f"-DCMAKE_MAKE_PROGRAM={os.path.join(bin_dir, 'ninja')}",
                    f"-DPython_EXECUTABLE={sys.executable}", "-DCONDUCTIVITY_BENCHMARKS=ON"],
                   check=True, stdout=subprocess.DEVNULL)
    subprocess.run([os.path.join(bin_dir, "cmake"), "--build", BUILD], check=True, stdout=subprocess.DEVNULL)


def load_floor():
    """The floor module, loaded from the build folder by its file name."""
    folder = os.path.join(BUILD, "benchmarks")
    for suffix in importlib.machinery.EXTENSION_SUFFIXES:
        path = os.path.join(folder, "conductivity_floor" + suffix)
        if os.path.exists(path):
            floor_spec = importlib.util.spec_from_file_location("conductivity_floor", path)
            module = importlib.util.module_from_spec(floor_spec)
            floor_spec.loader.exec_module(module)
            return module
    raise FileNotFoundError(f"no conductivity_floor module in {folder}")
