"""Write docs/spot_checks.md and docs/spot_checks.png from the published cases the tests hold
the library to (validation/literature.py).

    python -m validation.spot_checks [OUTPUT_DIR]      (the plot needs matplotlib)
"""
import os
import sys

from validation import DOCS, HERE, page
from validation.literature import CASES, evaluate
from validation.summary import running_sum

GENERATOR = "python -m validation.spot_checks"
TEMPLATE = os.path.join(HERE, "spot_checks_page.md")


def table():
    """The page, from the template and the cases, and the (reference, library, kind) points."""
    rows = []
    points = []
    for case in CASES:
        value = evaluate(case)
        deviation = value / case["published"] - 1.0
        points.append((case["published"], value, case["kind"]))
        rows.append([case["label"], case["kind"], f"{case['published']:.5g}", f"{value:.5g}", f"{deviation:+.2%}",
                     f"{case['tolerance']:.1%}", case["source"]])
    mean = running_sum([abs(v / p - 1.0) for p, v, _ in points]) / len(points)
    blocks = {"cases": page.table(["case", "kind", "reference", "this library", "deviation", "tolerance", "source"],
                                  rows),
              "parity": "![parity plot](spot_checks.png)"}
    with open(TEMPLATE, encoding="utf-8") as source:
        template = source.read()
    text = page.render(template, blocks, {"mean": f"{mean:.2%}", "count": str(len(points))}, GENERATOR)
    return text, points


def parity_plot(path, points):
    import matplotlib

    from validation import accuracy_plots, warn_unless_pinned  # the Agg backend and matplotlib's own fonts

    warn_unless_pinned(matplotlib, "matplotlib")
    plt = accuracy_plots.plt

    fig, axes = plt.subplots(figsize=(5.5, 5))
    published = [p for p, _, _ in points]
    ours = [v for _, v, _ in points]
    low, high = 0.9 * min(published + ours), 1.1 * max(published + ours)
    axes.plot([low, high], [low, high], "k-", lw=0.8, label="parity")
    axes.plot([low, high], [0.95 * low, 0.95 * high], "k:", lw=0.6, label="±5 %")
    axes.plot([low, high], [1.05 * low, 1.05 * high], "k:", lw=0.6)
    for kind, marker in (("worked example", "o"), ("measured", "s"), ("computed", "^")):
        chosen = [(p, v) for p, v, k in points if k == kind]
        axes.loglog([p for p, _ in chosen], [v for _, v in chosen], marker, label=kind)
    axes.set(xlabel="reference value / (W/(m K))", ylabel="this library / (W/(m K))", xlim=(low, high),
             ylim=(low, high),
             title="Conductivity against reference values")
    axes.legend()
    fig.tight_layout()
    fig.savefig(path, dpi=100, metadata={"Software": None})  # no version stamp: the same file from every run
    plt.close(fig)


def main(output_dir):
    os.makedirs(output_dir, exist_ok=True)
    text, points = table()
    with open(os.path.join(output_dir, "spot_checks.md"), "w", encoding="utf-8") as out:
        out.write(text)
    parity_plot(os.path.join(output_dir, "spot_checks.png"), points)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else DOCS)
