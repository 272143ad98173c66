/*
 * Turns a list of segments into timestamped points, then answers lookups on them by binary search
 * and linear blending. The constructor lays the segments end to end, each starting from the last
 * point of the one before, and then rounds the joins one after another. During that second pass
 * _arenaPoints is a snapshot in which SmoothPoint and ReplacePoint look times up, while the edits
 * go to a separate list. The lookups rely on the points standing in ascending time.
 */
#include "gameplay/arena/ArenaPath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "toolkit/random/FuncMath.h"

namespace Ryzo::Scripts::Gameplay::Arena {

namespace {

glm::quat AboutAxis(float degrees, const glm::vec3& axis) { return glm::angleAxis(glm::radians(degrees), axis); }
glm::quat Yaw(float degrees) { return AboutAxis(degrees, {0, 1, 0}); }
glm::quat Pitch(float degrees) { return AboutAxis(degrees, {1, 0, 0}); }
glm::quat Roll(float degrees) { return AboutAxis(degrees, {0, 0, 1}); }

float Cos(float degrees) { return std::cos(glm::radians(degrees)); }
float Sin(float degrees) { return std::sin(glm::radians(degrees)); }

}  // namespace

glm::vec3 ArenaPath::Direction::GetLocalPosition(float angle, float diameter) {
  const float r = diameter / 2;
  return {r + r * Cos(angle), 0.0f, r * Sin(angle)};
}

glm::vec3 ArenaPath::Direction::ToWorldPosition(const glm::vec3& origin, const glm::vec3& localPosition,
                                                const glm::quat& rotation) {
  return origin + rotation * localPosition;
}

// The diameter is the ground length of a full turn, 360 / w seconds at the level part of the
// speed, divided by pi. With w = 90, v = 10 and no climb it is 40 / pi, about 12.7, so after one
// second x and z are both about 6.4 and the frame faces +x. A negative w makes the diameter
// negative, which bends the arc to -x while it still sets out along +z.
ArenaPath::Point ArenaPath::Direction::GetPoint(const Point& startPoint, float time) const {
  const float v = speed;
  const float w = arcSpeed;
  const float diameter = (360.0f / w) * (Cos(upAngle) * v) / std::numbers::pi_v<float>;
  glm::vec3 local;
  // Without turning the division gives infinity, or NaN if the level speed is zero too; both mean
  // a straight line.
  if (!std::isfinite(diameter)) {
    local = {0.0f, Sin(upAngle) * v * time, Cos(upAngle) * v * time};
  } else {
    local = GetLocalPosition(180.0f - w * time, diameter);
    local.y = Sin(upAngle) * v * time;
  }
  const glm::quat segmentRoll = Roll(zAngle);
  // The twist is innermost, so it spins the frame about its own forward axis and leaves the
  // position alone. The segment roll is outermost and tilts the whole arc, which is why the
  // position below gets it too.
  const glm::quat rotation = segmentRoll * Yaw(w * time) * Pitch(-upAngle) * Roll(spiralSpeed * time);
  Point point;
  point.timestamp = startPoint.timestamp + time;
  point.forwardPosition = startPoint.forwardPosition + v * time;
  point.position = ToWorldPosition(startPoint.position, segmentRoll * local, startPoint.rotation);
  point.rotation = startPoint.rotation * rotation;
  return point;
}

// A rate of zero gives the largest float, so it drops out of the minimum the constructor takes.
float ArenaPath::GetMinDeltaTime(float torqueSpeed, float minAngle) {
  return torqueSpeed == 0 ? std::numeric_limits<float>::max() : minAngle / std::abs(torqueSpeed);
}

// At least two, because AddPoints and SmoothPoint divide by the count less one.
int ArenaPath::GetCount(float duration, float deltaTime) {
  return std::max(2, static_cast<int>(std::ceil(duration / deltaTime)));
}

ArenaPath::ArenaPath(float startTimestamp, float startForwardPosition, float startSpeed,
                     std::vector<Direction> directions, float minAngle, float smoothRange) {
  // The directions are a copy, so the caller's speeds stay as they were.
  for (Direction& direction : directions) direction.speed *= startSpeed;

  std::vector<Point> points{Point{.timestamp = startTimestamp, .forwardPosition = startForwardPosition}};
  for (const Direction& direction : directions) {
    const float dt = std::min({GetMinDeltaTime(direction.arcSpeed, minAngle),
                               GetMinDeltaTime(direction.spiralSpeed, minAngle), direction.duration});
    AddPoints(points, direction, GetCount(direction.duration, dt));
  }

  float joinTime = startTimestamp;
  for (std::size_t i = 0; i + 1 < directions.size(); ++i) {
    // The indices looked up in _arenaPoints are used on points, so both must match here. Each
    // replaced join shifts the indices, hence a new copy for every join.
    _arenaPoints = points;
    const Direction& a = directions[i];
    const Direction& b = directions[i + 1];
    joinTime += a.duration;
    // Roll and climb apply in full from a segment's start, so the frame can jump at a join.
    // Counting these angles like turn rates gives larger ones more points.
    const float dt = std::min({GetMinDeltaTime(a.arcSpeed, minAngle), GetMinDeltaTime(a.spiralSpeed, minAngle),
                               GetMinDeltaTime(a.zAngle, minAngle), GetMinDeltaTime(a.upAngle, minAngle),
                               GetMinDeltaTime(b.arcSpeed, minAngle), GetMinDeltaTime(b.spiralSpeed, minAngle),
                               GetMinDeltaTime(b.zAngle, minAngle), GetMinDeltaTime(b.upAngle, minAngle),
                               a.duration});
    ReplacePoint(SmoothPoint(joinTime, smoothRange, 32, GetCount(2 * smoothRange, dt)), points);
  }
  _arenaPoints = std::move(points);
}

void ArenaPath::AddPoints(std::vector<Point>& list, const Direction& direction, int pointCount) {
  // A copy, since push_back may move the list's storage. It is already in the list, so k starts at
  // 1, and every point is computed from it directly, without adding up rounding errors.
  const Point start = list.back();
  for (int k = 1; k < pointCount; ++k) {
    const float time = static_cast<float>(k) / static_cast<float>(pointCount - 1) * direction.duration;
    list.push_back(direction.GetPoint(start, time));
  }
}

// Samples half of smoothRange to each side of the join: a join at 10 with range 2 is sampled from
// 9 to 11. The curve begins on the first sample and ends on the last, so it meets the old path at
// both ends.
std::vector<ArenaPath::Point> ArenaPath::SmoothPoint(float timestamp, float smoothRange, int smoothPointCount,
                                                     int pointCount) const {
  std::vector<Point> samples;
  samples.reserve(static_cast<std::size_t>(smoothPointCount));
  for (int j = 0; j < smoothPointCount; ++j) {
    const float time = timestamp - smoothRange / 2 +
                       static_cast<float>(j) / static_cast<float>(smoothPointCount - 1) * smoothRange;
    samples.push_back(GetPoint(TimestampToIndex(time)));
  }
  std::vector<Point> smoothed;
  smoothed.reserve(static_cast<std::size_t>(pointCount));
  for (int k = 0; k < pointCount; ++k)
    smoothed.push_back(GetSmoothPoint(samples, static_cast<float>(k) / static_cast<float>(pointCount - 1)));
  return smoothed;
}

// De Casteljau's scheme: each round blends neighbours and leaves one point fewer, so 32 samples
// take 31 rounds. The list is taken by value because the rounds consume it; it must not be empty.
ArenaPath::Point ArenaPath::GetSmoothPoint(std::vector<Point> points, float amount) {
  while (points.size() > 1) LerpPoints(points, amount);
  return points.front();
}

void ArenaPath::LerpPoints(std::vector<Point>& list, float amount) {
  // Going upwards, list[i + 1] still holds its old value when it is read, so no second list is
  // needed.
  for (std::size_t i = 0; i + 1 < list.size(); ++i) list[i] = Lerp(list[i], list[i + 1], amount);
  list.pop_back();
}

void ArenaPath::ReplacePoint(const std::vector<Point>& newPoints, std::vector<Point>& list) const {
  if (newPoints.empty()) return;
  // Old points from the first new time to the last, both included, give way. Indices 2.4 and 5.6
  // erase 3 to 5; 2.4 and 2.6 erase nothing and insert before 3.
  const int from = static_cast<int>(std::ceil(TimestampToIndex(newPoints.front().timestamp)));
  const int to = static_cast<int>(std::floor(TimestampToIndex(newPoints.back().timestamp)));
  if (to >= from) list.erase(list.begin() + from, list.begin() + to + 1);
  list.insert(list.begin() + from, newPoints.begin(), newPoints.end());
}

ArenaPath::Point ArenaPath::Lerp(const Point& p1, const Point& p2, float t) {
  const float f = std::clamp(t, 0.0f, 1.0f);
  Point point;
  point.timestamp = Vel_Package::FuncMath::Lerp(p1.timestamp, p2.timestamp, f);
  point.forwardPosition = Vel_Package::FuncMath::Lerp(p1.forwardPosition, p2.forwardPosition, f);
  point.position = p1.position + (p2.position - p1.position) * f;
  // Normalised linear blend, taking the short way round.
  glm::quat to = glm::dot(p1.rotation, p2.rotation) < 0 ? -p2.rotation : p2.rotation;
  point.rotation = glm::normalize(p1.rotation * (1 - f) + to * f);
  return point;
}

float ArenaPath::TimestampToIndex(float timestamp) const {
  if (_arenaPoints.empty() || timestamp <= _arenaPoints.front().timestamp) return 0;
  auto later = std::upper_bound(_arenaPoints.begin(), _arenaPoints.end(), timestamp,
                                [](float t, const Point& p) { return t < p.timestamp; });
  if (later == _arenaPoints.end()) return static_cast<float>(_arenaPoints.size() - 1);
  // The point before is at or before the time and the later one strictly after it, so the divisor
  // is above zero even with equal timestamps in the list. For times 0, 2, 3 a lookup of 2.5 gives
  // 1.5.
  const auto k = static_cast<std::size_t>(later - _arenaPoints.begin());
  const Point& before = _arenaPoints[k - 1];
  return static_cast<float>(k - 1) + (timestamp - before.timestamp) / (later->timestamp - before.timestamp);
}

ArenaPath::Point ArenaPath::GetPoint(float index) const {
  if (_arenaPoints.empty()) return {};
  const float last = static_cast<float>(_arenaPoints.size() - 1);
  if (index <= 0) return _arenaPoints.front();
  if (index >= last) return _arenaPoints.back();
  const auto i = static_cast<std::size_t>(index);
  return Lerp(_arenaPoints[i], _arenaPoints[i + 1], index - static_cast<float>(i));
}

}  // namespace Ryzo::Scripts::Gameplay::Arena
