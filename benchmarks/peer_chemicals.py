"""The pure-Python `chemicals` package against this library on the same inputs:
Eli_Hanley_dense for one component, Sato_Riedel with Filippov for the binary liquid.
Prints a JSON list of rows; run by benchmarks/run.py in the peer's own environment."""
import json
import sys

from chemicals.thermal_conductivity import Eli_Hanley_dense, Filippov, Sato_Riedel

from cases import CASES, build
from conductivity_tools.components import constants
from timing import interleaved_medians, median, median_ratio


def dense_one_component(T, rho, Tc, Vc, Zc, omega, M, Cv):
    return Eli_Hanley_dense(T, M * 1000.0, Tc, Vc, Zc, omega, Cv, 1.0 / rho)


def binary_liquid(T, x, Tc, Tb, M):
    # Filippov takes mass fractions and the two pure-liquid conductivities, the lower first.
    conductivities = [Sato_Riedel(T, M[i] * 1000.0, Tb[i], Tc[i]) for i in range(2)]
    mass = [x[i] * M[i] for i in range(2)]
    ws = [m / sum(mass) for m in mass]
    order = [0, 1] if conductivities[0] <= conductivities[1] else [1, 0]
    return Filippov([ws[i] for i in order], [conductivities[i] for i in order])


def main():
    rounds = int(sys.argv[1]) if len(sys.argv) > 1 else 15
    rows = []
    for case_name, peer_name in [("dense gas n=1", "chemicals Eli_Hanley_dense"),
                                 ("liquid n=2", "chemicals Sato_Riedel+Filippov")]:
        case = next(c for c in CASES if c["name"] == case_name)
        Tc, Vc, Zc, omega, M, Tb, Cv = constants(case["names"])
        T, rho, x = case["T"], case["rho"], case["x"]
        if case["key"] == 2:
            peer = (dense_one_component, (T, rho, Tc[0], Vc[0], Zc[0], omega[0], M[0], Cv[0]))
        else:
            peer = (binary_liquid, (T, x, Tc, Tb, M))
        obj = build(case)
        library = (obj.conductivity, (T, rho, x, case["key"]))
        samples = interleaved_medians({"peer": peer, "library": library}, rounds)
        rows.append({"peer": peer_name, "case": case_name, "peer_ns": median(samples["peer"]),
                     "library_ns": median(samples["library"]),
                     "speedup": median_ratio(samples["peer"], samples["library"]),
                     "peer_value": peer[0](*peer[1]), "library_value": library[0](*library[1])})
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
