#include <Graphics/ZQGraphicsBezier3.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace graphics {

namespace {

double dot(const QPointF& a, const QPointF& b)
{
    return a.x() * b.x() + a.y() * b.y();
}
double length(const QPointF& v)
{
    return std::sqrt(dot(v, v));
}

QPointF normalise(const QPointF& v)
{
    const double len = length(v);
    return len == 0.0 ? v : v / len;
}

QPointF scaled(const QPointF& v, double newLength)
{
    const double len = length(v);
    return len == 0.0 ? v : v * (newLength / len);
}

double b0(double u)
{
    return (1.0 - u) * (1.0 - u) * (1.0 - u);
}
double b1(double u)
{
    return 3.0 * u * (1.0 - u) * (1.0 - u);
}
double b2(double u)
{
    return 3.0 * u * u * (1.0 - u);
}
double b3(double u)
{
    return u * u * u;
}

// De Casteljau on a copy of degree + 1 control points.
template <std::size_t N> QPointF evaluateBezier(std::array<QPointF, N> points, double t)
{
    for (std::size_t level = 1; level < N; ++level) {
        for (std::size_t j = 0; j < N - level; ++j) {
            points[j] = (1.0 - t) * points[j] + t * points[j + 1];
        }
    }
    return points[0];
}

using Curve = std::array<QPointF, 4>;

struct MaximumError {
    double squaredDistance;
    int index;
};

class CurveFitter {
public:
    CurveFitter(std::span<const QPointF> d, double error)
        : d_(d)
        , error_(error)
    {
    }

    void fitRange(int first, int last, QPointF t1, QPointF t2);
    const std::vector<Bez3Seg>& segments() const { return segments_; }

private:
    Curve twoPointCurve(int first, int last, const QPointF& t1, const QPointF& t2) const;
    std::vector<double> chordLengthParameters(int first, int last) const;
    std::optional<Curve> leastSquaresCurve(
        int first, int last, const std::vector<double>& u, const QPointF& t1, const QPointF& t2) const;
    MaximumError maximumError(int first, int last, const Curve& curve, const std::vector<double>& u) const;
    std::vector<double> newtonReparameterise(
        int first, int last, const Curve& curve, const std::vector<double>& u) const;
    void splitAt(int first, int last, int split, const QPointF& t1, const QPointF& t2);
    void append(const Curve& curve, int first, int last) { segments_.push_back({ curve, first, last }); }

