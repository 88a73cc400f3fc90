#pragma once
// A log and charts that keep what the runs write, for tests without a window.

#include "output/line_log.h"
#include "output/point_chart.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace nelin::testing_support {

using VectorLog = LineLog;

// Keeps the points in the order rule of a chart: ascending x, equal x in
// the order of addition.
struct VectorChart : PointChart {
    std::vector<std::pair<double, double>> points;
    void ClearPoints() override { points.clear(); }
    void AddPoint(double x, double y) override
    {
        const auto at = std::upper_bound(points.begin(), points.end(), x,
                                         [](double value, const auto& point) { return value < point.first; });
        points.insert(at, {x, y});
    }
};

} // namespace nelin::testing_support
