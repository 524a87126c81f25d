"""Which fluids the accuracy map covers, on which grids. CoolProp fluid names throughout."""
from conductivity_tools import limits, state
from validation import pinned

GAS_IN_SCOPE = ["Methane", "Ethane", "n-Propane", "n-Butane", "IsoButane", "n-Pentane", "n-Hexane",
                "Nitrogen", "Oxygen", "Argon", "CarbonDioxide", "Ethylene", "Propylene",
                # heavier and aromatic vapours: every one CoolProp has a conductivity correlation for
                "Isopentane", "Cyclopentane", "CycloHexane", "n-Heptane", "n-Octane", "n-Nonane", "n-Decane",
                "n-Dodecane", "Benzene", "Toluene", "EthylBenzene", "o-Xylene", "m-Xylene", "p-Xylene"]
# The gas path's fluids in scope by class, for the figures per class.
GAS_CLASSES = {
    "simple gases": ["Nitrogen", "Oxygen", "Argon", "CarbonDioxide"],
    "light hydrocarbons": ["Methane", "Ethane", "n-Propane", "n-Butane", "IsoButane", "Ethylene", "Propylene"],
    "heavy hydrocarbons": ["n-Pentane", "Isopentane", "n-Hexane", "Cyclopentane", "CycloHexane", "n-Heptane",
                           "n-Octane", "n-Nonane", "n-Decane", "n-Dodecane"],
    "aromatics": ["Benzene", "Toluene", "EthylBenzene", "o-Xylene", "m-Xylene", "p-Xylene"],
}
GAS_OUT_OF_SCOPE = ["Hydrogen", "Helium", "Water"]  # quantum and polar gases, reported apart
LIQUID_IN_SCOPE = ["n-Pentane", "n-Hexane", "n-Heptane", "n-Octane", "Benzene", "Toluene", "CycloHexane",
                   "Methanol", "Ethanol"]
# Water, and gases liquefied below their critical temperature, on the liquid path: reported apart.
LIQUID_OUT_OF_SCOPE = ["Water", "Methane", "Nitrogen", "Argon", "n-Propane", "CarbonDioxide"]


def all_fluids():
    """Every fluid once, in the order of the tables."""
    ordered = []
    for name in GAS_IN_SCOPE + GAS_OUT_OF_SCOPE + LIQUID_IN_SCOPE + LIQUID_OUT_OF_SCOPE:
        if name not in ordered:
            ordered.append(name)
    return ordered


def fluids_of(path):
    """The fluids of one path, those in scope first."""
    if path == "gas":
        return GAS_IN_SCOPE + GAS_OUT_OF_SCOPE
    return LIQUID_IN_SCOPE + LIQUID_OUT_OF_SCOPE


def in_scope(fluid, path):
    return fluid in (GAS_IN_SCOPE if path == "gas" else LIQUID_IN_SCOPE)


# Gas path: reduced temperature 0.95 to 3 in steps of 0.05, with 0.97-1.03 in steps of 0.01 so
# that the near-critical region is sampled; pressures in bar.
GAS_TR = sorted({(95 + 5 * k) / 100.0 for k in range(42)} | {k / 100.0 for k in range(97, 104)})
GAS_P_BAR = [1.0, 10.0, 30.0, 50.0, 100.0, 200.0, 300.0]
BAR = 1e5  # Pa

# The regions are the product's (conductivity_tools.limits, tested by conductivity_tools.state.region):
# near-critical 0.97 <= T/Tc <= 1.03 and 0.7 <= rho/rho_c <= 1.5, compared as written (abs(Tr - 1)
# <= 0.03 would leave out T/Tc 0.97 and 1.03: 1.03 - 1 is 0.030000000000000027).
NEAR_CRITICAL_TR_BOUNDS = limits.NEAR_CRITICAL_T
NEAR_CRITICAL_RHO_R = limits.NEAR_CRITICAL_RHO
# The critical isotherm T = Tc, at these reduced densities (rho_c itself left out: the
# reference's critical enhancement diverges there).
CRITICAL_ISOTHERM_RHO_R = [0.7, 0.8, 0.9, 1.1, 1.2, 1.3, 1.4, 1.5]
# The other gas regions by reduced density rho/rho_c: low below the first, moderate up to the
# second, high above it.
LOW_DENSITY_RHO_R = limits.LOW_DENSITY_LIMIT
HIGH_DENSITY_RHO_R = limits.HIGH_DENSITY_LIMIT
GAS_REGIONS = ["low-density", "moderate-density", "high-density", "near-critical"]

# Liquid path: reduced temperature 0.45 to 0.9 in steps of 0.05, saturated and at 100 bar.
LIQUID_TR = [(45 + 5 * k) / 100.0 for k in range(10)]
LIQUID_P_COMPRESSED = 100.0 * BAR
HIGH_TR_LIQUID = limits.LIQUID_TR_SPLIT
LIQUID_REGIONS = ["Tr<0.8", "Tr>=0.8"]


def gas_region(Tr, rho_r):
    """The product's region of a gas at T/Tc and rho/rho_c, of this map's four (no near-critical band)."""
    return state.region(Tr, rho_r, "gas", band=False)


def liquid_region(Tr):
    """The product's region of a liquid at T/Tc, under this map's name ("Tr<0.8", "Tr>=0.8")."""
    return state.region(Tr, 0.0, "liquid").replace("liquid, ", "")

# The reference release the committed files were made with (constraints.txt pins it).
COOLPROP_RELEASE = pinned("CoolProp")
