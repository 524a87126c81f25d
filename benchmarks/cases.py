"""The benchmark cases, shared by the library's own timing and the peers' scripts."""
from conductivity_tools.components import constants, natural_gas

GAS_T = 300.0
GAS_RHO = 5000.0  # mol/m3: 75 to 105 bar up to n = 5, two-phase from n = 10 (pressures.py)
DILUTE_T, DILUTE_RHO = 373.75, 1e-4
LIQUID_T = 273.15


def dense_case(n):
    names, x = natural_gas(n)
    return {"name": f"dense gas n={n}", "names": names, "T": GAS_T, "rho": GAS_RHO, "x": x, "key": 2}


CASES = [dense_case(n) for n in (1, 2, 5, 10, 15, 20)] + [
    {"name": "dilute gas n=2", "names": ["benzene", "argon"], "T": DILUTE_T, "rho": DILUTE_RHO,
     "x": [0.25, 0.75], "key": 2},
    {"name": "liquid n=2", "names": ["methanol", "benzene"], "T": LIQUID_T, "rho": 1.0,
     "x": [0.5, 0.5], "key": 1},
]


def build(case):
    import Conductivity

    *lists, Cv = constants(case["names"])
    obj = Conductivity.cpp_Conductivity(*lists)
    obj.set_Cv(Cv)
    return obj


def write_model_cases(path):
    """The same cases as a plain text file for the C++ timing loop: one case per line."""
    with open(path, "w") as out:
        for case in CASES:
            *lists, Cv = constants(case["names"])
            fields = [case["name"].replace(" ", "_"), str(len(case["names"])), repr(case["T"]),
                      repr(case["rho"]), str(case["key"])]
            for column in lists + [Cv, case["x"]]:
                fields += [repr(float(v)) for v in column]
            out.write(" ".join(fields) + "\n")
