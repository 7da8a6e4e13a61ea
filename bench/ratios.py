#!/usr/bin/env python3
"""Prints each benchmark beside its reference: BM_Reference_<Name>/<arguments> (SQLite alone,
bench/reference_*.cpp) against BM_<Name>/<arguments> (the program), paired by name across the
JSON files Google Benchmark wrote (--benchmark_out). The figure is CPU time per iteration, the
median where a benchmark ran repeatedly: a ratio that grows means the program's own work grew.

  bench/ratios.py results/*.json
"""

import json
import statistics
import sys

REFERENCE = "BM_Reference_"


def cpu_times(paths):
    """CPU milliseconds per iteration of every benchmark run, by its name."""
    times = {}
    to_ms = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    for path in paths:
        try:
            with open(path) as results:
                runs = json.load(results).get("benchmarks", [])
        except (OSError, ValueError):
            continue  # a program that failed wrote nothing to pair
        for run in runs:
            if run.get("run_type", "iteration") != "iteration" or run.get("error_occurred"):
                continue
            name = run.get("run_name", run["name"])
            times.setdefault(name, []).append(run["cpu_time"] * to_ms[run.get("time_unit", "ns")])
    return {name: statistics.median(values) for name, values in times.items()}


def main(paths):
    times = cpu_times(paths)
    pairs = []
    for name, reference in sorted(times.items()):
        if name.startswith(REFERENCE):
            program = "BM_" + name[len(REFERENCE):]
            if program in times:
                pairs.append((program, times[program], reference))
            else:
                print("ratios: %s has no %s beside it" % (name, program), file=sys.stderr)
    if not pairs:
        return 0
    width = max(len(program) for program, _, _ in pairs)
    print("%-*s %12s %12s %7s" % (width, "the program beside SQLite alone (CPU)", "program ms", "SQLite ms", "ratio"))
    for program, ms, reference in pairs:
        ratio = ms / reference if reference > 0 else float("inf")
        print("%-*s %12.3f %12.3f %7.2f" % (width, program, ms, reference, ratio))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
