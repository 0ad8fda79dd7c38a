"""The ratio moment E[(x'Ax)^p / (x'Bx)^q] as a one-dimensional integral,
evaluated to 30 digits with mpmath, against a ratio-moment module.

    E = p! 2^p / Gamma(q) * integral over t > 0 of
        t^(q-1) det(I + 2tB)^(-1/2) d_p(M_t) dt,

with M_t = (I + 2tB)^(-1/2) A (I + 2tB)^(-1/2) and d_p(M) the s^p coefficient
of det(I - sM)^(-1/2) (for q = 0, E = p! 2^p d_p(A)).  For symmetric A
(definite, semidefinite, indefinite) and positive b with exact double
entries, the module's value must lie within err_bound (plus rounding) of E
with a small tol, and err_bound must bound |E - value| at every stop.

    ratio_moment_oracle.py <driver> <function>
"""
import random
import subprocess
import sys

import mpmath
from mpmath import mp, mpf

mp.dps = 34


def power_traces(M, p):
    """tr(M^1) .. tr(M^p)."""
    traces, power = [], M
    for k in range(1, p + 1):
        if k > 1:
            power = power * M
        traces.append(sum(power[i, i] for i in range(M.rows)))
    return traces


def series_coefficient(M, p):
    """d_p of det(I - sM)^(-1/2): k d_k = (1/2) sum_{l=1..k} tr(M^l) d_{k-l}."""
    traces = power_traces(M, p)
    d = [mpf(1)]
    for k in range(1, p + 1):
        d.append(sum(traces[l - 1] * d[k - l] for l in range(1, k + 1)) / (2 * k))
    return d[p]


def moment(A, b, p, q):
    m = len(b)
    Am = mpmath.matrix(m, m)
    for i in range(m):
        for j in range(m):
            Am[i, j] = mpf(A[j * m + i])
    scale = mpmath.factorial(p) * mpf(2) ** p
    if q == 0:
        return scale * series_coefficient(Am, p)

    def integrand(x):
        # t = e^x: the tail t^(q - m/2 - p) becomes an exponential decay.
        t = mpmath.exp(x)
        root = [1 / mpmath.sqrt(1 + 2 * t * mpf(bi)) for bi in b]
        M = mpmath.matrix(m, m)
        for i in range(m):
            for j in range(m):
                M[i, j] = root[i] * Am[i, j] * root[j]
        det_root = mpmath.fprod(root)
        return t ** q * det_root * series_coefficient(M, p)

    integral, error = mpmath.quad(integrand, [-mpmath.inf, 0, mpmath.inf], error=True)
    assert error < mpf(10) ** -30 * abs(integral), "the integral is not good to 30 digits: %s" % error
    return scale / mpmath.gamma(q) * integral


def symmetric(rng, m, kind):
    """Entries k/16: definite, semidefinite (rank m - 1), indefinite, negative definite."""
    if kind == "indefinite":
        while True:
            a = [[rng.randint(-16, 16) / 16 for _ in range(m)] for _ in range(m)]
            a = [[a[i][j] + a[j][i] for j in range(m)] for i in range(m)]
            w = mpmath.eigsy(mpmath.matrix(a), eigvals_only=True)
            if min(w) < -0.2 and max(w) > 0.2:
                break
    else:
        rank = m - 1 if kind == "semidefinite" else m
        g = [[rng.randint(-8, 8) / 8 for _ in range(rank)] for _ in range(m)]
        a = [[sum(g[i][r] * g[j][r] for r in range(rank)) + (0.5 if i == j and rank == m else 0)
              for j in range(m)] for i in range(m)]
        if kind == "negative":
            a = [[-x for x in row] for row in a]
    return [a[i][j] for j in range(m) for i in range(m)]  # column-major


def main():
    driver, function = sys.argv[1], sys.argv[2]
    rng = random.Random(20261227)
    cases = []
    for kind, m, p, q in [("definite", 4, 3, 2), ("definite", 3, 1, 1), ("semidefinite", 4, 2, 2),
                          ("semidefinite", 3, 1, 2), ("indefinite", 4, 3, 1), ("indefinite", 3, 2, 1),
                          ("negative", 3, 1, 1), ("definite", 5, 2, 3), ("indefinite", 2, 1, 0)]:
        A = symmetric(rng, m, kind)
        b = [rng.randint(8, 24) / 16 for _ in range(m)]
        cases.append((kind, m, p, q, A, b, moment(A, b, p, q)))

    stops = [0, 1, 2, 3, 5, 8, 13]
    lines = []
    for kind, m, p, q, A, b, _ in cases:
        for max_order in stops + [3000]:
            tol = 1e-13 if max_order == 3000 else 0.0
            lines.append(" ".join([str(m)] + [repr(float(x)) for x in [p, q, tol, max_order] + A + b]))
    run = subprocess.run([driver, function], input="\n".join(lines) + "\n", capture_output=True, text=True)
    if run.returncode != 0:
        print(run.stdout, run.stderr)
        return 1
    outputs = [[float(x) for x in line.split()] for line in run.stdout.splitlines()]

    failures = 0
    for c, (kind, m, p, q, A, b, exact) in enumerate(cases):
        results = outputs[c * (len(stops) + 1):(c + 1) * (len(stops) + 1)]
        first_bound = results[0][1]
        rounding = mpf(5e-16) * (abs(exact) + abs(first_bound))
        for max_order, (value, err_bound, n_terms) in zip(stops + [3000], results):
            error = abs(exact - mpf(value))
            ok = error <= mpf(err_bound) * (1 + mpf(1e-12)) + rounding
            if max_order == 3000:
                ok = ok and err_bound <= 1e-13 and n_terms < 3000
            elif q > 0:
                ok = ok and n_terms == min(max_order, n_terms) and n_terms == max_order
            if not ok:
                failures += 1
            print("%-12s m=%d p=%d q=%d max_order=%4d: value %.17g n_terms %4d err_bound %.3g |E - value| %s %s"
                  % (kind, m, p, q, max_order, value, n_terms, err_bound, mpmath.nstr(error, 3),
                     "ok" if ok else "FAIL (E = %s)" % mpmath.nstr(exact, 30)))
    print("%d cases, %d failed" % (len(cases), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
