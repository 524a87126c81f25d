"""Writes conductivity_tools/components.csv: the two dozen published rows as they stand, and one
row for every other compound with an ideal-gas heat capacity polynomial in the appendix of Poling,
Prausnitz and O'Connell (5th ed., chemicals' ``heat_capacity.Cp_data_Poling``) whose six constants
chemicals' databanks hold. Needs chemicals (the `field` extra, at the release of constraints.txt):

    python -m validation.component_table [OUTPUT]      (default: the package's table)

Prints the appendix entries it leaves out and why. The package reads the table without chemicals.
"""
import csv
import io
import math
import os
import sys

import chemicals
from chemicals import heat_capacity

from conductivity_tools.constants import R
from validation import ROOT, component_constants, component_names, warn_unless_pinned

TABLE = os.path.join(ROOT, "conductivity_tools", "components.csv")
PUBLISHED_COLUMNS = ["name", "Tc", "Vc", "Zc", "omega", "M", "Tb", "Cv", "natural_gas", "CAS", "Cp_Tmin", "Cp_Tmax",
                     "Cp_a0", "Cp_a1", "Cp_a2", "Cp_a3", "Cp_a4", "note"]
SOURCE_COLUMNS = ["Tc_source", "Vc_source", "Zc_source", "omega_source", "M_source", "Tb_source"]
COLUMNS = PUBLISHED_COLUMNS + ["formula", "synonyms", "not_for", "monatomic", "origin"] + SOURCE_COLUMNS
CV_TEMPERATURE = 300.0  # K, where the table's Cv is taken (the nearest end of the polynomial's range outside it)
ZC_TOLERANCE = 0.05  # largest relative gap between Zc and Pc Vc / (R Tc) of the same row's sources

HEADER = """\
# Component constants for the examples, the benchmarks and the tests (Python: conductivity_tools/components.py,
# C++: tests/cpp/mixtures.h). Written by `python -m validation.component_table` (chemicals {chemicals}); do not edit
# by hand. Units: critical temperature Tc (K), critical molar volume Vc (m3/mol), critical compressibility factor
# Zc, acentric factor omega, molar mass M (kg/mol), normal boiling temperature Tb (K); Cv is the ideal-gas isochoric
# heat capacity near 300 K, Cp(T) - R at T = 300 K or the nearest end of the polynomial's range, J/(mol K).
# origin "published": the two dozen rows of Poling, Prausnitz and O'Connell, The Properties of Gases and Liquids,
# 5th ed., Appendix A (the 2-methylbutane row: the constants of its Ely-Hanley worked example), kept as published.
# origin "chemicals": the constants from chemicals' databanks, each column's databank in its *_source column:
# HEOS (CoolProp's fluids), IUPAC (IUPAC critical data reviews), MATTHEWS (Matthews 1972, inorganics),
# CRC (CRC Handbook), PSRK (PSRK revision 4 tables), PD (Passut-Danner), WEBBOOK (NIST Webbook), YAWS (Yaws),
# PINAMARTINES (Pina-Martines), WILSON_JASPERSON and FEDORS (group-contribution estimates), ACENTRIC_DEFINITION
# (omega from the vapour pressure at 0.7 Tc), CRC_ORG/CRC_INORG/COMMON_CHEMISTRY (boiling points); M_source
# "formula": chemicals' molar mass of the formula (g/mol, divided by 1000). Rows whose Zc differs from Pc Vc/(R Tc)
# by more than 5 % take Tc, Vc, Zc from one databank whose own Tc, Pc, Vc, Zc agree (the one nearest the median Zc
# of three or more such), or are left out; so are rows whose polynomial's Cp(298.15 K) is more than 5 % from both
# the appendix's tabulated value and TRC's.
# natural_gas: the place of the component in the natural gas and its heavier tail that mixtures of
# 1 to 20 components are cut from (empty: not part of it).
# CAS: the registry number. Cp_a0 ... Cp_a4: the ideal-gas heat capacity polynomial of the same appendix,
# Cp/R = a0 + a1 T + a2 T^2 + a3 T^3 + a4 T^4 with T in K (coefficients already multiplied out of the
# book's 10^3, 10^5, 10^8, 10^11 column scales), valid from Cp_Tmin to Cp_Tmax (K; empty: at every
# temperature, Cp = 2.5 R of a monatomic gas). Transcribed from chemicals.heat_capacity.Cp_data_Poling.
# formula: Hill order, from chemicals. synonyms: other spellings, ';'-separated (the appendix's other name,
# chemicals' common name, curated ones). not_for: why the method is not made for the component (quantum:
# H2, HD, D2, He, Ne; polar: water, ammonia, HF and other hydrogen-bonded ones), empty otherwise. monatomic: 1 for the
# noble gases. Fields with commas are in double quotes.
"""


def number(value):
    """A float as the shortest text that reads back to it; whole numbers without '.0'."""
    return str(int(value)) if float(value).is_integer() and abs(value) < 1e15 else repr(float(value))


def published_rows(path):
    """The published rows of the committed table, their values as text, exactly as they are."""
    with open(path, newline="") as table:
        rows = list(csv.DictReader(line for line in table if not line.startswith("#")))
    return [row for row in rows if row.get("origin", "published") == "published"]


