"""chemicals' Eli_Hanley_dense on the map's gas states. Reads a JSON list of states on stdin
(T / K, rho / (mol/m3), the fluid's constants, ideal-gas Cv / (J/(mol K))), prints a JSON list
of conductivities in W/(m K), null where the peer gives no finite value. Runs in the peer's own
environment (validation/peers.py)."""
import json
import math
import sys

from chemicals.thermal_conductivity import Eli_Hanley_dense


def value(state):
    try:
        result = Eli_Hanley_dense(state["T"], state["M"] * 1000.0, state["Tc"], state["Vc"], state["Zc"],
                                  state["omega"], state["Cv"], 1.0 / state["rho"])
    except (ValueError, ZeroDivisionError, OverflowError):
        return None
    return result if math.isfinite(result) else None


if __name__ == "__main__":
    print(json.dumps([value(state) for state in json.load(sys.stdin)]))
