/*
 * Fills a settings struct from a JSON object, one named field at a time. A single JsonFields
 * reader goes through the whole object, nested objects and lists get readers of their own inside
 * callbacks, and the outcome is asked for once at the end. A new setting needs both a member in
 * the struct and a read here, under the key used in the asset.
 */
#include "levels/HopConfigFields.h"

#include <algorithm>

#include "levels/detail/JsonFields.h"

namespace Ryzo::Scripts::Levels {
namespace {

using detail::JsonFields;
using detail::ReadCurve;

}  // namespace

std::optional<HopConfigFields> HopConfigFields::FromJson(const nlohmann::json& json, std::string& error) {
  // Clears a message left by an earlier call, so that text in error afterwards belongs to this
  // one.
  error.clear();
  HopConfigFields c;
  JsonFields f(json, "", error);
  f.Read("runSpeed", c.runSpeed);
  f.Read("viewRange", c.viewRange);
  f.Read("lockAt", c.lockAt);
  f.Read("manScaleX", c.manScaleX);
  f.Read("isImmortal", c.isImmortal);
  f.ReadObject("upHeightRange", [&](JsonFields& nested) {
    ReadCurve(nested, "switchCurve", c.upHeightRange.switchCurve);
    nested.Read("timeScale", c.upHeightRange.timeScale);
    nested.Read("distanceScale", c.upHeightRange.distanceScale);
    nested.ReadList<MultiRange::Point>("curve", c.upHeightRange.curve, [](JsonFields& item, MultiRange::Point& p) {
      item.Read("time", p.time);
      item.Read("distance", p.distance);
    });
    // Runs after the list has been filled. Points at equal times pass, since only a step back
    // breaks the order: times 0, 1, 1, 2 are accepted, 0, 2, 1 are not.
    const auto& points = c.upHeightRange.curve;
    if (!std::is_sorted(points.begin(), points.end(), [](auto& a, auto& b) { return a.time < b.time; }))
      nested.Fail("curve: points are not sorted by time");
  });
  f.Read("endHeight", c.endHeight);
  f.Read("endCurveDuration", c.endCurveDuration);
  f.ReadObject("endCurve", [&](JsonFields& nested) {
    nested.Read("valueScale", c.endCurve.valueScale);
    ReadCurve(nested, "curve", c.endCurve.curve);
  });
  f.Read("lookAt", c.lookAt);
  f.Read("xPositionSmoothness", c.xPositionSmoothness);
  f.Read("xPositionEnlarge", c.xPositionEnlarge);
  f.Read("lookAtEnlarge", c.lookAtEnlarge);
  f.Read("yPositionSmoothness", std::span<float>(c.yPositionSmoothness));
  f.Read("startDistance", c.startDistance);
  f.Read("worldSpaceTileSize", c.worldSpaceTileSize);
  f.Read("startTileDuration", c.startTileDuration);
  f.Read("endTileDuration", c.endTileDuration);
  f.Read("showColorTileDuration", c.showColorTileDuration);
  f.Read("rangeX", std::span<float>(c.rangeX));
  f.Read("startDecorDuration", c.startDecorDuration);
  f.Read("endDecorDuration", c.endDecorDuration);
  f.Read("showColorDecorDuration", c.showColorDecorDuration);
  f.Read("showColorMapDuration", c.showColorMapDuration);
  // Has to stay below the last read and above the Ok test, so that the verdict covers the whole
  // object; a partly filled struct is never returned.
  f.Finish();
  if (!f.Ok()) return std::nullopt;
  return c;
}

std::optional<HopConfigFields> HopConfigFields::Load(const std::string& path, std::string& error) {
  return detail::LoadAsset<HopConfigFields>(path, error);
}

}  // namespace Ryzo::Scripts::Levels