def cv_near_300(Tmin, Tmax, coefficients):
    """Ideal-gas Cv = Cp - R, J/(mol K), at 300 K or the nearest end of the polynomial's range."""
    T = CV_TEMPERATURE if not math.isfinite(Tmin) else min(max(CV_TEMPERATURE, Tmin), Tmax)
    Cp_over_R = 0.0
    for power, a in enumerate(coefficients):
        Cp_over_R += a * T ** power
    return R * (Cp_over_R - 1.0)


def scope_columns(cas, formula, spellings, name):
    """The columns after the published ones that every row has: formula, synonyms, scope marks."""
    return {"formula": formula, "synonyms": ";".join(component_names.synonyms(cas, name, spellings, formula)),
            "not_for": component_names.not_for(cas), "monatomic": "1" if cas in component_names.MONATOMIC else ""}


def appendix_spellings(appendix_name, chemicals_name):
    """(table name, other spellings) from the appendix's name and chemicals' common name."""
    name, others = component_names.split_name(appendix_name)
    common = component_names.common_name(chemicals_name)
    return name, others + ([common] if common else [])


def new_row(cas, entry):
    """The table row of one appendix entry (a row of Cp_data_Poling), or (None, reason)."""
    found, reason = component_constants.constants(cas, ZC_TOLERANCE)
    if found is None:
        return None, reason
    coefficients = [float(entry[f"a{k}"]) for k in range(5)]
    Tmin, Tmax = float(entry["Tmin"]), float(entry["Tmax"])
    wrong = component_constants.problems(found, Tmin, Tmax, coefficients)
    slip = component_constants.heat_capacity_problem(cas, entry, coefficients)
    wrong += [slip] if slip else []
    if wrong:
        return None, "; ".join(wrong)
    formula, chemicals_name = component_constants.identity(cas)
    name, spellings = appendix_spellings(entry["Chemical"], chemicals_name)
    row = {"name": name, "natural_gas": "", "CAS": cas, "note": "", "origin": "chemicals",
           "Cv": f"{cv_near_300(Tmin, Tmax, coefficients):.4g}",
           "Cp_Tmin": number(Tmin) if math.isfinite(Tmin) else "",
           "Cp_Tmax": number(Tmax) if math.isfinite(Tmax) else ""}
    row.update({f"Cp_a{k}": number(a) for k, a in enumerate(coefficients)})
    row.update({key: number(value) for key, (value, _) in found.items()})
    row.update({f"{key}_source": source for key, (_, source) in found.items()})
    row.update(scope_columns(cas, formula, spellings, name))
    return row, None


def completed_published_row(row, appendix_entry):
    """A published row with the columns that came after it: its values untouched."""
    formula, chemicals_name = component_constants.identity(row["CAS"])
    spellings = []
    if appendix_entry is not None:
        name, others = appendix_spellings(appendix_entry["Chemical"], chemicals_name)
        spellings = [name] + others
    source = "worked_example" if row["note"].startswith("constants of the published worked example") else "appendix_A"
    completed = {column: row[column] for column in PUBLISHED_COLUMNS}
    completed.update(scope_columns(row["CAS"], formula, spellings, row["name"]))
    completed.update({"origin": "published"}, **{column: source for column in SOURCE_COLUMNS})
    return completed


def without_clashes(rows):
    """The rows with distinct folded names (later clashes dropped), and no synonym equal to
    another row's name; and the dropped rows' (name, CAS, reason)."""
    names, kept, dropped = {}, [], []
    for row in rows:
        key = component_names.normal(row["name"])
        if key in names:
            dropped.append((row["name"], row["CAS"], f"its name folds to that of {names[key]}"))
            continue
        names[key] = row["name"]
        kept.append(row)
    for row in kept:
        row["synonyms"] = ";".join(s for s in row["synonyms"].split(";")
                                   if s and names.get(component_names.normal(s), row["name"]) == row["name"])
    return kept, dropped


def table_rows(published_path):
    """Every row of the table, the published ones first, and the appendix entries left out with why."""
    appendix = heat_capacity.Cp_data_Poling
    appendix = appendix[appendix["a0"].notna()]
    published = published_rows(published_path)
    taken = {row["CAS"] for row in published}
    rows = [completed_published_row(row, appendix.loc[row["CAS"]] if row["CAS"] in appendix.index else None)
            for row in published]
    dropped = []
    new = []
    for cas, entry in appendix.iterrows():
        if cas in taken:
            continue
        row, reason = new_row(cas, entry)
        if row is None:
            dropped.append((component_names.cleaned(entry["Chemical"]), cas, reason))
        else:
            new.append(row)
    rows, clashes = without_clashes(rows + sorted(new, key=lambda row: row["name"].lower()))
    return rows, dropped + clashes


def table_text(published_path=TABLE):
    """The table as the generator writes it, and the appendix entries it leaves out."""
    rows, dropped = table_rows(published_path)
    out = io.StringIO()
    out.write(HEADER.format(chemicals=chemicals.__version__))
    writer = csv.DictWriter(out, fieldnames=COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(rows)
    return out.getvalue(), len(rows), dropped


def main(argv):
    warn_unless_pinned(chemicals, "chemicals")
    output = argv[1] if len(argv) > 1 else TABLE
    text, count, dropped = table_text(TABLE)
    with open(output, "w", newline="") as table:
        table.write(text)
    print(f"{output}: {count} components")
    for name, cas, reason in dropped:
        print(f"left out {name} ({cas}): {reason}")


if __name__ == "__main__":
    main(sys.argv)
