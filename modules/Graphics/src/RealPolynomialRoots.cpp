#include "RealPolynomialRoots.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace graphics {

namespace {

constexpr double eta = 2.220446049250313e-16;
constexpr double are = eta;
constexpr double mre = eta;
constexpr double infinity = std::numeric_limits<double>::max();
constexpr double smallest = std::numeric_limits<double>::min();
constexpr double lowScale = smallest / eta;
constexpr double rotationCos = -0.0697565187595326;
constexpr double rotationSin = 0.9975640471120393;

// Zeros of a*z^2 + b1*z + c, computed without overflow. The smaller one goes to (sr, si).
void solveQuadratic(double a, double b1, double c, double& sr, double& si, double& lr, double& li)
{
    si = 0.0;
    li = 0.0;
    if (a == 0.0) {
        sr = b1 != 0.0 ? -c / b1 : 0.0;
        lr = 0.0;
        return;
    }
    if (c == 0.0) {
        sr = 0.0;
        lr = -b1 / a;
        return;
    }
    const double b = b1 / 2.0;
    double e = 0.0;
    double d = 0.0;
    if (std::abs(b) >= std::abs(c)) {
        e = 1.0 - (a / b) * (c / b);
        d = std::sqrt(std::abs(e)) * std::abs(b);
    } else {
        e = c < 0.0 ? -a : a;
        e = b * (b / std::abs(c)) - e;
        d = std::sqrt(std::abs(e)) * std::sqrt(std::abs(c));
    }
    if (e < 0.0) {
        sr = -b / a;
        lr = sr;
        si = std::abs(d / a);
        li = -si;
    } else {
        if (b >= 0.0) {
            d = -d;
        }
        lr = (-b + d) / a;
        sr = lr != 0.0 ? (c / lr) / a : 0.0;
    }
}

// The working state of one solve: the polynomial, the K polynomials and the shift scalars.
class JenkinsTraub {
public:
    explicit JenkinsTraub(const std::vector<double>& coefficients)
        : p(coefficients)
        , qp(coefficients.size())
        , k(coefficients.size())
        , qk(coefficients.size())
        , svk(coefficients.size())
    {
    }

    int solve(std::vector<double>& zeroReal, std::vector<double>& zeroImaginary);

private:
    void quadraticSyntheticDivision(int degree, const std::vector<double>& poly, std::vector<double>& quotient,
        double& remainderA, double& remainderB) const;
    int calculateScalars();
    void nextK(int type);
    void newEstimate(int type, double& uu, double& vv) const;
    int fixedShift(int steps);
    int quadraticIteration(double uu, double vv);
    int realIteration(double& sss, bool& cluster);

