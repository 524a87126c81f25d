"""CSV files of the map: floats written with repr so that they read back to the same bits, and
a missing value (a peer that cannot take the fluid) as an empty field."""
import csv


def cell(value):
    if value is None:
        return ""
    return repr(value) if isinstance(value, float) else str(value)


def write(path, columns, rows):
    with open(path, "w", newline="") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(columns)
        for row in rows:
            writer.writerow([cell(row.get(name)) for name in columns])


def number(text):
    return None if text == "" else float(text)


def read(path):
    """Rows as dicts: the float columns as floats (None when empty), counts as int, the rest text."""
    with open(path, newline="") as source:
        rows = list(csv.DictReader(source))
    for row in rows:
        for name in row:
            if name in FLOATS:
                row[name] = number(row[name])
            elif name in INTEGERS:
                row[name] = int(row[name])
    return rows


CONSTANTS_COLUMNS = ["fluid", "Tc", "Vc", "Zc", "omega", "M", "Tb", "Tb_kind"]
POINT_COLUMNS = ["fluid", "scope", "path", "condition", "region", "Tr", "T_K", "p_Pa", "rho_molm3", "Cv_JmolK",
                 "lambda_reference", "lambda_library", "lambda_printed_forms", "lambda_chemicals",
                 "lambda_cantera"]
STEP_COLUMNS = ["fluid", "scope", "Tr", "T_K", "Cv_JmolK", "lambda_dilute_below_1Pa", "lambda_dense_above_1Pa",
                "step_pct", "p_Pa", "lambda_reference"]
CRITICAL_COLUMNS = ["fluid", "scope", "rho_r", "T_K", "p_Pa", "rho_molm3", "Cv_JmolK", "lambda_reference",
                    "lambda_library"]
STATISTICS_COLUMNS = ["n", "bias_pct", "mean_abs_dev_pct", "median_abs_dev_pct", "p90_abs_dev_pct",
                      "max_abs_dev_pct", "max_dev_pct", "max_fluid", "max_T_K", "max_p_Pa"]
SUMMARY_COLUMNS = ["fluid", "path", "region"] + STATISTICS_COLUMNS
MIXTURE_POINT_COLUMNS = ["measured_row", "system", "composition", "components", "x", "T_K", "p_Pa", "band",
                         "rho_molm3", "Cv_each_JmolK", "lambda_measured", "uncertainty_WmK", "lambda_library",
                         "lambda_library_dilute", "deviation_pct", "source"]
MIXTURE_SUMMARY_COLUMNS = ["system", "composition", "band", "estimate"] + STATISTICS_COLUMNS
DILUTE_COLUMNS = ["fluid", "estimate"] + STATISTICS_COLUMNS
CRITICAL_SUMMARY_COLUMNS = ["fluid", "n", "bias_pct", "mean_abs_dev_pct", "max_abs_dev_pct", "max_dev_pct",
                            "max_rho_r", "max_T_K", "max_p_Pa"]
COMPARISON_COLUMNS = ["fluid", "region", "estimate", "n", "bias_pct", "mean_abs_dev_pct", "median_abs_dev_pct",
                      "p90_abs_dev_pct", "max_abs_dev_pct"]
FLOATS = {"Tc", "Vc", "Zc", "omega", "M", "Tb", "Tr", "T_K", "p_Pa", "rho_molm3", "Cv_JmolK",
          "lambda_reference", "lambda_library", "lambda_printed_forms", "lambda_chemicals", "lambda_cantera",
          "lambda_dilute_below_1Pa", "lambda_dense_above_1Pa", "step_pct", "bias_pct", "mean_abs_dev_pct",
          "median_abs_dev_pct", "p90_abs_dev_pct", "max_abs_dev_pct", "max_dev_pct", "max_T_K", "max_p_Pa",
          "lambda_measured", "uncertainty_WmK", "lambda_library_dilute", "deviation_pct", "rho_r", "max_rho_r"}
INTEGERS = {"n", "measured_row"}