    std::span<const QPointF> d_;
    double error_;
    std::vector<Bez3Seg> segments_;
};

Curve CurveFitter::twoPointCurve(int first, int last, const QPointF& t1, const QPointF& t2) const
{
    const double third = length(d_[last] - d_[first]) / 3.0;
    return { d_[first], d_[first] + scaled(t1, third), d_[last] + scaled(t2, third), d_[last] };
}

std::vector<double> CurveFitter::chordLengthParameters(int first, int last) const
{
    std::vector<double> u(last - first + 1, 0.0);
    for (int i = first + 1; i <= last; ++i) {
        u[i - first] = u[i - first - 1] + length(d_[i] - d_[i - 1]);
    }
    const double total = u.back();
    for (std::size_t i = 1; i < u.size(); ++i) {
        u[i] /= total;
    }
    return u;
}

std::optional<Curve> CurveFitter::leastSquaresCurve(
    int first, int last, const std::vector<double>& u, const QPointF& t1, const QPointF& t2) const
{
    double c00 = 0.0, c01 = 0.0, c11 = 0.0, x0 = 0.0, x1 = 0.0;
    for (int i = 0; i <= last - first; ++i) {
        const QPointF a1 = scaled(t1, b1(u[i]));
        const QPointF a2 = scaled(t2, b2(u[i]));
        c00 += dot(a1, a1);
        c01 += dot(a1, a2);
        c11 += dot(a2, a2);
        const QPointF tmp = d_[first + i] - (d_[first] * (b0(u[i]) + b1(u[i])) + d_[last] * (b2(u[i]) + b3(u[i])));
        x0 += dot(a1, tmp);
        x1 += dot(a2, tmp);
    }
    double det = c00 * c11 - c01 * c01;
    if (det == 0.0) {
        det = c00 * c11 * 1e-11;
    }
    const double alphaLeft = (x0 * c11 - x1 * c01) / det;
    const double alphaRight = (c00 * x1 - c01 * x0) / det;
    if (!(alphaLeft < 1e-6) && !(alphaRight < 1e-6)) {
        return Curve { d_[first], d_[first] + scaled(t1, alphaLeft), d_[last] + scaled(t2, alphaRight), d_[last] };
    }
    if (length(d_[last] - d_[first]) / 3.0 < 1e-6) {
        return std::nullopt;
    }
    return twoPointCurve(first, last, t1, t2);
}

MaximumError CurveFitter::maximumError(int first, int last, const Curve& curve, const std::vector<double>& u) const
{
    MaximumError result { 0.0, (first + last) / 2 };
    for (int i = first + 1; i < last; ++i) {
        const QPointF p = evaluateBezier(curve, u[i - first]);
        if (std::isnan(p.x()) || std::isnan(p.y())) {
            result.squaredDistance = std::numeric_limits<double>::quiet_NaN();
            return result;
        }
        const QPointF offset = p - d_[i];
        const double distance = dot(offset, offset);
        if (distance >= result.squaredDistance) {
            result = { distance, i };
        }
    }
    return result;
}

std::vector<double> CurveFitter::newtonReparameterise(
    int first, int last, const Curve& curve, const std::vector<double>& u) const
{
    const std::array<QPointF, 3> firstDerivative { 3.0 * (curve[1] - curve[0]), 3.0 * (curve[2] - curve[1]),
        3.0 * (curve[3] - curve[2]) };
    const std::array<QPointF, 2> secondDerivative { 2.0 * (firstDerivative[1] - firstDerivative[0]),
        2.0 * (firstDerivative[2] - firstDerivative[1]) };
    std::vector<double> improved(u.size());
    for (int i = 0; i <= last - first; ++i) {
        const QPointF q = evaluateBezier(curve, u[i]);
        const QPointF q1 = evaluateBezier(firstDerivative, u[i]);
        const QPointF q2 = evaluateBezier(secondDerivative, u[i]);
        const QPointF offset = q - d_[first + i];
        improved[i] = u[i] - dot(offset, q1) / (dot(q1, q1) + dot(offset, q2));
    }
    return improved;
}

void CurveFitter::splitAt(int first, int last, int split, const QPointF& t1, const QPointF& t2)
{
    const QPointF centre = normalise(0.5 * (d_[split - 1] - d_[split + 1]));
    if (length(centre) != 0.0) {
        fitRange(first, split, t1, centre);
        fitRange(split, last, -centre, t2);
    } else {
        // The stroke doubles back on itself here: the tangents still meet as opposite vectors.
        fitRange(first, split, t1, normalise(d_[split - 1] - d_[split]));
        fitRange(split, last, -normalise(d_[split + 1] - d_[split]), t2);
    }
}

void CurveFitter::fitRange(int first, int last, QPointF t1, QPointF t2)
{
    if (last - first + 1 == 2) {
        append(twoPointCurve(first, last, t1, t2), first, last);
        return;
    }
    std::vector<double> u = chordLengthParameters(first, last);
    std::optional<Curve> curve = leastSquaresCurve(first, last, u, t1, t2);
    if (!curve) {
        splitAt(first, last, (first + last) / 2, t1, t2);
        return;
    }
    MaximumError error = maximumError(first, last, *curve, u);
    if (std::isnan(error.squaredDistance)) {
        append(twoPointCurve(first, last, t1, t2), first, last);
        return;
    }
    if (error.squaredDistance < error_) {
        append(*curve, first, last);
        return;
    }
    if (error.squaredDistance < error_ * error_) {
        for (int improvement = 0; improvement < 4; ++improvement) {
            std::vector<double> improved = newtonReparameterise(first, last, *curve, u);
            std::optional<Curve> improvedCurve = leastSquaresCurve(first, last, improved, t1, t2);
            if (!improvedCurve) {
                break;
            }
            curve = improvedCurve;
            error = maximumError(first, last, *curve, improved);
            if (std::isnan(error.squaredDistance)) {
                append(twoPointCurve(first, last, t1, t2), first, last);
                return;
            }
            if (error.squaredDistance < error_) {
                append(*curve, first, last);
                return;
            }
            u = std::move(improved);
        }
    }
    splitAt(first, last, error.index, t1, t2);
}

} // namespace

ZQGraphicsBezier3::ZQGraphicsBezier3(std::span<const QPointF> vectors, double error)
{
    fitCurve(vectors, error);
}

void ZQGraphicsBezier3::fitCurve(std::span<const QPointF> d, double error)
{
    points_.clear();
    splitIndexes_.clear();
    const int n = static_cast<int>(d.size());
    if (n == 0) {
        return;
    }
    if (n < 2) {
        splitIndexes_ = { 0 };
        points_.assign(4, d[0]);
        return;
    }
    QPointF t1;
    QPointF t2;
    if (length(d[0] - d[n - 1]) < 0.01) {
        // A closed stroke: opposite end tangents make the joint smooth.
        const QPointF v = normalise(0.5 * ((d[0] - d[1]) + (d[n - 2] - d[n - 1])));
        t1 = -v;
        t2 = v;
    } else {
        t1 = normalise(d[1] - d[0]);
        t2 = normalise(d[n - 2] - d[n - 1]);
    }
    CurveFitter fitter(d, error);
    fitter.fitRange(0, n - 1, t1, t2);
    const auto& segments = fitter.segments();
    points_.reserve(1 + 3 * segments.size());
    points_.push_back(segments.front().bez[0]);
    for (const Bez3Seg& segment : segments) {
        points_.insert(points_.end(), segment.bez.begin() + 1, segment.bez.end());
        splitIndexes_.insert(segment.i1);
    }
}

} // namespace graphics