    std::vector<double> p, qp, k, qk, svk;
    int n = 0;
    int nn = 0;
    double sr = 0, si = 0, u = 0, v = 0, a = 0, b = 0, c = 0, d = 0;
    double a1 = 0, a3 = 0, a7 = 0, e = 0, f = 0, g = 0, h = 0;
    double szr = 0, szi = 0, lzr = 0, lzi = 0;
};

void JenkinsTraub::quadraticSyntheticDivision(int degree, const std::vector<double>& poly,
    std::vector<double>& quotient, double& remainderA, double& remainderB) const
{
    remainderB = poly[0];
    quotient[0] = remainderB;
    remainderA = poly[1] - remainderB * u;
    quotient[1] = remainderA;
    for (int i = 2; i <= degree; ++i) {
        const double next = poly[i] - remainderA * u - remainderB * v;
        quotient[i] = next;
        remainderB = remainderA;
        remainderA = next;
    }
}

// Type 3: the quadratic is almost a factor of K; 1 and 2: formulas divided by c or by d.
int JenkinsTraub::calculateScalars()
{
    quadraticSyntheticDivision(n - 1, k, qk, c, d);
    if (std::abs(c) <= std::abs(k[n - 1] * 100.0 * eta) && std::abs(d) <= std::abs(k[n - 2] * 100.0 * eta)) {
        return 3;
    }
    if (std::abs(d) < std::abs(c)) {
        e = a / c;
        f = d / c;
        g = u * e;
        h = v * b;
        a3 = a * e + (h / c + g) * b;
        a1 = b - a * (d / c);
        a7 = a + g * d + h * f;
        return 1;
    }
    e = a / d;
    f = c / d;
    g = u * b;
    h = v * b;
    a3 = (a + g) * e + h * (b / d);
    a1 = b * f - a;
    a7 = (f + u) * a + h;
    return 2;
}

void JenkinsTraub::nextK(int type)
{
    if (type == 3) {
        k[0] = 0.0;
        k[1] = 0.0;
        for (int i = 2; i < n; ++i) {
            k[i] = qk[i - 2];
        }
        return;
    }
    const double reference = type == 1 ? b : a;
    if (std::abs(a1) <= std::abs(reference) * eta * 10.0) {
        k[0] = 0.0;
        k[1] = -a7 * qp[0];
        for (int i = 2; i < n; ++i) {
            k[i] = a3 * qk[i - 2] - a7 * qp[i - 1];
        }
        return;
    }
    a7 /= a1;
    a3 /= a1;
    k[0] = qp[0];
    k[1] = qp[1] - a7 * qp[0];
    for (int i = 2; i < n; ++i) {
        k[i] = a3 * qk[i - 2] - a7 * qp[i - 1] + qp[i];
    }
}

void JenkinsTraub::newEstimate(int type, double& uu, double& vv) const
{
    uu = 0.0;
    vv = 0.0;
    if (type == 3) {
        return;
    }
    double a4 = 0.0;
    double a5 = 0.0;
    if (type == 2) {
        a4 = (a + g) * f + h;
        a5 = (f + u) * c + v * d;
    } else {
        a4 = a + u * b + h * f;
        a5 = c + (u + v * f) * d;
    }
    const double b1 = -k[n - 1] / p[n];
    const double b2 = -(k[n - 2] + b1 * p[n - 1]) / p[n];
    const double c1 = v * b2 * a1;
    const double c2 = b1 * a7;
    const double c3 = b1 * b1 * a3;
    const double c4 = c1 - c2 - c3;
    const double denominator = a5 + b1 * a4 - c4;
    if (denominator == 0.0) {
        return;
    }
    uu = u - (u * (c3 + c2) + v * (b1 * a1 + b2 * a7)) / denominator;
    vv = v * (1.0 + c4 / denominator);
}

int JenkinsTraub::quadraticIteration(double uu, double vv)
{
    bool tried = false;
    double relativeStep = 0.0;
    double previousValue = 0.0;
    u = uu;
    v = vv;
    int step = 0;
    while (true) {
        solveQuadratic(1.0, u, v, szr, szi, lzr, lzi);
        // Real zeros far apart in modulus are left to the real iteration.
        if (std::abs(std::abs(szr) - std::abs(lzr)) > 0.01 * std::abs(lzr)) {
            return 0;
        }
        quadraticSyntheticDivision(n, p, qp, a, b);
        const double value = std::abs(a - szr * b) + std::abs(szi * b);
        // A rigorous bound on the rounding error of evaluating p.
        const double zm = std::sqrt(std::abs(v));
        double ee = 2.0 * std::abs(qp[0]);
        const double t = -szr * b;
        for (int i = 1; i < n; ++i) {
            ee = ee * zm + std::abs(qp[i]);
        }
        ee = ee * zm + std::abs(a + t);
        ee *= 5.0 * mre + 4.0 * are;
        ee = ee - (5.0 * mre + 2.0 * are) * (std::abs(a + t) + std::abs(b) * zm) + 2.0 * are * std::abs(t);
        if (value <= 20.0 * ee) {
            return 2;
        }
        ++step;
        if (step > 20) {
            return 0;
        }
        if (step >= 2 && !(relativeStep > 0.01 || value < previousValue || tried)) {
            // A cluster stalls convergence: take five fixed-shift steps with u, v close to it.
            relativeStep = std::sqrt(std::max(relativeStep, eta));
            u = u - u * relativeStep;
            v = v + v * relativeStep;
            quadraticSyntheticDivision(n, p, qp, a, b);
            for (int i = 0; i < 5; ++i) {
                nextK(calculateScalars());
            }
            tried = true;
            step = 0;
        }
        previousValue = value;
        nextK(calculateScalars());
        double ui = 0.0;
        double vi = 0.0;
        newEstimate(calculateScalars(), ui, vi);
        if (vi == 0.0) {
            return 0;
        }
        relativeStep = std::abs((vi - v) / vi);
        u = ui;
        v = vi;
    }
}

int JenkinsTraub::realIteration(double& sss, bool& cluster)
{
    cluster = false;
    double s = sss;
    double t = 0.0;
    double previousValue = 0.0;
    int step = 0;
    while (true) {
        double pv = p[0];
        qp[0] = pv;
        for (int i = 1; i < nn; ++i) {
            pv = pv * s + p[i];
            qp[i] = pv;
        }
        const double value = std::abs(pv);
        const double ms = std::abs(s);
        double ee = (mre / (are + mre)) * std::abs(qp[0]);
        for (int i = 1; i < nn; ++i) {
            ee = ee * ms + std::abs(qp[i]);
        }
        if (value <= 20.0 * ((are + mre) * ee - mre * value)) {
            szr = s;
            szi = 0.0;
            return 1;
        }
        ++step;
        if (step > 10) {
            return 0;
        }
        if (step >= 2 && std::abs(t) <= 0.001 * std::abs(s - t) && value > previousValue) {
            // A cluster of zeros near the real axis: let the quadratic iteration take over.
            cluster = true;
            sss = s;
            return 0;
        }
        previousValue = value;
        double kv = k[0];
        qk[0] = kv;
        for (int i = 1; i < n; ++i) {
            kv = kv * s + k[i];
            qk[i] = kv;
        }
        if (std::abs(kv) <= std::abs(k[n - 1]) * 10.0 * eta) {
            k[0] = 0.0;
            for (int i = 1; i < n; ++i) {
                k[i] = qk[i - 1];
            }
        } else {
            const double scale = -pv / kv;
            k[0] = qp[0];
            for (int i = 1; i < n; ++i) {
                k[i] = scale * qk[i - 1] + qp[i];
            }
        }
        kv = k[0];
        for (int i = 1; i < n; ++i) {
            kv = kv * s + k[i];
        }
        t = std::abs(kv) > std::abs(k[n - 1]) * 10.0 * eta ? -pv / kv : 0.0;
        s += t;
    }
}

// Second stage; on convergence jumps into a variable-shift stage. Returns the number of zeros found.
int JenkinsTraub::fixedShift(int steps)
{
    double betav = 0.25;
    double betas = 0.25;
    double oss = sr;
    double ovv = v;
    double otv = 0.0;
    double ots = 0.0;
    quadraticSyntheticDivision(n, p, qp, a, b);
    int type = calculateScalars();
    for (int j = 0; j < steps; ++j) {
        nextK(type);
        type = calculateScalars();
        double ui = 0.0;
        double vi = 0.0;
        newEstimate(type, ui, vi);
        const double vv = vi;
        const double ss = k[n - 1] != 0.0 ? -p[n] / k[n - 1] : 0.0;
        double tv = 1.0;
        double ts = 1.0;
        if (j != 0 && type != 3) {
            if (vv != 0.0) {
                tv = std::abs((vv - ovv) / vv);
            }
            if (ss != 0.0) {
                ts = std::abs((ss - oss) / ss);
            }
            const double tvv = tv < otv ? tv * otv : 1.0;
            const double tss = ts < ots ? ts * ots : 1.0;
            const bool vpass = tvv < betav;
            const bool spass = tss < betas;
            if (spass || vpass) {
                const double svu = u;
                const double svv = v;
                svk.assign(k.begin(), k.end());
                double s = ss;
                bool vtry = false;
                bool stry = false;
                bool tryReal = (spass && !vpass) || tss < tvv;
                while (true) {
                    if (!tryReal) {
                        const int found = quadraticIteration(ui, vi);
                        if (found > 0) {
                            return found;
                        }
                        vtry = true;
                        betav *= 0.25;
                        if (stry || !spass) {
                            // fall through to restore
                        } else {
                            k.assign(svk.begin(), svk.end());
                            tryReal = true;
                            continue;
                        }
                    } else {
                        bool cluster = false;
                        const int found = realIteration(s, cluster);
                        if (found > 0) {
                            return found;
                        }
                        stry = true;
                        betas *= 0.25;
                        if (cluster) {
                            ui = -(s + s);
                            vi = s * s;
                            tryReal = false;
                            continue;
                        }
                    }
                    u = svu;
                    v = svv;
                    k.assign(svk.begin(), svk.end());
                    if (vpass && !vtry) {
                        tryReal = false;
                        continue;
                    }
                    break;
                }
                quadraticSyntheticDivision(n, p, qp, a, b);
                type = calculateScalars();
            }
        }
        ovv = vv;
        oss = ss;
        otv = tv;
        ots = ts;
    }
    return 0;
}

int JenkinsTraub::solve(std::vector<double>& zeroReal, std::vector<double>& zeroImaginary)
{
    const int degree = static_cast<int>(p.size()) - 1;
    n = degree;
    double xx = 0.7071067811865476;
    double yy = -0.7071067811865476;
    while (n > 0 && p[n] == 0.0) {
        zeroReal[degree - n] = 0.0;
        zeroImaginary[degree - n] = 0.0;
        --n;
    }
    std::vector<double> pt(p.size());
    std::vector<double> saved(p.size());
    while (true) {
        nn = n + 1;
        if (n < 1) {
            return degree;
        }
        if (n == 1) {
            zeroReal[degree - 1] = -p[1] / p[0];
            zeroImaginary[degree - 1] = 0.0;
            return degree;
        }
        if (n == 2) {
            solveQuadratic(p[0], p[1], p[2], zeroReal[degree - 2], zeroImaginary[degree - 2], zeroReal[degree - 1],
                zeroImaginary[degree - 1]);
            return degree;
        }
        // Scale when there are very large or very small coefficients.
        double largest = 0.0;
        double smallestNonZero = infinity;
        for (int i = 0; i < nn; ++i) {
            const double x = std::abs(p[i]);
            largest = std::max(largest, x);
            if (x != 0.0 && x < smallestNonZero) {
                smallestNonZero = x;
            }
        }
        double sc = lowScale / smallestNonZero;
        if ((sc > 1.0 && infinity / sc >= largest) || (sc <= 1.0 && largest >= 10.0)) {
            if (sc == 0.0) {
                sc = smallest;
            }
            const int l = static_cast<int>(std::log(sc) / std::log(2.0) + 0.5);
            const double factor = std::pow(2.0, l);
            if (factor != 1.0) {
                for (int i = 0; i < nn; ++i) {
                    p[i] *= factor;
                }
            }
        }
        // A lower bound on the moduli of the zeros, from the Cauchy polynomial.
        for (int i = 0; i < nn; ++i) {
            pt[i] = std::abs(p[i]);
        }
        pt[n] = -pt[n];
        double x = std::exp((std::log(-pt[n]) - std::log(pt[0])) / n);
        if (pt[n - 1] != 0.0) {
            const double xm = -pt[n] / pt[n - 1];
            if (xm < x) {
                x = xm;
            }
        }
        while (true) {
            const double xm = x * 0.1;
            double ff = pt[0];
            for (int i = 1; i < nn; ++i) {
                ff = ff * xm + pt[i];
            }
            if (ff <= 0.0) {
                break;
            }
            x = xm;
        }
        double dx = x;
        while (std::abs(dx / x) > 0.005) {
            double ff = pt[0];
            double df = ff;
            for (int i = 1; i < n; ++i) {
                ff = ff * x + pt[i];
                df = df * x + ff;
            }
            ff = ff * x + pt[n];
            dx = ff / df;
            x -= dx;
        }
        const double bound = x;
        // The scaled derivative as the first K polynomial, then five steps without shift.
        for (int i = 1; i < n; ++i) {
            k[i] = (n - i) * p[i] / n;
        }
        k[0] = p[0];
        const double aa = p[n];
        const double bb = p[n - 1];
        bool zerok = k[n - 1] == 0.0;
        for (int step = 0; step < 5; ++step) {
            const double cc = k[n - 1];
            if (!zerok) {
                const double t = -aa / cc;
                for (int j = n - 1; j >= 1; --j) {
                    k[j] = t * k[j - 1] + p[j];
                }
                k[0] = p[0];
                zerok = std::abs(k[n - 1]) <= std::abs(bb) * eta * 10.0;
            } else {
                for (int j = n - 1; j >= 1; --j) {
                    k[j] = k[j - 1];
                }
                k[0] = 0.0;
                zerok = k[n - 1] == 0.0;
            }
        }
        std::copy(k.begin(), k.begin() + n, saved.begin());
        bool deflated = false;
        for (int attempt = 1; attempt <= 20 && !deflated; ++attempt) {
            // A shift on the circle of the bound, rotated by about 94 degrees each attempt.
            const double rotated = rotationCos * xx - rotationSin * yy;
            yy = rotationSin * xx + rotationCos * yy;
            xx = rotated;
            sr = bound * xx;
            si = bound * yy;
            u = -2.0 * sr;
            v = bound;
            const int found = fixedShift(20 * attempt);
            if (found > 0) {
                const int j = degree - n;
                zeroReal[j] = szr;
                zeroImaginary[j] = szi;
                nn -= found;
                n = nn - 1;
                std::copy(qp.begin(), qp.begin() + nn, p.begin());
                if (found != 1) {
                    zeroReal[j + 1] = lzr;
                    zeroImaginary[j + 1] = lzi;
                }
                deflated = true;
            } else {
                std::copy(saved.begin(), saved.begin() + n, k.begin());
            }
        }
        if (!deflated) {
            return degree - n;
        }
    }
}

} // namespace

int realPolynomialRoots(
    const std::vector<double>& coefficients, std::vector<double>& realParts, std::vector<double>& imaginaryParts)
{
    // A coefficient that is not a number (from coordinates near the end of the range) gives no roots: the
    // iteration's bounds would never converge on it.
    if (coefficients.empty() || coefficients[0] == 0.0
        || !std::all_of(coefficients.begin(), coefficients.end(), [](double value) { return std::isfinite(value); })) {
        return -1;
    }
    const auto degree = coefficients.size() - 1;
    realParts.assign(degree, 0.0);
    imaginaryParts.assign(degree, 0.0);
    JenkinsTraub solver(coefficients);
    return solver.solve(realParts, imaginaryParts);
}

} // namespace graphics
