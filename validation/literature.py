"""Reference conductivities the library is held to: worked examples of the textbooks, measured
data, and two values that are neither but an independent computation of the published method
(kind "computed"; the key "published" holds the reference value whatever its kind). Constants
are those of the sources; units K, m3/mol, kg/mol, J/(mol K), mol/m3, W/(m K). Used by the
tests and by validation.spot_checks."""
from validation.formulas import R

WORKED = "worked example"
MEASURED = "measured"
COMPUTED = "computed"  # an independent computation of the published method, not a measurement

ONE_BAR_300K = 1e5 / (R * 300.0)  # mol/m3, ideal gas

ISOPENTANE = [[460.4], [3.06e-4], [0.267], [0.227], [0.072151], [301.0]]
METHANE_CO2 = [[190.56, 304.12], [9.86e-05, 9.407e-05], [0.286, 0.274], [0.011, 0.225],
               [0.016043, 0.04401], [111.66, 194.7]]
BENZENE_ARGON = [[562.05, 150.86], [2.56e-4, 7.457e-05], [0.268, 0.291], [0.210, -0.002],
                 [0.078114, 0.039948], [353.24, 87.3]]
CCL4 = [[556.4], [2.76e-4], [0.272], [0.193], [0.153823], [349.9]]
METHANOL_BENZENE = [[512.64, 562.05], [1.18e-4, 2.56e-4], [0.224, 0.268], [0.565, 0.210],
                    [0.032042, 0.078114], [337.69, 353.24]]
METHANE = [[190.56], [9.86e-5], [0.286], [0.011], [0.016043], [111.66]]
NITROGEN = [[126.2], [8.98e-5], [0.289], [0.037], [0.028014], [77.35]]
ARGON = [[150.86], [7.457e-5], [0.291], [-0.002], [0.039948], [87.27]]

CASES = [
    dict(id="isopentane-373K-dense", label="2-methylbutane gas, 373.15 K, 1 mol/m3", lists=ISOPENTANE,
         Cv=[135.9], T=373.15, rho=1.0, x=[1.0], key=2, published=0.02248, tolerance=0.015,
         kind=WORKED, source="Ely-Hanley low-pressure worked example, Poling et al. 5th ed."),
    dict(id="isopentane-373K-dilute", label="2-methylbutane gas, 373.15 K, below 1 Pa", lists=ISOPENTANE,
         Cv=[135.9], T=373.15, rho=1e-4, x=[1.0], key=2, published=0.02248, tolerance=0.015,
         kind=WORKED, source="Ely-Hanley low-pressure worked example, Poling et al. 5th ed."),
    dict(id="methane-co2-174bar", label="methane-CO2 0.755/0.245, 370.8 K, 174.8 bar (computed)",
         lists=METHANE_CO2, Cv=[30.78, 31.73], T=370.8, rho=6289.3, x=[0.755, 0.245], key=2, published=0.0555,
         tolerance=0.03, kind=COMPUTED,
         source="independent computation of the printed Ely-Hanley forms, not a measurement "
                "(TRAPP 0.0549, Chung 0.058 in Poling et al.)"),
    dict(id="benzene-argon-dilute", label="benzene-argon 0.25/0.75, 373.75 K, below 1 Pa", lists=BENZENE_ARGON,
         Cv=[96.2, 12.5], T=373.75, rho=1e-4, x=[0.25, 0.75], key=2, published=0.01846, tolerance=0.02,
         kind=WORKED, source="Wassiljewa/Mason-Saxena, Poling et al. 5th ed. Example 10-5"),
    dict(id="ccl4-293K-liquid", label="carbon tetrachloride liquid, 293 K", lists=CCL4,
         Cv=None, T=293.0, rho=1e4, x=[1.0], key=1, published=0.101, tolerance=0.01,
         kind=WORKED, source="Sato-Riedel, Reid et al. 4th ed. Example 10-10"),
    dict(id="methanol-benzene-273K-liquid", label="methanol-benzene 0.5/0.5 liquid, 273.15 K (computed)",
         lists=METHANOL_BENZENE, Cv=None, T=273.15, rho=1e4, x=[0.5, 0.5], key=1, published=0.1608,
         tolerance=0.003, kind=COMPUTED,
         source="independent computation of the Filippov rule on mass fractions with Sato-Riedel pure values "
                "and these constants, not a measurement"),
    dict(id="methane-1bar-300K", label="methane, 300 K, 1 bar (measured)", lists=METHANE, Cv=[27.4],
         T=300.0, rho=ONE_BAR_300K, x=[1.0], key=2, published=0.0341, tolerance=0.08,
         kind=MEASURED, source="handbook table of gas conductivities at 100 kPa"),
    dict(id="nitrogen-1bar-300K", label="nitrogen, 300 K, 1 bar (measured)", lists=NITROGEN, Cv=[20.8],
         T=300.0, rho=ONE_BAR_300K, x=[1.0], key=2, published=0.0260, tolerance=0.08,
         kind=MEASURED, source="handbook table of gas conductivities at 100 kPa"),
    dict(id="argon-1bar-300K", label="argon, 300 K, 1 bar (measured)", lists=ARGON, Cv=[12.47],
         T=300.0, rho=ONE_BAR_300K, x=[1.0], key=2, published=0.0179, tolerance=0.08,
         kind=MEASURED, source="handbook table of gas conductivities at 100 kPa"),
]


def evaluate(case):
    import Conductivity

    obj = Conductivity.cpp_Conductivity(*case["lists"])
    if case["Cv"] is not None:
        obj.set_Cv(case["Cv"])
    return obj.conductivity(case["T"], case["rho"], case["x"], case["key"])
