"""A representative workload for `bash scripts/memcheck`: every member, every path, and every
kind of failing call, a few thousand times, under valgrind's memcheck."""
import Conductivity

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
print("workload done", total)
