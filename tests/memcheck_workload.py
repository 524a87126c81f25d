"""A representative workload for `bash scripts/memcheck`: every member, every path, and every
kind of failing call, a few thousand times, under valgrind's memcheck; then the companion's
compiled loop on one thread and on several, with its refusals; last, every row of the
companion's misuse table (tests/kernels_misuse_rows.py) in this process, so that valgrind sees
whatever an instance that holds no object would read: uninitialised memory, which the
sanitizers do not see. Arrays are array.array and memoryviews, so that the workload needs
nothing beyond the package."""
import array

import Conductivity
from conductivity_tools import _kernels

cls = Conductivity.cpp_Conductivity
GAS = [[190.56, 304.12, 369.83], [9.86e-5, 9.407e-5, 2.0e-4], [0.286, 0.274, 0.276],
       [0.011, 0.225, 0.152], [0.016043, 0.04401, 0.044097], [111.66, 194.7, 231.02]]
x = [0.6, 0.3, 0.1]
failing = [
    lambda o: o.conductivity(300.0, 5000.0, x, 3),
    lambda o: o.conductivity(300.0, 5000.0, x[:1], 2),
    lambda o: o.conductivity("300", 5000.0, x, 2),
    lambda o: o.dkdT(300.0, 5000.0, x, 2),
    lambda o: o.set_Cv([1.0]),
    lambda o: cls(GAS[0], GAS[1][:1], *GAS[2:]),
]
total = 0.0
for _ in range(300):
    obj = cls(*GAS)
    obj.set_Cv([30.0, 31.0, 60.0])
    obj.set_dCvdT([0.1, 0.1, 0.1])
    for T, rho, key in [(300.0, 5000.0, 2), (300.0, 1e-6, 2), (200.0, 1.0, 1), (300.0, 0.0, 2)]:
        total += obj.conductivity(T, rho, x, key)
    for call in failing:
        try:
            call(obj)
        except (TypeError, ValueError, RuntimeError):
            pass
    cls([], [], [], [], [], []).conductivity(300.0, 1.0, [], 2)

# The compiled loop: polynomial and tabulated Cv, one row and a row per state, all three paths.
states = 3000
T = array.array("d", [300.0 + (k % 7) for k in range(states)])
rho = array.array("d", [(5000.0, 1e-6, 0.0)[k % 3] for k in range(states)])
rows = memoryview(array.array("d", x * states)).cast("B").cast("d", [states, 3])
polynomials = _kernels.PolingCp([[4.5, 0.001, 0, 0, 0], [3.3, 0.005, 0, 0, 0], [3.8, 0.02, 0, 0, 0]],
                                [50.0] * 3, [1000.0] * 3)
cv_T = array.array("d", [300.0 + k for k in range(7)])
cv = memoryview(array.array("d", [30.0, 31.0, 60.0] * 7)).cast("B").cast("d", [7, 3])
out = array.array("d", bytes(8 * states))
for key in (1, 2):
    for threads in (1, 3):
        _kernels.conductivities(*GAS, T, rho, rows, key, polynomials, threads=threads, out=out)
        _kernels.conductivities(*GAS, T, rho, array.array("d", x), key, cv, cv_T=cv_T, threads=threads, out=out)
        total += sum(out)
failing_loops = [
    lambda: _kernels.conductivities(*GAS, T, rho, rows, 3, polynomials, out=out),
    lambda: _kernels.conductivities(*GAS, T, rho, rows, 2, cv, cv_T=cv_T[:6], out=out),
    lambda: _kernels.conductivities(*GAS, T, rho[:5], rows, 2, polynomials, out=out),
    lambda: _kernels.conductivities(GAS[0], GAS[1][:1], *GAS[2:], T, rho, rows, 2, polynomials, out=out),
    lambda: _kernels.conductivities(*GAS, [300.0], rho, rows, 2, polynomials, out=out),
]
for call in failing_loops * 20:
    try:
        call()
    except (TypeError, ValueError):
        pass

# The misuse table: each row's setup after the table's prelude, then its call, which must end
# as the row says (the first line of the exception, or what it returned).
from kernels_misuse_rows import PRELUDE, ROWS  # noqa: E402  (beside this file)

prelude = {}
exec(PRELUDE, prelude)
for name, setup, call, expected in ROWS:
    namespace = dict(prelude)
    exec(setup, namespace)
    try:
        outcome = f"returned {eval(call, namespace)!r}"
    except Exception as error:
        outcome = f"{type(error).__name__}: {error}"
    if outcome.splitlines()[0] != expected:
        raise SystemExit(f"misuse row {name}: {outcome.splitlines()[0]!r}, not {expected!r}")
print("workload done", total, "and", len(ROWS), "misuse rows")
