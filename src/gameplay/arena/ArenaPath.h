#pragma once
// The path of a run: timestamped points (time, distance travelled, position, orientation) built once from
// segments of line, arc, climb and twist evaluated in closed form, with the joins smoothed by a Bezier
// curve through samples of the path around each join. Everything in the arena is placed by run time
// through it. Coordinates: x right, y up, z forward; angles in degrees; quaternions compose right to left.
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Ryzo::Scripts::Gameplay::Arena {

class ArenaPath {
 public:
  struct Point {
    float timestamp = 0;        // run-time seconds
    float forwardPosition = 0;  // world units travelled along the path
    glm::vec3 position{0.0f};   // world
    glm::quat rotation{1, 0, 0, 0};  // the path's frame; forward is the direction of travel
  };

  // One segment of the path.
  struct Direction {
    float duration = 0;     // seconds
    float speed = 1;        // world units per second (relative to the path's start speed while building)
    float arcSpeed = 0;     // degrees per second of turning about the up axis
    float upAngle = 0;      // degrees of climb
    float zAngle = 0;       // degrees of roll of the whole segment
    float spiralSpeed = 0;  // degrees per second of roll

    // The point reached after time seconds of this segment from startPoint.
    Point GetPoint(const Point& startPoint, float time) const;
    // The arc at angle degrees on a circle of that diameter: starts along +z, bends to +x.
    static glm::vec3 GetLocalPosition(float angle, float diameter);
    static glm::vec3 ToWorldPosition(const glm::vec3& origin, const glm::vec3& localPosition,
                                     const glm::quat& rotation);
  };

  struct HopPosition {
    float xPosition = 0;  // lane units it was made with
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 Upward() const { return rotation * glm::vec3(0, 1, 0); }
  };

  ArenaPath(float startTimestamp, float startForwardPosition, float startSpeed, std::vector<Direction> directions,
            float minAngle, float smoothRange);

  const std::vector<Point>& ArenaPoints() const { return _arenaPoints; }

  // Fractional index of the point at run time t, linear between point times.
  float TimestampToIndex(float timestamp) const;
  Point GetPoint(float index) const;
  // The point at run time t.
  Point GetPointAtTime(float timestamp) const { return GetPoint(TimestampToIndex(timestamp)); }

  // Building steps.
  static void AddPoints(std::vector<Point>& list, const Direction& direction, int pointCount);
  std::vector<Point> SmoothPoint(float timestamp, float smoothRange, int smoothPointCount, int pointCount) const;
  static Point GetSmoothPoint(std::vector<Point> points, float amount);
  static void LerpPoints(std::vector<Point>& list, float amount);
  void ReplacePoint(const std::vector<Point>& newPoints, std::vector<Point>& list) const;
  static Point Lerp(const Point& p1, const Point& p2, float t);
  static float GetMinDeltaTime(float torqueSpeed, float minAngle);
  static int GetCount(float duration, float deltaTime);

 private:
  std::vector<Point> _arenaPoints;
};

}  // namespace Ryzo::Scripts::Gameplay::Arena
