"""Cantera's high-pressure gas transport on the map's gas states, for the fluids that GRI-Mech
3.0 has as species (its transport and critical data). Reads a JSON list of states on stdin, as
chemicals_points.py does, prints a JSON list of conductivities in W/(m K), null where Cantera
cannot take the fluid or the state. Runs in the peer's own environment (validation/peers.py), on
the phase the benchmark takes too (cantera_phase.py)."""
import json
import math
import sys

import cantera as ct
from cantera_phase import gri_phase  # beside this script

SPECIES = {"Methane": "CH4", "Ethane": "C2H6", "n-Propane": "C3H8", "Nitrogen": "N2", "Oxygen": "O2",
           "Argon": "AR", "CarbonDioxide": "CO2", "Ethylene": "C2H4", "Hydrogen": "H2", "Water": "H2O"}


def value(phases, state):
    species = SPECIES.get(state["fluid"])
    if species is None:
        return None
    if species not in phases:
        try:
            phases[species] = gri_phase([species])
        except ct.CanteraError:  # no Peng-Robinson or critical data for the species
            phases[species] = None
    gas = phases[species]
    if gas is None:
        return None
    try:
        gas.TD = state["T"], state["rho"] * gas.mean_molecular_weight / 1000.0  # kg/m3
        result = gas.thermal_conductivity
    except ct.CanteraError:
        return None
    return result if math.isfinite(result) else None


if __name__ == "__main__":
    phases = {}
    print(json.dumps([value(phases, state) for state in json.load(sys.stdin)]))
