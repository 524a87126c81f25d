"""Component constants for the examples, benchmarks and tests.

Critical temperature Tc (K), critical molar volume Vc (m3/mol), critical compressibility
factor Zc, acentric factor omega, molar mass M (kg/mol) and normal boiling temperature Tb (K)
from Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids, 5th ed., Appendix A;
Cv is the ideal-gas isochoric heat capacity near 300 K (Cp of the same source minus R),
J/(mol K). Rows marked (validation) carry the constants of the published worked examples.
"""

#            Tc       Vc         Zc     omega   M          Tb      Cv
COMPONENTS = {
    "methane":        (190.56, 9.86e-5,  0.286, 0.011,  0.016043, 111.66, 27.4),
    "ethane":         (305.32, 1.455e-4, 0.279, 0.099,  0.030070, 184.55, 44.2),
    "propane":        (369.83, 2.000e-4, 0.276, 0.152,  0.044097, 231.02, 65.3),
    "n-butane":       (425.12, 2.550e-4, 0.274, 0.200,  0.058123, 272.66, 90.2),
    "isobutane":      (407.85, 2.627e-4, 0.278, 0.186,  0.058123, 261.34, 88.3),
    "n-pentane":      (469.70, 3.130e-4, 0.270, 0.252,  0.072150, 309.22, 111.8),
    "2-methylbutane": (460.4,  3.06e-4,  0.267, 0.227,  0.072151, 301.0,  135.9),  # (validation, Cv at 373 K)
    "n-hexane":       (507.60, 3.680e-4, 0.264, 0.300,  0.086177, 341.88, 134.8),
    "n-heptane":      (540.20, 4.280e-4, 0.261, 0.350,  0.100204, 371.58, 157.6),
    "n-octane":       (568.70, 4.920e-4, 0.259, 0.399,  0.114231, 398.83, 180.4),
    "ethylene":       (282.34, 1.311e-4, 0.281, 0.087,  0.028054, 169.42, 34.6),
    "propylene":      (364.90, 1.846e-4, 0.280, 0.142,  0.042081, 225.46, 56.0),
    "nitrogen":       (126.20, 8.98e-5,  0.289, 0.037,  0.028014, 77.35,  20.8),
    "oxygen":         (154.58, 7.337e-5, 0.288, 0.022,  0.031999, 90.17,  21.1),
    "argon":          (150.86, 7.457e-5, 0.291, -0.002, 0.039948, 87.27,  12.47),
    "carbon dioxide": (304.12, 9.407e-5, 0.274, 0.225,  0.044010, 194.67, 28.8),
    "carbon monoxide":(132.85, 9.310e-5, 0.292, 0.045,  0.028010, 81.66,  20.8),
    "hydrogen sulfide":(373.40, 9.80e-5, 0.284, 0.090,  0.034082, 212.84, 25.9),
    "hydrogen":       (33.19,  6.41e-5,  0.305, -0.216, 0.002016, 20.27,  20.5),
    "helium":         (5.19,   5.73e-5,  0.302, -0.390, 0.004003, 4.30,   12.47),
    "water":          (647.14, 5.595e-5, 0.229, 0.344,  0.018015, 373.15, 25.3),
    "benzene":        (562.05, 2.56e-4,  0.268, 0.210,  0.078114, 353.24, 74.1),
    "methanol":       (512.64, 1.18e-4,  0.224, 0.565,  0.032042, 337.69, 35.7),
    "carbon tetrachloride": (556.4, 2.76e-4, 0.272, 0.193, 0.153823, 349.9, 75.1),
}

# A natural gas and its heavier tail, in the order used for mixtures of 1 to 20 components.
NATURAL_GAS_ORDER = [
    "methane", "ethane", "propane", "nitrogen", "carbon dioxide", "n-butane", "isobutane",
    "n-pentane", "2-methylbutane", "n-hexane", "hydrogen sulfide", "n-heptane", "ethylene",
    "propylene", "oxygen", "argon", "carbon monoxide", "helium", "n-octane", "water",
]


def constants(names):
    """The six constructor lists and the Cv list for the named components, in order."""
    rows = [COMPONENTS[name] for name in names]
    return [[row[column] for row in rows] for column in range(7)]


def natural_gas(n):
    """Names and mole fractions of an n-component natural-gas-like mixture (fractions sum to 1)."""
    names = NATURAL_GAS_ORDER[:n]
    weights = [0.85 ** k for k in range(n)]
    total = 0.0
    for weight in weights:  # in order, as the C++ tests do; sum() compensates from Python 3.12 on
        total += weight
    return names, [w / total for w in weights]
