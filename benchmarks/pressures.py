"""The pressure of the benchmark's dense-gas states (300 K, 5000 mol/m3, natural gas of 1 to 20
components), by CoolProp: its Helmholtz-energy mixture model (HEOS, GERG-2008 departure
functions where it has the pair, Lorentz-Berthelot where it has none) and its Peng-Robinson
backend, each evaluated at the given T and density as one homogeneous phase, beside the ideal
gas. A negative dp/drho marks a state that cannot exist as one phase: the mixture would split
into gas and liquid. The conductivity timings are the dense-gas correlation at the given
(T, rho) whatever the phase; this table says what fluid those numbers stand for.
Prints a JSON list of rows; run by benchmarks/run.py (`--only pressures`) in its own environment."""
import json

import CoolProp.CoolProp as CP

from cases import CASES

FLUIDS = {
    "methane": "Methane", "ethane": "Ethane", "propane": "Propane", "nitrogen": "Nitrogen",
    "carbon dioxide": "CarbonDioxide", "n-butane": "n-Butane", "isobutane": "IsoButane",
    "n-pentane": "n-Pentane", "2-methylbutane": "Isopentane", "n-hexane": "n-Hexane",
    "hydrogen sulfide": "HydrogenSulfide", "n-heptane": "n-Heptane", "ethylene": "Ethylene",
    "propylene": "Propylene", "oxygen": "Oxygen", "argon": "Argon",
    "carbon monoxide": "CarbonMonoxide", "helium": "Helium", "n-octane": "n-Octane", "water": "Water",
}


def has_pair(a, b):
    for first, second in ((a, b), (b, a)):
        try:
            CP.get_mixture_binary_pair_data(first, second, "betaT")
            return True
        except ValueError:
            pass
    return False


def fill_missing_pairs(fluids):
    """Lorentz-Berthelot for the pairs CoolProp has no parameters for; returns how many."""
    cas = [CP.get_fluid_param_string(fluid, "CAS") for fluid in fluids]
    missing = 0
    for i in range(len(cas)):
        for j in range(i + 1, len(cas)):
            if not has_pair(cas[i], cas[j]):
                CP.apply_simple_mixing_rule(cas[i], cas[j], "Lorentz-Berthelot")
                missing += 1
    return missing


def homogeneous(backend, fluids, x, T, rho):
    state = CP.AbstractState(backend, "&".join(fluids))
    state.set_mole_fractions(x)
    state.specify_phase(CP.iphase_gas)  # no phase split: the one-phase surface at (T, rho)
    state.update(CP.DmolarT_INPUTS, rho, T)
    return state.p(), state.first_partial_deriv(CP.iP, CP.iDmolar, CP.iT), state.gas_constant()


def main():
    rows = []
    for case in CASES:
        if not case["name"].startswith("dense"):
            continue
        fluids = [FLUIDS[name] for name in case["names"]]
        T, rho, x = case["T"], case["rho"], case["x"]
        missing = fill_missing_pairs(fluids)
        p_heos, slope_heos, R = homogeneous("HEOS", fluids, x, T, rho)
        p_pr, slope_pr, _ = homogeneous("PR", fluids, x, T, rho)
        rows.append({"case": case["name"], "ideal_bar": rho * R * T / 1e5,
                     "heos_bar": p_heos / 1e5, "heos_stable": slope_heos > 0,
                     "pr_bar": p_pr / 1e5, "pr_stable": slope_pr > 0, "estimated_pairs": missing})
    print(json.dumps(rows))


if __name__ == "__main__":
    main()
