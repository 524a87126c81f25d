"""Timing helpers shared by the benchmark scripts: medians of interleaved rounds."""
import statistics
import timeit


def per_call_ns(function, args, target_seconds=0.01):
    """Nanoseconds per call of function(*args), for one round of about target_seconds."""
    # The arguments are bound to names so that the timed statement is a plain call, with no
    # tuple unpacking or lambda added to what is measured.
    names = [f"a{k}" for k in range(len(args))]
    timer = timeit.Timer(f"f({', '.join(names)})", globals={"f": function, **dict(zip(names, args))})
    number = 100
    while True:
        elapsed = timer.timeit(number)
        if elapsed >= target_seconds:
            return elapsed / number * 1e9
        number *= 2


def interleaved_medians(subjects, rounds):
    """subjects: {name: (function, args)}. Every round times every subject once, in turn.
    Returns {name: [ns per call in each round]}."""
    samples = {name: [] for name in subjects}
    for _ in range(rounds):
        for name, (function, args) in subjects.items():
            samples[name].append(per_call_ns(function, args))
    return samples


def median(values):
    return statistics.median(values)


def median_ratio(numerator, denominator):
    """Median over rounds of the ratio measured within each round."""
    return statistics.median(a / b for a, b in zip(numerator, denominator))
